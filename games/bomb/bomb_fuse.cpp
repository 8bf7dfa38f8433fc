/*
 * Redraws the fuse ring, its spark and the bomb's colour each frame from the state of the hazard
 * group.
 */
#include "games/bomb/bomb_fuse.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr int kRingSegments = 32;
constexpr float kBlinkPerSecond = 8;
}  // namespace

void BombFuse::Start() {
    if (!Group) Group = gameObject().GetComponentInParent<HazardGroup>();
    Draw();
}

void BombFuse::Update() { Draw(); }

void BombFuse::Draw() {
    HazardGroup* g = Group.get();
    // Without a group the fuse is shown full.
    float left = g ? g->FuseFraction() : 1.0f;
    if (ShapeRenderer* ring = Ring.get()) {
        // Clockwise from twelve o'clock, the part of the fuse still to burn.
        int n = std::max(1, static_cast<int>(std::ceil(left * kRingSegments)));
        // With half the fuse left, n is 16 and the last of 17 points lies at -90 degrees. At zero
        // n is still 1, so the ring has a last point for the spark.
        ring->points.clear();
        for (int k = 0; k <= n; ++k) {
            float a = (90.0f - 360.0f * left * k / n) * kDeg2Rad;
            ring->points.push_back({Radius * std::cos(a), Radius * std::sin(a)});
        }
        ring->color = left > 0.35f ? Color::Hex(0xFFCA28) : Color::Hex(0xFF5722);
        if (ShapeRenderer* spark = SparkLook.get()) spark->offset = ring->points.back();
    }
    if (ShapeRenderer* bomb = BombLook.get()) {
        // Lit for the first half of each eighth of a second.
        bool lit = g && g->warning() && std::fmod(Time::time() * kBlinkPerSecond, 1.0f) < 0.5f;
        bomb->color = lit ? Color::Hex(0xE53935) : Color::Hex(0x263238);
    }
}

}  // namespace jv
