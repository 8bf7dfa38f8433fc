/*
 * Drives a car from a seat's stick, split over two callbacks that share MoveSpeed and
 * LastRotation. FixedUpdate pushes the body, then records its speed and heading; Update turns the
 * car towards the stick or puts the recorded heading back, and looks after sound, animation and
 * boost.
 */
#include "games/race/race_car.h"

#include <cmath>

#include "platform/input/input.h"

namespace jv {

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void RaceCar::Start() {
    RaceCarBase::Start();
    LastRotation = transform().rotation();
    if (Text* t = LapsText.get()) t->SetText(std::to_string(Laps) + "/3");
}

Vector2 RaceCar::Stick() const { return {Input::GetAxis(HorizontalAxys), Input::GetAxis(VertivcalAxys)}; }

void RaceCar::FixedUpdate() {
    Rigidbody2D* body = rb.get();
    if (IsSMove && body) {
        Vector2 stick = Stick();
        // The limit only cuts the throttle, so a boost or a hit can still carry the car beyond it.
        if (MoveSpeed <= kTopDriveSpeed) body->AddForce(stick * speed);
    }
    // Read before the world step: a collision in the step may turn the body,
    // and Update puts this heading back while the stick is released.
    MoveSpeed = body ? body->velocity().magnitude() : 0;
    LastRotation = transform().rotation();
}

void RaceCar::Update() {
    const float dt = Time::deltaTime();
    EngineSoundFrame(dt);
    Vector2 stick = Stick();
    AudioSource* engine = Source.get();
    if ((stick.x == 0 && stick.y == 0) || !IsSMove) {
        transform().SetRotation(LastRotation);
        if (engine) engine->SetVolume(kIdleVolume);
        // IsGo makes Play and Stop run on a change of state, not every frame.
        if (IsGo) {
            if (Animation* a = Anim.get()) a->Stop();
            IsGo = false;
        }
    } else {
        if (!IsGo) {
            if (Animation* a = Anim.get()) a->Play(kDriveAnimation);
            IsGo = true;
        }
        if (engine) engine->SetVolume(kDrivingVolume);
        // Angles count from local +y, hence the swapped arguments: stick up (0, 1) gives 0 and
        // stick right (1, 0) gives -90.
        RotationAngle = std::atan2(-stick.x, stick.y) * kRadToDeg;
        transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Z(RotationAngle), dt * kTurnRate));
    }
    BoostFrame(dt, stick * kBoostPush);
}

void RaceCar::OnLap() {
    if (Text* t = LapsText.get()) t->SetText(std::to_string(Laps) + "/3");
}

}  // namespace jv
