#pragma once

#include <deque>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/steering/steering_body.h"

namespace jv {

// The steering base of a fleeing bot figure: turns an acceleration into the
// body's velocity under a speed limit, gates all movement with IsSMove, and
// turns the figure toward where it is going.
class SteeringBasics : public Component {
public:
    bool IsNotMyAI = false;
    Ref<SteeringBody> Mr;
    float maxVelocity = 3.5f;
    bool IsSMove = false;
    Ref<Animation> Anim;
    float maxAcceleration = 10;
    float turnSpeed = 20;
    Ref<AudioSource> Source;
    AudioClip Step1, Step2;
    float StepTimer = 0;
    float targetRadius = 0.005f, slowRadius = 1, timeToTarget = 0.1f;
    bool smoothing = true;
    int numSamplesForSmoothing = 5;
    std::deque<Vector3> velocitySamples;
    Ref<SteeringBody> rb;

    void Awake() override;

    void Steer(Vector3 linearAcceleration);
    void LookWhereYoureGoing();
    void LookAtDirection(Vector3 direction);

private:
    void PlayAnimation(const char* clip);
};

}  // namespace jv
