#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/widgets.h"
#include "shell/ads_control.h"
#include "shell/seat_fields.h"
#include "shell/timed_match_controller.h"

namespace jv {

// The colour dash: 60 s of painting, boxes that cash the paint in or fire
// rockets, the most points win. Seats as the contract has them, with the
// bots as separate figures; the clock's end ranks the scores.
class ColorGameController : public TimedMatchController {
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
    std::array<Ref<Text>, 4> ColorText;
    std::vector<Ref<GameObject>> SpawnPosition;
    Template ColorBox, RocketBox;
    AudioClip SpawnSound;
    int RedValue = 0, BlueValue = 0, GreenValue = 0, YellowValue = 0;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    bool& WinnerMark(int seat) override { return SeatField(seat, IsRedWin, IsBlueWin, IsGreenWin, IsYellowWin); }

    void FirstSpawn();
    void SpawnWaves();
    void AddPoint();

protected:
    void SetMoving(GameObject& piece, bool on) override;
    void OnStartGame() override;
    MatchResult DecideResult() override { return ScoreRankedEnd(ColorCount); }
    void OnGameOver() override;

private:
    void SpawnBox(const Template& box);
};

}  // namespace jv
