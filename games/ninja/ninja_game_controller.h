#pragma once

#include <string>
#include <vector>

#include "shell/ads_control.h"
#include "shell/match_controller.h"

namespace jv {

// The ninja brawl: elimination as the contract has it, the bots as separate
// ninjas, and boxes that come back onto the spawn points their taking freed.
class NinjaGameController : public MatchController {
public:
    NinjaGameController();

    std::string PointName, AddNewName;
    std::vector<Ref<GameObject>> Points;
    Template boxToPlace;
    AudioClip SpawnSound;
    float RocketTimer = 0;
    int RocketBoxCount = 0;
    std::vector<Ref<GameObject>> SpawnPosition;
    Template RocketBox;
    Ref<ShowAds> SA;
    std::vector<Ref<GameObject>> HealthLine;  // per seat, on with the seat

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void SpawnWaves();
    void AddPoint();

protected:
    void SetMoving(GameObject& piece, bool on) override;
    void MakeBot(GameObject& seatObject) override;
    void OnSeatsOccupied() override;
    void OnGameOver() override;
};

}  // namespace jv
