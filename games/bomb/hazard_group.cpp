/*
 * Runs a placed pattern through its timed steps. StartPlay has to be called from outside; it
 * queues Warn and Explode, and Explode queues Remove, each found by the name registered in the
 * constructor. The flags only go forward, so a repeated or late call changes nothing, and bombs
 * and warnings read their state through the getters.
 */
#include "games/bomb/hazard_group.h"

#include <algorithm>

#include "games/run/move_on_path_script.h"
#include "games/run/saw_script.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/shape_renderer.h"

namespace jv {

namespace {
constexpr const char* kExplosionTag = "Box";
// Children by role, named so in the pattern templates.
constexpr const char* kBombName = "Bomb";
constexpr const char* kWarningName = "Warning";
constexpr const char* kSafeSpotName = "SafeSpot";
}  // namespace

HazardGroup::HazardGroup() {
    Operation("StartPlay", &HazardGroup::StartPlay);
    Operation("Warn", &HazardGroup::Warn);
    Operation("Explode", &HazardGroup::Explode);
    Operation("Remove", &HazardGroup::Remove);
}

// MyLifeTime must be set before this call, because the delays are fixed here. With a fuse of 3 and
// a warning of 0.6, Warn comes at 2.4 and Explode at 3; with a fuse of 0.4 the warning is on from
// the start.
void HazardGroup::StartPlay() {
    if (started_) return;
    started_ = true;
    startedAt_ = Time::timeAsDouble();
    // A fuse of zero or less (from the 20th pattern on) goes off at once.
    const float fuse = std::max(MyLifeTime, 0.0f);
    Invoke("Warn", std::max(fuse - WarningSeconds, 0.0f));
    Invoke("Explode", fuse);
}

float HazardGroup::FuseLeft() const {
    if (!started_) return std::max(MyLifeTime, 0.0f);
    if (exploded_) return 0;
    // The clock is subtracted as double and narrowed afterwards, so the result stays fine-grained
    // however long the program has run.
    return std::max(0.0f, MyLifeTime - static_cast<float>(Time::timeAsDouble() - startedAt_));
}

float HazardGroup::FuseFraction() const { return MyLifeTime > 0 ? Clamp01(FuseLeft() / MyLifeTime) : 0.0f; }

void HazardGroup::Warn() {
    // With a zero fuse both calls are due at once; if the blast came first, the warning must not
    // come back on.
    if (exploded_) return;
    warning_ = true;
}

void HazardGroup::Explode() {
    if (exploded_) return;
    exploded_ = true;
    warning_ = false;
    // Movement stops before positions are read below, so blast and scorch agree.
    for (SawScript* saw : gameObject().GetComponentsInChildren<SawScript>(true)) saw->SetEnabled(false);
    for (MoveOnPathScript* mover : gameObject().GetComponentsInChildren<MoveOnPathScript>(true)) mover->IsMove = false;
    std::vector<GameObject*> all;
    // Inactive objects are included because the blasts are still switched off. A blast has both a
    // collider and a renderer and is listed twice; the second time it is already active, so it
    // leaves one scorch, not two.
    for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true)) all.push_back(&c->gameObject());
    for (ShapeRenderer* r : gameObject().GetComponentsInChildren<ShapeRenderer>(true)) all.push_back(&r->gameObject());
    for (GameObject* o : all) {
        if (o->CompareTag(kExplosionTag)) {
            if (!o->activeSelf()) {
                o->SetActive(true);
                if (!Scorch) continue;
                // Made without the pattern as parent, so the mark outlives Remove.
                GameObject* mark = Instantiate(Scorch, o->transform().position(), o->transform().rotation());
                auto* area = o->GetComponent<ShapeRenderer>();
                auto* look = mark ? mark->GetComponent<ShapeRenderer>() : nullptr;
                if (area && look) look->size = area->size;
            }
        } else if (o->name == kBombName || o->name == kWarningName || o->name == kSafeSpotName) {
            o->SetActive(false);
        }
    }
    Invoke("Remove", BlastSeconds);
}

void HazardGroup::Remove() { Destroy(&gameObject()); }

}  // namespace jv
