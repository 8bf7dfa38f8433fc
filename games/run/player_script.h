#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"
#include "platform/ui/widgets.h"

namespace jv {

class RunGameController;

// One runner of the obstacle run: it runs right on its own and its one
// button flips its gravity. A bot decides when to flip from rays cast every
// physics step.
class PlayerScript : public Component {
public:
    PlayerScript();

    bool IsGound = false;   // bot: a surface below the point ahead
    bool IsGound2 = false;  // bot: a surface above the point ahead
    bool IsAIPlayer = false;
    bool IsJump = false;    // bot: flipping on hold
    Template finish, dust, goingOut, trail;
    Ref<Rigidbody2D> rb;
    int NumCount = 0;  // 0 gravity down, 1 gravity up
    Ref<GameObject> MyScale;
    Ref<AudioSource> Source;
    AudioClip Jump1, Jump2, Powerup;
    bool IsSMove = false;
    float Movespeed = 4.5f;
    int IsSpeedUp = 0;
    bool IsGrounded = false;
    Color MyColor;
    float timer = 0;
    Ref<GameObject> MySR;
    float MyGravety = 0;
    float GroundTimer = 0;
    bool GoTimer = false;
    float SensorLenght = 1.5f;
    Vector3 frontSensorPos{0.4f, -0.37f, 0};
    float FrontSideSensorPosition = 0.2f;
    int layerMask = LayerMask::kAll;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void PlayerButton();
    void AiPlayerJump();
    void JumpOff() { IsJump = false; }
    void SpeedDown();
    // A runner the match gives up on (it could neither finish nor go out
    // after the view stopped) goes out as if it had hit something deadly.
    void TimeOut();

    static constexpr float kGravity = 2.0f;
    static constexpr float kGroundGrace = 0.2f;  // grounded this long after leaving a surface
    static constexpr float kBoostTime = 0.35f;
    static constexpr float kBoostImpulse = 1.6f;  // given every frame: the dash is counted in frames
    static constexpr float kTrailEvery = 0.015f;

private:
    RunGameController* Controller() const;
    void Flip();
    void BotRays();
    void Hold(float seconds);
    void GoOut(GameObject* parent, bool vibrate);
    bool Gone() const { return gameObject().IsDestroying(); }
};

}  // namespace jv
