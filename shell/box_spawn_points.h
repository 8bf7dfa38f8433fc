#pragma once

// The free places of a game's pickup boxes (colour dash, ninja): a box is
// placed at a place drawn from the free ones, named after it, and the place
// stays taken until the box is gone and hands its name back.

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace jv {

// Draws one of `free` with the game's random generator, places a copy of
// `box` there named after the place, and takes the place off `free`.
// Returns the place's name, or empty when nothing was placed.
std::string PlaceBoxAtFreePoint(std::vector<Ref<GameObject>>& free, const Template& box);

// Puts the place called `name` (one of `all`) back among the free ones,
// once.
void FreeBoxPoint(std::vector<Ref<GameObject>>& free, const std::vector<Ref<GameObject>>& all,
                  const std::string& name);

}  // namespace jv
