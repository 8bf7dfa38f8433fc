#include "games/chicken/chikken_creator.h"

#include "games/chicken/chicken_game_controller.h"
#include "platform/engine/game_object.h"

namespace jv {

ChikkenCreator::ChikkenCreator() { Operation("CreateChikken", &ChikkenCreator::CreateChikken); }

void ChikkenCreator::Awake() {
    if (!Source) Source = GetComponent<AudioSource>();
    if (GameObject* cam = World::Current().FindWithTag("MainCamera"))
        Controller = cam->GetComponent<ChickenGameController>();
}

void ChikkenCreator::CreateChikken() {
    if (AudioSource* s = Source.get()) s->PlayOneShot(ChikkenSound);
    if (PennedChicken) {
        const Transform& at = PenPoint ? PenPoint->transform() : transform();
        World::Current().Instantiate(PennedChicken, at.position(), at.rotation(), nullptr, "PennedChicken");
    }
    ChickenGameController* c = Controller.get();
    // A chicken that reaches a pen after the end (a stopped carrier nudged
    // in by the flock) changes no score under the banners.
    if (!c || c->IsGameOver) return;
    ++c->ChickenCount;
    if (Count >= 0 && Count <= 3) ++c->ColorCount[static_cast<size_t>(Count)];
}

}  // namespace jv
