#pragma once

#include <string>
#include <vector>

#include "platform/input/stick_reader.h"
#include "games/ninja/object_sense3d.h"
#include "platform/audio/audio.h"
#include "platform/engine/world.h"
#include "platform/physics3d/physics3d.h"

namespace jv {

// A floppy ninja: its head is pushed about, by the seat's stick or by a
// bot's target, and the jointed parts and weapons swing after it. It hangs
// without gravity until it starts; at no health it blows up.
class NinjaScript : public Component {
public:
    NinjaScript();

    bool IsAiPlayer = false;
    bool UseGravity = false;
    Ref<ObjectSense3D> CheckTarget;
    Ref<GameObject> Puck;
    Vector3 targetPosition;
    AudioClip Punch1, Punch2, WHOOSH1, WHOOSH2;
    Ref<AudioSource> Source;
    float MoveSpeed = 10;
    float BotMoveSpeed = 2;  // a bot pushes by a position, not a stick: its own speed
    Ref<Rigidbody> rb;
    std::string HorizontalAxys, VertivcalAxys;
    bool IsSMove = false;
    Ref<GameObject> Head;
    std::vector<Ref<Rigidbody>> rbArray;
    bool isReady = false;
    float Health = 100;
    std::vector<Ref<GameObject>> WeaponObject;
    std::string MyTag;
    Ref<GameObject> HealthBar;
    Template Explosion;
    Ref<GameObject> TorsoObject;
    float min = -5, max = 5;
    Vector3 RandomVector;
    float NeedTime = 0;
    float ChangeDirection = 0;
    // A bot's strike: it drives its head at the target with BotPush for
    // StrikeTime, then backs off and to one side for BackTime, so its
    // swords come in fresh again (a ninja pressed against another takes no
    // damage). BotLift holds it up against gravity, as a human's stick can.
    // BotPush is a little over a stick's best (30 each way, 42 on a
    // diagonal): weaker bots leave idle players hanging for minutes, while
    // the 60 first tried made every bot twice as strong as a player.
    float BotPush = 50, BotLift = 10;
    float StrikeTime = 1.2f, BackTime = 0.4f;
    // The other seats' layers: a bot with nothing in sight goes for the
    // nearest of those ninjas wherever it is.
    int RivalLayers = 0;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    void AddDamage(float value);
    void Woosh();
    void SetHealthBar();
    // A seat's own ninja made a bot after it was created (a bots-only run
    // has no separate bot for Red): what a bot does when it is created.
    void BecomeBot();

private:
    void SetGravity(bool on);
    void Play(const AudioClip& clip);
    GameObject* NearestRival() const;
    StickReader stick_;
    float strikeClock_ = 0;
    float backSide_ = 1;  // which way the next backing off turns
};

}  // namespace jv
