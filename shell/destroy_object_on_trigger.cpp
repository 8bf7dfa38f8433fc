#include "shell/destroy_object_on_trigger.h"

#include "platform/physics2d/physics2d.h"

namespace jv {

void DestroyObjectOnTrigger::OnTriggerEnter2D(Collider2D& other) {
    // The body's object, not just the collider's: a body may carry its
    // colliders on children.
    GameObject* victim = &other.gameObject();
    if (Rigidbody2D* body = other.attachedRigidbody()) victim = &body->gameObject();
    Destroy(victim);
}

}  // namespace jv
