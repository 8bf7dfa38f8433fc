#include "games/soccer/soccer_game_controller.h"

#include <string>

#include "games/soccer/soccer_player.h"
#include "shell/options_intro.h"

namespace jv {

namespace {
constexpr float kReferiAfterStart = 0.5f;
constexpr float kKickOffAfterGoal = 2.5f;
constexpr float kReferiAfterGoal = 2.7f;
}  // namespace

SoccerGameController::SoccerGameController() {
    matchSeconds = 120;
    time = 120;
    scoreboardScene = "TournamentSceneVS";
    botWay = BotWay::SeparateObject;
    Operation("KickOff", &SoccerGameController::KickOff);
    Operation("Referi", &SoccerGameController::Referi);
    Operation("RedGoal", &SoccerGameController::RedGoal);
    Operation("BlueGoal", &SoccerGameController::BlueGoal);
}

void SoccerGameController::Awake() {
    TimedMatchController::Awake();
    // Soccer seats by the player count alone: Red, Blue, Green, Yellow in
    // turn, and one person meets the single bot in Blue's place. Read as
    // "no bots", the contract's table gives exactly that.
    NeedBot = 0;
    AIPlayer = {AiPlayer};
}

void SoccerGameController::SetMoving(GameObject& player, bool on) {
    if (auto* p = player.GetComponent<SoccerPlayer>()) p->IsSMove = on;
}

void SoccerGameController::OnSeatsOccupied() {
    RedGoals = BlueGoals = 0;
    ActiveP = static_cast<int>(ActivePlayers.size());
    if (AudioSource* s = Source.get()) s->SetVolume(0.8f);
    KickOff();
}

void SoccerGameController::OnStartGame() {
    Invoke("Referi", kReferiAfterStart);
    TimedMatchController::OnStartGame();
}

void SoccerGameController::KickOff() {
    // Positions only: whatever speed a player carried, it keeps.
    auto place = [](GameObject* o, Vector3 at) {
        if (o) o->transform().SetPosition(at);
    };
    for (int k = 0; k < 4; ++k) place(Player[static_cast<size_t>(k)].get(), KickOffSpots[static_cast<size_t>(k)]);
    place(AiPlayer.get(), KickOffSpots[1]);
    place(BallObject.get(), KickOffSpots[4]);
    for (auto& g : GoalAnimation)
        if (g) g->SetActive(false);
    if (GameObject* ball = BallObject.get()) ball->SetActive(true);
}

void SoccerGameController::Referi() {
    if (AudioSource* s = Source.get()) {
        s->SetVolume(0.8f);
        s->PlayOneShot(ReferiSound);
    }
}

void SoccerGameController::Goal(int team) {
    // Once the result is up the ball may still roll in; the score on the
    // screen stays the one the banners were decided by.
    if (Ended()) return;
    VibrateIfOn();
    if (AudioSource* s = Source.get()) {
        s->SetVolume(0.45f);
        s->PlayOneShot(GoalSound);
    }
    if (GameObject* g = GoalAnimation[static_cast<size_t>(team)].get()) g->SetActive(true);
    int& goals = team == 0 ? RedGoals : BlueGoals;
    ++goals;
    for (auto& t : team == 0 ? RedGoalsText : BlueGoalsText)
        if (Text* text = t.get()) text->SetText(std::to_string(goals));
    if (GameObject* ball = BallObject.get()) ball->SetActive(false);
    if (goals < kGoalsToWin) {
        Invoke("KickOff", kKickOffAfterGoal);
        Invoke("Referi", kReferiAfterGoal);
    } else {
        IGameOver();
    }
}

}  // namespace jv
