/*
 * Times out an untaken box: Start schedules DestroyObject by its registered name, and that call
 * shows the effect, reports to the game's controller and removes the box.
 */
#include "games/colour_dash/box_life_time.h"

#include "games/colour_dash/color_game_controller.h"
#include "games/ninja/ninja_game_controller.h"
#include "platform/engine/game_object.h"

namespace jv {

BoxLifeTime::BoxLifeTime() { Operation("DestroyObject", &BoxLifeTime::DestroyObject); }

void BoxLifeTime::Start() {
    if (GameObject* cam = FindWithTag("MainCamera")) {
        controller_ = cam->GetComponent<ColorGameController>();
        ninjaController_ = cam->GetComponent<NinjaGameController>();
    }
    Invoke("DestroyObject", LifeTime);
}

void BoxLifeTime::DestroyObject() {
    if (StarEffect) Instantiate(StarEffect, transform().position(), transform().rotation());
    if (ColorGameController* c = controller_.get(); c && isColorGame) {
        if (isRocketBox) c->RocketBoxCount -= 1;
        else c->ColorBoxCount -= 1;
        // AddPoint takes no argument and works from AddName, so the name has to be set before the
        // call.
        c->AddName = gameObject().name;
        c->AddPoint();
    } else if (NinjaGameController* n = ninjaController_.get(); n && IsNinja) {
        n->RocketBoxCount -= 1;
        n->AddNewName = gameObject().name;
        n->AddPoint();
    }
    Destroy(&gameObject());
}

}  // namespace jv
