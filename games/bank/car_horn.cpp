/*
 * Plays at most one randomly drawn horn sound per car, when something tagged Player first enters
 * its trigger.
 */
#include "games/bank/car_horn.h"

#include "platform/engine/game_object.h"

namespace jv {

void CarHorn::Start() {
    if (!Source) Source = GetComponent<AudioSource>();
}

void CarHorn::OnTriggerEnter2D(Collider2D& other) {
    if (IsHorn || !other.CompareTag("Player")) return;
    // Set before the draw, so a silent draw uses up the car's one chance too.
    IsHorn = true;
    // One chance in four of silence.
    const AudioClip* horns[4] = {&HornSound, &HornSound2, &HornSound3, nullptr};
    const AudioClip* horn = horns[Random::Range(0, 4)];
    if (horn)
        if (AudioSource* s = Source.get()) s->PlayOneShot(*horn);
}

}  // namespace jv
