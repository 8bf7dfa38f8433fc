#pragma once

#include <string>

#include "games/bumper/boundary.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"
#include "platform/input/stick_reader.h"
#include "platform/sense/sense.h"

namespace jv {

// A footballer. A human runs where the seat's stick points; the bot runs
// at the ball its sensor sees, kept inside its own box, and heads for the
// goal behind the ball while it touches it. Touching the ball kicks it
// (the ball does that); bumping another player pushes this one back.
class SoccerPlayer : public Component {
public:
    SoccerPlayer();

    bool IsAIPlayer = false;
    float force = 3;
    float MoveSpeed = 4;
    Quaternion LastRotation;
    Ref<AudioSource> Source;
    Ref<Rigidbody2D> rb;
    AudioClip Ball1, Ball2, Step1, Step2;
    float StepTimer = 0;
    Ref<Animation> Anim;
    bool IsSMove = false;
    std::string HorizontalAxys, VertivcalAxys;
    int layerMask = LayerMask::kAll;
    Vector3 targetPosition;
    Ref<Sense> CheckTarget;
    Ref<GameObject> PlayerBoundaryHolder;
    Boundary playerBoundary;
    Boundary puckBoundary;  // only Left and Right: the band in which the bot stands still
    Ref<Rigidbody2D> Puck;
    Vector3 frontSensorPos{0.4f, 0, 0};
    bool BallColl = false;
    // The goal this player attacks (scene value): a bot lines up behind the
    // ball on the way to it, so its touch sends the ball goalwards.
    Vector3 AttackGoal;
    static constexpr float kLineUp = 0.75f;    // how far behind the ball it gets
    static constexpr float kBehindCos = 0.95f;  // within about 18 degrees it is behind

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;

private:
    StickReader stick_;
    void HumanStep(float dt);
    void BotStep(float dt);
    void BotAnimation();
    void Footsteps();
    Vector2 KickSpot(Vector2 ball, Vector2 self);
    // A ball pinned on the boards does not move however hard it is run at:
    // after a second of that the bot tries it from a random side.
    Vector2 pinnedAt_;
    float pinnedFor_ = 0;
    float freeingFor_ = 0;
    Vector2 freeingFrom_;
    void Stand();
};

}  // namespace jv
