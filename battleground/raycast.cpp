/*
 * Fires for the player by aim: each frame a ray from the camera sets or clears the manager's
 * trigger and names the target. The second component resets the feed's count line and requests an
 * ad when its panel appears.
 */
#include "battleground/raycast.h"

#include <cmath>

#include "battleground/battle_manager.h"
#include "battleground/kill_feed_popup.h"
#include "shell/service.h"

namespace jv {

void Raycast::Update() {
    BattleManager* fps = fpsControle.get();
    GameObject* cam = Camera.get();
    if (!fps || !cam || !fps->match) return;
    Vector3 origin = cam->transform().position();
    Vector3 dir = cam->transform().rotation() * Vector3::forward();
    shooter::RayHit hit;
    // Passing localId keeps the player's own body out of the ray's way.
    if (!fps->match->RayCast(origin, dir, rangetiro, hit, fps->localId)) return;  // empty sky: leave the trigger
    Hit = hit;
    // A negative character means the ray met something else, such as cover, which releases the
    // trigger below.
    GameObject* target = hit.character >= 0 ? fps->ViewOf(hit.character) : nullptr;
    if (!target || !target->CompareTag("Atirar")) {
        fps->primaryTrigger = false;
        if (Text* t = AimInfo.get()) t->SetText("");
        return;
    }
    fps->primaryTrigger = true;
    const shooter::Character& c = fps->match->character(hit.character);
    // Rounded up, so a health of 0.4 still reads 1% and not 0%.
    if (Text* t = AimInfo.get())
        t->SetText("<color=red>" + c.name + "</color><color=Green><size=50>(" +
                   std::to_string(static_cast<int>(std::ceil(c.health))) + "%)</size></color>");
}

void InterestitialShow::OnEnable() {
    GameObject* cam = Find("Main Camera");
    if (!cam) return;
    if (KillFeedPopup* feed = KillFeedPopup::instace.get())
        if (Text* t = feed->KillCount.get()) t->SetText("已击败 0 人");
    if (Service* s = cam->GetComponent<Service>()) s->CallShowAds();
}

}  // namespace jv
