#pragma once

#include "platform/engine/world.h"

namespace jv {

// A kill volume: whatever body enters its trigger is destroyed.
class DestroyObjectOnTrigger : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace jv
