#pragma once

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// One rocket of a rocket burst: flies straight along its right axis and
// freezes the first figure whose area it enters.
class RocketScript : public Component {
public:
    Ref<Rigidbody2D> rb;
    Template SmallExplosion, DizzyStars;
    float LifeTime = 10;
    float Speed = 9;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace jv
