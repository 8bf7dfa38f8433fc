/*
 * Runs the colour dash match by spawning boxes on two timers, showing the scores and ranking them
 * at the end. FixedUpdate advances the timers, and Update spends them when a box is due and few
 * enough of its kind are counted. Boxes and figures report a removal by lowering the count,
 * setting AddName and calling AddPoint.
 */
#include "games/colour_dash/color_game_controller.h"

#include <algorithm>

#include "games/colour_dash/color_player.h"
#include "shell/box_spawn_points.h"

namespace jv {

namespace {
constexpr float kMatchSeconds = 60;
constexpr float kFirstBoxDelay = 2.0f;   // after play starts
constexpr float kColorBoxEvery = 4.3f;   // while at most one colour box is counted
constexpr float kRocketBoxEvery = 3.5f;  // while at most two rocket boxes are counted
// Tested before a box is added, so timed spawning stops at two colour boxes and three rocket
// boxes.
constexpr int kMostColorBoxesBefore = 1, kMostRocketBoxesBefore = 2;
}  // namespace

ColorGameController::ColorGameController() {
    botWay = BotWay::SeparateObject;
    matchSeconds = kMatchSeconds;
    time = kMatchSeconds;
    clockTicksAtStart = true;
    Operation("FirstSpawn", &ColorGameController::FirstSpawn);
    Operation("SpawnWaves", &ColorGameController::SpawnWaves);
    Operation("AddPoint", &ColorGameController::AddPoint);
}

void ColorGameController::Start() {
    SA = GetComponent<ShowAds>();
    if (AudioSource* s = Source.get()) s->SetVolume(0.8f);
    MatchController::Start();
    Points = SpawnPosition;
}

void ColorGameController::SetMoving(GameObject& piece, bool on) {
    if (auto* p = piece.GetComponent<ColorPlayer>()) p->IsSMove = on;
}

void ColorGameController::OnStartGame() {
    StartCoundownTimer();
    Invoke("FirstSpawn", kFirstBoxDelay);
}

void ColorGameController::FixedUpdate() {
    for (size_t k = 0; k < 4; ++k)
        if (Text* label = ColorText[k].get()) label->SetText(std::to_string(ColorCount[k]));
    if (IsStart) {
        ColorTimer += Time::deltaTime();
        RocketTimer += Time::deltaTime();
    }
}

void ColorGameController::Update() {
    RedValue = ColorCount[0];
    BlueValue = ColorCount[1];
    GreenValue = ColorCount[2];
    YellowValue = ColorCount[3];
    // The warning sound, and the end when the clock has run out.
    TimedMatchController::Update();
    // A timer keeps running while its count is too high, so the next box comes without a fresh
    // wait: with ColorTimer at 6 s and two boxes counted, one removal lets a colour box spawn.
    if (IsStart) {
        // One box a frame at most, colour boxes first when both are due.
        if (ColorTimer >= kColorBoxEvery && ColorBoxCount <= kMostColorBoxesBefore) {
            ColorBoxCount += 1;
            ColorTimer = 0;
            SpawnBox(ColorBox);
        } else if (RocketTimer >= kRocketBoxEvery && RocketBoxCount <= kMostRocketBoxesBefore) {
            RocketBoxCount += 1;
            RocketTimer = 0;
            SpawnBox(RocketBox);
        }
    }
    // A negative count would let in extra boxes: from -1, three colour boxes could spawn before
    // the limit held, instead of two.
    ColorBoxCount = std::max(ColorBoxCount, 0);
    RocketBoxCount = std::max(RocketBoxCount, 0);
}

void ColorGameController::SpawnBox(const Template& box) {
    boxToPlace = box;
    SpawnWaves();
}

void ColorGameController::FirstSpawn() {
    boxToPlace = ColorBox;
    SpawnWaves();
    ColorBoxCount += 1;
}

void ColorGameController::SpawnWaves() {
    const std::string placed = PlaceBoxAtFreePoint(Points, boxToPlace);
    if (placed.empty()) return;
    PointName = placed;
    if (AudioSource* s = Source.get()) s->PlayOneShot(SpawnSound);
}

void ColorGameController::AddPoint() { FreeBoxPoint(Points, SpawnPosition, AddName); }

void ColorGameController::OnGameOver() {
    // Sorting works on a copy, because ColorCount is indexed by seat.
    TournamentArray.assign(ColorCount.begin(), ColorCount.end());
    std::sort(TournamentArray.begin(), TournamentArray.end(), std::greater<int>());
}

}  // namespace jv
