#pragma once

#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// The carried chicken: it tells the pen it enters.
class MyChikkenScript : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace jv
