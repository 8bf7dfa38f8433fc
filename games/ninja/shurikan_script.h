#pragma once

#include "platform/engine/world.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

// One shuriken of a burst: flies off along its right axis, spinning, and
// bursts on whatever it touches.
class ShurikanScript : public Component {
public:
    Ref<Rigidbody> rb;
    Template SmallExplosion;
    float LifeTime = 10;
    float Speed = 20;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& hit) override;
};

}  // namespace jv
