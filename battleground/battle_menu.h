#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

class GameFinder;
struct FoundGame;

// The battleground's part of the front menu: single games with the
// win-unlocked player counts, the drawn player name, the level choice, and
// network games: hosting online or on the local network, finding a game to
// join, and the lobby panel where the players get ready and the host starts.
class BattleMenu : public Component {
public:
    BattleMenu();
    static Ref<BattleMenu> instance;
    int gameType = 3;  // join 0, host online 1, host on the local network 2, single 3
    std::string startScene = "battleground";
    Ref<Text> NameLabel;
    Ref<Text> BotNumberField;  // the lobby's bot-number field
    Ref<GameObject> Panels;    // parent of the panels opened by name
    // The lobby panel: one row per player (name, ready text), the ready
    // toggle, the host's start button and a line saying what happens.
    std::vector<Ref<Text>> LobbyNames, LobbyReady;
    Ref<Text> LobbyStatus, ReadyText;
    Ref<Button> StartButton;
    // The find-game panel: one button per game found, and what the search does.
    std::vector<Ref<Button>> GameRows;
    Ref<Text> FindStatus;

    ~BattleMenu() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartSinglePlayer();
    void SetPlayerNumber(const std::string& n);
    void HostOnline();
    void HostLan();
    void FindInternetGame();
    void Connect(const std::string& game);  // the index of a game found; empty: the first
    void StopFinding();
    void Exit();
    void ToggleReady();
    void StartMatch();
    void LeaveLobby();
    void ChooseLevel(const std::string& scene);
    void ChangeName();
    void OpenPanel(const std::string& name);
    void EnterGame(int type);
    // What the find-game panel lists, in its order.
    std::vector<FoundGame> FoundGames() const;

private:
    void Join(std::size_t game);
    void ShowLobby();
    void ShowFound();
    std::unique_ptr<GameFinder> finder_;
    bool lobbyToastShown_ = false;
};

// A character preset button of the new-character or change-character list.
class CharacterPreset : public Component {
public:
    CharacterPreset();
    int index = 0;
    bool changeCharacter = false;
    Ref<GameObject> SelectionMark, VideoMark;
    void Start() override;
    void Update() override;
    void Choose();
    void Select();
    bool Unlocked() const;
    static void RewardPreset();  // the video reward of request 4
};

// The menu's totals of wins and kills.
class updateKills : public Component {
public:
    Ref<Text> Wins, kills;
    void Start() override;
};

}  // namespace jv
