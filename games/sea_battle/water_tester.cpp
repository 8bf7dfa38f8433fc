#include "games/sea_battle/water_tester.h"

#include "platform/engine/game_object.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

namespace {
constexpr float kPixelsPerUnit = 100;  // a camera of orthographic size 5.4 over 1080 pixels
}  // namespace

std::function<bool(Vector2&)> WaterTester::PointerDown;

void WaterTester::Update() {
    Vector2 pixel;
    if (!PointerDown || !PointerDown(pixel)) return;
    // The camera looks along z at the origin; the tap lands on the water's plane.
    const float z = water ? water->transform().position().z - transform().position().z : 0;
    Tap({(pixel.x - 960) / kPixelsPerUnit, (540 - pixel.y) / kPixelsPerUnit, z});
}

void WaterTester::Tap(Vector3 worldPoint) {
    if (!piece) {
        if (WaterSurface* w = water.get()) w->ObjectEnteredWater(worldPoint, force, size, true);
        return;
    }
    GameObject* o = Instantiate(piece, worldPoint + Vector3::forward() * 10.0f, Quaternion::identity());
    o->transform().SetRotation(Quaternion::Euler(0, -180, static_cast<float>(Random::Range(0, 360))));
    const float factor = Random::Range(0.5f, 1.3f);
    o->transform().SetLocalScale(o->transform().localScale() * factor);
    // 0.1 for the smallest piece, 1 for the largest.
    if (auto* rb = o->GetComponent<Rigidbody>()) rb->SetMass(0.1f + 0.9f * (factor - 0.5f) / 0.8f);
}

}  // namespace jv
