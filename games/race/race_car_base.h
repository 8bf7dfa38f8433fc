#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

class RaceGameController;

// What a human car and a bot car share: the checkpoint and finish rule, the
// report to the controller, boost pads, the engine and skid sounds and the
// white flash. RaceCar and AIcarScript add the driving.
class RaceCarBase : public Component {
public:
    RaceCarBase();

    static constexpr const char* kDriveAnimation = "RaceCarAnimation";
    static constexpr int kLapsToFinish = 3;
    static constexpr float kTopDriveSpeed = 3;  // no drive force above this speed (at exactly 3 there still is)

    Ref<RaceGameController> RGC;
    bool IsSMove = false;
    int TrackCont = 0;
    int Laps = 0;
    Ref<AudioSource> SkidSource;
    Ref<GameObject> WhiteBody;
    AudioClip PowerUpSound;
    bool IsBonus = false;
    float BonusTimer = 0;
    float MoveSpeed = 0;
    float speed = 5;
    Ref<Rigidbody2D> rb;
    bool IsGo = false;
    Ref<Animation> Anim;
    Ref<AudioSource> Source;
    AudioClip EngineSound, WheelColSound, WheelColSound2, LapsPlus;
    float minPitch = 0.7f, maxPitch = 3;
    float CurPitch = 0;
    float time = 0;
    int SpeedCount = 0;
    float SpeedTimer = 3.5f;
    bool IsTrack1 = false, IsTrack2 = false, IsTrack3 = false;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    void PlayWhiteAnim();
    void PlayWhiteAnim2();
    void PlayWhiteAnim3();
    void PlayWhiteAnim4();

protected:
    // The engine's pitch from the speed, every frame.
    void EngineSoundFrame(float dt);
    // The boost's push for this frame while it runs; `push` is the impulse.
    void BoostFrame(float dt, Vector2 push);
    // A lap was counted; the human car shows it.
    virtual void OnLap() {}
    // True for the controller's knockout race.
    bool KnockoutRace() const;
};

}  // namespace jv
