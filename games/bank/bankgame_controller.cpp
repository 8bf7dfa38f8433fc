#include "games/bank/bankgame_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "games/bank/chikken_player.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/store/player_prefs.h"
#include "shell/ads_control.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

BankgameController::BankgameController() {
    botWay = BotWay::SeparateObject;
    Operation("StartCoundownTimer", &BankgameController::StartCoundownTimer);
    Operation("UpdateTimer", &BankgameController::UpdateTimer);
    Operation("GameOver", &BankgameController::GameOver);
    Operation("IGameOver", &BankgameController::GameOver);
}

void BankgameController::SetMoving(GameObject& piece, bool on) {
    if (auto* p = piece.GetComponent<ChikkenPlayer>()) p->IsSMove = on;
    if (!on)
        if (auto* body = piece.GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
}

void BankgameController::OnSeatsOccupied() {
    for (int k = 0; k < 4; ++k)
        if (GameObject* home = HomeObject[static_cast<size_t>(k)].get())
            home->SetActive(SeatRoleFor(PlayerNumers, NeedBot, k) != SeatRole::Empty);
    if (AudioSource* s = Source.get()) s->SetVolume(0.8f);
}

std::string BankgameController::ClockText(float secondsLeft) {
    // Minutes and seconds both cut down from the same whole seconds: the
    // seconds never read 60.
    long total = static_cast<long>(std::floor(std::max(0.0f, secondsLeft)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld : %02ld", total / 60, total % 60);
    return buf;
}

void BankgameController::ShowClock() {
    const std::string text = ClockText(time);
    for (auto& label : TimerText)
        if (Text* t = label.get()) t->SetText(text);
}

void BankgameController::StartCoundownTimer() {
    time = MatchSeconds();
    elapsed_ = 0;
    ShowClock();
    InvokeRepeating("UpdateTimer", kTimerPeriod, kTimerPeriod);
}

void BankgameController::UpdateTimer() {
    if (IsGameOver) return;
    elapsed_ += static_cast<double>(Time::deltaTime());
    time = static_cast<float>(static_cast<double>(MatchSeconds()) - elapsed_);
    ShowClock();
}

void BankgameController::FixedUpdate() {
    for (size_t k = 0; k < 4; ++k)
        if (Text* t = ColorText[k].get()) t->SetText(std::to_string(ColorCount[k]));
}

void BankgameController::Update() {
    RedValue = ColorCount[0];
    BlueValue = ColorCount[1];
    GreenValue = ColorCount[2];
    YellowValue = ColorCount[3];
    if (time > 0 && time <= kWarningSeconds && !IsGameOver && CountDownSoundTimer >= 2) {
        if (AudioSource* s = Source.get()) s->PlayOneShot(TimerSound);
        CountDownSoundTimer = 0;
    }
    if ((time <= 0 || EndsEarly()) && !IsGameOver) {
        time = 0;
        ShowClock();
        GameOver();
    }
}

void BankgameController::GameOver() {
    if (ended_) return;  // the clock and a call by name may both see the end
    ended_ = true;
    IsGameOver = true;
    IsStart = false;
    CancelInvoke("UpdateTimer");
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (BGMusic) BGMusic->SetActive(false);
    const bool cups = IsCups();
    const int top = *std::max_element(ColorCount.begin(), ColorCount.end());
    if (top == 0) {
        if (GameOverTie) GameOverTie->SetActive(true);
        for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), 0);
    } else {
        for (int k = 0; k < 4; ++k)
            if (ColorCount[static_cast<size_t>(k)] == top) ShowWinner(k);
        if (cups) GivePlacePointsByScore();
    }
    for (auto& p : ActivePlayers)
        if (GameObject* o = p.get()) SetMoving(*o, false);
    int cupsKey = PlayerPrefs::GetInt(keys::kIsCups);
    if (cupsKey == 0) Invoke("GetButtons", 2.0f);
    else if (cupsKey == 1) Invoke("GetCount", 3.0f);
    if (AdsControl* ads = AdsControl::Instance.get()) ads->showAds();
}

// Down the ranking, 3, 2, 1, 0 (3, 2, 0 with three seats; 3, 0 with two).
// Seats tied below the top share the points of the best position their
// score holds; the next score down takes the position after the tie.
void BankgameController::GivePlacePointsByScore() {
    std::copy(ColorCount.begin(), ColorCount.end(), TournamentArray.begin());
    std::sort(TournamentArray.begin(), TournamentArray.end(), std::greater<int>());
    const int n = OccupiedSeats();
    static constexpr int kPoints[5][4] = {
        {-1, -1, -1, -1}, {-1, -1, -1, -1}, {3, 0, -1, -1}, {3, 2, 0, -1}, {3, 2, 1, 0}};
    if (n < 2 || n > 4) return;
    for (int pos = 0; pos < 4; ++pos) {
        const int points = kPoints[n][pos];
        if (points < 0) continue;
        const int score = TournamentArray[static_cast<size_t>(pos)];
        // Only the first position that holds this score gives it points.
        if (pos > 0 && TournamentArray[static_cast<size_t>(pos - 1)] == score) continue;
        for (int k = 0; k < n; ++k)
            if (ColorCount[static_cast<size_t>(k)] == score && !WinnerMark(k)) PlayerPrefs::SetInt(NewCountKey(k), points);
    }
}

}  // namespace jv
