/*
 * One impulse sets the plane moving, a trigger contact with a marker arms the drop, and Update
 * counts the armed time until the drawn delay has passed, then spawns the box and disarms.
 */
#include "games/tanks/plane_script.h"

#include "platform/engine/game_object.h"

namespace jv {

void PlaneScript::Start() {
    if (auto* body = GetComponent<Rigidbody2D>())
        body->AddForce(transform().right().xy() * ForcePower, ForceMode2D::Impulse);
    RandomCount = Random::Range(0.1f, 0.5f);
}

void PlaneScript::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().CompareTag("SpawnPos")) IsPosition = true;
    else if (other.gameObject().CompareTag("Finish")) Destroy(&gameObject());
}

void PlaneScript::Update() {
    if (!IsPosition) return;
    WaitTime += Time::deltaTime();
    if (WaitTime < RandomCount) return;
    // Without a drop point the box appears at the plane itself.
    Transform& drop = SpawnTransform ? SpawnTransform->transform() : transform();
    if (BonusBox) Instantiate(BonusBox, drop.position());
    WaitTime = 0;
    IsPosition = false;
}

}  // namespace jv
