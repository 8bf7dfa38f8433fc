#include "games/run/run_game_controller.h"

#include <algorithm>

#include "games/run/player_script.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
PlayerScript* RunnerOf(GameObject& o) { return o.GetComponent<PlayerScript>(); }
// A runner that went out this frame is still there until the frame ends;
// for the result it is already gone.
bool Alive(const Ref<GameObject>& r) { return r && !r->IsDestroying(); }
}  // namespace

RunGameController::RunGameController() {
    mapPicker = 2;  // the menu reopens the run map picker
    Operation("StartGame", &RunGameController::StartGame);
    Operation("MoveCamera", &RunGameController::MoveCamera);
    Operation("FinishGame", &RunGameController::FinishGame);
    Operation("AddNameWinner", &RunGameController::AddNameWinner);
    Operation("AddNameLuser", &RunGameController::AddNameLuser);
    Operation("GetFinish", &RunGameController::GetFinish);
    Operation("TournamentCount", &RunGameController::TournamentCount);
}

void RunGameController::Awake() {
    MatchController::Awake();
    AnimList = Anim;
}

bool RunGameController::cups() const { return IsCups(); }

void RunGameController::MakeBot(GameObject& runner) {
    if (PlayerScript* p = RunnerOf(runner)) p->IsAIPlayer = true;
}

void RunGameController::SetMoving(GameObject& runner, bool on) {
    if (PlayerScript* p = RunnerOf(runner)) p->IsSMove = on;
}

void RunGameController::OnSeatsOccupied() {
    DrawStartOrder();
    transform().SetPosition(StartPos);
    Invoke("MoveCamera", 1.7f);
    for (auto& a : AnimList)
        if (a) a->Play("StayAnim");
    TournamentPlayerNumers = static_cast<int>(ActivePlayers.size());
}

// Every runner runs at one speed, so a race run cleanly keeps its start
// order to the line: a fixed grid would hand every close race to the same
// seat. Humans take the front places and bots the ones behind (the bots run
// almost faultlessly, and a player stuck behind one could not win however
// well they played); within each group the order is drawn afresh each match.
void RunGameController::DrawStartOrder() {
    std::vector<GameObject*> humans, bots;
    std::vector<Vector3> places;
    for (auto& r : ActivePlayers) {
        if (!r) continue;
        PlayerScript* p = RunnerOf(*r);
        (p && p->IsAIPlayer ? bots : humans).push_back(r.get());
        places.push_back(r->transform().position());
    }
    std::stable_sort(places.begin(), places.end(), [](const Vector3& a, const Vector3& b) { return a.x > b.x; });
    auto shuffle = [](std::vector<GameObject*>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Random::Range(0, i + 1)]);
    };
    shuffle(humans);
    shuffle(bots);
    size_t k = 0;
    for (GameObject* r : humans) r->transform().SetPosition(places[k++]);
    for (GameObject* r : bots) r->transform().SetPosition(places[k++]);
}

void RunGameController::StartGame() {
    if (StartLaval) StartLaval->SetActive(false);
    for (auto& a : Anim)
        if (a) a->Play("RunAnimation");
    for (auto& p : Player)
        if (p) SetMoving(*p, true);
}

void RunGameController::MoveCamera() {
    IsStart = true;
    cameraMoving_ = true;
    SetLayerSpeeds(3.5f, 3.0f);
}

void RunGameController::SetLayerSpeeds(float far, float near) {
    if (FP[0]) FP[0]->Speed = far;
    if (FP[1]) FP[1]->Speed = near;
}

void RunGameController::Update() {
    if (IsStart) {
        DropOutSeats();
        if (transform().position().x < EndPos.x) {
            transform().Translate({Movespeed * Time::deltaTime(), 0, 0});
        } else {
            transform().SetPosition(EndPos);
            SetLayerSpeeds(-0.5f, 0);
        }
        if (EndIfOneLeft()) {
            SetLayerSpeeds(-0.5f, 0);
            ++TournamentPlayerCount;  // the last runner standing is accounted for
        }
    }
    if (!names.empty() && !IsGameOver) {
        IsGameOver = true;
        GetFinish();
    }
    StuckCheck();
}

void RunGameController::FixedUpdate() { TournamentCount(); }

void RunGameController::FinishGame() {
    IsStart = false;
    names.push_back(FinishName);
}

