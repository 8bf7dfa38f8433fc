#include "games/colour_dash/color_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/colour_dash/color_player.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
constexpr float kMatchSeconds = 60;
constexpr float kClockPeriod = 0.01667f;
constexpr float kFirstBoxDelay = 2.0f;   // after play starts
constexpr float kColorBoxEvery = 4.3f;   // while at most one colour box is counted
constexpr float kRocketBoxEvery = 3.5f;  // while at most two rocket boxes are counted
constexpr int kMostColorBoxesBefore = 1, kMostRocketBoxesBefore = 2;
constexpr float kWarningFrom = 2.0f;     // seconds left

// Points by place in the ranking (0 = highest score), or -1.
int RankedPlacePoints(int occupiedSeats, int place) {
    static constexpr int kFour[] = {3, 2, 1, 0}, kThree[] = {3, 2, 0}, kTwo[] = {3, 0};
    if (place < 0) return -1;
    switch (occupiedSeats) {
        case 4: return place < 4 ? kFour[place] : -1;
        case 3: return place < 3 ? kThree[place] : -1;
        case 2: return place < 2 ? kTwo[place] : -1;
        default: return -1;
    }
}
}  // namespace

ColorGameController::ColorGameController() {
    botWay = BotWay::SeparateObject;
    Operation("StartCoundownTimer", &ColorGameController::StartCoundownTimer);
    Operation("UpdateTimer", &ColorGameController::UpdateTimer);
    // The timed end, not the contract's elimination end.
    Operation("GameOver", &ColorGameController::GameOver);
    Operation("IGameOver", &ColorGameController::GameOver);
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

void ColorGameController::StartCoundownTimer() {
    time = kMatchSeconds;
    for (auto& t : TimerText)
        if (Text* label = t.get()) label->SetText("01 : 00");
    UpdateTimer();
    InvokeRepeating("UpdateTimer", kClockPeriod, kClockPeriod);
}

void ColorGameController::UpdateTimer() {
    if (!IsGameOver) time -= Time::deltaTime();
    float shown = std::max(time, 0.0f);
    int minutes = static_cast<int>(std::floor(shown / 60));
    int seconds = static_cast<int>(std::fmod(shown, 60.0f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d : %02d", minutes, seconds);
    for (auto& t : TimerText)
        if (Text* label = t.get()) label->SetText(buf);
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
    if (time > 0 && time <= kWarningFrom && !IsGameOver && CountDownSoundTimer >= 2) {
        if (AudioSource* s = Source.get()) s->PlayOneShot(TimerSound);
        CountDownSoundTimer = 0;
    }
    if (time <= 0 && !IsGameOver) {
        time = 0;
        IsGameOver = true;
        GameOver();
    }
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
    if (Points.empty() || !boxToPlace) return;
    int pick = Random::Range(0, static_cast<int>(Points.size()));
    GameObject* point = Points[static_cast<size_t>(pick)].get();
    if (!point) return;
    PointName = point->name;
    for (auto it = Points.begin(); it != Points.end(); ++it) {
        GameObject* p = it->get();
        if (!p || p->name != PointName) continue;
        if (GameObject* box = Instantiate(boxToPlace, p->transform().position(), p->transform().rotation()))
            box->name = PointName;
        Points.erase(it);
        break;
    }
    if (AudioSource* s = Source.get()) s->PlayOneShot(SpawnSound);
}

void ColorGameController::AddPoint() {
    for (auto& p : Points)
        if (p && p->name == AddName) return;
    for (auto& p : SpawnPosition)
        if (p && p->name == AddName) Points.push_back(p);
}

void ColorGameController::GameOver() {
    IsGameOver = true;
    IsStart = false;
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (BGMusic) BGMusic->SetActive(false);
    const bool cups = IsCups();
    int top = *std::max_element(ColorCount.begin(), ColorCount.end());
    if (top == 0) {
        if (GameOverTie) GameOverTie->SetActive(true);
        for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), 0);
    } else {
        for (int k = 0; k < 4; ++k)
            if (ColorCount[static_cast<size_t>(k)] == top) ShowWinner(k);
    }
    IsRedWin = IsRedTrue;
    IsBlueWin = IsBlueTrue;
    IsGreenWin = IsGreenTrue;
    IsYellowWin = IsYellowTrue;
    if (cups && top > 0) {
        TournamentArray.assign(ColorCount.begin(), ColorCount.end());
        std::sort(TournamentArray.begin(), TournamentArray.end(), std::greater<int>());
        const int n = OccupiedSeats();
        // Seats tied below the top share the best place their score holds,
        // instead of the first one in seat order taking it alone.
        for (int k = 0; k < n && k < 4; ++k) {
            if (WinnerMark(k)) continue;
            int place = 0;
            while (place < 4 && TournamentArray[static_cast<size_t>(place)] > ColorCount[static_cast<size_t>(k)]) ++place;
            int points = RankedPlacePoints(n, place);
            if (points >= 0) PlayerPrefs::SetInt(NewCountKey(k), points);
        }
    }
    for (auto& p : ActivePlayers)
        if (GameObject* o = p.get()) SetMoving(*o, false);
    int cupsKey = PlayerPrefs::GetInt(keys::kIsCups);
    if (cupsKey == 0) Invoke("GetButtons", 2.0f);
    else if (cupsKey == 1) Invoke("GetCount", 3.0f);
    if (AdsControl* ads = AdsControl::Instance.get()) ads->showAds();
}

}  // namespace jv
