#pragma once

// A 2D water surface: a row of columns on springs along a horizontal line,
// each pulled back to rest and tugging at its neighbours (the wave
// equation, stepped with the physics), so a disturbance runs along the
// surface as a ripple and dies away. It draws itself as the
// moving line of the columns' tops over a body of water.
//
//     auto* water = o->AddComponent<WaterSurface>();
//     water->width = 19.2f; water->depth = 1.5f;
//     water->ObjectEnteredWater({2, 0, 0}, 3.0f, 1, true);   // a splash at x = 2

#include <vector>

#include "platform/engine/world.h"
#include "platform/ui/widgets.h"

namespace jv {

class ShapeRenderer;

class WaterSurface : public Component {
public:
    float width = 10;       // along the object's x, centred on it
    float depth = 2;        // how far the water reaches below the line
    int columns = 64;
    float tension = 8;      // each column's spring back to rest, per second squared
    float damping = 0.6f;   // per second
    float waveSpeed = 5;    // how fast a ripple runs along the surface, units per second
    Color waterColor = Color::Hex(0x1E88E5, 0.8f);
    Color lineColor = Color::Hex(0xE3F2FD);
    int sortingOrder = 5;
    Template splashDrop;    // made for each drop of a splash; none: a plain drop

    // Disturbs the surface at `position` (world; only its x counts): the
    // columns within `size` half-widths of it are pushed down at `speed`,
    // and with `emitParticles` drops fly up from the spot.
    void ObjectEnteredWater(Vector3 position, float speed, int size, bool emitParticles);

    // Height of the surface above its rest line at world x.
    float HeightAt(float worldX) const;
    float ColumnSpacing() const { return width / static_cast<float>(columns - 1); }
    const std::vector<float>& heights() const { return height_; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Draw();
    std::vector<float> height_, speed_, pull_;
    // Every column at rest, height and speed exactly 0, until the first
    // splash: a step then leaves them all 0 and the outline as it was, so
    // neither is worked out again.
    bool calm_ = true;
    bool drawnCalm_ = false;
    float drawnWidth_ = 0, drawnDepth_ = 0;
    ShapeRenderer* line_ = nullptr;
    ShapeRenderer* body_ = nullptr;
};

// A drop thrown up by a splash: falls under its own gravity and fades.
class SplashDrop : public Component {
public:
    Vector3 velocity;
    float gravity = 9;
    float LifeTime = 0.7f;

    void Update() override;

private:
    float age_ = 0;
};

}  // namespace jv
