/*
 * Moves one carrier and settles what it touches. In the physics step a human is shifted by its
 * stick, while a bot runs Sensors, which feels for cars and then walks to the loose item or, once
 * carrying, to HomePoint. Update turns and animates humans, and bots leave it at once. Collisions
 * lead to Pickup, which sets IsHaveChikken and makes the held copy, or to HitMoney, which clears
 * the flag and starts the knock-down. That flag decides which half of its trip a bot is on.
 */
#include "games/bank/chikken_player.h"

#include <cmath>

#include "games/bank/hit_controller.h"
#include "games/bank/money_spawner.h"
#include "platform/sense/sense.h"
#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr const char* kStopAnimation = "PlayerStopAnimation";
constexpr const char* kMoveAnimation = "PlayerMoveChikkenAnimation";
constexpr float kStepSoundPeriod = 0.25f;  // seconds between footsteps
constexpr float kFeelerTurn = 30.0f;       // the side feelers, degrees off the front one
constexpr float kFrontFeelerLength = 1e6f; // the front feeler has no end
constexpr float kTurnRate = 10.0f;         // a human's facing blend per second

// A reference can still resolve while its object is on its way out, so both are tested. Otherwise
// a bot would chase an item that another carrier has just taken.
bool Exists(const Ref<GameObject>& o) { return o && !o->IsDestroying(); }

