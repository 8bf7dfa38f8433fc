#include "games/tanks/boolet_script.h"

#include "games/tanks/tank_piece.h"
#include "platform/engine/game_object.h"
#include "shell/options_intro.h"
#include "shell/seats.h"

namespace jv {

namespace {

GameObject* MainCamera() { return World::Current().FindWithTag("MainCamera"); }

// Deathmatch points go to the seat that fired, by the shot's name.
void Credit(const std::string& shooter) {
    static const char* kAdd[] = {"AddRed", "AddBlue", "AddGreen", "AddYellow"};
    GameObject* cam = MainCamera();
    if (!cam) return;
    for (size_t k = 0; k < kSeatObjectNames.size(); ++k)
        if (shooter == kSeatObjectNames[k]) cam->SendMessage(kAdd[k]);
}

}  // namespace

void BooletScript::Start() {
    PlayerTag = IsCaptureFlag ? MyTag : "Player";
    if (auto* body = GetComponent<Rigidbody2D>())
        body->AddForce(transform().right().xy() * ForcePower, ForceMode2D::Impulse);
}

void BooletScript::OnTriggerEnter2D(Collider2D& other) {
    GameObject& self = gameObject();
    // One hit per shot: it is spent once it has met something this step.
    if (self.IsDestroying()) return;
    // Taken out earlier in this step (by another shot): no longer there.
    if (!other.isActiveAndEnabled()) return;
    GameObject& hit = other.gameObject();
    if (hit.name == self.name) return;  // the shooter, or its other shots

    const Vector3 at = transform().position();
    if (hit.CompareTag(PlayerTag)) {
        if (SmallExplosion) Instantiate(SmallExplosion, at);
        HitTank(hit);
    } else {
        // A shielded tank ("Untagged") only stops the shot.
        if (hit.CompareTag("Hazard")) Destroy(&hit);
        if (SmallExplosion) Instantiate(SmallExplosion, at);
    }
    if (Hole) Instantiate(Hole, at);
    Destroy(&self);
}

void BooletScript::HitTank(GameObject& tank) {
    const Vector3 at = transform().position();
    if (IsDeathMatch) {
        tank.SetActive(false);  // the controller brings it back
        if (BigExplosion) Instantiate(BigExplosion, at);
        Credit(gameObject().name);
        VibrateIfOn();
    } else if (IsCaptureFlag) {
        auto* piece = tank.GetComponent<TankPiece>();
        if (piece && piece->IsGetFlag)
            if (GameObject* cam = MainCamera()) {
                // The carried flag goes home.
                if (tank.CompareTag("PlayerRed")) cam->SendMessage("ActiveBlueFlag");
                else if (tank.CompareTag("PlayerBlue")) cam->SendMessage("ActiveRedFlag");
            }
        tank.SetActive(false);
        VibrateIfOn();
        if (BigExplosion) Instantiate(BigExplosion, at);
    } else {
        if (auto* piece = tank.GetComponent<TankPiece>()) piece->DestroyTank();
        VibrateIfOn();
    }
}

}  // namespace jv
