/*
 * Drives a figure from an acceleration the caller supplies. Steer adds it to the body's velocity,
 * and LookWhereYoureGoing reads that velocity back, averages it and passes it to LookAtDirection
 * to turn the figure. Awake has to find the body first, as none of the three moves or turns
 * anything without one.
 */
#include "games/ghost/steering_basics.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr float kStepSoundPeriod = 0.25f;
}  // namespace

void SteeringBasics::Awake() {
    Mr = GetComponent<SteeringBody>();
    rb = Mr;
    if (!Source) Source = GetComponent<AudioSource>();
    if (!Anim) Anim = GetComponent<Animation>();
}

void SteeringBasics::PlayAnimation(const char* clip) {
    if (Animation* a = Anim.get()) a->Play(clip);
}

void SteeringBasics::Steer(Vector3 linearAcceleration) {
    if (!IsSMove) {
        StepTimer = 0;
        PlayAnimation("PlayerStopAnimation");
        return;
    }
    SteeringBody* body = rb.get();
    if (!body) return;
    const float dt = Time::deltaTime();
    StepTimer += dt;
    Vector3 v = body->velocity() + linearAcceleration * dt;
    body->SetVelocity(v);
    // The cap keeps the heading: (3, 4) under a limit of 3.5 becomes (2.1, 2.8).
    if (v.magnitude() > maxVelocity) {
        body->SetVelocity(v.normalized() * maxVelocity);
        PlayAnimation("PlayerMoveAnimation");
    }
    if (!IsNotMyAI && StepTimer >= kStepSoundPeriod) {
        const AudioClip& step = Random::Range(1, 3) == 1 ? Step1 : Step2;
        if (AudioSource* s = Source.get()) s->PlayOneShot(step);
        StepTimer = 0;
    }
}

void SteeringBasics::LookWhereYoureGoing() {
    SteeringBody* body = rb.get();
    if (!body) return;
    Vector3 d = body->velocity();
    if (smoothing) {
        // Dropping the oldest first holds the window at five samples by default.
        if (static_cast<int>(velocitySamples.size()) >= numSamplesForSmoothing) velocitySamples.pop_front();
        velocitySamples.push_back(d);
        Vector3 sum;
        for (const Vector3& s : velocitySamples) sum += s;
        d = sum / static_cast<float>(velocitySamples.size());
    }
    LookAtDirection(d);
}

void SteeringBasics::LookAtDirection(Vector3 direction) {
    SteeringBody* body = rb.get();
    if (!body) return;
    direction = direction.normalized();
    // A normalized vector has length 1 or 0, so this turns away a direction without length, which
    // has no angle.
    if (direction.sqrMagnitude() <= 0.001f) return;
    float from = body->rotationInDegrees();
    float to = std::atan2(direction.y, direction.x) * kRad2Deg;
    // The shorter way round, a fraction of the turn per step.
    body->SetRotation(from + DeltaAngle(from, to) * Clamp01(Time::deltaTime() * turnSpeed));
}

}  // namespace jv
