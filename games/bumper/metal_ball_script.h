#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

class BumperCarGameController;

// A ball in the arena: launched along its own up direction, it keeps its
// speed off walls, is sped up by cars while slow, and costs a life in every
// goal area it enters.
class MetalBallScript : public Component {
public:
    MetalBallScript();

    Ref<Rigidbody2D> rb;
    Vector3 oldVel;
    Ref<AudioSource> Source;
    Ref<BumperCarGameController> BGC;
    Ref<Collider2D> MyCollider;
    float Speed = 4.5f;
    float mySpeed = 0;
    AudioClip SpawnSound, TriggerSound1, TriggerSound2, HitSound1, HitSound2, HitSound3;

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void ChangeLayer();
    void DestroyObject();

private:
    void Play(const AudioClip& clip);
};

}  // namespace jv
