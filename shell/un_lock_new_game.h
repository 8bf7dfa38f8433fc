#pragma once

#include "platform/engine/world.h"

namespace jv {

// A button that offers a rewarded video (request 11). Nothing is granted
// for it yet: the host bridge has no reward for that request.
class UnLockNewGame : public Component {
public:
    UnLockNewGame();
    void Awake() override;
    void CallService();
};

}  // namespace jv
