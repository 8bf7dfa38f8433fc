#include "games/sea_battle/water_spawner.h"

#include "platform/engine/game_object.h"

namespace jv {

WaterSpawner::WaterSpawner() { Operation("Release", &WaterSpawner::Release); }

void WaterSpawner::Start() { Invoke("Release", startWait); }

void WaterSpawner::Release() {
    if (hazardCount > 0 && hazard) {
        Instantiate(hazard, transform().position(), transform().rotation());
        if (++released_ < hazardCount) {
            Invoke("Release", spawnWait);
            return;
        }
    }
    // The wave's last piece waits spawnWait like the others, then the wave gap.
    released_ = 0;
    Invoke("Release", spawnWait + waveWait);
}

void WaterMover::Awake() { Destroy(&gameObject(), LifeTime); }

void WaterMover::Update() { transform().Translate(transform().up() * (Speed * Time::deltaTime())); }

}  // namespace jv
