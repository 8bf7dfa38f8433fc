/*
 * Releases bomb patterns in a loop of two delayed calls: ReleasePattern places one and waits for
 * its fuse, then AfterPattern adds the pause before the next. HazartCount picks the pattern and
 * spawnWait carries the shrinking fuse from round to round.
 */
#include "games/bomb/bomb_game_controller.h"

#include <algorithm>
#include <utility>

#include "games/bomb/bomb_player.h"
#include "games/bomb/hazard_group.h"
#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr float kFuseStep = 0.15f;  // every pattern's fuse is this much shorter than the last
constexpr float kAfterBlast = 0.5f;
// A wait of zero or less still lasts until the next frame.
constexpr float kOneFrame = 1.0f / 60.0f;
}  // namespace

BombGameController::BombGameController() {
    botWay = BotWay::SeparateObject;
    Operation("ReleasePattern", &BombGameController::ReleasePattern);
    Operation("AfterPattern", &BombGameController::AfterPattern);
}

void BombGameController::Start() {
    MatchController::Start();
    // Shuffles a copy, so Hazards keeps its order. Each place swaps with itself or a later one,
    // which makes all orders equally likely.
    someList = Hazards;
    const int count = static_cast<int>(someList.size());
    for (int i = 0; i < count; ++i) {
        int j = Random::Range(i, count);
        std::swap(someList[static_cast<size_t>(i)], someList[static_cast<size_t>(j)]);
    }
}

void BombGameController::SetMoving(GameObject& piece, bool on) {
    if (auto* p = piece.GetComponent<BombPlayer>()) p->IsSMove = on;
}

void BombGameController::OnStartGame() { Invoke("ReleasePattern", std::max(startWait, kOneFrame)); }

void BombGameController::ReleasePattern() {
    if (IsStart) {
        const Template* pattern = nullptr;
        if (HazartCount == 0) {
            pattern = &hazard0;
        } else if (!someList.empty()) {
            // hazard0 once, then the shuffled list in order, again and again.
            if (HazartCount > static_cast<int>(someList.size())) HazartCount = 1;
            // With three patterns the counts 1, 2, 3 take entries 0, 1, 2, and a count of 4 goes
            // back to 1.
            pattern = &someList[static_cast<size_t>(HazartCount - 1)];
        }
        if (pattern && *pattern) {
            GameObject* placed = Instantiate(*pattern, SpawnPosition, Quaternion::identity());
            if (auto* group = placed ? placed->GetComponentInChildren<HazardGroup>() : nullptr) {
                // The first fuse is 3 - 0.15 = 2.85 s. spawnWait drops to the same value below, so
                // the next call comes 0.5 s after the fuse ends.
                group->MyLifeTime = spawnWait - kFuseStep;
                group->StartPlay();
            }
        }
        HazartCount += 1;
        spawnWait -= kFuseStep;
    }
    // Scheduled even when IsStart is off, so the loop idles and can resume.
    Invoke("AfterPattern", std::max(spawnWait + kAfterBlast, kOneFrame));
}

void BombGameController::AfterPattern() { Invoke("ReleasePattern", std::max(waveWait, kOneFrame)); }

}  // namespace jv
