#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace jv {

// One end of a road lane: after startWait, a car every spawnWait + waveWait
// seconds, spawnWait drawn afresh from [MinValue, MaxValue] for each car.
class CarSpawner : public Component {
public:
    std::vector<Template> Car;
    std::vector<Template> Cars;
    float spawnWait = 0;
    float startWait = 1;
    float waveWait = 0;
    int PlayerNumers = 0;  // read when created, like every spawner; the road ignores it
    float MinValue = 1, MaxValue = 2;

    CarSpawner();
    void Awake() override;
    void Start() override;
    void SpawnCar();
};

}  // namespace jv
