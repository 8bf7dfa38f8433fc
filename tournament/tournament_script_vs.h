#pragma once

#include <array>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// The two-team scoreboard shown after every match of the two-team
// tournament. Team Red (figures 0 and 3, the Red and Yellow seats) is
// revealed first, then team Blue (figures 1 and 2); after the third match
// the team or teams with the highest total are crowned.
class TournamentScriptVS : public Component {
public:
    TournamentScriptVS();

    Template FloatingText;  // a popup with a child Text, spawned at a total
    std::array<Ref<Animation>, 4> Anim;
    std::array<Ref<GameObject>, 4> BlackLight, PlusObj, Confetti, Stars;
    std::array<Ref<Text>, 4> CountText;
    std::array<int, 4> ColorCount{};  // 0 team Red, 1 team Blue
    Ref<AudioSource> Source;
    AudioClip CountPlusSound, LuserSound, WinnerSound, ButtonSound;
    Ref<GameObject> ButtonMenu;
    int PlayerNumers = 0;
    std::string Level2name, Level3name, Level4name, Level5name;
    int TournamentLevelCount = 0;  // the match just ended, counted from 1

    static constexpr float kFirstReveal = 0.2f, kSecondReveal = 2.0f, kEnd = 2.5f, kButtons = 2.0f;

    void Awake() override;
    void Start() override;

    void RedOn();
    void BlueOn();
    void EndTournament();
    void GetButtons();
    void MainMenuButton();

private:
    // Team 0 or 1: its two figures, its points key and its total.
    void TeamOn(int team);
    void Crown();
    void Play(const AudioClip& clip);
};

}  // namespace jv
