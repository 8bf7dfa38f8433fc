#pragma once

#include "platform/engine/world.h"

namespace jv {

// In the battleground: the on-screen controls give way to any open panel,
// and the pause panel (B3) stops the clock.
class EnableAndDisable : public Component {
public:
    Ref<GameObject> B1, B2, B3, B4, B5, B6;
    Ref<GameObject> Freak;  // the on-screen controls root
    void Update() override;
};

}  // namespace jv
