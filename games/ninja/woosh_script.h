#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

class NinjaScript;

// A weapon: when it meets another seat's weapon the two clash and fly apart.
class WooshScript : public Component {
public:
    std::string MyTag;
    Ref<jv::NinjaScript> NinjaScript;  // the owner, found among the parents
    float force = 300;
    Template StarEffect;

    void Start() override;
    void OnCollisionEnter(const Collision& hit) override;
};

}  // namespace jv