void RunGameController::AddNameWinner(const std::string& name) {
    NamesWinner.push_back(name);
    ++TournamentPlayerCount;
}

void RunGameController::AddNameLuser(const std::string& name) {
    NamesLuser.push_back(name);
    ++TournamentPlayerCount;
}

void RunGameController::PruneAnimList() {
    AnimList.erase(std::remove_if(AnimList.begin(), AnimList.end(), [](const Ref<Animation>& a) { return !a; }),
                   AnimList.end());
}

void RunGameController::GetFinish() { IGameOver(); }

bool RunGameController::OnEndReported() {
    // Cups mode waits for every runner; TournamentCount ends it.
    return !cups() || cupsEnded_;
}

void RunGameController::TournamentCount() {
    // Reaching the count, not only hitting it exactly: the survivor's +1
    // can land in a frame after the last runners went out together.
    if (!cups() || cupsEnded_ || TournamentPlayerCount < TournamentPlayerNumers) return;
    cupsEnded_ = true;
    IGameOver();
}

MatchResult RunGameController::DecideResult() {
    MatchResult r;
    PruneAnimList();
    if (cups()) {
        // Finishers score 3, 2, 1, 0 in the order they crossed, the runners
        // out 0, 1, 2, 3 in the order they went.
        std::string winner;
        if (!NamesWinner.empty()) winner = NamesWinner[0];
        else if (!Players.empty() && Alive(Players[0])) winner = Players[0]->name;
        if (int seat = SeatOfName(winner); seat >= 0) {
            r.banners.push_back(seat);
            r.points.push_back({seat, 3, true});
        }
        if (!Players.empty() && Alive(Players[0])) r.stop.push_back(Players[0]);
        for (size_t k = 0; k < NamesLuser.size(); ++k)
            if (int seat = SeatOfName(NamesLuser[k]); seat >= 0) r.points.push_back({seat, static_cast<int>(k), false});
        for (size_t k = 0; k < NamesWinner.size(); ++k)
            if (int seat = SeatOfName(NamesWinner[k]); seat >= 0)
                r.points.push_back({seat, 3 - static_cast<int>(k), false});
        standing_ = r.stop;
        return r;
    }
    if (!names.empty()) {
        // Across the line: the first one wins; in the same frame, nobody is first.
        DropGone(Players);
        if (names.size() == 1) {
            if (int seat = SeatOfName(FinishName); seat >= 0) r.banners.push_back(seat);
        } else {
            r.tie = true;
        }
        r.stop = Players;
        standing_ = Players;
        everyoneStays_ = true;
        return r;
    }
    // The last runner standing wins; a single match writes no tie zeros.
    r.tie = ListNumber == 0;
    if (ListNumber == 1 && !Players.empty() && Players[0]) {
        if (int seat = SeatOfName(Players[0]->name); seat >= 0) r.banners.push_back(seat);
        r.stop.push_back(Players[0]);
        standing_ = r.stop;
    }
    return r;
}

void RunGameController::OnGameOver() {
    // The ones still on the course stand: every runner after a finish,
    // else the survivor (the first of the remaining animations).
    if (everyoneStays_) {
        for (auto& a : AnimList)
            if (a) a->Play("StayAnim");
    } else if (!standing_.empty() && !AnimList.empty()) {
        AnimList[0]->Play("StayAnim");
    }
}

bool RunGameController::Decided() const {
    if (cups()) return cupsEnded_ || TournamentPlayerCount >= TournamentPlayerNumers;
    return IsGameOver;
}

void RunGameController::StuckCheck() {
    if (!cameraMoving_ || Decided()) return;
    bool viewStopped = !IsStart || transform().position().x >= EndPos.x;
    if (!viewStopped) return;
    stuckTimer += Time::deltaTime();
    if (stuckTimer < StuckTimeout) return;
    // One per frame, rearmost first: while nobody has finished, the list is
    // pruned between two, and the last-runner rule crowns the one furthest on.
    PlayerScript* rearmost = nullptr;
    float rearX = 0;
    for (auto& r : ActivePlayers) {
        if (!Alive(r)) continue;
        PlayerScript* p = RunnerOf(*r);
        float x = r->transform().position().x;
        if (p && (!rearmost || x < rearX)) {
            rearmost = p;
            rearX = x;
        }
    }
    if (rearmost) rearmost->TimeOut();
}

}  // namespace jv
