#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

class BoxGameController;

// A seat's boxer. A punch carries it into its button pad; the pad takes the
// box's face for the seat if the box is not locked. Four punches each within
// a second of the one before leave it dizzy for 3 s. A bot punches at
// random moments without looking at the box.
class Boxplayer : public Component {
public:
    Boxplayer();

    Ref<GameObject> Dizzy;
    Ref<Animation> Anim;
    Ref<AudioSource> Source;
    AudioClip KickSound1, KickSound2, ButtonSound1, ButtonSound2, HurtSound;
    bool IsMove = true;
    float Timer = 0;
    float WaitTimer = 0;
    int PunchCount = 0;
    Ref<GameObject> ButtonObject;
    Vector3 PadRestPoint, PadPressedPoint;
    int MyCount = 0;
    bool IsAIPlayer = false;
    float AiTimer = 0;
    float RandomCount = 0;
    Ref<BoxGameController> Controller;
    // Where the punch starts and how far towards the pad it reaches.
    Vector3 RestPoint, PunchPoint;

    static constexpr float kPunchEvery = 0.15f;  // a punch sooner than this does nothing
    static constexpr float kQuickPunch = 1.0f;   // punches closer than this count towards dizziness
    static constexpr float kDizzyFor = 3.0f;
    static constexpr float kPunchOut = 0.06f, kPunchBack = 0.1f;  // the punch's travel, seconds

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void PressButton();
    void AiButton();
    void MoveOn();
    void PadBack();

private:
    void Punch();
    void Travel(float dt);
    float punchAge_ = -1;  // seconds into the punch's travel, or -1
};

}  // namespace jv
