#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// A wrestler. While its seat's button is held it stops turning and pushes
// straight ahead; released, it spins in place, so aiming is timing. A bot
// seat drives the same piece by its own logic (IsAIPlayer).
class SumoPlayer : public Component {
public:
    SumoPlayer();

    Vector3 MyScale{1, 1, 1};
    Vector3 NewScale{0.7f, 0.7f, 0.7f};
    Template WaterSplash;
    float force = 5;
    float IceForce = 20;
    float Movespeed = 0;
    float Speed = 5;  // degrees per second
    float curSpeed = 0;
    Ref<AudioSource> Source, IceSource;
    AudioClip Ball1, Ball2, Step1, Step2;
    float StepTimer = 0;
    bool IsSMove = false;
    bool IsRotation = true;
    bool IsAIPlayer = false;
    float SensorLenght = 1.5f;
    float RandomWait = 0;
    float RandomTimer = 0;
    float InvokeRandomWait = 0;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    void PressButton();
    void ButtonUp();
    void Wait();
    void CreateWaterSplash();

    // The speed the wrestler carried into the physics step now running:
    // Box2D reports a touch before it solves it, so this is the speed at
    // which the two met, not what the collision left.
    float speedIntoStep() const { return speedIntoStep_; }
    bool fallen() const { return fallen_; }

private:
    void BotLogic(float dt);
    // Long without a wrestler falling: charges run on to the wrestler.
    void WatchCalm(float dt);
    bool FacesNearestWrestler() const;

    static constexpr float kCalmSeconds = 12.0f;
    static constexpr float kBoldRimCare = 1.5f;  // a bold charge stops this far from the rim
    static constexpr float kBoldAimCone = 8.0f;  // degrees either side of the nearest wrestler
    float calm_ = 0;
    float calmCheck_ = 0;
    int wrestlersSeen_ = -1;
    bool charging_ = false;
    float boldChargeLeft_ = 0;  // how much longer a bold charge may run on
    void PlayBump(AudioSource* on);
    Rigidbody2D* body() const { return body_.get(); }

    Ref<Rigidbody2D> body_;
    Ref<Animation> animation_;
    float speedIntoStep_ = 0;
    bool fallen_ = false;  // out is out: a later touch of the area changes nothing
};

}  // namespace jv
