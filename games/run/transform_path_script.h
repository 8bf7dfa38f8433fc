#pragma once

#include <vector>

#include "platform/engine/world.h"

namespace jv {

// The points of a path, in order: the path object's children, itself excluded.
class TransformPathScript : public Component {
public:
    std::vector<Ref<GameObject>> path_objs;
    // Fills path_objs from the children (scene builders call it once).
    void CollectChildren();
};

}  // namespace jv
