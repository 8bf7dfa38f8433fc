#include "games/tanks/turrel_script.h"

#include <algorithm>
#include <cmath>

#include "games/tanks/tank_piece.h"
#include "games/tanks/tank_scene.h"
#include "platform/engine/game_object.h"

namespace jv {

void TurrelScript::Update() {
    // With no target a turning turret's clock waits at zero: its first shot
    // at a tank comes a full ShootTime after it sees it, the head swung round
    // by then. Fired at once, the shot went wherever the head faced, at the
    // start to the right, and the seats on that side took it.
    if (IsNeedRotation && !Puck) {
        ShhotTimer = 0;
        return;
    }
    ShhotTimer += Time::deltaTime();
    if (ShhotTimer < ShootTime) return;
    for (auto& muzzle : LaserTransform) {
        if (!LaserShot || !muzzle) continue;
        // Named after the turret: its lasers pass through it and credit nobody.
        World::Current().Instantiate(LaserShot, muzzle->transform().position(), muzzle->transform().rotation(),
                                     nullptr, gameObject().name);
    }
    ShhotTimer = 0;
}

void TurrelScript::FixedUpdate() {
    if (!IsNeedRotation) return;
    // The eye keeps its sensor: looked up once.
    Sense* sense = eye_.get();
    GameObject* eye = CheckTarget.get();
    if (!sense || &sense->gameObject() != eye) eye_ = sense = eye ? eye->GetComponent<Sense>() : nullptr;
    Puck = sense ? sense->Puck : Ref<Rigidbody2D>();
    Rigidbody2D* target = Puck.get();
    if (!target) return;
    targetPosition = target->transform().position();
    Vector3 to = targetPosition - transform().position();
    float a = std::atan2(to.y, to.x) * kRad2Deg;
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Z(a), Time::deltaTime() * kTurnRate));
}

std::vector<Component*> TankRangeSearch::Overlap(Vector3 centre, float radius, int layerMask) const {
    // Past Box2D's polygon skin and the float error of both tests.
    constexpr float kMargin = 0.05f;
    auto physics = [&] { return CircleSearch2D::Shared()->Overlap(centre, radius, layerMask); };
    if (layerMask != 1 << tank_layers::kTank) return physics();
    // Each hull lies wholly out of the circle, or meets it for sure (its
    // centre, always inside it, is in the circle), or the physics has to
    // tell.
    const Vector2 at = centre.xy();
    std::vector<Collider2D*> inside;
    for (Component* c : World::Current().ComponentsOfType<TankPiece>()) {
        const TankPiece::RayBounds b = static_cast<const TankPiece*>(c)->HullBounds();
        if (b.kind == TankPiece::RayBounds::None) continue;
        if (b.kind == TankPiece::RayBounds::Anywhere) return physics();
        const float d = (b.centre - at).magnitude();
        if (d > radius + b.radius + kMargin) continue;
        if (!(d < radius - kMargin)) return physics();
        inside.push_back(b.hull);
    }
    // In the physics' own order.
    std::sort(inside.begin(), inside.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->Generation() < b->Generation(); });
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    return {inside.begin(), inside.end()};
}

std::shared_ptr<const SenseSearch> TankRangeSearch::Shared() {
    static const std::shared_ptr<const SenseSearch> search = std::make_shared<TankRangeSearch>();
    return search;
}

}  // namespace jv
