/*
 * Shrinks, turns and fades a ruin frame by frame from its accumulated age, then destroys it once
 * that age reaches the lifetime.
 */
#include "games/sea_battle/ship_ruin.h"

#include "platform/engine/game_object.h"
#include "platform/render/shape_renderer.h"

namespace jv {

void Sinking::Update() {
    age_ += Time::deltaTime();
    // With the default 1.6 s lifetime, age 0.8 gives 0.5: scale 0.65, alpha 0.5.
    const float done = Clamp01(age_ / LifeTime);
    transform().SetLocalScale(Vector3::one() * (1 - 0.7f * done));
    // Listing over as it goes down.
    transform().RotateZ(25 * Time::deltaTime());
    if (!looked_) {
        for (ShapeRenderer* look : gameObject().GetComponentsInChildren<ShapeRenderer>()) looks_.emplace_back(look);
        looked_ = true;
    }
    for (const Ref<ShapeRenderer>& r : looks_)
        if (ShapeRenderer* look = r.get()) look->alpha = 1 - done;
    if (age_ >= LifeTime) Destroy(&gameObject());
}

}  // namespace jv
