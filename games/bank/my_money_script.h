#pragma once

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// The carried money bag. It reports its own delivery to the vault it
// enters, and a car that touches it knocks its carrier down.
class MyMoneyScript : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace jv
