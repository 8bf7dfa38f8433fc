/*
 * Recolours a warning area each frame from the state of the HazardGroup above it, which Start
 * looks up among the parents unless it was set beforehand.
 */
#include "games/bomb/warning_area.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace jv {

void WarningArea::Start() {
    if (!Group) Group = gameObject().GetComponentInParent<HazardGroup>();
    if (!Look) Look = GetComponent<ShapeRenderer>();
}

void WarningArea::Update() {
    ShapeRenderer* look = Look.get();
    HazardGroup* g = Group.get();
    if (!look || !g) return;
    if (g->warning()) {
        // The sine is shifted to 0 to 1, so alpha swings between 0.35 and 0.65, always above the
        // 0.3 that the burning fuse can reach.
        float pulse = 0.5f + 0.5f * std::sin(Time::time() * 25.0f);
        look->color = Color::Hex(0xFF1744, 0.35f + 0.3f * pulse);
    } else {
        // Brighter as the fuse runs down.
        look->color = Color::Hex(0xFF8A65, 0.12f + 0.18f * (1.0f - g->FuseFraction()));
    }
}

}  // namespace jv
