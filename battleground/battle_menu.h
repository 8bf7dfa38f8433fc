#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// The battleground's part of the front menu: single games with the
// win-unlocked player counts, the drawn player name, the level choice, and
// the host and join buttons (network play is not open yet: they say so).
class BattleMenu : public Component {
public:
    BattleMenu();
    static Ref<BattleMenu> instance;
    int gameType = 3;  // join 0, host online 1, host on the local network 2, single 3
    std::string startScene = "battleground";
    Ref<Text> NameLabel;
    Ref<Text> BotNumberField;  // the lobby's bot-number field
    Ref<GameObject> Panels;    // parent of the panels opened by name

    void Start() override;
    void Update() override;

    void StartSinglePlayer();
    void SetPlayerNumber(const std::string& n);
    void HostOnline();
    void HostLan();
    void FindInternetGame();
    void Connect();
    void StopFinding();
    void Exit();
    void ChooseLevel(const std::string& scene);
    void ChangeName();
    void OpenPanel(const std::string& name);
    void EnterGame(int type);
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
