#include "games/tanks/tank_deathmatch_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/tanks/tank_ai.h"
#include "games/tanks/tank_script.h"
#include "platform/engine/game_object.h"
#include "shell/ads_control.h"

namespace jv {

namespace {
// Which spawn light each entry of ActivePlayers uses; the arenas place the
// lights to match.
constexpr int kLightOfEntry[4] = {3, 1, 2, 0};
constexpr float kSignalSeconds = 2;  // the last-seconds signal
}  // namespace

TankDeathmatchController::TankDeathmatchController() {
    botWay = BotWay::SeparateObject;
    mapPicker = 3;
    Operation("StartCoundownTimer", &TankDeathmatchController::StartCoundownTimer);
    Operation("UpdateTimer", &TankDeathmatchController::UpdateTimer);
    Operation("AddRed", &TankDeathmatchController::AddRed);
    Operation("AddBlue", &TankDeathmatchController::AddBlue);
    Operation("AddGreen", &TankDeathmatchController::AddGreen);
    Operation("AddYellow", &TankDeathmatchController::AddYellow);
    // The deathmatch's own end replaces the contract's under both names.
    Operation("GameOver", &TankDeathmatchController::GameOver);
    Operation("IGameOver", &TankDeathmatchController::GameOver);
    for (int k = 0; k < 4; ++k) {
        std::string n = std::to_string(k + 1);
        Operation("Active" + n, [this, k] { Active(k); });
        Operation("AnimOff" + n, [this, k] { AnimOff(k); });
    }
}

std::string TankDeathmatchController::ClockText(float secondsLeft) {
    // Whole seconds first, then minutes and seconds of them: rounding the
    // seconds alone would show "01 : 60" just under two minutes.
    long total = std::lround(std::max(0.0f, secondsLeft));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld : %02ld", total / 60, total % 60);
    return buf;
}

void TankDeathmatchController::ShowClock() {
    const std::string text = ClockText(time);
    for (auto& label : TimerText)
        if (Text* t = label.get()) t->SetText(text);
}

void TankDeathmatchController::StartCoundownTimer() {
    time = kMatchSeconds;
    elapsed_ = 0;
    ShowClock();
    InvokeRepeating("UpdateTimer", kTimerPeriod, kTimerPeriod);
}

// Called once a frame, and a frame is always 1/60 s of game time: the
// 120 s are true seconds at any frame rate of the desktop loop.
void TankDeathmatchController::UpdateTimer() {
    if (IsGameOver) return;
    elapsed_ += static_cast<double>(Time::deltaTime());
    time = static_cast<float>(static_cast<double>(kMatchSeconds) - elapsed_);
    if (time <= 0) {
        // End in the frame the clock runs out, not the frame after.
        time = 0;
        ShowClock();
        GameOver();
        return;
    }
    ShowClock();
}

void TankDeathmatchController::Update() {
    if (time > 0 && time <= kSignalSeconds && !IsGameOver && CountDownSoundTimer >= 2) {
        if (AudioSource* s = Source.get()) s->PlayOneShot(TimerSound);
        CountDownSoundTimer = 0;
    }
    if (time <= 0 && !IsGameOver) {
        time = 0;
        GameOver();
    }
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

bool& TankDeathmatchController::IsActive(int entry) {
    switch (entry) {
        case 0: return IsActive1;
        case 1: return IsActive2;
        case 2: return IsActive3;
        default: return IsActive4;
    }
}

void TankDeathmatchController::CheckRespawn(int entry) {
    GameObject* tank = ActivePlayers[static_cast<size_t>(entry)].get();
    if (GameObject* spawn = SpawnTransform[static_cast<size_t>(entry)].get())
        tank->transform().SetPosition(spawn->transform().position());
    if (auto* body = tank->GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
    Invoke("Active" + std::to_string(entry + 1), kOutSeconds);
    IsActive(entry) = true;
}

void TankDeathmatchController::Active(int entry) {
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
    for (size_t k = 0; k < ColorText.size(); ++k)
        if (Text* t = ColorText[k].get()) t->SetText(std::to_string(ColorCount[k]));
}

void TankDeathmatchController::SetMoving(GameObject& piece, bool on) {
    if (auto* human = piece.GetComponent<TankScript>()) human->IsSMove = on;
    else if (auto* bot = piece.GetComponent<TankAI>()) bot->IsSMove = on;
}

void TankDeathmatchController::GameOver() {
    if (ended_) return;  // the clock and the frame check may both see the end
    ended_ = true;
    IsGameOver = true;
    IsStart = false;
    CancelInvoke("UpdateTimer");
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (BGMusic) BGMusic->SetActive(false);
    // No points in a tournament either: the end buttons always come.
    Invoke("GetButtons", 2.0f);
    const int best = *std::max_element(ColorCount.begin(), ColorCount.end());
    if (best == 0) {
        if (GameOverTie) GameOverTie->SetActive(true);
    } else {
        for (int k = 0; k < 4; ++k)
            if (ColorCount[static_cast<size_t>(k)] == best && WinObject[static_cast<size_t>(k)])
                WinObject[static_cast<size_t>(k)]->SetActive(true);
    }
    for (auto& p : ActivePlayers)
        if (GameObject* o = p.get()) SetMoving(*o, false);
    if (AdsControl* ads = AdsControl::Instance.get()) ads->showAds();
}

}  // namespace jv
