#include "games/bumper/bumper_car_game_controller.h"

#include "games/bumper/ball_playerscript.h"
#include "shell/options_intro.h"
#include "shell/seats.h"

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
}

int BumperCarGameController::PlacePoints(int occupiedSeats, int place) const {
    // Our own table: the k-th car out scores k, so three players without
    // bots score the second out 1 where the contract gives 2.
    if (place < 1 || place >= occupiedSeats || occupiedSeats > 4) return -1;
    return occupiedSeats - 1 - place;
}

void BumperCarGameController::OnGameOver() {
    for (auto& c : Colliders)
        if (c) c->SetActive(false);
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

    MatchController::Update();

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
        bool& listed = SeatField(seat, IsRedTrue, IsBlueTrue, IsGreenTrue, IsYellowTrue);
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

}  // namespace jv
