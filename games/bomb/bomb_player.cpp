/*
 * Runs a bomb figure until an explosion ends it. Humans are moved in the physics step and turned
 * in Update; bots do both in BotStep. A bot's start is delayed: CanMove stays off until a
 * MoveActivator call arrives, and settling on a target switches it off again. LastRotation holds
 * the facing a figure keeps while it stands.
 */
#include "games/bomb/bomb_player.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr const char* kStopAnimation = "PlayerStopAnimation";
constexpr const char* kMoveAnimation = "PlayerMoveAnimation";
constexpr float kStepSoundPeriod = 0.25f;
constexpr float kFacingBlend = 10.0f;      // per second, human turning
constexpr float kSetOffDelay = 0.6f;       // a bot's pause before it walks to a new target
constexpr float kArrived = 0.3f, kSettled = 0.29f;
}  // namespace

BombPlayer::BombPlayer() {
    Operation("MoveActivator", &BombPlayer::MoveActivator);
    Operation("OnRotation", &BombPlayer::OnRotation);
    Operation("OffRotation", &BombPlayer::OffRotation);
}

void BombPlayer::Awake() {
    rb = GetComponent<Rigidbody2D>();
    if (!Anim) Anim = GetComponent<Animation>();
    if (!Source) Source = GetComponent<AudioSource>();
    LastRotation = transform().rotation();
    PlayAnimation(kStopAnimation);
}

// Called by name through Invoke, so it must stay registered under this name.
void BombPlayer::MoveActivator() { CanMove = true; }
void BombPlayer::OnRotation() { IsRotation = true; }
void BombPlayer::OffRotation() { IsRotation = false; }

void BombPlayer::PlayAnimation(const char* clip) {
    if (Animation* a = Anim.get()) a->Play(clip);
}

void BombPlayer::Footsteps(float dt) {
    StepTimer += dt;
    if (StepTimer < kStepSoundPeriod) return;
    const AudioClip& step = Random::Range(1, 3) == 1 ? Step1 : Step2;
    if (AudioSource* s = Source.get()) s->PlayOneShot(step);
    StepTimer = 0;
}

void BombPlayer::FixedUpdate() {
    if (!IsSMove) return;
    const float dt = Time::deltaTime();
    if (IsAIPlayer) {
        BotStep(dt);
        return;
    }
    Vector2 axes = stick_.Read(HorizontalAxys, VertivcalAxys);
    if (axes.x != 0 || axes.y != 0) transform().Translate(Vector3(axes) * (MoveSpeed * dt));
    // Update restores this facing once the stick is released.
    LastRotation = transform().rotation();
}

void BombPlayer::Update() {
    if (IsAIPlayer) return;
    Vector2 axes = stick_.Read(HorizontalAxys, VertivcalAxys);
    if ((axes.x == 0 && axes.y == 0) || !IsSMove) {
        transform().SetRotation(LastRotation);
        StepTimer = 0;
        PlayAnimation(kStopAnimation);
        return;
    }
    const float dt = Time::deltaTime();
    Footsteps(dt);
    PlayAnimation(kMoveAnimation);
    float angle = std::atan2(-axes.x, axes.y) * kRad2Deg;
    // Turns by a share of the angle left, about a sixth per frame at 60 frames a second.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Z(angle), dt * kFacingBlend));
}

void BombPlayer::Stand() {
    StepTimer = 0;
    PlayAnimation(kStopAnimation);
    IsRotation = true;
    transform().SetRotation(LastRotation);
}

void BombPlayer::BotStep(float dt) {
    // A bot without a sensor keeps the Puck it was given.
    if (ObjectSense* sense = Sence.get()) Puck = sense->Puck;
    GameObject* target = Puck.get();
    if (!target) {
        // Losing the target cancels the permission to walk, so a new target starts with a wait.
        CanMove = false;
        // IsRotation marks a bot that already stands, so the stop is played once and not at each
        // step.
        if (!IsRotation) {
            StepTimer = 0;
            PlayAnimation(kStopAnimation);
            IsRotation = true;
        }
        transform().SetRotation(LastRotation);
        return;
    }
    // One pending start per waiting step: the earliest lets the bot go.
    if (!CanMove) Invoke("MoveActivator", kSetOffDelay);
    targetPosition = target->transform().position();
    Vector2 d = targetPosition.xy() - transform().position2D();
    float distance = d.magnitude();
    if (distance > kArrived) {
        // Until the start arrives the bot neither turns nor steps.
        if (!CanMove) return;  // waiting for MoveActivator
        transform().SetAngle2D(std::atan2(d.y, d.x) * kRad2Deg);
        // A force, not a set position: the bot gains speed over several steps and can drift past
        // its target. The turn above must come first, since the push follows the right axis.
        if (Rigidbody2D* body = rb.get()) body->AddForce(transform().right().xy() * speed);
        IsRotation = false;
        Footsteps(dt);
        PlayAnimation(kMoveAnimation);
        LastRotation = transform().rotation();
        return;
    }
    Stand();
    // The two limits leave a narrow band: at 0.295 the bot stands but may set off again at once,
    // while at 0.29 or nearer it needs a new MoveActivator call.
    if (distance <= kSettled) CanMove = false;
}

void BombPlayer::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag("Box")) return;
    // Two explosion areas entered in one step: the figure dies once.
    if (gameObject().IsDestroying()) return;
    if (DeathEffect) Instantiate(DeathEffect, transform().position(), transform().rotation());
    // The name is what the camera object's AddName receives, so it is sent before the figure is
    // destroyed.
    if (GameObject* cam = FindWithTag("MainCamera")) cam->SendMessage("AddName", gameObject().name);
    Destroy(&gameObject());
}

}  // namespace jv
