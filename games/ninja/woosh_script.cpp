/*
 * Lets two weapons clash without hurting anyone: a hit from another team's weapon plays the
 * owner's woosh, shows a star and pushes the striker away.
 */
#include "games/ninja/woosh_script.h"

#include "games/ninja/hit_push.h"
#include "games/ninja/ninja_script.h"
#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr const char* kTeamWeapons[] = {"RedTeamWeapon", "BlueTeamWeapon", "GreenTeamWeapon", "YellowTeamWeapon"};
}  // namespace

void WooshScript::Start() { NinjaScript = gameObject().GetComponentInParent<jv::NinjaScript>(); }

void WooshScript::OnCollisionEnter(const Collision& hit) {
    const std::string& tag = hit.gameObject->tag;
    // MyTag is compared whole, so here it has to be the full weapon tag, such as "RedTeamWeapon".
    if (tag == MyTag) return;  // its own ninja's other weapon
    bool weapon = false;
    for (const char* t : kTeamWeapons) weapon = weapon || tag == t;
    if (!weapon) return;
    if (jv::NinjaScript* owner = NinjaScript.get()) owner->Woosh();
    StarAtContact(StarEffect, hit);
    PushAway(transform(), hit, force);
}

}  // namespace jv
