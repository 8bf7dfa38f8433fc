/*
 * Ends a carried bag's life in one of two ways: delivered at a "Finish" trigger or lost to a car.
 */
#include "games/bank/my_money_script.h"

#include "games/bank/add_money_count_script.h"
#include "games/bank/chikken_player.h"
#include "platform/engine/game_object.h"

namespace jv {

void MyMoneyScript::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Finish") || gameObject().IsDestroying()) return;
    if (auto* vault = other.GetComponent<AddMoneyCountScript>()) vault->CreateChikken();
    // Clearing the flag sends a bot after its next item; without it the bot would keep walking
    // home.
    if (auto* carrier = gameObject().GetComponentInParent<ChikkenPlayer>()) carrier->IsHaveChikken = false;
    World::Current().Destroy(&gameObject());
}

void MyMoneyScript::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("car") || gameObject().IsDestroying()) return;
    if (auto* carrier = gameObject().GetComponentInParent<ChikkenPlayer>()) {
        // A bag with no carrier above it is left alone by cars.
        carrier->HitMoney();
        World::Current().Destroy(&gameObject());
    }
}

}  // namespace jv
