/*
 * Drives one figure of the colour dash, by stick or as a bot. FixedUpdate does the moving, through
 * the stick or through Sensors; Update gives human figures their facing, animation and steps.
 * Touching a block writes the figure's name and colour on it without scoring; hitting a "Finish"
 * box then counts the blocks of that name into the controller's ColorCount. IsSMove gates the
 * walking: MoveOff clears it and a delayed MoveOn sets it again.
 */
#include "games/colour_dash/color_player.h"

#include <algorithm>
#include <cmath>

#include "games/colour_dash/color_game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/render/shape_renderer.h"
#include "shell/options_intro.h"

namespace jv {

namespace {
constexpr const char* kStopAnimation = "PlayerStopAnimation";
constexpr const char* kMoveAnimation = "PlayerMoveAnimation";
constexpr const char* kCashedInName = "colorBlock";
constexpr float kStepSoundPeriod = 0.25f;
constexpr float kFreezeSeconds = 3.0f;       // a rocket hit
constexpr float kWanderTurnDistance = 2.0f;  // a wall this close ahead: pick a new heading
constexpr float kFacingBlend = 10.0f;        // per second, human turning
}  // namespace

// MoveOff schedules MoveOn by this string, so renaming the operation means changing the Invoke
// call with it.
ColorPlayer::ColorPlayer() {
    Operation("MoveOff", &ColorPlayer::MoveOff);
    Operation("MoveOn", &ColorPlayer::MoveOn);
}

void ColorPlayer::Awake() {
    CheckTarget = GetComponent<ObjectSense>();
    rb = GetComponent<Rigidbody2D>();
    Anim = GetComponent<Animation>();
    if (!Source) Source = GetComponent<AudioSource>();
    LastRotation = transform().rotation();
    PlayAnimation(kStopAnimation);
}

ColorGameController* ColorPlayer::Controller() {
    if (!controller_)
        if (GameObject* cam = FindWithTag("MainCamera")) controller_ = cam->GetComponent<ColorGameController>();
    return controller_.get();
}

void ColorPlayer::PlayAnimation(const char* clip) {
    if (Animation* a = Anim.get()) a->Play(clip);
}

// Time adds up while the figure walks and goes back to zero when it stops, so the first step
// sounds after 0.25 s of walking.
void ColorPlayer::Footsteps(float dt) {
    StepTimer += dt;
    if (StepTimer < kStepSoundPeriod) return;
    const AudioClip& step = Random::Range(1, 3) == 2 ? Step2 : Step1;
    if (AudioSource* s = Source.get()) s->PlayOneShot(step);
    StepTimer = 0;
}

void ColorPlayer::FixedUpdate() {
    if (IsSMove) {
        if (IsAIPlayer) {
            Sensors();
        } else {
            // A direct move: the body still collides, but the stick is not a force.
            Vector2 stick = stick_.Read(HorizontalAxys, VertivcalAxys);
            if (stick.x != 0 || stick.y != 0) transform().Translate(Vector3(stick) * (MoveSpeed * Time::deltaTime()));
        }
    }
    // Update puts this back on a human who stands still, which undoes a turn picked up since, such
    // as from a bump.
    LastRotation = transform().rotation();
}

void ColorPlayer::Update() {
    if (IsAIPlayer) return;
    Vector2 axes = stick_.Read(HorizontalAxys, VertivcalAxys);
    float h = axes.x, v = axes.y;
    if ((h == 0 && v == 0) || !IsSMove) {
        transform().SetRotation(LastRotation);
        StepTimer = 0;
        PlayAnimation(kStopAnimation);
        return;
    }
    const float dt = Time::deltaTime();
    Footsteps(dt);
    PlayAnimation(kMoveAnimation);
    // Stick up faces 0 degrees: the figure's up axis points the way it walks.
    float angle = std::atan2(-h, v) * kRad2Deg;
    // The angle is -90 for stick right (1, 0) and 90 for stick left. Each frame covers dt * 10 of
    // what remains, about a sixth at 60 frames a second, so the turn eases in.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Z(angle), dt * kFacingBlend));
}

// One fixed step of a bot: a box in Puck is chased by position, otherwise it wanders by force.
// Bots walk along their right axis, human figures along their up axis.
void ColorPlayer::Sensors() {
    const float dt = Time::deltaTime();
    if (ObjectSense* sense = CheckTarget.get()) Puck = sense->Puck;
    Rigidbody2D* body = rb.get();
    if (GameObject* box = Puck.get()) {
        float r1 = Random::Range(0.5f, 1.0f), r2 = Random::Range(0.5f, 1.0f);
        // Drawn afresh each step between two random fractions: MoveSpeed 2 with draws of 0.9 and
        // 0.6 gives a speed between 1.2 and 1.8.
        float speed = Random::Range(MoveSpeed * std::min(r1, r2), MoveSpeed * std::max(r1, r2));
        targetPosition = box->transform().position();
        Vector2 here = transform().position2D();
        Vector2 d = targetPosition.xy() - here;
        transform().SetAngle2D(std::atan2(d.y, d.x) * kRad2Deg);  // right axis toward the box
        float step = speed * dt, distance = d.magnitude();
        // The last step lands on the box instead of passing it: 0.03 away with a step of 0.04 uses
        // the target itself. This also keeps a zero distance out of the division.
        Vector2 to = distance <= step ? targetPosition.xy() : here + d * (step / distance);
        if (body) body->MovePosition(to);
        else transform().SetPosition2D(to);
        IsRotation = false;
        Footsteps(dt);
        PlayAnimation(kMoveAnimation);
        return;
    }
    if (!IsRotation) {
        StepTimer = 0;
        PlayAnimation(kStopAnimation);
        euler = {0, 0, Random::Range(0.0f, 360.0f)};
        IsRotation = true;
    }
    // Set again on each wandering step, so a bump cannot turn the bot off its drawn heading.
    transform().SetAngle2D(euler.z);
    Vector2 origin = transform().position2D() + transform().up().xy() * frontSensorPos.y;
    const Vector2 ahead = transform().right().xy();
    const DashField::Ahead seen = field ? field->WallAhead(origin, ahead, kWanderTurnDistance)
                                        : DashField::PhysicsWallAhead(origin, ahead, kWanderTurnDistance);
    // With nothing seen the bot gets no push and keeps its heading; a near wall clears IsRotation,
    // so the next step draws a new one.
    if (seen == DashField::Ahead::Nothing) return;
    if (seen == DashField::Ahead::Near) {
        IsRotation = false;
        return;
    }
    if (body) body->AddForce(transform().right().xy() * AiSpeed);
    Footsteps(dt);
    PlayAnimation(kMoveAnimation);
}

void ColorPlayer::OnTriggerEnter2D(Collider2D& other) {
    GameObject& block = other.gameObject();
    if (!block.CompareTag("ColorBlock")) return;
    if (auto* look = block.GetComponent<ShapeRenderer>()) {
        look->color = MyColor;
        look->seat = i;  // the owner's marker too: colour is not the only cue
    }
    // The name is the ownership record CashIn counts by, so painting over a rival's block takes it
    // away from that rival.
    block.name = BlockName;
}

void ColorPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Player")) {
        Vector2 at = collision.contacts.empty() ? other->transform().position2D() : collision.contacts[0].point;
        // Points from the contact back to this figure: touched on its right, it is pushed left.
        Vector2 away = -(at - transform().position2D()).normalized();
        if (Rigidbody2D* body = rb.get()) body->AddForce(away * force);
        return;
    }
    // Two figures on one box in the same step: the first takes it.
    if (other->IsDestroying() || !collision.collider) return;
    GameObject& box = collision.collider->gameObject();
    if (box.CompareTag("Finish")) CashIn(box);
    else if (box.CompareTag("Rocket")) FireRockets(box);
}

