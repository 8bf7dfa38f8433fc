#include "games/tanks/closing_arena.h"

#include <algorithm>
#include <cmath>

#include "games/tanks/tank_piece.h"
#include "platform/engine/game_object.h"
#include "shell/match_controller.h"

namespace jv {

Vector2 ClosingArena::HalfSizeAt(float sinceRelease) const {
    // Clamping keeps the full size before the close begins and zero after it ends; at 112.5 s f is
    // 0.5, so each half side is a quarter of FullSize.
    float f = std::clamp((sinceRelease - kStartAfter) / kCloseSeconds, 0.0f, 1.0f);
    return FullSize * (0.5f * (1 - f));
}

void ClosingArena::Update() {
    MatchController* match = Match.get();
    if (!match || !match->IsStart) return;
    SinceRelease += Time::deltaTime();
    if (SinceRelease < kStartAfter) return;
    const Vector2 half = HalfSizeAt(SinceRelease);
    if (ShapeRenderer* frame = Frame.get()) {
        frame->gameObject().SetActive(true);
        frame->size = half * 2;
    }
    const Vector2 centre = transform().position2D();
    // The world's list of tank pieces is in the order a scan of every
    // object finds them, an object's pieces together: its first is the one.
    std::vector<TankPiece*> caught;
    const GameObject* last = nullptr;
    for (Component* c : World::Current().ComponentsOfType<TankPiece>()) {
        GameObject* o = &c->gameObject();
        if (o == last) continue;
        last = o;
        if (o->IsDestroying() || !o->activeInHierarchy()) continue;
        const Vector2 d = o->transform().position2D() - centre;
        if (std::fabs(d.x) > half.x || std::fabs(d.y) > half.y) caught.push_back(static_cast<TankPiece*>(c));
    }
    for (TankPiece* t : caught) t->DestroyTank();
}

}  // namespace jv
