#pragma once

#include <vector>

#include "platform/engine/world.h"
#include "shell/match_controller.h"

namespace jv {

// The pause every match has: Esc, a pad's Start or the small button at the
// top of the screen stop the match clock and physics (time scale 0) and show
// resume, restart and main menu. The button is a back button while the match
// runs, so Esc reaches it; at the end of the match it goes away and Esc is
// the end buttons' again.
class PauseMenu : public Component {
public:
    PauseMenu();

    Ref<MatchController> match;
    Ref<GameObject> PauseButton;  // shown while the match can be paused
    Ref<GameObject> PausePanel;   // resume, restart, main menu

    bool paused() const { return paused_; }

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void PauseGame();
    void ResumeGame();
    void PauseRestart();
    void PauseMainMenu();

private:
    void ShowControls(bool on);
    bool paused_ = false;
    bool scalePending_ = false;
    // Seat controls that were up when the pause came, brought back on resume.
    std::vector<Ref<GameObject>> hiddenControls_;
};

}  // namespace jv
