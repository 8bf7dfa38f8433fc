#pragma once

#include "platform/engine/world.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

// What a part or weapon does to what it struck: `StarEffect` at the first
// contact point, turned so that its up axis lies along the contact normal,
// and a push of 300 on the other body away from the striker's x-y position.
void StarAtContact(const Template& StarEffect, const Collision& hit);
void PushAway(const Transform& striker, const Collision& hit, float force);

}  // namespace jv
