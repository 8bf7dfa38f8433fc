/*
 * Simulates a water surface as a row of spring columns and draws it as a polygon with a line along
 * its top. Awake sizes the per-column arrays and adds the two renderers, so it has to run before
 * the other methods. ObjectEnteredWater changes column speeds and can launch drops, FixedUpdate
 * turns speeds into heights, and LateUpdate copies the heights into the drawn points. Each drop
 * then moves, fades and destroys itself.
 */
#include "platform/water/water_surface.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/shape_renderer.h"

namespace jv {

namespace {
constexpr int kDropsPerSplash = 6;
}  // namespace

void WaterSurface::Awake() {
    columns = std::max(columns, 2);
    height_.assign(static_cast<size_t>(columns), 0);
    speed_ = pull_ = height_;
    body_ = gameObject().AddComponent<ShapeRenderer>();
    body_->shape = ShapeRenderer::Shape::Polygon;
    body_->color = waterColor;
    body_->outlineWidth = 0;
    body_->sortingOrder = sortingOrder;
    line_ = gameObject().AddComponent<ShapeRenderer>();
    line_->shape = ShapeRenderer::Shape::Line;
    line_->color = lineColor;
    line_->lineWidth = 0.08f;
    line_->sortingOrder = sortingOrder + 1;
    Draw();
}

float WaterSurface::HeightAt(float worldX) const {
    float x = worldX - transform().position().x + width / 2;
    // Positions beyond either end read the end column. An i of 2.25 blends three quarters of
    // column 2 with one quarter of column 3.
    float i = Clamp(x / ColumnSpacing(), 0, static_cast<float>(columns - 1));
    size_t k = static_cast<size_t>(i);
    // At the last column there is no next one, so it is blended with itself.
    size_t next = std::min(k + 1, height_.size() - 1);
    return Lerp(height_[k], height_[next], i - static_cast<float>(k));
}

void WaterSurface::ObjectEnteredWater(Vector3 position, float speed, int size, bool emitParticles) {
    const float x = position.x - transform().position().x + width / 2;
    // Sizes below 1 count as 1, which keeps at least one column spacing of reach.
    const float reach = std::max(1, size) * ColumnSpacing();
    for (int i = 0; i < columns; ++i) {
        float d = std::fabs(static_cast<float>(i) * ColumnSpacing() - x);
        // The push is downwards, full at the centre and half at the edge: speed 2 takes 2 off the
        // column at d = 0 and 1 at d = reach.
        if (d <= reach) speed_[static_cast<size_t>(i)] -= speed * (1 - 0.5f * d / reach);
    }
    if (!emitParticles) return;
    const float surfaceY = transform().position().y + HeightAt(position.x);
    for (int k = 0; k < kDropsPerSplash; ++k) {
        // Drops fan out evenly from 60 to 120 degrees, 12 degrees apart.
        float a = (60.0f + 60.0f * static_cast<float>(k) / (kDropsPerSplash - 1)) * kDeg2Rad;
        float v = Random::Range(1.5f, 3.0f) * std::max(0.5f, std::min(speed, 4.0f)) / 2;
        Template drop = splashDrop ? splashDrop : [](GameObject& o) {
            o.name = "SplashDrop";
            auto* look = o.AddComponent<ShapeRenderer>();
            look->shape = ShapeRenderer::Shape::Circle;
            look->radius = 0.07f;
            look->color = Color::Hex(0xE3F2FD);
            look->outlineWidth = 0;
            look->sortingOrder = 40;
            o.AddComponent<SplashDrop>();
        };
        GameObject* o = Instantiate(drop, {position.x, surfaceY, position.z});
        if (auto* d = o->GetComponent<SplashDrop>()) d->velocity = {std::cos(a) * v, std::sin(a) * v, 0};
    }
}

// Every column is a damped spring to its rest line, and the neighbours'
// pull carries the ripple along at waveSpeed. Semi-implicit steps stay
// stable while a ripple crosses less than one column per step.
void WaterSurface::FixedUpdate() {
    const float dt = Time::deltaTime();
    const size_t n = height_.size();
    const float dx = ColumnSpacing();
    const float c2 = waveSpeed * waveSpeed / (dx * dx);
    for (size_t i = 0; i < n; ++i) {
        // An end column stands in for its missing neighbour, so nothing pulls on it from outside.
        const float left = height_[i > 0 ? i - 1 : i], right = height_[i + 1 < n ? i + 1 : i];
        // Pulls are worked out for the whole row before any height moves; in a single loop, column
        // i would see its left neighbour already stepped.
        pull_[i] = c2 * (left + right - 2 * height_[i]);
    }
    for (size_t i = 0; i < n; ++i) {
        speed_[i] += (pull_[i] - tension * height_[i] - damping * speed_[i]) * dt;
        height_[i] += speed_[i] * dt;
    }
}

void WaterSurface::LateUpdate() { Draw(); }

void WaterSurface::Draw() {
    if (!line_ || !body_) return;
    const size_t n = height_.size();
    line_->points.resize(n);
    for (size_t i = 0; i < n; ++i) line_->points[i] = {-width / 2 + static_cast<float>(i) * ColumnSpacing(), height_[i]};
    body_->points = line_->points;
    // The surface runs left to right, so the bottom corners follow right then left to keep the
    // outline from crossing itself.
    body_->points.push_back({width / 2, -depth});
    body_->points.push_back({-width / 2, -depth});
}

void SplashDrop::Update() {
    const float dt = Time::deltaTime();
    age_ += dt;
    velocity.y -= gravity * dt;
    transform().Translate(velocity * dt);
    // Opacity falls linearly, to 0.5 at half of LifeTime.
    if (auto* look = GetComponent<ShapeRenderer>()) look->alpha = Clamp01(1 - age_ / LifeTime);
    if (age_ >= LifeTime) Destroy(&gameObject());
}

}  // namespace jv
