#pragma once

#include <memory>
#include <string>

#include "games/colour_dash/dash_field.h"
#include "platform/sense/sense.h"
#include "platform/input/stick_reader.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"
#include "platform/ui/widgets.h"

namespace jv {

class ColorGameController;

// A seat's figure in the colour dash (and a human's figure in the ghost
// chase): steered by the seat's stick, it paints every floor block it walks
// over and cashes its paint in at colour boxes. A bot figure wanders and
// goes for the boxes its sensor reports.
class ColorPlayer : public Component {
public:
    ColorPlayer();

    Template ScorePopup;   // a popup with a child "Text"
    Template RocketBurst;  // the rockets a rocket box fires
    Template Spark;        // where a box was grabbed
    float force = 3;
    float MoveSpeed = 0;
    Quaternion LastRotation;
    Ref<AudioSource> Source;
    Ref<Rigidbody2D> rb;
    Ref<Animation> Anim;
    AudioClip Step1, Step2, GetColor;
    float StepTimer = 0;
    bool IsSMove = false;
    std::string HorizontalAxys, VertivcalAxys;
    Color BlockColor;
    Color MyColor;
    std::string BlockName;
    int i = 0;
    Ref<ObjectSense> CheckTarget;
    bool IsAIPlayer = false;
    Ref<GameObject> Puck;
    Vector3 targetPosition;
    Vector3 frontSensorPos{0.4f, 0, 0};
    Vector3 euler;
    float AiSpeed = 5.2f;
    bool IsRotation = false;
    // The field's walls, figures and boxes, for the wander ray (none: the
    // physics query).
    std::shared_ptr<const DashField> field;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    void MoveOff();
    void MoveOn();
    void Sensors();

private:
    ColorGameController* Controller();
    void Footsteps(float dt);
    void PlayAnimation(const char* clip);
    void CashIn(GameObject& box);
    void FireRockets(GameObject& box);
    void TakeBox(GameObject& box);

    Ref<ColorGameController> controller_;
    StickReader stick_;
};

}  // namespace jv
