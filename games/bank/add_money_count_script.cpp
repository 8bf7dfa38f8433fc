#include "games/bank/add_money_count_script.h"

#include "games/bank/bankgame_controller.h"
#include "platform/engine/game_object.h"

namespace jv {

AddMoneyCountScript::AddMoneyCountScript() { Operation("CreateChikken", &AddMoneyCountScript::CreateChikken); }

void AddMoneyCountScript::Awake() {
    if (!Source) Source = GetComponent<AudioSource>();
    if (GameObject* cam = World::Current().FindWithTag("MainCamera")) Controller = cam->GetComponent<BankgameController>();
}

void AddMoneyCountScript::CreateChikken() {
    if (AudioSource* s = Source.get()) s->PlayOneShot(ChikkenSound);
    // A bag that reaches a vault after the end changes no score under the banners.
    BankgameController* c = Controller.get();
    if (c && !c->IsGameOver && Count >= 0 && Count <= 3) ++c->ColorCount[static_cast<size_t>(Count)];
}

}  // namespace jv
