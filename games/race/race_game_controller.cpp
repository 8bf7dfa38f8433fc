#include "games/race/race_game_controller.h"

#include <algorithm>

#include "games/race/race_car_base.h"
#include "platform/store/player_prefs.h"
#include "shell/options_intro.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

RaceGameController::RaceGameController() {
    botWay = BotWay::SeparateObject;
    mapPicker = 4;
    Operation("CheckPlayer", &RaceGameController::CheckPlayer);
    Operation("RemovePlayer", &RaceGameController::RemovePlayer);
    Operation("ResetList", &RaceGameController::ResetList);
}

bool RaceGameController::KnockoutRace() const {
    return PlayerPrefs::GetInt(keys::kGameMode) == 1 && PlayerPrefs::GetInt(keys::kIsCups) != 1;
}

int RaceGameController::PlacePoints(int playerNumers, int needBot, int place, int seat) {
    if (seat < 0 || seat > 3 || SeatRoleFor(playerNumers, needBot, seat) == SeatRole::Empty) return -1;
    int occupied = 0;
    for (int k = 0; k < 4; ++k) occupied += SeatRoleFor(playerNumers, needBot, k) != SeatRole::Empty;
    return ContractPlacePoints(occupied, place);
}

void RaceGameController::Start() {
    Joystick.assign(PlayerJoystick.begin(), PlayerJoystick.end());
    MatchController::Start();
}

void RaceGameController::OnSeatsOccupied() {
    // Players is the knockout's waiting list; a lap race fills it only at the end.
    if (KnockoutRace()) {
        Players = ActivePlayers;
        NeedPlayersCount = static_cast<int>(Players.size());
    } else {
        Players.clear();
    }
    ListNumber = 0;
}

void RaceGameController::Update() {
    DropGone(ActivePlayers);
    DropGone(Players);
}

// Every car in ActivePlayers is a seat's human car or its bot car, so its own
// component is the one the seat kind names.
void RaceGameController::SetMoving(GameObject& car, bool on) {
    if (auto* c = car.GetComponent<RaceCarBase>()) c->IsSMove = on;
}

void RaceGameController::KnockOut(const std::string& name) {
    for (auto& car : ActivePlayers) {
        GameObject* o = car.get();
        if (!o || o->IsDestroying() || o->name != name) continue;
        if (Explosion) Instantiate(Explosion, o->transform().position(), o->transform().rotation());
        // It stays in ActivePlayers until the next frame's clean-up.
        Destroy(o);
    }
}

void RaceGameController::RemoveFromPlayers(const std::string& name) {
    auto it = std::find_if(Players.begin(), Players.end(), [&](const Ref<GameObject>& c) { return c && c->name == name; });
    if (it != Players.end()) Players.erase(it);
}

void RaceGameController::CheckPlayer() {
    if (IsGameOver) return;  // a car still rolling after the end decides nothing
    const int n = LastPlayer;
    LastPlayer = n + 1;
    if (NeedPlayersCount == 2) {
        IGameOver();  // of the last two, the first to arrive wins
        return;
    }
    if (NeedPlayersCount == 3) {
        // Three cars: the stage of lap 1 knocks one out; from then on two are left.
        if (++Counter % 2 == 0) NeedPlayersCount = 2;
    } else if (NeedPlayersCount != 4) {
        return;
    }
    RemoveFromPlayers(PlayerName);
    if (n + 2 < static_cast<int>(ActivePlayers.size())) {
        DropGone(Players);  // safe in this stage
        return;
    }
    RemovePlayer();  // the last but one is home: the one still out goes
}

void RaceGameController::RemovePlayer() {
    if (!Players.empty() && Players.front()) KnockOut(Players.front()->name);
    Players.clear();
    Invoke("ResetList", kResetListDelay);
    LastPlayer = 0;
}

void RaceGameController::ResetList() { Players = ActivePlayers; }

bool RaceGameController::OnEndReported() {
    VibrateIfOn();
    if (KnockoutRace()) {
        // The other survivor goes; nobody when the arriving car was alone.
        RemoveFromPlayers(PlayerName);
        if (!Players.empty() && Players.front()) KnockOut(Players.front()->name);
        Players.clear();
    }
    const int cups = PlayerPrefs::GetInt(keys::kIsCups);
    // A cups race waits for every car: each finisher reports.
    const bool due = cups == 1 ? Names.size() == ActivePlayers.size() : cups == 0;
    // An interstitial for every car home, the last one's with the end.
    if (!due) ShowInterstitial();
    return due;
}

MatchResult RaceGameController::DecideResult() {
    if (IsCups()) return FinishingOrderResult(Names);
    // A single match: the car that arrived wins. A knockout can leave a
    // third car on the track (the stage of lap 1 may have counted the
    // leader's second lap); everyone stops, so it cannot race on behind the
    // panel, and its later finish crowns nobody.
    MatchResult r;
    for (auto& car : ActivePlayers)
        if (car && car->name == PlayerName) Players.push_back(car);
    ListNumber = static_cast<int>(Players.size());
    if (ListNumber != 1) return r;
    if (int seat = SeatOfName(PlayerName); seat >= 0) r.banners.push_back(seat);
    r.stop = ActivePlayers;
    return r;
}

}  // namespace jv
