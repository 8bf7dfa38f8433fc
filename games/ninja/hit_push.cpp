#include "games/ninja/hit_push.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace jv {

namespace {

// The rotation that turns the world up axis onto `n`.
Quaternion UpOnto(Vector3 n) {
    n = n.normalized();
    const Vector3 up{0, 1, 0};
    const float d = std::clamp(up.x * n.x + up.y * n.y + up.z * n.z, -1.0f, 1.0f);
    if (d < -0.9999f) return Quaternion::AngleAxis(180, {1, 0, 0});
    const Vector3 axis{up.y * n.z - up.z * n.y, up.z * n.x - up.x * n.z, up.x * n.y - up.y * n.x};
    if (axis.magnitude() < 1e-6f) return {};
    return Quaternion::AngleAxis(std::acos(d) * kRad2Deg, axis);
}

}  // namespace

void StarAtContact(const Template& StarEffect, const Collision& hit) {
    if (!StarEffect || hit.contacts.empty()) return;
    const ContactPoint& c = hit.contacts.front();
    Instantiate(StarEffect, c.point, UpOnto(c.normal));
}

void PushAway(const Transform& striker, const Collision& hit, float force) {
    // The push needs a body on the other side; everything else came before.
    if (!hit.rigidbody || hit.contacts.empty()) return;
    const Vector3 own = striker.position();
    const Vector3 away = hit.contacts.front().point - Vector3{own.x, own.y, 0};
    hit.rigidbody->AddForce(away.normalized() * force);
}

}  // namespace jv
