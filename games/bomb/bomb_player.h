#pragma once

#include <string>

#include "platform/sense/sense.h"
#include "platform/input/stick_reader.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// A bomb figure, human or bot. A human runs by its seat's stick; a bot
// walks to the nearest thing its sensor reports, stops on it and sets off
// again a moment later. Touching an explosion ends it.
class BombPlayer : public Component {
public:
    BombPlayer();

    Template DeathEffect;
    bool IsSMove = false;
    Ref<ObjectSense> Sence;
    float MoveSpeed = 0;
    float speed = 5;
    Quaternion LastRotation;
    Ref<AudioSource> Source;
    AudioClip Step1, Step2;
    float StepTimer = 0;
    Ref<Animation> Anim;
    std::string HorizontalAxys, VertivcalAxys;
    bool IsAIPlayer = false;
    Ref<GameObject> Puck;
    Vector3 targetPosition;
    bool IsRotation = false;
    bool CanMove = false;
    Ref<Rigidbody2D> rb;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void MoveActivator();
    void OnRotation();
    void OffRotation();

private:
    void BotStep(float dt);
    void Stand();
    void Footsteps(float dt);
    void PlayAnimation(const char* clip);
    StickReader stick_;
};

}  // namespace jv
