/*
 * Launches the ball on waking, then ends it by whichever comes first: its lifetime, too low a
 * speed, or a hit. The drop and the hit share one flag, so a ball cannot both splash and score. A
 * hit reaches the controller through an operation name built from the ball's own name.
 */
#include "games/sea_battle/cannon_ball_script.h"

#include <string>

#include "games/box/popup_label.h"
#include "games/sea_battle/sea_battle_controller.h"
#include "platform/engine/game_object.h"
#include "shell/options_intro.h"
#include "shell/seats.h"

namespace jv {

// Registers the name that Invoke uses in Awake.
CannonBallScript::CannonBallScript() { Operation("DestroyBall", &CannonBallScript::DestroyBall); }

void CannonBallScript::Awake() {
    if (GameObject* cam = FindWithTag("MainCamera")) Controller = cam->GetComponent<SeaBattleController>();
    rb = GetComponent<Rigidbody2D>();
    Invoke("DestroyBall", LifeTime);
    // Impulse over mass sets the launch speed: 1 / 0.1 = 10. It must exceed kDropsBelow, or the
    // ball drops at once.
    if (Rigidbody2D* body = rb.get()) body->AddForce(transform().right().xy() * ForcePower, ForceMode2D::Impulse);
}

void CannonBallScript::DestroyBall() { Destroy(&gameObject()); }

void CannonBallScript::FixedUpdate() {
    Rigidbody2D* body = rb.get();
    if (!body || spent_) return;
    MoveSpeed = body->velocity().magnitude();
    if (MoveSpeed <= kDropsBelow) {
        if (Splash) Instantiate(Splash, transform().position(), transform().rotation());
        spent_ = true;
        Destroy(&gameObject());
    }
}

void CannonBallScript::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    // A ship already being destroyed is passed over, so two balls cannot both score for it.
    if (!other || spent_ || other->IsDestroying()) return;
    spent_ = true;
    // Read at the hit, not in Awake, because the catapult names the ball after instantiating it.
    // An unmatched name leaves seat at -1: the ship still sinks, but no score changes.
    const std::string& mine = gameObject().name;
    // The ball carries its seat's ship name.
    int seat = -1;
    for (int k = 0; k < 4; ++k)
        if (mine == std::string("Ship") + kSeatKeyPrefixes[static_cast<size_t>(k)]) seat = k;
    const bool ownColour = other->name == mine;
    if (ScorePopup) {
        GameObject* label = Instantiate(ScorePopup, other->transform().position(), Quaternion::identity());
        PopupLabel::SetLabel(*label, ownColour ? "-1" : "+1");
    }
    // A ball named "ShipRed" calls "AddRedPoint" for another colour's ship and "DeleteRedPoint"
    // for its own.
    if (SeaBattleController* c = Controller.get(); c && seat >= 0)
        c->Call(std::string(ownColour ? "Delete" : "Add") + kSeatKeyPrefixes[static_cast<size_t>(seat)] + "Point");
    VibrateIfOn();
    if (BigExplosion) Instantiate(BigExplosion, transform().position(), Quaternion::identity());
    if (ShipRuin) Instantiate(ShipRuin, other->transform().position(), other->transform().rotation());
    Destroy(other);
    Destroy(&gameObject());
}

}  // namespace jv
