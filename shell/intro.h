#pragma once

#include "platform/engine/world.h"

namespace jv {

// The party intro screen: title and loading text for 3.5 s, then the party menu.
class Intro : public Component {
public:
    Intro();
    void Start() override;
    void LoadMenu();
};

}  // namespace jv
