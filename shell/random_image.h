#pragma once

#include <array>

#include "platform/engine/world.h"

namespace jv {

// Shows one of two pictures, chosen with equal chance when the scene starts.
class RandomImage : public Component {
public:
    std::array<Ref<GameObject>, 2> Image_;
    void Start() override;
};

}  // namespace jv