void ColorPlayer::CashIn(GameObject& box) {
    VibrateIfOn();
    ColorGameController* c = Controller();
    if (c) {
        c->ColorBoxCount -= 1;
        c->AddName = box.name;
        c->AddPoint();
    }
    if (AudioSource* s = Source.get()) s->PlayOneShot(GetColor);
    int count = 0;
    for (GameObject* block : FindGameObjectsWithTag("ColorBlock")) {
        if (block->name != BlockName) continue;
        if (auto* look = block->GetComponent<ShapeRenderer>()) {
            look->color = BlockColor;
            look->seat = ShapeRenderer::kNoSeat;
        }
        // Renaming keeps a block from being counted again at the next box: seven blocks give +7
        // now and nothing later unless they are repainted.
        block->name = kCashedInName;
        ++count;
    }
    // An i outside 0 to 3 scores nothing, though its blocks are still cleared and the popup shows
    // the count.
    if (c && i >= 0 && i < 4) c->ColorCount[static_cast<size_t>(i)] += count;
    // A cash-in of nothing still shows its "+0".
    if (ScorePopup)
        if (GameObject* popup = Instantiate(ScorePopup, transform().position(), Quaternion::identity()))
            if (Transform* t = popup->transform().Find("Text"))
                if (auto* text = t->gameObject().GetComponent<Text>()) {
                    // Appended, not "+" + ...: GCC 12 warns of a false overlap in that insert.
                    std::string label = "+";
                    label += std::to_string(count);
                    text->SetText(label);
                }
    TakeBox(box);
}

void ColorPlayer::FireRockets(GameObject& box) {
    VibrateIfOn();
    if (ColorGameController* c = Controller()) {
        c->RocketBoxCount -= 1;
        c->AddName = box.name;
        c->AddPoint();
    }
    if (RocketBurst) Instantiate(RocketBurst, transform().position(), Quaternion::identity());
    TakeBox(box);
}

void ColorPlayer::TakeBox(GameObject& box) {
    if (Spark) Instantiate(Spark, box.transform().position(), box.transform().rotation());
    Destroy(&box);
}

void ColorPlayer::MoveOff() {
    IsSMove = false;
    // Every hit schedules its own release: a second rocket inside the 3 s
    // lets the figure go at the first hit's time all the same.
    Invoke("MoveOn", kFreezeSeconds);
    // Update skips bots, so their stop pose is set here; a human's follows in Update once IsSMove
    // is false.
    if (IsAIPlayer) {
        transform().SetRotation(LastRotation);
        StepTimer = 0;
        PlayAnimation(kStopAnimation);
    }
}

// A release due after the final whistle would set a stopped figure walking
// again: the match must still be running.
void ColorPlayer::MoveOn() {
    ColorGameController* c = Controller();
    // With no controller to ask, the figure is released.
    if (!c || c->IsStart) IsSMove = true;
}

}  // namespace jv
