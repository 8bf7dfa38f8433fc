#pragma once

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

class SeaBattleController;

// A fired ball. It flies along its right axis, slows in the air and drops
// into the sea once slower than 3.5; a ship it touches sinks, and the
// seat the ball is named after gains a point, or loses one for a ship of
// its own colour.
class CannonBallScript : public Component {
public:
    CannonBallScript();

    Template ShipRuin, Splash, BigExplosion;
    float ForcePower = 1;
    float MoveSpeed = 0;
    Ref<Rigidbody2D> rb;
    Template ScorePopup;
    float LifeTime = 3.5f;
    Ref<SeaBattleController> Controller;

    static constexpr float kDropsBelow = 3.5f;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    void DestroyBall();

private:
    bool spent_ = false;  // sank a ship or dropped: a second touch in the same step does nothing
};

}  // namespace jv
