#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace jv {

// Keeps a seat's health display over its ninja's head: over whichever of
// the seat's ninjas (its own or its bot) is in play, hidden once it is gone.
class HealthLineFollow : public Component {
public:
    std::vector<Ref<GameObject>> Heads;
    Vector3 offset{0, 0.85f, -0.4f};
    float highest = 4.7f;  // kept under the ceiling, where it would be hidden

    void LateUpdate() override;
};

}  // namespace jv
