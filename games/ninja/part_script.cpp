/*
 * Turns a collision on a body part into damage for the ninja above it. The striker's tag decides
 * whether the hit counts and how much it takes; the flash, star and push follow for a counted hit
 * even when no owner was found.
 */
#include "games/ninja/part_script.h"

#include "games/ninja/hit_push.h"
#include "games/ninja/ninja_script.h"
#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr float kHazardFactor = 3;  // a hazard hurts three times as much as a weapon
constexpr float kFlashSeconds = 0.3f;
constexpr const char* kTeamWeapons[] = {"RedTeamWeapon", "BlueTeamWeapon", "GreenTeamWeapon", "YellowTeamWeapon"};
}  // namespace

PartScript::PartScript() { Operation("LayerOff", &PartScript::LayerOff); }

void PartScript::Start() { NinjaScript = gameObject().GetComponentInParent<jv::NinjaScript>(); }

void PartScript::OnCollisionEnter(const Collision& hit) {
    const std::string& tag = hit.gameObject->tag;
    // This must come before the list below, which also contains the ninja's own weapon tag.
    if (tag == MyTag || tag == MyTag + "Weapon") return;  // its own ninja
    float damage = 0;
    if (tag == "Hazard") {
        // With the default Damage of 5, a hazard takes 15.
        damage = Damage * kHazardFactor;
    } else {
        bool weapon = false;
        for (const char* t : kTeamWeapons) weapon = weapon || tag == t;
        if (!weapon) return;
        damage = Damage;
    }
    if (jv::NinjaScript* owner = NinjaScript.get()) owner->AddDamage(damage);
    if (GameObject* flash = WhiteFlash.get()) {
        flash->SetActive(true);
        Invoke("LayerOff", kFlashSeconds);
    }
    StarAtContact(StarEffect, hit);
    PushAway(transform(), hit, force);
}

void PartScript::LayerOff() {
    if (GameObject* flash = WhiteFlash.get()) flash->SetActive(false);
}

}  // namespace jv
