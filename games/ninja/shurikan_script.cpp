#include "games/ninja/shurikan_script.h"

#include "platform/engine/game_object.h"

namespace jv {

void ShurikanScript::Awake() {
    rb = GetComponent<Rigidbody>();
    // The burst only places its shurikens: each flies by itself.
    transform().SetParent(nullptr, true);
}

void ShurikanScript::Start() {
    if (Rigidbody* body = rb.get()) body->SetVelocity(transform().right() * Speed);
    Destroy(&gameObject(), LifeTime);
}

void ShurikanScript::Update() {
    // Its angles are held at (0, 0, Speed) whatever the hits turned it by.
    transform().SetRotation(Quaternion::Euler(0, 0, Speed));
}

void ShurikanScript::OnCollisionEnter(const Collision&) {
    if (gameObject().IsDestroying()) return;
    if (SmallExplosion) Instantiate(SmallExplosion, transform().position(), transform().rotation());
    Destroy(&gameObject());
}

}  // namespace jv
