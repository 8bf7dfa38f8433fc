/*
 * Runs the respawn cycle and the scoring of a four-seat match. Update finds a tank that has been
 * switched off, CheckRespawn puts it back at its spawn and books Active by name, Active wakes it
 * with its spawn light on, and AnimOff later puts the light out. An entry's IsActive flag stays
 * set from the booking until the waking, so a waiting tank is not booked again each frame. Points
 * come in through the named Add operations and are read back for the labels and the result.
 */
#include "games/tanks/tank_deathmatch_controller.h"

#include <algorithm>

#include "games/tanks/tank_ai.h"
#include "games/tanks/tank_script.h"
#include "platform/engine/game_object.h"

namespace jv {

namespace {
// Which spawn light each entry of ActivePlayers uses; the arenas place the
// lights to match.
constexpr int kLightOfEntry[4] = {3, 1, 2, 0};
}  // namespace

TankDeathmatchController::TankDeathmatchController() {
    botWay = BotWay::SeparateObject;
    mapPicker = 3;
    matchSeconds = time = kMatchSeconds;
    clockRounding = ClockRounding::Nearest;
    Operation("AddRed", &TankDeathmatchController::AddRed);
    Operation("AddBlue", &TankDeathmatchController::AddBlue);
    Operation("AddGreen", &TankDeathmatchController::AddGreen);
    Operation("AddYellow", &TankDeathmatchController::AddYellow);
    // Invoke asks for these by name, so the suffix must stay entry + 1 here, in CheckRespawn and
    // in Active: entry 0 uses Active1 and AnimOff1.
    for (int k = 0; k < 4; ++k) {
        std::string n = std::to_string(k + 1);
        Operation("Active" + n, [this, k] { Active(k); });
        Operation("AnimOff" + n, [this, k] { AnimOff(k); });
    }
}

void TankDeathmatchController::Update() {
    TimedMatchController::Update();
    if (!IsStart) return;
    // Entry 1 waits while entry 0 is being handled: at most one frame.
    const size_t n = ActivePlayers.size();
    auto out = [&](size_t e) {
        GameObject* tank = e < n ? ActivePlayers[e].get() : nullptr;
        return tank && !tank->activeSelf() && !IsActive(static_cast<int>(e));
    };
    if (out(0)) CheckRespawn(0);
    else if (out(1)) CheckRespawn(1);
    if (n >= 3 && out(2)) CheckRespawn(2);
    if (n >= 4 && out(3)) CheckRespawn(3);
}

void TankDeathmatchController::CheckRespawn(int entry) {
    GameObject* tank = ActivePlayers[static_cast<size_t>(entry)].get();
    if (GameObject* spawn = SpawnTransform[static_cast<size_t>(entry)].get())
        tank->transform().SetPosition(spawn->transform().position());
    // Clears the speed the tank had when it was hit, so it does not slide off its spawn on waking.
    if (auto* body = tank->GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
    Invoke("Active" + std::to_string(entry + 1), kOutSeconds);
    IsActive(entry) = true;
}

void TankDeathmatchController::Active(int entry) {
    // Entry 0 lights element 3. AnimOff reads the same table, so it puts out the light that was
    // lit here.
    if (GameObject* light = LightAnimation[static_cast<size_t>(kLightOfEntry[entry])].get()) light->SetActive(true);
    // Waking the tank gives it full bullets and the spawn shield.
    if (static_cast<size_t>(entry) < ActivePlayers.size())
        if (GameObject* tank = ActivePlayers[static_cast<size_t>(entry)].get()) tank->SetActive(true);
    IsActive(entry) = false;
    Invoke("AnimOff" + std::to_string(entry + 1), kLightSeconds);
}

void TankDeathmatchController::AnimOff(int entry) {
    if (GameObject* light = LightAnimation[static_cast<size_t>(kLightOfEntry[entry])].get()) light->SetActive(false);
}

// A shot still in flight when the time is up scores nothing: the banners
// already stand.
void TankDeathmatchController::AddPoint(int seat) {
    if (IsGameOver) return;
    ++ColorCount[static_cast<size_t>(seat)];
}

void TankDeathmatchController::FixedUpdate() {
    // Labels are rewritten from the counts every physics step, so AddPoint only has to change the
    // number.
    for (size_t k = 0; k < ColorText.size(); ++k)
        if (Text* t = ColorText[k].get()) t->SetText(std::to_string(ColorCount[k]));
}

void TankDeathmatchController::SetMoving(GameObject& piece, bool on) {
    if (auto* human = piece.GetComponent<TankScript>()) human->IsSMove = on;
    else if (auto* bot = piece.GetComponent<TankAI>()) bot->IsSMove = on;
}

MatchResult TankDeathmatchController::DecideResult() {
    MatchResult r;
    const int best = *std::max_element(ColorCount.begin(), ColorCount.end());
    r.tie = best == 0;
    // Counts of 3, 5, 5, 0 give best 5 and banners 1 and 2. All zeros skip the loop, leaving the
    // tie without banners.
    for (int k = 0; k < 4 && best > 0; ++k)
        if (ColorCount[static_cast<size_t>(k)] == best) r.banners.push_back(k);
    r.stop = ActivePlayers;
    return r;
}

}  // namespace jv
