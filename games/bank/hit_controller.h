#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/world.h"

namespace jv {

// A seat's knock-down: the figure is swapped for a fallen twin in its place
// for 1.5 s. It lives on its own object, so its delayed return still runs
// while the figure is hidden.
class HitController : public Component {
public:
    Ref<GameObject> FallenPlayer;  // hidden until a knock-down
    Ref<GameObject> Player;        // the seat's figure
    Ref<AudioSource> Source;
    AudioClip HitSound, CarHitSound;

    static constexpr float kDownSeconds = 1.5f;

    HitController();
    void Awake() override;

    void StickmanHit();       // run over empty-handed
    void StickmanHitMoney();  // run over while carrying
    void PlayerActive();

private:
    void KnockDown(const AudioClip& sound);
};

}  // namespace jv
