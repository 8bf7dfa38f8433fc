/*
 * Scores a carried chicken once: entering a Finish trigger calls the pen, clears the carrier's
 * flag and destroys the chicken, and the IsDestroying test ignores further contacts.
 */
#include "games/chicken/my_chikken_script.h"

#include "games/bank/chikken_player.h"
#include "games/chicken/chikken_creator.h"
#include "platform/engine/game_object.h"

namespace jv {

void MyChikkenScript::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Finish") || gameObject().IsDestroying()) return;
    if (auto* pen = other.GetComponent<ChikkenCreator>()) pen->CreateChikken();
    if (auto* carrier = gameObject().GetComponentInParent<ChikkenPlayer>()) carrier->IsHaveChikken = false;
    World::Current().Destroy(&gameObject());
}

}  // namespace jv
