/*
 * Swaps a figure for its fallen twin and back again. Both kinds of hit run through KnockDown and
 * differ only in their sound. KnockDown then calls PlayerActive by name after a delay, so that
 * name must stay registered in the constructor.
 */
#include "games/bank/hit_controller.h"

#include "platform/engine/game_object.h"

namespace jv {

HitController::HitController() {
    Operation("StickmanHit", &HitController::StickmanHit);
    Operation("StickmanHitMoney", &HitController::StickmanHitMoney);
    Operation("PlayerActive", &HitController::PlayerActive);
}

void HitController::Awake() {
    if (!Source) Source = GetComponent<AudioSource>();
}

void HitController::KnockDown(const AudioClip& sound) {
    GameObject* player = Player.get();
    GameObject* fallen = FallenPlayer.get();
    if (player && fallen) {
        // The twin takes over the pose while still hidden, so it appears exactly where the figure
        // was.
        fallen->transform().SetPosition(player->transform().position());
        fallen->transform().SetRotation(player->transform().rotation());
    }
    // Hidden, the figure neither moves, senses nor touches; what it was
    // doing (IsSMove, IsHaveChikken) waits for it.
    if (player) player->SetActive(false);
    if (fallen) fallen->SetActive(true);
    if (AudioSource* s = Source.get()) s->PlayOneShot(sound);
    Invoke("PlayerActive", kDownSeconds);
}

void HitController::StickmanHit() { KnockDown(HitSound); }
void HitController::StickmanHitMoney() { KnockDown(CarHitSound); }

// The figure returns where it was hidden; nothing is copied back from the twin.
void HitController::PlayerActive() {
    if (GameObject* player = Player.get()) player->SetActive(true);
    if (GameObject* fallen = FallenPlayer.get()) fallen->SetActive(false);
}

}  // namespace jv
