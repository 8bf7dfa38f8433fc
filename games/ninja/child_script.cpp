/*
 * Takes a box on touch: the controller's count and spawn point first, then the effects, and the
 * box last, as its name and place are read before.
 */
#include "games/ninja/child_script.h"

#include "games/ninja/ninja_game_controller.h"
#include "platform/engine/game_object.h"

namespace jv {

void ChildScript::OnTriggerEnter(Collider& other) {
    GameObject& box = other.gameObject();
    if (!box.CompareTag("Box") || box.IsDestroying()) return;  // one ninja per box
    if (GameObject* cam = FindWithTag("MainCamera"))
        if (auto* c = cam->GetComponent<NinjaGameController>()) {
            c->RocketBoxCount -= 1;
            // AddPoint reads this name to free the point, so it is set first.
            c->AddNewName = box.name;
            c->AddPoint();
        }
    if (ShurikenBurst) Instantiate(ShurikenBurst, transform().position(), Quaternion{});
    if (Spark) Instantiate(Spark, box.transform().position(), box.transform().rotation());
    Destroy(&box);
}

}  // namespace jv
