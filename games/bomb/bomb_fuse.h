#pragma once

#include "games/bomb/hazard_group.h"
#include "platform/engine/world.h"
#include "platform/render/shape_renderer.h"

namespace jv {

// The look of a bomb's fuse: a ring around the bomb that shrinks as the
// fuse burns down, a spark at its burning end, and a bomb that blinks once
// the warning is on.
class BombFuse : public Component {
public:
    Ref<HazardGroup> Group;
    Ref<ShapeRenderer> Ring, SparkLook, BombLook;
    float Radius = 0.55f;

    void Start() override;
    void Update() override;

private:
    void Draw();
};

}  // namespace jv
