#pragma once

#include <vector>

#include "shell/match_controller.h"

namespace jv {

// Bomb: the contract's elimination match with the bots as separate figures,
// and bomb patterns released one after another, each fuse 0.15 s shorter
// than the one before.
class BombGameController : public MatchController {
public:
    BombGameController();

    std::vector<Template> Hazards;
    Template hazard0;
    int HazartCount = 0;
    Vector3 SpawnPosition;
    float spawnWait = 3;
    float startWait = 1;
    float waveWait = 0.5f;
    std::vector<Template> someList;

    void Start() override;

    // The pattern routine's steps, chained by delayed calls.
    void ReleasePattern();
    void AfterPattern();

protected:
    void SetMoving(GameObject& piece, bool on) override;
    void OnStartGame() override;
};

}  // namespace jv
