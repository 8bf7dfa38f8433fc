#pragma once

#include "platform/engine/world.h"

namespace jv {

// Releases waves of drifting pieces at its own position and rotation: after
// startWait, hazardCount pieces spawnWait apart, then waveWait, for ever.
class WaterSpawner : public Component {
public:
    WaterSpawner();

    Template hazard;
    int hazardCount = 3;
    float spawnWait = 1, startWait = 1, waveWait = 4;

    void Start() override;
    void Release();

private:
    int released_ = 0;  // pieces of the current wave so far
};

// A drifting piece: moves along its own up axis and removes itself after
// its lifetime.
class WaterMover : public Component {
public:
    float Speed = 0.5f;
    float LifeTime = 35;

    void Awake() override;
    void Update() override;
};

}  // namespace jv
