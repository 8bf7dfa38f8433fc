#pragma once

#include "platform/sense/sense.h"
#include "games/ghost/flee.h"
#include "games/ghost/steering_basics.h"
#include "platform/engine/world.h"

namespace jv {

// A fleeing bot figure's brain: every physics step it flees the nearest
// ghost its sensor reports, through the flee rule and the steering base.
class FleeUnit : public Component {
public:
    Ref<GameObject> target;
    Ref<ObjectSense> CheckTarget;
    Ref<GameObject> Puck;
    Vector3 targetPosition;
    Ref<SteeringBasics> steeringBasics;
    Ref<Flee> flee;

    void Start() override;
    void FixedUpdate() override;

private:
    bool everTargeted_ = false;
    Vector3 lastTargetPosition_;
};

}  // namespace jv
