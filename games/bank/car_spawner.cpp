/*
 * Spawns cars in an endless chain: Start schedules the first SpawnCar by name, and each run
 * schedules the next. The constructor registers that name for Invoke.
 */
#include "games/bank/car_spawner.h"

#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

CarSpawner::CarSpawner() { Operation("SpawnCar", &CarSpawner::SpawnCar); }

void CarSpawner::Awake() { PlayerNumers = PlayerPrefs::GetInt(keys::kPlayerNumers); }

void CarSpawner::Start() {
    Cars = Car;
    Invoke("SpawnCar", startWait);
}

void CarSpawner::SpawnCar() {
    if (!Cars.empty()) {
        const Template& car = Cars[static_cast<size_t>(Random::Range(0, static_cast<int>(Cars.size())))];
        spawnWait = Random::Range(MinValue, MaxValue);
        World::Current().Instantiate(car, transform().position(), transform().rotation(), nullptr, "StreetCar");
    }
    // Outside the if, so the chain survives an empty list. With a range of 1.2 to 3.0 and a
    // waveWait of 0.4, cars come 1.6 to 3.4 seconds apart.
    Invoke("SpawnCar", spawnWait + waveWait);
}

}  // namespace jv
