#include "games/race/race_game_controller.h"

#include <algorithm>

#include "games/race/race_car_base.h"
#include "platform/store/player_prefs.h"
#include "shell/ads_control.h"
#include "shell/options_intro.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
constexpr float kButtonsDelay = 2.0f;
constexpr float kScoreboardDelay = 3.0f;

void DropDestroyed(std::vector<Ref<GameObject>>& cars) {
    cars.erase(std::remove_if(cars.begin(), cars.end(), [](const Ref<GameObject>& c) { return !c; }), cars.end());
}
}  // namespace

RaceGameController::RaceGameController() {
    botWay = BotWay::SeparateObject;
    mapPicker = 4;
    Operation("CheckPlayer", &RaceGameController::CheckPlayer);
    Operation("RemovePlayer", &RaceGameController::RemovePlayer);
    Operation("ResetList", &RaceGameController::ResetList);
    Operation("ActivateGameOver", &RaceGameController::ActivateGameOver);
    // The race's own end: the contract's would score an elimination list.
    Operation("IGameOver", &RaceGameController::IGameOver);
    Operation("GameOver", &RaceGameController::IGameOver);
}

bool RaceGameController::KnockoutRace() const {
    return PlayerPrefs::GetInt(keys::kGameMode) == 1 && PlayerPrefs::GetInt(keys::kIsCups) != 1;
}

bool& RaceGameController::WinMark(int seat) {
    switch (seat) {
        case 0: return IsRedWin;
        case 1: return IsBlueWin;
        case 2: return IsGreenWin;
        default: return IsYellowWin;
    }
}

int RaceGameController::PlacePoints(int playerNumers, int needBot, int place, int seat) {
    static constexpr int kFour[] = {3, 2, 1, 0};
    static constexpr int kThree[] = {3, 2, 0};  // three players without bots
    static constexpr int kTwo[] = {3, 0};       // two players without bots
    if (place < 0 || seat < 0 || seat > 3) return -1;
    bool withBots = needBot == 1;
    if (playerNumers == 1 || playerNumers == 4 || ((playerNumers == 2 || playerNumers == 3) && withBots))
        return place < 4 ? kFour[place] : -1;
    if (playerNumers == 3) return place < 3 && seat < 3 ? kThree[place] : -1;
    if (playerNumers == 2) return place < 2 && seat < 2 ? kTwo[place] : -1;
    return -1;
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
    DropDestroyed(ActivePlayers);
    DropDestroyed(Players);
}

// Every car in ActivePlayers is a seat's human car or its bot car, so its own
// component is the one the seat kind names.
void RaceGameController::SetMoving(GameObject& car, bool on) {
    if (auto* c = car.GetComponent<RaceCarBase>()) c->IsSMove = on;
}

void RaceGameController::StopAllCars() {
    for (auto& car : ActivePlayers)
        if (GameObject* o = car.get()) SetMoving(*o, false);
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
        DropDestroyed(Players);  // safe in this stage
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

void RaceGameController::IGameOver() {
    // The race ends once. A knockout can leave a third car on the track (the
    // stage of lap 1 may have counted the leader's second lap); its later
    // finish must not crown a second winner.
    if (IsGameOver) return;
    VibrateIfOn();
    if (KnockoutRace()) {
        // The other survivor goes; nobody when the arriving car was alone.
        RemoveFromPlayers(PlayerName);
        if (!Players.empty() && Players.front()) KnockOut(Players.front()->name);
        Players.clear();
    }
    const int cups = PlayerPrefs::GetInt(keys::kIsCups);
    if (cups == 1) {
        // Each finisher calls; the race ends when the last car is home.
        if (Names.size() == ActivePlayers.size()) {
            IsGameOver = true;
            IsStart = false;
            if (int winner = SeatOfName(Names.front()); winner >= 0) {
                if (WinObject[static_cast<size_t>(winner)]) WinObject[static_cast<size_t>(winner)]->SetActive(true);
                PlayerPrefs::SetInt(NewCountKey(winner), 3);
                WinMark(winner) = true;
            }
            StopAllCars();
            for (size_t place = 0; place < Names.size(); ++place) {
                int seat = SeatOfName(Names[place]);
                if (seat < 0 || WinMark(seat)) continue;
                int points = PlacePoints(PlayerNumers, NeedBot, static_cast<int>(place), seat);
                if (points >= 0) PlayerPrefs::SetInt(NewCountKey(seat), points);
            }
            if (GameOverPanel) GameOverPanel->SetActive(true);
            if (BGMusic) BGMusic->SetActive(false);
            Invoke("GetCount", kScoreboardDelay);
        }
    } else if (cups == 0) {
        ActivateGameOver();
    }
    // An interstitial for every call: in cups mode once per car home.
    if (AdsControl* ads = AdsControl::Instance.get()) ads->showAds();
}

void RaceGameController::ActivateGameOver() {
    IsGameOver = true;
    IsStart = false;
    for (auto& car : ActivePlayers)
        if (car && car->name == PlayerName) Players.push_back(car);
    ListNumber = static_cast<int>(Players.size());
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (BGMusic) BGMusic->SetActive(false);
    Invoke("GetButtons", kButtonsDelay);
    if (ListNumber != 1) return;
    if (int seat = SeatOfName(PlayerName); seat >= 0 && WinObject[static_cast<size_t>(seat)])
        WinObject[static_cast<size_t>(seat)]->SetActive(true);
    // Everyone stops. A knockout winner is usually alone by now, but a car
    // left over from a stage that counted the leader twice must not race on
    // behind the panel.
    StopAllCars();
}

}  // namespace jv
