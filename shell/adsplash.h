#pragma once

#include "platform/engine/world.h"

namespace jv {

// The app's first scene: shows the splash for 2 s, then the front menu.
class ADSPLASH : public Component {
public:
    ADSPLASH();
    void Start() override;
    void LoadMainMenu();
};

}  // namespace jv
