#include "games/ninja/ninja_script.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/match_controller.h"
#include "shell/stored_keys.h"

namespace jv {

NinjaScript::NinjaScript() {
    Operation("Woosh", &NinjaScript::Woosh);
    Operation("SetHealthBar", &NinjaScript::SetHealthBar);
}

void NinjaScript::BecomeBot() {
    IsAiPlayer = true;
    // Red's own ninja, made a bot, would keep the stick's speed and push
    // fifteen times as hard as the other bots.
    MoveSpeed = BotMoveSpeed;
    NeedTime = Random::Range(0.5f, 1.5f);
    CheckTarget = gameObject().GetComponentInChildren<ObjectSense3D>(true);
    if (ObjectSense3D* sense = CheckTarget.get()) sense->SetEnabled(true);
    RandomVector = {Random::Range(min, max), Random::Range(min, max), 0};
}

void NinjaScript::Awake() {
    if (IsAiPlayer) BecomeBot();
    // The collision scripts recognise weapons by this tag: a MyTag of "RedTeam" gives
    // "RedTeamWeapon", one of the names in their kTeamWeapons lists.
    for (auto& w : WeaponObject)
        if (GameObject* o = w.get()) o->tag = MyTag + "Weapon";
    if (!Source) Source = GetComponent<AudioSource>();
    SetGravity(false);
    if (Head) rb = Head->GetComponent<Rigidbody>();
}

void NinjaScript::SetGravity(bool on) {
    for (auto& r : rbArray)
        if (Rigidbody* body = r.get()) body->SetUseGravity(on);
}

void NinjaScript::Play(const AudioClip& clip) {
    if (AudioSource* s = Source.get()) s->PlayOneShot(clip);
}

void NinjaScript::Update() {
    if (IsAiPlayer) {
        if (!UseGravity && IsSMove) {
            SetGravity(true);
            UseGravity = true;
        }
    } else if (IsSMove && !isReady) {
        // A push along one axis alone does not start the ninja: only a
        // diagonal one does.
        const Vector2 s = stick_.Read(HorizontalAxys, VertivcalAxys);
        if (s.x != 0 && s.y != 0) {
            SetGravity(true);
            isReady = true;
        }
    }

    // The IsDestroying test keeps a second Update from setting off another explosion or adding the
    // name twice.
    if (Health <= 0 && !gameObject().IsDestroying()) {
        if (Explosion && TorsoObject)
            Instantiate(Explosion, TorsoObject->transform().position(), TorsoObject->transform().rotation());
        if (PlayerPrefs::GetInt(keys::kIsCups) == 1)
            if (GameObject* cam = FindWithTag("MainCamera"))
                if (auto* c = cam->GetComponent<MatchController>()) c->AddName(gameObject().name);
        Destroy(&gameObject());
    }
}

void NinjaScript::FixedUpdate() {
    Rigidbody* head = rb.get();
    if (!head) return;
    if (!IsAiPlayer) {
        // The force follows isReady alone, not IsSMove: a started ninja
        // still answers its stick after the match ends.
        const Vector2 s = stick_.Read(HorizontalAxys, VertivcalAxys);
        if (isReady) head->AddForce(Vector3{s.x, s.y, 0} * MoveSpeed);
        return;
    }
    if (!IsSMove) return;
    if (ObjectSense3D* sense = CheckTarget.get()) Puck = sense->Puck;
    // What it saw last is gone and nothing is in sight: a wandering bot
    // would leave an idle ninja hanging out of reach for good.
    if (!Puck) Puck = NearestRival();
    if (GameObject* target = Puck.get()) {
        targetPosition = target->transform().position();
        const Vector3 to = (targetPosition - Head->transform().position()).normalized();
        strikeClock_ += Time::fixedDeltaTime();
        if (strikeClock_ >= StrikeTime + BackTime) {
            strikeClock_ = 0;
            backSide_ = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
        }
        const Vector3 side{-to.y, to.x, 0};
        const Vector3 push = strikeClock_ < StrikeTime ? to : side * backSide_ - to;
        head->AddForce(push * BotPush + Vector3{0, BotLift, 0});
    } else {
        head->AddForce(RandomVector * MoveSpeed);
        ChangeDirection += Time::fixedDeltaTime();
        if (ChangeDirection >= NeedTime) {
            NeedTime = Random::Range(1.0f, 2.0f);
            RandomVector = {Random::Range(min, max), Random::Range(min, max), 0};
            ChangeDirection = 0;
        }
    }
}

GameObject* NinjaScript::NearestRival() const {
    if (!RivalLayers || !Head) return nullptr;
    constexpr float kAnywhere = 100;  // past every corner of the arena
    std::vector<Collider*> found = Physics::OverlapSphere(Head->transform().position(), kAnywhere, RivalLayers);
    if (found.empty()) return nullptr;
    return &(*std::min_element(found.begin(), found.end(), DistanceComparer3D(*Head)))->gameObject();
}

void NinjaScript::AddDamage(float value) {
    // Health must drop before SetHealthBar reads it, and it may fall below zero.
    Health -= value;
    Play(Random::Range(1, 3) == 2 ? Punch2 : Punch1);
    SetHealthBar();
}

void NinjaScript::Woosh() { Play(Random::Range(1, 3) == 2 ? WHOOSH2 : WHOOSH1); }

void NinjaScript::SetHealthBar() {
    GameObject* bar = HealthBar.get();
    if (!bar) return;
    Vector3 s = bar->transform().localScale();
    // Health 45 gives a width of 0.45 and -5 gives 0; y and z keep their scale.
    s.x = std::clamp(Health / 100.0f, 0.0f, 1.0f);
    bar->transform().SetLocalScale(s);
}

}  // namespace jv
