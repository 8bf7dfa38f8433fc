#pragma once

#include <string>

#include "games/race/race_car_base.h"
#include "platform/ui/widgets.h"

namespace jv {

// A car driven by a seat's stick. The stick pushes the body in screen axes
// and turns the nose (local +y) towards where it points; let go, the car
// keeps its heading exactly, whatever a collision did to the body.
class RaceCar : public RaceCarBase {
public:
    static constexpr float kTurnRate = 5;     // slerp fraction per second towards the stick
    static constexpr float kBoostPush = 0.5f;  // impulse per frame along the stick
    static constexpr float kDrivingVolume = 0.2f, kIdleVolume = 0.05f;

    Ref<Text> LapsText;
    float RotationAngle = 0;
    std::string HorizontalAxys, VertivcalAxys;
    Quaternion LastRotation;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

protected:
    void OnLap() override;

private:
    Vector2 Stick() const;
};

}  // namespace jv
