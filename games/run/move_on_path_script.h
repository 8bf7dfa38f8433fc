#pragma once

#include "games/run/transform_path_script.h"
#include "platform/engine/world.h"

namespace jv {

// Follows a path's points in order and loops, once something has set IsMove.
class MoveOnPathScript : public Component {
public:
    bool IsMove = false;
    Ref<TransformPathScript> PathToFollow;
    int CurrentWayPointID = 0;
    float speed = 3;
    float ReachDistance = 1.0f;

    void Update() override;
};

}  // namespace jv
