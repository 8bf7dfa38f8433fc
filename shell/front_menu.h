#pragma once

#include "platform/engine/world.h"

namespace jv {

// The front menu's way into the party collection: the more-games buttons,
// shown as the host's interface type allows.
class FrontMenu : public Component {
public:
    FrontMenu();
    Ref<GameObject> MoreGameButton;   // shown while the host's UI type is 1
    Ref<GameObject> MoreGameButton2;  // and this one only once "StartMoreGame" is 1 too

    void Start() override;
    void Update() override;
    void MoreGame();

    // Leaving the game asks first: Esc or the quit button opens QuitPanel,
    // whose cancel is the back button while it is open.
    Ref<GameObject> QuitButton, QuitPanel;
    void AskQuit();
    void CancelQuit();
    void ConfirmQuit();
};

}  // namespace jv
