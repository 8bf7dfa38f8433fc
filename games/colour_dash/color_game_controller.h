#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "shell/ads_control.h"
#include "shell/match_controller.h"

namespace jv {

// The colour dash: 60 s of painting, boxes that cash the paint in or fire
// rockets, the most points win. Seats as the contract has them, with the
// bots as separate figures; the end ranks the scores.
class ColorGameController : public MatchController {
public:
    ColorGameController();

    std::vector<int> TournamentArray;
    bool IsRedWin = false, IsBlueWin = false, IsGreenWin = false, IsYellowWin = false;
    std::string PointName, AddName;
    std::vector<Ref<GameObject>> Points;
    Template boxToPlace;
    float ColorTimer = 0, RocketTimer = 0;
    int ColorBoxCount = 0, RocketBoxCount = 0;
    Ref<ShowAds> SA;
    std::array<int, 4> ColorCount{};
    float time = 60;
    std::vector<Ref<Text>> TimerText;
    std::array<Ref<Text>, 4> ColorText;
    std::vector<Ref<GameObject>> SpawnPosition;
    Template ColorBox, RocketBox;
    AudioClip TimerSound, SpawnSound;
    float CountDownSoundTimer = 2;
    int RedValue = 0, BlueValue = 0, GreenValue = 0, YellowValue = 0;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void StartCoundownTimer();
    void UpdateTimer();
    void GameOver();
    void FirstSpawn();
    void SpawnWaves();
    void AddPoint();

protected:
    void SetMoving(GameObject& piece, bool on) override;
    bool EndsByElimination() const override { return false; }
    void OnStartGame() override;

private:
    void SpawnBox(const Template& box);
};

}  // namespace jv
