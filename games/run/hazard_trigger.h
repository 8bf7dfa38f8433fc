#pragma once

#include "games/run/move_on_path_script.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// Starts a path mover the first time a runner enters its area.
class HazardTrigger : public Component {
public:
    Ref<MoveOnPathScript> MS;
    bool ChackPlayer = false;

    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace jv
