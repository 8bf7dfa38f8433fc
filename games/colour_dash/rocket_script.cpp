#include "games/colour_dash/rocket_script.h"

#include "games/colour_dash/color_player.h"
#include "platform/engine/game_object.h"

namespace jv {

void RocketScript::Awake() {
    rb = GetComponent<Rigidbody2D>();
    // The burst is only a way to place its rockets: each flies by itself.
    transform().SetParent(nullptr, true);
}

void RocketScript::Start() {
    if (Rigidbody2D* body = rb.get()) body->SetVelocity(transform().right().xy() * Speed);
    Destroy(&gameObject(), LifeTime);
}

void RocketScript::OnTriggerEnter2D(Collider2D& other) {
    if (gameObject().IsDestroying()) return;  // one figure per rocket
    Rigidbody2D* body = other.attachedRigidbody();
    GameObject& figure = body ? body->gameObject() : other.gameObject();
    if (!figure.CompareTag("Player")) return;
    if (auto* p = figure.GetComponent<ColorPlayer>()) p->MoveOff();
    if (DizzyStars) Instantiate(DizzyStars, figure.transform().position(), figure.transform().rotation(), &figure);
    if (SmallExplosion) Instantiate(SmallExplosion, transform().position(), transform().rotation());
    Destroy(&gameObject());
}

}  // namespace jv
