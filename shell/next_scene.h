#pragma once

#include <string>

#include "platform/engine/world.h"

namespace jv {

// Passes straight on to another scene when its scene starts.
class NextScene : public Component {
public:
    std::string SceneName = "mainmenu";
    void Start() override;
};

}  // namespace jv
