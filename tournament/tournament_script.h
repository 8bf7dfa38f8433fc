#pragma once

#include <array>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

// The four-seat scoreboard shown after every match of a tournament. It
// reveals the occupied seats one by one (Red, Blue, Green, Yellow), adds the
// place points each just earned to its running total, then loads the next
// match or, after the last one, crowns the leaders.
class TournamentScript : public Component {
public:
    TournamentScript();

    Template FloatingText;  // a popup with a child Text, spawned at a seat's total
    std::array<Ref<Animation>, 4> Anim;
    std::array<Ref<GameObject>, 4> BlackLight, PlusObj, Confetti, Stars;
    std::array<Ref<Text>, 4> CountText;
    std::array<int, 4> ColorCount{};
    Ref<AudioSource> Source;
    AudioClip CountPlusSound, LuserSound, WinnerSound, ButtonSound;
    Ref<GameObject> ButtonMenu;
    int PlayerNumers = 0;
    int NeedBot = 0;
    std::string Level2name, Level3name, Level4name, Level5name;
    int TournamentLevelCount = 0;  // the match just ended, counted from 1

    void Awake() override;
    void Start() override;

    void RedOn();
    void BlueOn();
    void GreenOn();
    void YellowOn();
    void EndTournament();
    void GetButtons();
    void MainMenuButton();

private:
    void SeatOn(int seat);
    void Crown();
    void Play(const AudioClip& clip);
};

}  // namespace jv
