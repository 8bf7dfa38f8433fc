/*
 * Trigger callbacks keep three parallel lists in which one index stands for one floating body, and
 * the physics step walks them to apply lift, drag and spin damping. Entries must enter and leave
 * all three lists together, or a body would be pushed by another's size. Lift depends on the water
 * line, which is read afresh on every step.
 */
#include "games/sea_battle/buoyancy2d.h"

#include <cmath>

#include "games/sea_battle/floating_object.h"
#include "platform/engine/game_object.h"

namespace jv {

void Buoyancy2D::Start() {
    if (!box) box = GetComponent<BoxCollider>();
    gravity = std::fabs(Physics::gravity().y);
}

// Half the size added to the centre gives a top corner of the box, which is then taken to world
// space. Without a box the object's own height serves.
float Buoyancy2D::WaterLine() const {
    const BoxCollider* b = box.get();
    if (!b) return transform().position().y;
    return transform().TransformPoint(b->center + b->size * 0.5f).y;
}

float Buoyancy2D::Submerged(float waterLine, float y, float areaHeight) {
    if (areaHeight <= 0) return y < waterLine ? 1.0f : 0.0f;
    return Clamp01((waterLine - (y - areaHeight / 2)) / areaHeight);
}

void Buoyancy2D::OnTriggerEnter(Collider& other) {
    GameObject& o = other.gameObject();
    auto* marker = o.GetComponent<FloatingObject>();
    auto* body = other.attachedRigidbody();
    if (!marker || !body) return;
    bodies.emplace_back(body);
    objects.emplace_back(&o);
    markers.emplace_back(marker);
}

void Buoyancy2D::OnTriggerExit(Collider& other) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].get() == &other.gameObject()) {
            bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void Buoyancy2D::FixedUpdate() {
    const float W = WaterLine();
    for (size_t i = 0; i < bodies.size();) {
        Rigidbody* rb = bodies[i].get();
        FloatingObject* f = markers[i].get();
        // A piece destroyed while afloat leaves the lists quietly.
        if (!rb || !f || !objects[i]) {
            // The next entry slides into slot i, so i must not advance here.
            bodies.erase(bodies.begin() + static_cast<std::ptrdiff_t>(i));
            objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
            markers.erase(markers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const Vector3 a = f->floatingArea;
        const float s = Submerged(W, objects[i]->transform().position().y, a.y);
        const float m = rb->mass();
        // With factor 0.32, a 0.5 by 0.5 area, mass 0.2 and gravity 1, full depth lifts with 0.4
        // against a weight of 0.2, so the body balances at s = 0.5.
        Vector3 lift = Vector3::up() * (s * buoyancyFactor * (a.x * a.y) / m * gravity);
        Vector3 drag = rb->velocity() * (-dragCoefficent * m);
        rb->AddForce(lift + drag);
        Vector3 w = rb->angularVelocity();
        // Opposes the spin and grows with its square.
        rb->AddTorque(w.normalized() * (-w.sqrMagnitude() * angularDragCoefficent));
        ++i;
    }
}

}  // namespace jv
