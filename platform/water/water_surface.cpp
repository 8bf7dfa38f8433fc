/*
 * Runs a strip of water as a row of spring-driven columns and draws it as a filled polygon with a
 * line along its top. A splash changes only column speeds; the fixed step then turns speeds into
 * heights, and the late update copies heights into both shapes. Awake must come first, since it
 * sizes the rows and creates the shapes the other steps use. Until the first splash, both the step
 * and the redraw are skipped where they would change nothing.
 */
#include "platform/water/water_surface.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/render/shape_renderer.h"

namespace jv {

namespace {
// At least 2: the fan of angles divides by this less one.
constexpr int kDropsPerSplash = 6;
}  // namespace

void WaterSurface::Awake() {
    // ColumnSpacing() divides by columns - 1, so one column would divide by zero. The rows are
    // sized once here while other methods read columns again, so it must not change afterwards.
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

// Interpolates between the two nearest columns; an x beyond either end gets the end column's
// height. With width 10 and 64 columns, the object's own x gives i = 31.5, halfway between columns
// 31 and 32.
float WaterSurface::HeightAt(float worldX) const {
    float x = worldX - transform().position().x + width / 2;
    float i = Clamp(x / ColumnSpacing(), 0, static_cast<float>(columns - 1));
    size_t k = static_cast<size_t>(i);
    size_t next = std::min(k + 1, height_.size() - 1);
    return Lerp(height_[k], height_[next], i - static_cast<float>(k));
}

void WaterSurface::ObjectEnteredWater(Vector3 position, float speed, int size, bool emitParticles) {
    const float x = position.x - transform().position().x + width / 2;
    const float reach = std::max(1, size) * ColumnSpacing();
    calm_ = false;
    for (int i = 0; i < columns; ++i) {
        float d = std::fabs(static_cast<float>(i) * ColumnSpacing() - x);
        // The push is full at the centre and half at the edge of reach: speed 3 takes 3 off a
        // column at d = 0 and 1.5 off one at d = reach.
        if (d <= reach) speed_[static_cast<size_t>(i)] -= speed * (1 - 0.5f * d / reach);
    }
    if (!emitParticles) return;
    const float surfaceY = transform().position().y + HeightAt(position.x);
    for (int k = 0; k < kDropsPerSplash; ++k) {
        // Fans the drops evenly about straight up: 60, 72, 84, 96, 108 and 120 degrees.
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
        // A custom drop without a SplashDrop gets no launch velocity.
        if (auto* d = o->GetComponent<SplashDrop>()) d->velocity = {std::cos(a) * v, std::sin(a) * v, 0};
    }
}

// Every column is a damped spring to its rest line, and the neighbours'
// pull carries the ripple along at waveSpeed. Semi-implicit steps stay
// stable while a ripple crosses less than one column per step.
void WaterSurface::FixedUpdate() {
    const float dt = Time::deltaTime();
    const size_t n = height_.size();
    if (n == 0) return;
    const float dx = ColumnSpacing();
    const float c2 = waveSpeed * waveSpeed / (dx * dx);
    // Zeros stay zeros only with finite factors (infinity times 0 is NaN).
    if (calm_ && std::isfinite(c2) && std::isfinite(tension) && std::isfinite(damping) && std::isfinite(dt)) return;
    // The end columns are their own missing neighbour. Plain pointers: the
    // rows never overlap, so the loops need not reload them.
    {
        // All pulls are worked out before any height moves, so each column sees its neighbours at
        // the same moment.
        const float* __restrict h = height_.data();
        float* __restrict pull = pull_.data();
        pull[0] = c2 * (h[0] + h[n > 1 ? 1 : 0] - 2 * h[0]);
        for (size_t i = 1; i + 1 < n; ++i) pull[i] = c2 * (h[i - 1] + h[i + 1] - 2 * h[i]);
        if (n > 1) pull[n - 1] = c2 * (h[n - 2] + h[n - 1] - 2 * h[n - 1]);
    }
    {
        float* __restrict h = height_.data();
        float* __restrict v = speed_.data();
        const float* __restrict pull = pull_.data();
        const float k = tension, d = damping;
        for (size_t i = 0; i < n; ++i) {
            v[i] += (pull[i] - k * h[i] - d * v[i]) * dt;
            h[i] += v[i] * dt;
        }
    }
}

void WaterSurface::LateUpdate() { Draw(); }

void WaterSurface::Draw() {
    if (!line_ || !body_) return;
    const size_t n = height_.size();
    // Width and depth can change while the water is at rest, so they are compared too.
    if (calm_ && drawnCalm_ && drawnWidth_ == width && drawnDepth_ == depth && line_->points.size() == n &&
        body_->points.size() == n + 2)
        return;
    drawnCalm_ = calm_;
    drawnWidth_ = width;
    drawnDepth_ = depth;
    line_->points.resize(n);
    const float dx = ColumnSpacing();
    for (size_t i = 0; i < n; ++i) line_->points[i] = {-width / 2 + static_cast<float>(i) * dx, height_[i]};
    body_->points = line_->points;
    // The top runs left to right, so the bottom corners go right then left to keep the outline
    // from crossing itself.
    body_->points.push_back({width / 2, -depth});
    body_->points.push_back({-width / 2, -depth});
}

void SplashDrop::Update() {
    const float dt = Time::deltaTime();
    age_ += dt;
    velocity.y -= gravity * dt;
    transform().Translate(velocity * dt);
    if (auto* look = GetComponent<ShapeRenderer>()) look->alpha = Clamp01(1 - age_ / LifeTime);
    if (age_ >= LifeTime) Destroy(&gameObject());
}

}  // namespace jv
