#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

class HitController;
class ObjectSense;

// A carrier: walks the top-down field, grabs one loose item (tagged
// "Chikken") by touching it, holds a copy at its carry point and walks it
// to a drop-off, where the carried copy reports the delivery itself. One
// class for the bank and the chicken game; isBankGame adds the cars (bots
// feel for them, a touch knocks the figure down), faster bots and the money
// box bookkeeping.
class ChikkenPlayer : public Component {
public:
    Ref<GameObject> HitControllerObject;
    Ref<jv::HitController> HitController;  // bank game only
    bool isBankGame = false;
    Template SparkEffect;                 // bank only: where a money box was picked up
    Ref<GameObject> HomePoint;            // where a bot carries to
    Ref<GameObject> HeldItem;             // the carried copy
    Template Hit;                         // on pickup and on drop
    bool IsHaveChikken = false;
    float force = 3;
    float MoveSpeed = 0;
    Quaternion LastRotation;
    Ref<AudioSource> Source;
    Ref<Rigidbody2D> rb;
    AudioClip Step1, Step2, ChickenSound;
    float StepTimer = 0;
    Ref<Animation> Anim;
    bool IsSMove = false;
    std::string HorizontalAxys, VertivcalAxys;
    Ref<ObjectSense> CheckTarget;
    bool IsAIPlayer = false;
    Ref<GameObject> Puck;
    Vector3 targetPosition;
    int layerMask = LayerMask::kAll;
    float SensorLenght = 0.65f;
    Vector3 frontSensorPos{0.1f, 0, 0};
    float FrontSideSensorPosition = 0.2f;
    Template ChikkenObject;               // the carried copy of a loose item
    Ref<GameObject> CarryPoint;
    bool CanMove = false;                 // set: a feeler found a car, the bot waits

    // Bot speed ranges as fractions of MoveSpeed, drawn afresh every step.
    struct Fractions {
        float low, high;
    };
    static constexpr Fractions kBankChase{0.85f, 1.0f};
    static constexpr Fractions kBankHome{0.85f, 0.95f};
    static constexpr Fractions kChickenWalk{0.6f, 0.75f};

    ChikkenPlayer();
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    void HitMoney();
    void Sensors();

    // The speed of the bot's last step toward a target, for the trace and tests.
    float lastBotSpeed() const { return lastBotSpeed_; }

private:
    Vector2 StickAxes();
    void Stand();
    void Footsteps(float dt);
    void WalkTo(Vector3 target, Fractions range);
    void Pickup(GameObject& item);
    bool FeelsCar(Vector2 from, Vector2 direction, float length) const;
    void PlayAnimation(const char* clip);

    Ref<SeatStick> stick_;  // found once by axis name
    float lastBotSpeed_ = 0;
};

}  // namespace jv
