#pragma once

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// A car drives straight along its up axis at Speed, nothing on the field
// slows it. A car with a kinematic body is given that speed as its body's
// velocity: the same straight move, made by the physics step, so the body is
// not teleported (and its contacts re-found) every frame.
class StreetCarScript : public Component {
public:
    float Speed = 4;
    void Start() override;
    void Update() override;

private:
    Ref<Rigidbody2D> body_;
};

}  // namespace jv
