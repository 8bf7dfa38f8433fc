/*
 * Drives a bot car round a closed loop of waypoints. Start gathers the waypoints in hierarchy
 * order, and each physics step then feels for other cars' wheels, turns the car, pushes it along
 * its nose and moves on to the next waypoint once near enough. Update runs the per-frame side:
 * sound, animation, boost and the rescue of a stuck car. The two share curnode, which the rescue
 * moves back, and MoveSpeed, which the step measures last and the collision handler reads.
 */
#include "games/race/ai_car_script.h"

#include <algorithm>
#include <cmath>

#include "games/race/race_game_controller.h"

namespace jv {

namespace {
constexpr int kSwerveFactor = 3;  // per feeler: both touching turn twice as far
// Well over the rounding of the check below, and under the 0.04 by which
// the feelers' base clears the car's own wheels.
constexpr float kFeelerMargin = 0.01f;

Vector2 Turned(Vector2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Depth first, a parent before its children: A with child A1, then B, gives A, A1, B. That order
// is the route, and an inactive object drops its whole subtree.
void CollectNodes(const Transform& parent, std::vector<Ref<GameObject>>& out) {
    for (Transform* child : parent.children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        out.emplace_back(&child->gameObject());
        CollectNodes(*child, out);
    }
}
}  // namespace

void AIcarScript::Awake() { LastRotation = transform().rotation(); }

void AIcarScript::Start() {
    int effector = LayerMask::NameToLayer("Effector");
    // Feeler rays pass through the Effector layer; a negative index means there is no such layer,
    // and then they meet everything.
    layerMask = effector >= 0 ? ~(1 << effector) : LayerMask::kAll;
    if (GameObject* cam = FindWithTag("MainCamera")) RGC = cam->GetComponent<RaceGameController>();
    nodes.clear();
    if (GameObject* p = Path.get()) CollectNodes(p->transform(), nodes);
    RaceCarBase::Start();
    topSpeedShare = Random::Range(0.92f, 1.0f);
    lineOffset = Random::Range(-0.3f, 0.3f);
}

void AIcarScript::ReachedWaypoint() {
    if (Random::value() < kMistakeChance) liftFor_ = Random::Range(0.3f, 0.8f);
}

float AIcarScript::AngleToNode() const {
    if (nodes.empty()) return transform().angle2D();
    GameObject* node = nodes[static_cast<size_t>(curnode) % nodes.size()].get();
    if (!node) return transform().angle2D();
    // The driver's line: a little to one side of the waypoint, across the
    // way from the one before.
    const size_t k = static_cast<size_t>(curnode) % nodes.size();
    // Adding the size before taking 1 keeps the unsigned index from wrapping: with 5 nodes, k = 0
    // gives 4, the last one.
    GameObject* before = nodes[(k + nodes.size() - 1) % nodes.size()].get();
    Vector2 target = node->transform().position2D();
    if (before) {
        Vector2 along = (target - before->transform().position2D()).normalized();
        // A positive offset moves the target to the left of the way: heading along (1, 0), 0.2
        // adds (0, 0.2).
        target = target + Vector2{-along.y, along.x} * lineOffset;
    }
    Vector2 to = target - transform().position2D();
    return std::atan2(to.y, to.x) * kRad2Deg;
}

void AIcarScript::FindCarsForFeelers() {
    carsAt_.clear();
    for (const Ref<Rigidbody2D>& car : cars) {
        const Rigidbody2D* body = car.get();
        // A car switched off has no body in the world for a ray to meet.
        if (body && body->gameObject().activeInHierarchy()) carsAt_.push_back(body->position());
    }
}

// A cheap test before the ray: is a car's centre within reach of the feeler's segment? With no
// cars listed or no direction it answers true, leaving the decision to the ray.
bool AIcarScript::CarWithinFeeler(Vector2 from, Vector2 direction) const {
    if (cars.empty()) return true;
    const float length = direction.magnitude();
    if (!(length > 0)) return true;
    const Vector2 along = direction * (1 / length);
    const float reach = wheelsReach + kFeelerMargin;
    for (Vector2 at : carsAt_) {
        const Vector2 to = at - from;
        // The clamp picks the segment's nearest point, so a car behind the base is measured from
        // the base and one beyond the tip from the tip.
        const float t = std::clamp(Vector2::Dot(to, along), 0.0f, SensorLenght);
        if ((to - along * t).sqrMagnitude() <= reach * reach) return true;
    }
    return false;
}

bool AIcarScript::FeelerTouchesWheels(Vector2 from, Vector2 direction) const {
    if (!CarWithinFeeler(from, direction)) return false;
    RaycastHit2D hit = Physics2D::Raycast(from, direction, SensorLenght, layerMask);
    // Only the first collider met counts, so wheels behind something else go unnoticed.
    return hit && hit.collider->gameObject().CompareTag("Wheels");
}

void AIcarScript::FixedUpdate() {
    const float dt = Time::deltaTime();  // the step's duration here
    Transform& t = transform();
    Rigidbody2D* body = rb.get();

    // 1. Feelers, from the front corners outwards.
    const Vector2 nose = Nose(), left = Left();
    const Vector2 base = t.position2D() + nose * frontSensorPos.x + left * frontSensorPos.y;
    avoiding = false;
    int m = 0;
    // Must come before both feeler tests, which read the positions it gathers.
    FindCarsForFeelers();
    if (FeelerTouchesWheels(base + left * FrontSideSensorPosition, Turned(nose, kFeelerAngle))) {
        avoiding = true;
        m = kSwerveFactor;
    }
    if (FeelerTouchesWheels(base - left * FrontSideSensorPosition, Turned(nose, -kFeelerAngle))) {
        avoiding = true;
        m += kSwerveFactor;
    }
    const float a = AngleToNode();
    if (avoiding) {
        // The multiplied angle overshoots the waypoint's direction: a swerve.
        t.SetRotation(Quaternion::Slerp(t.rotation(), Quaternion::Z(static_cast<float>(m) * a), dt * kSwerveRate));
    }

    // 2. Steering.
    if (!IsSMove) t.SetRotation(LastRotation);
    else if (!avoiding) t.SetRotation(Quaternion::Slerp(t.rotation(), Quaternion::Z(a), dt * kSteerRate));

    // 3. Drive.
    if (liftFor_ > 0) liftFor_ -= dt;
    else if (IsSMove && MoveSpeed <= kTopDriveSpeed * topSpeedShare && body) body->AddForce(Nose() * speed);

    // 4. Waypoints.
    if (!nodes.empty()) {
        size_t k = static_cast<size_t>(curnode) % nodes.size();
        // Measured to the waypoint itself, not to the driver's line, which may run up to 0.3
        // beside it.
        if (GameObject* node = nodes[k].get();
            node && Vector2::Distance(t.position2D(), node->transform().position2D()) < kWaypointReach) {
            curnode = static_cast<int>((k + 1) % nodes.size());
            ReachedWaypoint();
        }
    }

    // 5.
    MoveSpeed = body ? body->velocity().magnitude() : 0;
}

void AIcarScript::Update() {
    const float dt = Time::deltaTime();
    EngineSoundFrame(dt);
    if (IsSMove && !IsGo) {
        if (Animation* anim = Anim.get()) anim->Play(kDriveAnimation);
        IsGo = true;  // a bot never stops its animation
    }
    if (AudioSource* engine = Source.get()) engine->SetVolume(IsSMove ? kDrivingVolume : kIdleVolume);
    BoostFrame(dt, Nose() * kBoostPush);

    if (IsRestartTimer) {
        Restarttimer += dt;
        if (Restarttimer >= kStuckSeconds && !nodes.empty()) {
            // The result indexes nodes directly, so it has to lie within the list.
            curnode = TwoBack(curnode, static_cast<int>(nodes.size()));
            if (GameObject* node = nodes[static_cast<size_t>(curnode)].get())
                transform().SetPosition2D(node->transform().position2D());
            PlayWhiteAnim();
            // IsRestartTimer stays set, so a car still touching something counts towards another
            // rescue.
            Restarttimer = 0;
        }
    }
}

void AIcarScript::OnCollisionEnter2D(const Collision2D& collision) {
    RaceCarBase::OnCollisionEnter2D(collision);
    // MoveSpeed is what the last FixedUpdate stored, not the velocity at the moment of the hit.
    if (IsSMove && MoveSpeed < kStuckSpeed) IsRestartTimer = true;
}

// The timer keeps its count: short stuck spells add up.
void AIcarScript::OnCollisionExit2D(const Collision2D&) { IsRestartTimer = false; }

}  // namespace jv
