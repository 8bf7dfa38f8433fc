#pragma once

#include "platform/engine/world.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

// On the part that picks up boxes: taking one fires a shuriken burst from
// here and frees the box's spawn point.
class ChildScript : public Component {
public:
    Template ShurikenBurst;
    Template Spark;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace jv
