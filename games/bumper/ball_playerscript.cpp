/*
 * Slides a car along one axis, driven either by button presses or by a sensed ball. FixedUpdate
 * picks the path from IsAIPlayer: PressButton sets curSpeed for HumanStep to apply, while BotStep
 * follows the sensor's Puck and reads neither IsStart nor curSpeed. Neither path drives the car
 * until IsMove is set.
 */
#include "games/bumper/ball_playerscript.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace jv {

BallPlayerscript::BallPlayerscript() { Operation("PressButton", &BallPlayerscript::PressButton); }

void BallPlayerscript::Start() {
    // IsAIPlayer must be set before this runs: a car made a bot later gets no rb here, and BotStep
    // gives up without one.
    if (!IsAIPlayer) return;
    if (GameObject* t = CheckTarget.get()) Sense = t->GetComponent<jv::Sense>();
    rb = GetComponent<Rigidbody2D>();
    // The scene's cars are kinematic; a bot is pushed about by the balls it meets.
    if (Rigidbody2D* body = rb.get()) body->SetBodyType(RigidbodyType2D::Dynamic);
    if (GameObject* holder = PlayerBoundaryHolder.get(); holder && holder->transform().childCount() >= 4) {
        const Transform& h = holder->transform();
        playerBoundary.Up = h.GetChild(0)->position().y;
        playerBoundary.Down = h.GetChild(1)->position().y;
        playerBoundary.Left = h.GetChild(2)->position().x;
        playerBoundary.Right = h.GetChild(3)->position().x;
    }
}

void BallPlayerscript::FixedUpdate() {
    if (IsAIPlayer) BotStep();
    else HumanStep();
}

void BallPlayerscript::HumanStep() {
    Transform& t = transform();
    Vector3 p = t.position();
    Vector3 was = p;
    if (IsMove && IsStart) p += t.right() * (curSpeed * Time::deltaTime());
    if (IsXPos) p.x = Clamp(p.x, MinPosition.x, MaxPosition.x);
    else p.y = Clamp(p.y, MinPosition.y, MaxPosition.y);
    if (p == was) return;
    // A kinematic body travels there during the step, so it shoves the balls.
    if (Rigidbody2D* body = GetComponent<Rigidbody2D>(); body && body->bodyType() == RigidbodyType2D::Kinematic)
        body->MovePosition(p.xy());
    else
        t.SetPosition(p);
}

void BallPlayerscript::BotStep() {
    if (!IsMove) return;
    jv::Sense* sense = Sense.get();
    Puck = sense ? sense->Puck : Ref<Rigidbody2D>();
    Rigidbody2D* ball = Puck.get();
    Rigidbody2D* body = rb.get();
    if (!ball || !body) return;
    float r = Random::Range(0.5f, 1.0f);
    // The lower bound is itself random: with Speed 4.8 and r 0.5 the draw runs from 2.4 to 4.8,
    // anew each step.
    float stepSpeed = Random::Range(Speed * r, Speed);
    Vector2 bp = ball->position();
    targetPosition = {Clamp(bp.x, playerBoundary.Left, playerBoundary.Right),
                      Clamp(bp.y, playerBoundary.Down, playerBoundary.Up)};
    Vector2 here = body->position();
    Vector2 goal = IsXPos ? Vector2{targetPosition.x, here.y} : Vector2{here.x, targetPosition.y};
    float maxStep = stepSpeed * Time::deltaTime();
    Vector2 d = goal - here;
    float dist = d.magnitude();
    // With maxStep 0.1 and the goal 0.4 away, the car covers a quarter of d; a goal within reach
    // is taken exactly, so it is not overshot.
    body->MovePosition(dist <= maxStep || dist <= 0 ? goal : here + d * (maxStep / dist));
}

void BallPlayerscript::PressButton() {
    if (IsAIPlayer) return;
    IsStart = true;
    GameObject* model = CarObject.get();
    // From 0, presses give -Speed, Speed, -Speed and so on; a press while IsMove is off still
    // flips the direction.
    if (RandomSpeed <= 0) {
        ++RandomSpeed;
        if (model) model->transform().SetLocalRotation(Quaternion::Z(kTilt));
        curSpeed = -Speed;
    } else {
        if (model) model->transform().SetLocalRotation(Quaternion::Z(-kTilt));
        RandomSpeed = 0;
        curSpeed = Speed;
    }
}

}  // namespace jv
