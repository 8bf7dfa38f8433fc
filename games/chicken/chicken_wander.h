#pragma once

#include "games/bumper/boundary.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// A chicken pecking about: it stands a while, then toddles to a random
// spot inside its area. Loose ones on the field and penned ones in their pen.
class ChickenWander : public Component {
public:
    Boundary Area;
    float Speed = 0.7f;
    float MinStand = 0.6f, MaxStand = 2.5f;

    void Start() override;
    void FixedUpdate() override;

private:
    void PickSpot();
    float standLeft_ = 0;
    float walkLeft_ = 0;
    Vector2 goal_;
    Ref<Rigidbody2D> body_;
};

}  // namespace jv