// Positive degrees turn counter-clockwise: (1, 0) turned by 30 gives about (0.87, 0.5).
Vector2 Turned(Vector2 v, float degrees) {
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

ChikkenPlayer::ChikkenPlayer() {
    Operation("HitMoney", &ChikkenPlayer::HitMoney);
    Operation("Sensors", &ChikkenPlayer::Sensors);
}

void ChikkenPlayer::Awake() {
    // Clears one bit of the mask, so the feelers pass through whatever lies on that layer.
    layerMask = LayerMask::kAll & ~(1 << LayerMask::NameToLayer("Ignore Raycast"));
    // Other bots need CheckTarget assigned from outside; without a sensor Puck stays empty and the
    // bot has nothing to fetch.
    if (isBankGame && IsAIPlayer) CheckTarget = GetComponent<ObjectSense>();
    rb = GetComponent<Rigidbody2D>();
    Anim = GetComponent<Animation>();
    if (!Source) Source = GetComponent<AudioSource>();
    PlayAnimation(kStopAnimation);
    // Outside the bank game this lookup is skipped, which is why later uses test HitController
    // first.
    if (isBankGame)
        if (GameObject* o = HitControllerObject.get()) HitController = o->GetComponent<jv::HitController>();
    LastRotation = transform().rotation();
}

void ChikkenPlayer::PlayAnimation(const char* clip) {
    if (Animation* a = Anim.get()) a->Play(clip);
}

// Until a stick is found the search repeats on each call, so one created after the figure is still
// picked up. A match on a single axis name is enough.
Vector2 ChikkenPlayer::StickAxes() {
    // The seat's stick is looked up by axis name once; reading it then costs
    // nothing per step.
    if (!stick_)
        for (SeatStick* s : World::Current().FindObjectsOfType<SeatStick>())
            if (s->horizontalAxis == HorizontalAxys || s->verticalAxis == VertivcalAxys) stick_ = s;
    SeatStick* s = stick_.get();
    if (!s || !s->isActiveAndEnabled()) return {};
    Vector2 v = Input::System().SeatStickValue(s->seat);
    // An axis whose name does not match reads 0: a stick at (0.6, 0.8) that matches only
    // horizontally gives (0.6, 0).
    return {s->horizontalAxis == HorizontalAxys ? v.x : 0.0f, s->verticalAxis == VertivcalAxys ? v.y : 0.0f};
}

void ChikkenPlayer::FixedUpdate() {
    if (IsSMove) {
        if (IsAIPlayer) {
            Sensors();
        } else {
            // A direct move: the body still collides, but it does not carry
            // the human.
            Vector2 axes = StickAxes();
            transform().Translate(Vector3{axes.x, axes.y, 0} * (MoveSpeed * Time::deltaTime()));
        }
    }
    // Taken after the move, so a later Stand goes back to the facing this step ended with and
    // undoes any turn made since.
    LastRotation = transform().rotation();
}

void ChikkenPlayer::Stand() {
    transform().SetRotation(LastRotation);
    // The next walk starts from zero and is silent for a full step period.
    StepTimer = 0;
    PlayAnimation(kStopAnimation);
}

void ChikkenPlayer::Footsteps(float dt) {
    StepTimer += dt;
    if (StepTimer >= kStepSoundPeriod) {
        // The upper bound is exclusive, so the draw is 1 or 2 and each sound is equally likely.
        const AudioClip& step = Random::Range(1, 3) == 2 ? Step2 : Step1;
        if (AudioSource* s = Source.get()) s->PlayOneShot(step);
        StepTimer = 0;
    }
}

void ChikkenPlayer::Update() {
    if (IsAIPlayer) return;
    Vector2 axes = StickAxes();
    // With IsSMove off the figure stands even while the stick is held.
    if ((axes.x == 0 && axes.y == 0) || !IsSMove) {
        Stand();
        return;
    }
    const float dt = Time::deltaTime();
    Footsteps(dt);
    PlayAnimation(kMoveAnimation);
    // Stick up faces 0 degrees, stick right -90: the up axis leads.
    float angle = std::atan2(-axes.x, axes.y) * kRad2Deg;
    // The blend covers a share of the turn still left, so the figure eases in: at 60 frames a
    // second it is 10 / 60, a sixth per frame.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Z(angle), dt * kTurnRate));
}

// Only the nearest collider on the ray is looked at, so a wall in front of a car hides the car
// from this feeler.
bool ChikkenPlayer::FeelsCar(Vector2 from, Vector2 direction, float length) const {
    RaycastHit2D hit = Physics2D::Raycast(from, direction, length, layerMask);
    return hit && hit.collider->CompareTag("car");
}

void ChikkenPlayer::WalkTo(Vector3 target, Fractions range) {
    const float dt = Time::deltaTime();
    // The speed is drawn between two drawn limits, which favours the middle of the range but never
    // leaves it. With MoveSpeed 4 and kBankChase it lies between 3.4 and 4.
    float r1 = Random::Range(range.low, range.high);
    float r2 = Random::Range(range.low, range.high);
    float speed = Random::Range(MoveSpeed * r1, MoveSpeed * r2);
    lastBotSpeed_ = speed;
    targetPosition = target;
    Vector2 here = transform().position2D();
    Vector2 d = target.xy() - here;
    // The right axis points at the target.
    if (d.x != 0 || d.y != 0) transform().SetAngle2D(std::atan2(d.y, d.x) * kRad2Deg);
    float maxStep = speed * dt;
    float dist = d.magnitude();
    // The last step ends on the target instead of passing it: with maxStep 0.07, a distance of 0.7
    // is cut by a tenth and a distance of 0.05 is covered whole. A distance of zero takes the
    // first branch and so never divides.
    Vector2 next = dist <= maxStep ? target.xy() : here + d * (maxStep / dist);
    if (Rigidbody2D* body = rb.get()) body->MovePosition(next);
    else transform().SetPosition2D(next);
    Footsteps(dt);
    PlayAnimation(kMoveAnimation);
}

void ChikkenPlayer::Sensors() {
    const float dt = Time::deltaTime();
    ObjectSense* sense = CheckTarget.get();
    Puck = sense ? sense->Puck : Ref<GameObject>();

    // Rebuilt from nothing each step, so a bot is released as soon as no feeler hits a car.
    CanMove = false;
    const Transform& t = transform();
    Vector2 right = t.right().xy(), up = t.up().xy();
    // The offset is in the figure's own axes, x ahead along right and y sideways along up, so the
    // feelers turn with the bot.
    Vector2 a = t.position2D() + right * frontSensorPos.x + up * frontSensorPos.y;
    // The side feelers start off-centre and spread outward. With the default sizes each ends about
    // 0.66 ahead of the centre and 0.53 to the side.
    const bool feelers[3] = {
        FeelsCar(a, right, kFrontFeelerLength),
        FeelsCar(a + up * FrontSideSensorPosition, Turned(right, kFeelerTurn), SensorLenght),
        FeelsCar(a - up * FrontSideSensorPosition, Turned(right, -kFeelerTurn), SensorLenght),
    };
    for (bool car : feelers) {
        if (!car) continue;
        CanMove = true;
        Stand();
        // Clears leftover speed, such as from a push by another carrier, which could slide the
        // waiting bot into the road.
        if (Rigidbody2D* body = rb.get()) body->SetVelocity({0, 0});
    }

    if (Exists(Puck) && !IsHaveChikken) {
        // A bank bot waits for the car to pass, treading on the spot; the
        // chicken game has no cars to wait for.
        if (isBankGame && CanMove) {
            Footsteps(dt);
            PlayAnimation(kMoveAnimation);
        } else {
            WalkTo(Puck->transform().position(), isBankGame ? kBankChase : kChickenWalk);
        }
    } else if (!IsHaveChikken) {
        Stand();
    } else if (!CanMove) {
        // A carrying bot that feels a car reaches no branch here and keeps the stand made in the
        // loop above.
        if (GameObject* home = HomePoint.get()) WalkTo(home->transform().position(), isBankGame ? kBankHome : kChickenWalk);
    }
}

void ChikkenPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Player")) {
        if (collision.contacts.empty()) return;
        // The push points away from the contact: touched on its right side, a figure with force 3
        // gets (-3, 0). A contact at the very centre has no direction and gives no push.
        Vector2 toContact = collision.contacts.front().point - transform().position2D();
        if (toContact.magnitude() > 1e-6f)
            if (Rigidbody2D* body = rb.get()) body->AddForce(toContact.normalized() * -force);
        return;
    }
    // A carrier that already holds an item ignores others, so it has one at most.
    if (collision.collider && collision.collider->CompareTag("Chikken") && !IsHaveChikken) {
        // Two carriers can touch one item in the same step; it is already
        // on its way out for the second, who gets nothing.
        if (!collision.collider->gameObject().IsDestroying()) Pickup(collision.collider->gameObject());
        return;
    }
    if (other->CompareTag("car")) {
        if (IsHaveChikken) {
            // HitMoney does not remove the held copy, so it has to go here, or the figure would
            // get up with a bag it no longer counts as carrying.
            if (GameObject* held = HeldItem.get()) World::Current().Destroy(held);
            HitMoney();
        } else if (jv::HitController* h = HitController.get()) {
            h->StickmanHit();
        }
    }
}

