#include "games/ghost/ghost_ai_player.h"

#include <algorithm>
#include <cmath>

#include "games/ghost/ghost_game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
constexpr float kHuntTurn = 7.0f;     // per second, a bot ghost turning to its prey
constexpr float kStickTurn = 10.0f;   // per second, a human ghost turning to its stick
constexpr float kPushBelow = 3.0f;    // a bot ghost pushes only while slower than this
constexpr float kSideGrip = 6.0f;     // per second, see Hunt
// A fleeing figure runs at up to 3.5 units/s, a ghost pushes only up to 3:
// two figures left running round the yard with the ghosts in a pack behind
// them could keep ahead for ever. The longer the ghosts haunt, the bolder
// they grow: past the first half minute a ghost's push keeps on to a higher
// speed, a unit/s more every half minute, until no figure outruns it.
constexpr float kBoldAfter = 30.0f;   // seconds of haunting before the ghosts grow bolder
constexpr float kBolderBy = 1.0f / 30.0f;  // units/s of push speed gained per second after that
}  // namespace

void GhostAiPlayer::Awake() {
    if (!IsSceneGhost) CheckTarget = GetComponent<ObjectSense>();
    if (!Source) Source = GetComponent<AudioSource>();
    rb = GetComponent<Rigidbody2D>();
    transform().SetLocalScale({0, 0, 0});
    if (AudioSource* s = Source.get()) s->PlayOneShot(GhostLaugh);
    AiSpeed = Random::Range(1.8f, 2.5f);
    Speed = Random::Range(1.8f, 2.5f);
    if (Rigidbody2D* body = rb.get()) body->SetDrag(Random::Range(0.7f, 1.0f));
    LastRotation = transform().rotation();
}

void GhostAiPlayer::Update() {
    const float dt = Time::deltaTime();
    Vector3 size = transform().localScale();
    if (!(size == NormalScale)) transform().SetLocalScale(Vector3::Lerp(size, NormalScale, dt));  // swells into view
    if (IsAIPlayer) return;
    Vector2 axes = stick_.Read(HorizontalAxys, VertivcalAxys);
    if ((axes.x == 0 && axes.y == 0) || !IsSMove) {
        transform().SetRotation(LastRotation);
        return;
    }
    float angle = std::atan2(-axes.x, axes.y) * kRad2Deg;
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Z(angle), dt * kStickTurn));
}

void GhostAiPlayer::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (IsSMove) {
        HauntTime += dt;
        if (IsAIPlayer) {
            Hunt(dt);
        } else {
            Vector2 axes = stick_.Read(HorizontalAxys, VertivcalAxys);
            if (axes.x != 0 || axes.y != 0) transform().Translate(Vector3(axes) * (Speed * dt));
        }
    }
    Rigidbody2D* body = rb.get();
    MoveSpeed = body ? body->velocity().magnitude() : 0;
    LastRotation = transform().rotation();
}

void GhostAiPlayer::Hunt(float dt) {
    if (ObjectSense* sense = CheckTarget.get()) Puck = sense->Puck;
    GameObject* prey = Puck.get();
    if (!prey) return;
    targetPosition = prey->transform().position();
    Vector3 d = targetPosition - transform().position();
    float angle = std::atan2(d.y, d.x) * kRad2Deg;
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), Quaternion::Z(angle), dt * kHuntTurn));
    Rigidbody2D* body = rb.get();
    if (!body) return;
    const float pushBelow = kPushBelow + kBolderBy * std::max(0.0f, HauntTime - kBoldAfter);
    if (MoveSpeed <= pushBelow) body->AddForce(transform().right().xy() * AiSpeed);
    // The push only comes while the ghost is slow, and in between it coasts
    // on: with nothing but its light drag to take the sideways part of its
    // speed away, it ends up circling a figure that stands still, about
    // 3 / drag units out, and never touches it. A hunting ghost grips: most
    // of its sideways speed goes within a fraction of a second.
    Vector2 ahead = transform().right().xy();
    Vector2 v = body->velocity();
    float along = Vector2::Dot(v, ahead);
    Vector2 sideways = v - ahead * along;
    body->SetVelocity(ahead * along + sideways * (1.0f - Clamp01(kSideGrip * dt)));
}

void GhostAiPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* figure = collision.gameObject;
    // Two ghosts on one figure in the same step: it is caught once.
    if (!figure || !figure->CompareTag("Player") || figure->IsDestroying()) return;
    Catch(*figure);
}

void GhostAiPlayer::Catch(GameObject& figure) {
    Vector3 at = figure.transform().position();
    Quaternion facing = figure.transform().rotation();
    if (DeathEffect) Instantiate(DeathEffect, at, facing);
    const int players = PlayerPrefs::GetInt(keys::kPlayerNumers);
    const int needBot = PlayerPrefs::GetInt(keys::kNeedBot);
    // Which ghost a seat's figure becomes: a bot seat's a bot ghost, a
    // human's one steered by the same stick.
    const std::string& name = figure.name;
    int seat = -1;
    for (int k = 0; k < 4; ++k)
        if (name == kSeatObjectNames[static_cast<size_t>(k)]) seat = k;
    if (seat < 0) {
        Destroy(&figure);
        return;
    }
    const SeatRole role = SeatRoleFor(players, needBot, seat);
    const Template* ghost = role == SeatRole::Bot     ? &BotGhosts[static_cast<size_t>(seat)]
                            : role == SeatRole::Human ? &HumanGhosts[static_cast<size_t>(seat)]
                                                      : nullptr;
    if (GameObject* cam = FindWithTag("MainCamera")) cam->SendMessage("AddName", name);
    // The new ghost is as bold as the one that made it.
    if (ghost && *ghost)
        if (GameObject* made = Instantiate(*ghost, at, facing))
            if (auto* g = made->GetComponent<GhostAiPlayer>()) g->HauntTime = HauntTime;
    Destroy(&figure);
}

}  // namespace jv
