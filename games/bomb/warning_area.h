#pragma once

#include "games/bomb/hazard_group.h"
#include "platform/engine/world.h"
#include "platform/render/shape_renderer.h"

namespace jv {

// Shows where a pattern's explosion will be: faint while the fuse burns,
// pulsing red once the warning is on.
class WarningArea : public Component {
public:
    Ref<HazardGroup> Group;
    Ref<ShapeRenderer> Look;

    void Start() override;
    void Update() override;
};

}  // namespace jv