void ChikkenPlayer::Pickup(GameObject& item) {
    World& w = World::Current();
    if (AudioSource* s = Source.get()) s->PlayOneShot(ChickenSound);
    // Set before anything is spawned, so a second item touched in the same step is refused.
    IsHaveChikken = true;
    GameObject* carry = CarryPoint.get();
    Vector3 at = carry ? carry->transform().position() : transform().position();
    Quaternion facing = carry ? carry->transform().rotation() : transform().rotation();
    if (Hit) w.Instantiate(Hit, at, facing);
    // As a child the copy moves with the figure, and it can find its carrier through its parents
    // when it is delivered or hit.
    if (ChikkenObject) HeldItem = w.Instantiate(ChikkenObject, at, facing, carry ? carry : &gameObject());
    // Name and pose are copied out first because the item must not be read once it is destroyed.
    const std::string itemName = item.name;
    const Vector3 itemAt = item.transform().position();
    const Quaternion itemFacing = item.transform().rotation();
    w.Destroy(&item);
    if (!isBankGame) return;
    if (GameObject* cam = w.FindWithTag("MainCamera"))
        if (auto* spawner = cam->GetComponent<MoneySpawner>()) {
            // AddPoint reads AddName, so the name has to be set before the call. Lowering a count
            // of 4 to 3 lets the spawner place a box again, and the zeroed timer makes it wait the
            // full period first.
            spawner->SpawnTimer = 0;
            spawner->SpawnCount -= 1;
            spawner->AddName = itemName;
            spawner->AddPoint();
        }
    if (SparkEffect) w.Instantiate(SparkEffect, itemAt, itemFacing);
}

// Reached from a car touching the figure and from a car touching the bag. Each of those callers
// destroys the bag itself.
void ChikkenPlayer::HitMoney() {
    IsHaveChikken = false;
    GameObject* carry = CarryPoint.get();
    if (Hit) {
        const Transform& at = carry ? carry->transform() : transform();
        World::Current().Instantiate(Hit, at.position(), at.rotation());
    }
    if (jv::HitController* h = HitController.get()) h->StickmanHitMoney();
}

}  // namespace jv
