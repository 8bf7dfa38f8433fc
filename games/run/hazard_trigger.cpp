/*
 * Latches on the first object tagged Player, judged by the collider's attached body when there is
 * one, and sets IsMove on MS.
 */
#include "games/run/hazard_trigger.h"

#include "platform/engine/game_object.h"

namespace jv {

void HazardTrigger::OnTriggerEnter2D(Collider2D& other) {
    if (ChackPlayer) return;
    Rigidbody2D* body = other.attachedRigidbody();
    const GameObject& who = body ? body->gameObject() : other.gameObject();
    if (!who.CompareTag("Player")) return;
    if (MoveOnPathScript* m = MS.get()) m->IsMove = true;
    ChackPlayer = true;
}

}  // namespace jv
