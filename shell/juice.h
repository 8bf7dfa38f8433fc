#pragma once

// Feel, drawn in code through the ordinary shape and widget components:
// bursts of particles for explosions and sparks, a short camera shake on big
// hits, and a fade from black as every scene opens. None of it draws from
// the game's seeded Random or touches a piece, so traces stay as they were.

#include <vector>

#include "platform/engine/world.h"
#include "platform/render/shape_renderer.h"

namespace jv {

// A burst of small discs flying out from the object and fading, with a
// flash ring that grows and fades. Made once, when the object starts.
class Burst : public Component {
public:
    float radius = 0.6f;   // how far the particles fly
    int count = 14;
    Color hot = Color::Hex(0xFFEB3B), warm = Color::Hex(0xFF7043), smoke = Color::Hex(0x5D4037);
    float life = 0.7f;
    float shake = 0;        // camera shake strength in world units, 0 none
    int sortingOrder = 30;

    void Start() override;
    void Update() override;

private:
    struct Particle {
        Ref<ShapeRenderer> look;
        Vector2 velocity;
        float size = 0.1f;
        Color color;
    };
    std::vector<Particle> particles_;
    Ref<ShapeRenderer> ring_;
    float age_ = 0;
};

// On the main camera: a short decaying shake of its position, put on after
// the frame's game code and taken off before the next frame's, so nothing
// but the picture sees it. Kicked only while vibration is on.
class CameraShake : public Component {
public:
    static void Kick(float strength);
    void FixedUpdate() override { TakeOff(); }
    void Update() override { TakeOff(); }
    void LateUpdate() override;

private:
    void TakeOff();
    float strength_ = 0;
    float age_ = 0;
    Vector3 applied_{};
};

// A full-screen black image over everything that fades out as a scene opens.
class SceneFade : public Component {
public:
    float seconds = 0.35f;
    void Start() override;
    void Update() override;

private:
    Ref<GameObject> cover_;
    float age_ = 0;
};

// Adds a burst to an effect template's object.
Burst* AddBurst(GameObject& o, float radius, float shake);

}  // namespace jv
