#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// A car honks, or not, at the first carrier that comes near it.
class CarHorn : public Component {
public:
    Ref<AudioSource> Source;
    AudioClip HornSound, HornSound2, HornSound3;
    bool IsHorn = false;

    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace jv
