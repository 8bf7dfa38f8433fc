#pragma once

#include <string>

#include "platform/engine/world.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

class NinjaScript;

// A body part: struck by another seat's weapon it takes Damage off its
// ninja, struck by a hazard three times that; it flashes white and throws
// the striker back.
class PartScript : public Component {
public:
    PartScript();

    std::string MyTag;
    Ref<GameObject> WhiteFlash;
    float Damage = 5;
    Ref<jv::NinjaScript> NinjaScript;  // the owner, found among the parents
    float force = 300;
    Template StarEffect;

    void Start() override;
    void OnCollisionEnter(const Collision& hit) override;
    void LayerOff();
};

}  // namespace jv
