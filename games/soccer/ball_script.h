#pragma once

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

class SoccerGameController;

// The ball: a player's touch kicks it away from the point of contact, and a
// goal area it enters scores for the other team.
class BallScript : public Component {
public:
    Ref<Rigidbody2D> rb;
    float force = 5;
    Ref<SoccerGameController> SGC;

    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace jv
