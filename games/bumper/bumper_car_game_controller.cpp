#include "games/bumper/bumper_car_game_controller.h"

#include <algorithm>

#include "games/bumper/ball_playerscript.h"
#include "platform/store/player_prefs.h"
#include "shell/ads_control.h"
#include "shell/options_intro.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
constexpr float kBallEvery = 2.3f;  // seconds between balls, once a slot is free
constexpr int kMostBallsBefore = 3;  // a new ball only while at most 3 are in play

BallPlayerscript* CarOf(GameObject& o) { return o.GetComponent<BallPlayerscript>(); }
}  // namespace

BumperCarGameController::BumperCarGameController() {
    Operation("RedTeam", &BumperCarGameController::RedTeam);
    Operation("BlueTeam", &BumperCarGameController::BlueTeam);
    Operation("GreenTeam", &BumperCarGameController::GreenTeam);
    Operation("YellowTeam", &BumperCarGameController::YellowTeam);
    // Our own end: the contract's would consult winner marks and its table.
    Operation("IGameOver", &BumperCarGameController::IGameOver);
    Operation("GameOver", &BumperCarGameController::IGameOver);
}

int& BumperCarGameController::Lives(int seat) {
    switch (seat) {
        case 0: return RedCount;
        case 1: return BlueCount;
        case 2: return GreenCount;
        default: return YellowCount;
    }
}

bool& BumperCarGameController::KnockedOut(int seat) {
    switch (seat) {
        case 0: return IsRed;
        case 1: return IsBlue;
        case 2: return IsGreen;
        default: return IsYellow;
    }
}

void BumperCarGameController::MakeBot(GameObject& car) {
    // Set before the car's own Start runs: the controller's Start comes first.
    if (BallPlayerscript* c = CarOf(car)) c->IsAIPlayer = true;
}

void BumperCarGameController::SetMoving(GameObject& car, bool on) {
    if (BallPlayerscript* c = CarOf(car)) c->IsMove = on;
}

void BumperCarGameController::OnSeatsOccupied() {
    bool validCount = PlayerNumers >= 1 && PlayerNumers <= 4;
    for (int k = 0; k < 4; ++k) {
        bool occupied = SeatRoleFor(PlayerNumers, NeedBot, k) != SeatRole::Empty;
        if (Text* t = CountText[k].get()) t->gameObject().SetActive(occupied);
        if (GameObject* line = PlayerLines[kPlayerLineOfSeat[k]].get(); line && occupied) line->SetActive(true);
        // An empty seat's side is closed from the start.
        if (GameObject* wall = WallLines[k].get(); wall && validCount && !occupied) wall->SetActive(true);
    }
    if (AudioSource* s = Source.get()) s->SetVolume(0.8f);
    timer = 1.5f;  // the first ball comes 0.8 s after the start
}

void BumperCarGameController::BallInGoal(int seat) {
    // A ball in a goal frees its slot even when the seat has no lives left.
    if (BallCount > 0) --BallCount;
    int& lives = Lives(seat);
    if (lives > 0) --lives;
}

void BumperCarGameController::Update() {
    for (int k = 0; k < 4; ++k)
        if (Text* t = CountText[k].get()) t->SetText(std::to_string(Lives(k)));

    if (IsStart) {
        timer += Time::deltaTime();
        if (timer >= kBallEvery && BallCount <= kMostBallsBefore) SpawnBall();
    }

    if (IsStart) {
        Players.erase(std::remove_if(Players.begin(), Players.end(), [](const Ref<GameObject>& p) { return !p; }),
                      Players.end());
        ListNumber = static_cast<int>(Players.size());
        if (ListNumber <= 1 && !IsGameOver) {
            IsStart = false;
            IsGameOver = true;
            IGameOver();
        }
    }

    // Before the start and after the end too: late knock-outs still blow up.
    KnockOutCheck();
}

void BumperCarGameController::SpawnBall() {
    std::vector<GameObject*> points;
    for (auto& p : launchPoints)
        if (p) points.push_back(p.get());
    if (!points.empty() && ball) {
        GameObject* at = points[static_cast<size_t>(Random::Range(0, static_cast<int>(points.size())))];
        World::Current().Instantiate(ball, at->transform().position(), at->transform().rotation(), nullptr, "MetalBall");
    }
    timer = 0;
    ++BallCount;
}

void BumperCarGameController::KnockOutCheck() {
    // At most one seat per frame, in seat order: a second seat at 0 lives
    // waits for the next frame, after the list has been pruned.
    for (int k = 0; k < 4; ++k) {
        if (Lives(k) <= 0 && !KnockedOut(k)) {
            KnockOut(k);
            return;
        }
    }
}

void BumperCarGameController::KnockOut(int seat) {
    bool cups = IsCups();
    for (auto& p : Players) {
        GameObject* car = p.get();
        if (!car || car->name != PlayerNames[seat]) continue;
        bool& listed = WinnerMark(seat);  // IsRedTrue .. IsYellowTrue
        if (cups && !listed) {
            Names.push_back(car->name);
            listed = true;
        }
        if (explosion) World::Current().Instantiate(explosion, car->transform().position(), Quaternion::identity());
        World::Current().Destroy(car);
        VibrateIfOn();
    }
    if (GameObject* line = PlayerLines[kPlayerLineOfSeat[seat]].get()) line->SetActive(false);
    if (GameObject* wall = WallLines[seat].get()) wall->SetActive(true);
    KnockedOut(seat) = true;
}

void BumperCarGameController::IGameOver() {
    IsGameOver = true;
    IsStart = false;
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (BGMusic) BGMusic->SetActive(false);
    for (auto& c : Colliders)
        if (c) c->SetActive(false);

    int cups = PlayerPrefs::GetInt(keys::kIsCups);
    if (ListNumber == 0) {
        // No car left: everyone 0, in single matches too.
        if (GameOverTie) GameOverTie->SetActive(true);
        for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), 0);
    }
    if (ListNumber == 1 && !Players.empty() && Players[0]) {
        GameObject& winner = *Players[0];
        int seat = -1;
        for (int k = 0; k < 4; ++k)
            if (winner.name == PlayerNames[k]) seat = k;
        if (seat >= 0) {
            if (WinObject[seat]) WinObject[seat]->SetActive(true);
            if (cups == 1) PlayerPrefs::SetInt(NewCountKey(seat), 3);
        }
        SetMoving(winner, false);
        if (cups == 1) {
            // Our own table: three players without bots score the second out 1.
            int occupied = OccupiedSeats();
            size_t scored = occupied >= 4 ? 3 : (occupied == 3 ? 2 : (occupied == 2 ? 1 : 0));
            for (size_t i = 0; i < Names.size() && i < scored; ++i)
                for (int k = 0; k < 4; ++k)
                    if (Names[i] == PlayerNames[k]) PlayerPrefs::SetInt(NewCountKey(k), static_cast<int>(i));
        }
    }

    if (cups == 1) Invoke("GetCount", 3.0f);
    else if (cups == 0) Invoke("GetButtons", 2.0f);
    if (AdsControl* ads = AdsControl::Instance.get()) ads->showAds();
}

}  // namespace jv
