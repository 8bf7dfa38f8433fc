#pragma once

#include <array>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/render/shape_renderer.h"
#include "platform/input/stick_reader.h"
#include "platform/sense/sense.h"

namespace jv {

// A catapult on the shore. A human pushes the stick to turn it and draw
// the sling, and lets go to fire; a bot turns to the nearest ship, draws
// when the ship is 5.5 to 7.5 units ahead and fires once it is within 5.5.
// Either reloads for 2 s after a shot.
class SeaBattlePlayer : public Component {
public:
    SeaBattlePlayer();

    bool IsAIPlayer = false;
    Template CannonBall;
    Ref<GameObject> MuzzlePoint;
    Ref<ShapeRenderer> LeftLine, RightLine;
    std::string BolletName;
    std::array<Ref<GameObject>, 4> RopePoints;  // left start, right start, left end, right end
    bool IsSMove = false;
    Quaternion LastRotation;
    std::string HorizontalAxys, VertivcalAxys;
    Ref<Animation> Anim;
    Ref<AudioSource> Source;
    AudioClip RopeSound, ShootSound1, ShootSound2, ReloadSound;
    float ReloadTimer = 0;
    bool IsReady = true;
    bool isShoot = true;
    bool isFire = false;
    Ref<GameObject> FakeBall;
    Ref<ObjectSense> CheckTarget;
    Ref<GameObject> Puck;
    Vector3 targetPosition;
    // The sling's pouch (the rope ends and the ball in it) and how far back
    // drawing pulls it, along the firing direction.
    Ref<GameObject> Pouch;
    Vector3 PouchRest, PouchDrawn;

    static constexpr float kReloadSeconds = 2;
    static constexpr float kDrawFrom = 7.5f, kFireWithin = 5.5f;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    // Fires the loaded ball (humans and bots).
    void Fire();

private:
    StickReader stick_;
    bool ropesDrawnFor_ = false;  // the pouch place the ropes were last laid for
    bool ropesLaid_ = false;
    void LayRopes();
    void BotAim(float dt);
    void Draw(const char* clip);
};

}  // namespace jv
