#pragma once

#include "platform/engine/world.h"

namespace jv {

// The lock overlay on a game button that a rewarded video opens. It is a
// child of the game button; the stored string under the button's object
// name equal to that name means unlocked.
class LockButton : public Component {
public:
    LockButton();
    void Awake() override;
    void Update() override;
    void UnlockItemForVideo();

    // The game button this overlay locks.
    GameObject* GameButton() const;
    static bool IsUnlocked(const std::string& buttonName);
};

}  // namespace jv
