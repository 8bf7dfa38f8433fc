#include "shell/match_controller.h"

#include <algorithm>

#include "platform/store/player_prefs.h"
#include "shell/ads_control.h"
#include "shell/menu_controller.h"
#include "shell/stored_keys.h"

namespace jv {

MatchController::MatchController() {
    Operation("StartAnimation", &MatchController::StartAnimation);
    Operation("StartGame", &MatchController::StartGame);
    Operation("AddName", &MatchController::AddName);
    Operation("IGameOver", &MatchController::IGameOver);
    Operation("GameOver", &MatchController::IGameOver);
    Operation("GetButtons", &MatchController::GetButtons);
    Operation("GetCount", &MatchController::GetCount);
    Operation("MainMenuButton", &MatchController::MainMenuButton);
    Operation("RestartButton", &MatchController::RestartButton);
}

void MatchController::Awake() {
    PlayerNumers = PlayerPrefs::GetInt(keys::kPlayerNumers);
    NeedBot = PlayerPrefs::GetInt(keys::kNeedBot);
    if (!Source) Source = GetComponent<AudioSource>();
}

bool MatchController::IsCups() const { return PlayerPrefs::GetInt(keys::kIsCups) == 1; }

void MatchController::Start() {
    for (int k = 0; k < 4; ++k) {
        if (Player[k]) seatNames_[k] = Player[k]->name;
        if (k >= 1 && static_cast<size_t>(k - 1) < AIPlayer.size() && AIPlayer[k - 1])
            botNames_[k] = AIPlayer[k - 1]->name;
    }
    // Occupy the seats; inactive objects stay out of the match.
    for (int k = 0; k < 4; ++k) {
        SeatRole role = SeatRoleFor(PlayerNumers, NeedBot, k);
        GameObject* seat = Player[k].get();
        GameObject* bot = (k >= 1 && static_cast<size_t>(k - 1) < AIPlayer.size()) ? AIPlayer[k - 1].get() : nullptr;
        GameObject* control = static_cast<size_t>(k) < Joystick.size() ? Joystick[k].get() : nullptr;
        // A bot seat without a bot object (Red, in a bots-only run) is its own piece made a bot.
        const bool botInSeat = role == SeatRole::Bot && (botWay == BotWay::SeatFlag || !bot);
        if (seat) seat->SetActive(role == SeatRole::Human || botInSeat);
        if (bot) bot->SetActive(role == SeatRole::Bot && botWay == BotWay::SeparateObject);
        if (control) control->SetActive(role == SeatRole::Human);
        if (botInSeat && seat) MakeBot(*seat);
    }
    Invoke("StartAnimation", 0.5f);
    Invoke("StartGame", 1.2f);

    // In seat order, a bot seat represented by its bot object.
    ActivePlayers.clear();
    for (int k = 0; k < 4; ++k) {
        GameObject* seat = Player[k].get();
        GameObject* bot = (k >= 1 && static_cast<size_t>(k - 1) < AIPlayer.size()) ? AIPlayer[k - 1].get() : nullptr;
        if (seat && seat->activeInHierarchy() && seat->CompareTag("Player")) ActivePlayers.push_back(seat);
        else if (bot && bot->activeInHierarchy() && bot->CompareTag("Player")) ActivePlayers.push_back(bot);
    }
    Players = ActivePlayers;
    ListNumber = static_cast<int>(Players.size());
    OnSeatsOccupied();
}

void MatchController::Update() {
    if (!IsStart || !EndsByElimination()) return;
    Players.erase(std::remove_if(Players.begin(), Players.end(), [](const Ref<GameObject>& p) { return !p; }),
                  Players.end());
    ListNumber = static_cast<int>(Players.size());
    if (ListNumber <= 1 && !IsGameOver) {
        IsGameOver = true;
        IsStart = false;
        IGameOver();
    }
}

void MatchController::StartAnimation() {
    if (TimerAnimation) TimerAnimation->SetActive(true);
    if (AudioSource* s = Source.get()) s->PlayOneShot(SoundGo);
}

void MatchController::StartGame() {
    IsStart = true;
    for (auto& p : ActivePlayers)
        if (GameObject* o = p.get()) SetMoving(*o, true);
    OnStartGame();
}

void MatchController::AddName(const std::string& name) { Names.push_back(name); }

int MatchController::SeatOfName(const std::string& name) const {
    if (name.empty()) return -1;
    for (int k = 0; k < 4; ++k)
        if (seatNames_[k] == name || botNames_[k] == name) return k;
    for (int k = 0; k < 4; ++k)
        if (name == kSeatObjectNames[k]) return k;
    return -1;
}

bool& MatchController::WinnerMark(int seat) {
    switch (seat) {
        case 0: return IsRedTrue;
        case 1: return IsBlueTrue;
        case 2: return IsGreenTrue;
        default: return IsYellowTrue;
    }
}

void MatchController::ShowWinner(int seat) {
    if (seat < 0) return;
    if (WinObject[seat]) WinObject[seat]->SetActive(true);
    if (IsCups()) {
        PlayerPrefs::SetInt(NewCountKey(seat), 3);
        WinnerMark(seat) = true;
    }
}

void MatchController::GivePlacePointsFromNames() {
    int occupied = OccupiedSeats();
    for (size_t i = 0; i < Names.size() && i < 3; ++i) {
        int points = PlacePointsFor(occupied, static_cast<int>(i));
        if (points < 0) continue;
        int seat = SeatOfName(Names[i]);
        if (seat < 0 || WinnerMark(seat)) continue;
        PlayerPrefs::SetInt(NewCountKey(seat), points);
    }
}

void MatchController::IGameOver() {
    IsGameOver = true;
    IsStart = false;
    // 1. the panel, the music off
    if (GameOverPanel) GameOverPanel->SetActive(true);
    if (BGMusic) BGMusic->SetActive(false);
    // 2. end buttons or the scoreboard
    int cups = PlayerPrefs::GetInt(keys::kIsCups);
    if (cups == 0) Invoke("GetButtons", 2.0f);
    else if (cups == 1) Invoke("GetCount", 3.0f);
    // 3. nobody left: the tie, in single matches too
    if (ListNumber == 0) {
        if (GameOverTie) GameOverTie->SetActive(true);
        for (int k = 0; k < 4; ++k) PlayerPrefs::SetInt(NewCountKey(k), 0);
    }
    // 4. one left: the winner
    if (ListNumber == 1 && !Players.empty() && Players[0]) {
        GameObject& winner = *Players[0];
        ShowWinner(SeatOfName(winner.name));
        SetMoving(winner, false);
    }
    OnGameOver();
    // 5. an interstitial after every match
    if (AdsControl* ads = AdsControl::Instance.get()) ads->showAds();
    // 6. place points from the elimination list
    if (cups == 1) GivePlacePointsFromNames();
}

void MatchController::GetButtons() {
    if (GameOverButtons) GameOverButtons->SetActive(true);
}

void MatchController::GetCount() { SceneManager::LoadScene(scoreboardScene); }

void MatchController::PlayButtonSound() {
    if (AudioSource* s = Source.get()) s->PlayOneShot(ButtonSound);
}

void MatchController::MainMenuButton() {
    PlayButtonSound();
    if (mapPicker != 0) MenuController::isOpenMap = mapPicker;
    SceneManager::LoadScene("menu");
}

void MatchController::RestartButton() {
    PlayButtonSound();
    SceneManager::LoadScene(SceneManager::ActiveSceneBuildIndex());
}

}  // namespace jv
