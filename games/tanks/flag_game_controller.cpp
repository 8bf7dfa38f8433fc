#include "games/tanks/flag_game_controller.h"

#include <cstring>

#include "games/tanks/tank_game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "shell/seats.h"

namespace jv {

namespace {

constexpr const char* kDoorNames[FlagGameController::kDoors] = {"PlayerRed",  "PlayerOrange", "PlayerYellow",
                                                                 "PlayerBlue", "PlayerViolet", "PlayerGreen"};
constexpr const char* kDoorClip = "DoorsSpawnAnimation";

// One row per seating: the bots that play (AIPlayer elements), the doors
// that open at the start, and the teams of the entries of ActivePlayers
// (humans first, then the bots in scene order). 'R' red, 'B' blue.
struct Seating {
    const char* bots;   // '1' plays, by AIPlayer element
    const char* doors;  // '1' opens, by door
    const char* teams;
};
constexpr Seating kWithBots[5] = {
    {"00000", "000000", ""},        // nobody
    {"11111", "111111", "RRRBBB"},  // one player
    {"11011", "111111", "RBRRBB"},  // two
    {"11010", "111111", "RBBRRB"},  // three
    {"10010", "111111", "RBBRRB"},  // four
};
constexpr Seating kWithoutBots[5] = {
    {"00000", "000000", ""},
    {"11111", "111111", "RRRBBB"},  // one player always has bots
    {"00000", "100100", "RB"},
    {"00000", "100101", "RBB"},
    {"00000", "101101", "RBBR"},
};

const Seating* SeatingFor(int players, int needBot) {
    if (players < 1 || players > 4) return nullptr;
    return needBot == 1 ? &kWithBots[players] : &kWithoutBots[players];
}

// The names each entry of ActivePlayers answers to when it comes back.
const std::vector<std::vector<std::string>> kRespawnNames = {
    {},  // entry 0 always uses door 0
    {"PlayerBlue", "PlayerOrange"},
    {"PlayerGreen", "PlayerYellow", "PlayerOrange"},
    {"PlayerYellow", "PlayerViolet", "PlayerOrange", "PlayerBlue"},
    {"PlayerViolet", "PlayerOrange", "PlayerYellow"},
    {"PlayerViolet", "PlayerGreen"},
};

}  // namespace

FlagGameController::FlagGameController() {
    botWay = BotWay::SeparateObject;
    mapPicker = 3;
    Operation("ActiveRedFlag", &FlagGameController::ActiveRedFlag);
    Operation("ActiveBlueFlag", &FlagGameController::ActiveBlueFlag);
    Operation("AddRedGoal", &FlagGameController::AddRedGoal);
    Operation("AddBlueGoal", &FlagGameController::AddBlueGoal);
    for (int k = 0; k < kDoors; ++k) Operation("Active" + std::to_string(k + 1), [this, k] { Active(k); });
}

int FlagGameController::DoorOfName(const std::string& name) {
    for (int d = 0; d < kDoors; ++d)
        if (name == kDoorNames[d]) return d;
    return -1;
}

bool FlagGameController::HumanPlays(int players, int needBot, int k) {
    (void)needBot;
    return players >= 1 && players <= 4 && k >= 0 && k < players;
}

bool FlagGameController::BotPlays(int players, int needBot, int k) {
    const Seating* s = SeatingFor(players, needBot);
    return s && k >= 0 && k < 5 && s->bots[k] == '1';
}

bool FlagGameController::DoorOpens(int players, int needBot, int door) {
    const Seating* s = SeatingFor(players, needBot);
    return s && door >= 0 && door < kDoors && s->doors[door] == '1';
}

std::string FlagGameController::TeamTag(int players, int needBot, int entry) {
    const Seating* s = SeatingFor(players, needBot);
    if (!s || entry < 0 || entry >= static_cast<int>(std::strlen(s->teams))) return {};
    return s->teams[entry] == 'R' ? "PlayerRed" : "PlayerBlue";
}

int FlagGameController::RespawnDoor(int entry, const std::string& name) {
    if (entry == 0) return 0;
    if (entry < 0 || entry >= kDoors) return -1;
    for (const std::string& n : kRespawnNames[static_cast<size_t>(entry)])
        if (n == name) return DoorOfName(name);
    return -1;
}

void FlagGameController::SetMoving(GameObject& piece, bool on) { SetTankMoving(piece, on); }

void FlagGameController::Start() {
    for (int k = 0; k < 4; ++k) {
        const bool human = HumanPlays(PlayerNumers, NeedBot, k);
        if (GameObject* t = Player[static_cast<size_t>(k)].get()) t->SetActive(human);
        if (static_cast<size_t>(k) < Joystick.size())
            // A bots-only run's seat tanks are bots: no button to press.
            if (GameObject* j = Joystick[static_cast<size_t>(k)].get()) j->SetActive(human && !BotsOnly());
    }
    for (size_t k = 0; k < AIPlayer.size(); ++k)
        if (GameObject* b = AIPlayer[k].get()) b->SetActive(BotPlays(PlayerNumers, NeedBot, static_cast<int>(k)));
    for (int d = 0; d < kDoors; ++d)
        if (DoorOpens(PlayerNumers, NeedBot, d))
            if (Animation* door = Anim[static_cast<size_t>(d)].get()) door->Play(kDoorClip);

    if (!Source) Source = GetComponent<AudioSource>();
    Invoke("StartAnimation", 0.5f);
    Invoke("StartGame", 1.2f);
    // The scene lists the humans' tanks first, then the bots.
    ActivePlayers.clear();
    auto take = [this](const Ref<GameObject>& t) {
        if (GameObject* o = t.get(); o && o->activeInHierarchy() && o->CompareTag("Player")) ActivePlayers.push_back(o);
    };
    for (const auto& t : Player) take(t);
    for (const auto& t : AIPlayer) take(t);
    Players = ActivePlayers;
    ListNumber = static_cast<int>(Players.size());
}

// The release itself is the shared one (each tank by its kind); here the
// tanks take their teams' tags.
void FlagGameController::OnStartGame() {
    for (size_t e = 0; e < ActivePlayers.size(); ++e)
        if (GameObject* t = ActivePlayers[e].get()) {
            const std::string tag = TeamTag(PlayerNumers, NeedBot, static_cast<int>(e));
            if (!tag.empty()) t->tag = tag;
        }
}

void FlagGameController::ShowFlag(int k) {
    if (GameObject* f = Flag[static_cast<size_t>(k)].get()) f->SetActive(true);
}

// A goal after the end changes no result: the banners already stand.
void FlagGameController::AddRedGoal() {
    if (!Ended()) ++RedGoals;
}

void FlagGameController::AddBlueGoal() {
    if (!Ended()) ++BlueGoals;
}

bool FlagGameController::Out(int entry) {
    if (static_cast<size_t>(entry) >= ActivePlayers.size()) return false;
    GameObject* tank = ActivePlayers[static_cast<size_t>(entry)].get();
    return tank && !tank->activeSelf() && !IsActive(entry);
}

void FlagGameController::Update() {
    MatchController::Update();
    if (!IsStart) return;
    // Entry 1 waits while entry 0 is being handled: at most one frame.
    if (Out(0)) CheckRespawn(0);
    else if (Out(1)) CheckRespawn(1);
    for (int e = 2; e < kDoors; ++e)
        if (Out(e)) CheckRespawn(e);
}

void FlagGameController::CheckRespawn(int entry) {
    GameObject* tank = ActivePlayers[static_cast<size_t>(entry)].get();
    const int door = RespawnDoor(entry, tank->name);
    if (door < 0) return;  // not one of this entry's tanks: it stays out
    if (GameObject* light = LightAnimation[static_cast<size_t>(door)].get()) light->SetActive(true);
    if (GameObject* spawn = SpawnTransform[static_cast<size_t>(door)].get())
        tank->transform().SetPosition(spawn->transform().position());
    if (auto* body = tank->GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
    Invoke("Active" + std::to_string(entry + 1), kOutSeconds);
    IsActive(entry) = true;
}

void FlagGameController::Active(int entry) {
    if (static_cast<size_t>(entry) >= ActivePlayers.size()) return;
    GameObject* tank = ActivePlayers[static_cast<size_t>(entry)].get();
    if (!tank) return;
    if (const int door = RespawnDoor(entry, tank->name); door >= 0) {
        if (Animation* d = Anim[static_cast<size_t>(door)].get()) d->Play(kDoorClip);
        if (GameObject* light = LightAnimation[static_cast<size_t>(door)].get()) light->SetActive(false);
    }
    // Waking the tank gives it full bullets and clears the flag it carried.
    tank->SetActive(true);
    IsActive(entry) = false;
}

}  // namespace jv
