/*
 * Draws three screen effects: a burst of sparks with a growing ring, a camera shake and a fade
 * from black. AddBurst attaches and sizes a Burst, whose Start creates the shapes and asks
 * CameraShake::Kick for a jolt; its Update then moves and fades them by the share of life that has
 * passed. The shake remembers its last offset so that it can be taken off again. The fade runs by
 * itself on its own cover image.
 */
#include "shell/juice.h"

#include <cmath>
#include <cstdint>

#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "shell/options_intro.h"

namespace jv {

namespace {
// A small hash of the burst's place and moment: the same match gives the same
// sparks, and the game's own Random is left untouched.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // 24 bits fit a float exactly, so the result stays in [0, 1) and cannot round up to 1.
    return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void Burst::Start() {
    Vector3 at = transform().position();
    // The position counts in steps of about a hundredth of a unit; the frame number makes later
    // bursts on the same spot differ.
    auto seed = static_cast<std::uint32_t>(std::lround(at.x * 97.0f) * 73856093 ^ std::lround(at.y * 89.0f) * 19349663 ^
                                           static_cast<std::int64_t>(Time::frameCount()) * 83492791);
    for (int i = 0; i < count; ++i) {
        // Each spark gets a random angle within its own slice of the circle, so they spread
        // evenly: with 8 sparks, spark 2 flies between 90 and 135 degrees. Even offsets feed the
        // angle and odd ones the speed, so no draw is used twice.
        const float a = (static_cast<float>(i) + Hash01(seed + static_cast<std::uint32_t>(i) * 2u)) *
                        6.2831853f / static_cast<float>(count);
        // Between 1.2 and 2.5 times radius / life: radius 0.5 and life 0.75 give about 0.8 to 1.67
        // units per second.
        const float speed = radius / life * (1.2f + 1.3f * Hash01(seed + static_cast<std::uint32_t>(i) * 2u + 1u));
        GameObject* p = CreateObject("Particle", &gameObject());
        p->transform().SetRotation(Quaternion::identity());
        auto* look = p->AddComponent<ShapeRenderer>();
        look->shape = ShapeRenderer::Shape::Circle;
        look->seat = ShapeRenderer::kNoSeat;
        look->outlineWidth = 0;
        look->sortingOrder = sortingOrder + 1;
        Particle part;
        part.look = look;
        part.velocity = {std::cos(a) * speed, std::sin(a) * speed};
        part.size = radius * (0.16f + 0.12f * Hash01(seed ^ (0x9e3779b9u + static_cast<std::uint32_t>(i))));
        part.color = i % 3 == 0 ? hot : warm;
        look->radius = part.size;
        look->color = part.color;
        particles_.push_back(part);
    }
    GameObject* ring = CreateObject("Flash", &gameObject());
    auto* r = ring->AddComponent<ShapeRenderer>();
    r->shape = ShapeRenderer::Shape::Circle;
    r->seat = ShapeRenderer::kNoSeat;
    r->filled = false;
    r->lineWidth = radius * 0.18f;
    r->color = hot;
    r->radius = radius * 0.3f;
    r->sortingOrder = sortingOrder;
    ring_ = r;
    if (shake > 0) CameraShake::Kick(shake);
    // The old flat disc of the template steps back behind the burst.
    for (ShapeRenderer* s : gameObject().GetComponents<ShapeRenderer>()) s->alpha = 0.5f;
}

void Burst::Update() {
    const float dt = Time::deltaTime();
    // While the clock is stopped the burst stands still.
    if (dt <= 0) return;
    age_ += dt;
    // Stays at 1 once life is over, which leaves the shapes fully transparent; the object itself
    // is not destroyed here.
    const float t = std::min(1.0f, age_ / life);
    for (Particle& p : particles_) {
        ShapeRenderer* look = p.look.get();
        if (!look) continue;
        Transform& tr = look->transform();
        p.velocity = p.velocity * (1.0f - 3.0f * dt);  // air drags the sparks down
        Vector3 pos = tr.localPosition();
        tr.SetLocalPosition({pos.x + p.velocity.x * dt, pos.y + p.velocity.y * dt, 0});
        look->color = Lerp(p.color, smoke, t).WithAlpha((1.0f - t) * 0.95f);
        look->radius = p.size * (1.0f - 0.5f * t);
    }
    for (ShapeRenderer* s : gameObject().GetComponents<ShapeRenderer>()) s->alpha = 0.5f * (1.0f - t);
    if (ShapeRenderer* r = ring_.get()) {
        // The ring grows from 0.3 to 1.4 times radius but is already invisible at half of life.
        r->radius = radius * (0.3f + 1.1f * t);
        r->color = hot.WithAlpha(std::max(0.0f, 1.0f - 2.0f * t));
    }
}

// --- camera shake ---------------------------------------------------------------------

void CameraShake::Kick(float strength) {
    OptionsIntro* options = OptionsIntro::Instance.get();
    if (options && options->VibrationCheck != 0) return;  // shake is part of the vibration option
    Camera* cam = Camera::main();
    if (!cam) return;
    auto* shake = cam->GetComponent<CameraShake>();
    if (!shake) return;
    // A new kick wins only over what is left of the running one: a kick of 0.2 is worth 0.1 after
    // 0.15 s, so 0.12 replaces it and 0.08 is ignored.
    if (strength > shake->strength_ * (1.0f - shake->age_ / 0.3f)) {
        shake->strength_ = strength;
        shake->age_ = 0;
    }
}

void CameraShake::TakeOff() {
    if (applied_.x == 0 && applied_.y == 0) return;
    // Subtracting just the last offset keeps whatever movement the camera has made since.
    transform().SetPosition(transform().position() - applied_);
    applied_ = {};
}

void CameraShake::LateUpdate() {
    // The old offset comes off before a new one is added, or the offsets would pile up and the
    // camera would drift. It also runs on the last frame, before the shake ends.
    TakeOff();
    if (strength_ <= 0) return;
    age_ += Time::deltaTime();
    const float k = 1.0f - age_ / 0.3f;
    if (k <= 0) {
        strength_ = 0;
        return;
    }
    const auto f = static_cast<float>(Time::frameCount());
    // The frame number drives the wobble, so no random draw is needed, and k shrinks it to nothing
    // over 0.3 s.
    applied_ = {std::sin(f * 2.3f) * strength_ * k, std::cos(f * 3.1f) * strength_ * k, 0};
    transform().SetPosition(transform().position() + applied_);
}

// --- scene fade -------------------------------------------------------------------------

void SceneFade::Start() {
    // Made now, after the scene's own widgets, so it is drawn over them.
    GameObject* cover = CreateObject("SceneFade");
    auto* img = cover->AddComponent<Image>();
    img->rect = {0, 0, 1920, 1080};
    img->color = Color(0, 0, 0, 1);
    cover_ = cover;
}

void SceneFade::Update() {
    GameObject* cover = cover_.get();
    if (!cover) return;
    auto* img = cover->GetComponent<Image>();
    if (!img || !img->enabled()) return;
    // Unscaled time lets the cover clear even when the time scale is 0.
    age_ += Time::unscaledDeltaTime();
    const float a = 1.0f - age_ / seconds;
    // Squaring clears the picture faster at first: halfway through, the cover's alpha is 0.25.
    // Once disabled, the image makes later updates return early.
    if (a <= 0) img->SetEnabled(false);
    else img->color = Color(0, 0, 0, a * a);
}

// The fields are filled in after AddComponent, which relies on Burst reading them no earlier than
// Start. A radius of exactly 0.4 still counts as small: 8 sparks for 0.4 s.
Burst* AddBurst(GameObject& o, float radius, float shake) {
    auto* b = o.AddComponent<Burst>();
    b->radius = radius;
    b->shake = shake;
    b->count = radius > 0.4f ? 16 : 8;
    b->life = radius > 0.4f ? 0.75f : 0.4f;
    return b;
}

}  // namespace jv
