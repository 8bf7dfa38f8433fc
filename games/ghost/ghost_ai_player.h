#pragma once

#include <array>
#include <string>

#include "platform/sense/sense.h"
#include "platform/input/stick_reader.h"
#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// A ghost. The one placed in the scene and every caught bot's ghost hunt the
// nearest figure; a caught human's ghost is steered by that seat's stick.
// Whatever catches a figure turns it into a ghost of its own seat.
class GhostAiPlayer : public Component {
public:
    bool IsSceneGhost = false;
    AudioClip GhostLaugh;
    Ref<AudioSource> Source;
    bool IsAIPlayer = false;
    bool IsSMove = true;
    float MoveSpeed = 0;
    float Speed = 2;
    Quaternion LastRotation;
    std::string HorizontalAxys, VertivcalAxys;
    Template DeathEffect;
    std::array<Template, 4> HumanGhosts;
    std::array<Template, 4> BotGhosts;
    Ref<Rigidbody2D> rb;
    Vector3 NormalScale{0.35f, 0.35f, 0.35f};
    Ref<ObjectSense> CheckTarget;
    Ref<GameObject> Puck;
    Vector3 targetPosition;
    float AiSpeed = 2;
    // Seconds the ghosts have been haunting: from the first ghost's release,
    // handed on to every ghost a catch makes.
    float HauntTime = 0;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    void Hunt(float dt);
    void Catch(GameObject& figure);
    StickReader stick_;
};

}  // namespace jv
