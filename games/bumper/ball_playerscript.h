#pragma once

#include "games/bumper/boundary.h"
#include "platform/sense/sense.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// One seat's car, sliding along its side of the arena. A human reverses it
// with the seat's one button; a bot slides after the nearest ball.
class BallPlayerscript : public Component {
public:
    BallPlayerscript();

    bool IsStart = false;  // a human car moves only after its first press
    bool IsMove = false;
    float Speed = 6;
    float curSpeed = 0;
    int RandomSpeed = 0;  // 0 or less: the next press sends the car backwards
    Ref<GameObject> CarObject;
    Vector3 MinPosition, MaxPosition;
    bool IsXPos = true;
    bool IsAIPlayer = false;
    Ref<GameObject> CheckTarget;
    Ref<jv::Sense> Sense;
    Ref<Rigidbody2D> rb;
    Ref<GameObject> PlayerBoundaryHolder;
    Boundary playerBoundary;
    Ref<Rigidbody2D> Puck;
    Vector2 targetPosition;

    void Start() override;
    void FixedUpdate() override;
    void PressButton();

    // Tilt of the body model on each press, degrees.
    static constexpr float kTilt = 4.0f;

private:
    void HumanStep();
    void BotStep();
};

}  // namespace jv
