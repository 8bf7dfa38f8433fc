#include "games/sumo/sumo_player.h"

#include <cmath>

#include "platform/store/player_prefs.h"
#include "shell/options_intro.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
constexpr const char* kStopAnimation = "PlayerStopAnimation";
constexpr const char* kMoveAnimation = "PlayerMoveAnimation";
constexpr float kStepSoundPeriod = 0.25f;  // seconds between footsteps while pushing
constexpr float kPushMinSpeed = 2.0f;      // a slower wrestler shoves nobody
constexpr float kSplashDelay = 0.15f;      // time between leaving the arena and the splash
}  // namespace

SumoPlayer::SumoPlayer() {
    Operation("PressButton", &SumoPlayer::PressButton);
    Operation("ButtonUp", &SumoPlayer::ButtonUp);
    Operation("Wait", &SumoPlayer::Wait);
    Operation("CreateWaterSplash", &SumoPlayer::CreateWaterSplash);
}

void SumoPlayer::OnEnable() { transform().SetLocalScale(MyScale); }

void SumoPlayer::Start() {
    body_ = GetComponent<Rigidbody2D>();
    animation_ = GetComponent<Animation>();
    if (!Source) Source = GetComponent<AudioSource>();
    if (!IceSource) IceSource = Source;
    if (Animation* a = animation_.get()) a->Play(kStopAnimation);
    curSpeed = Speed;
    RandomTimer = Random::Range(0.4f, 1.3f);
    InvokeRandomWait = Random::Range(0.5f, 1.2f);
}

void SumoPlayer::PressButton() {
    if (!IsSMove || IsAIPlayer) return;
    IsRotation = false;
    if (Rigidbody2D* rb = body()) {
        rb->SetAngularVelocity(0);
        rb->SetVelocity({0, 0});
    }
}

void SumoPlayer::ButtonUp() { IsRotation = true; }

void SumoPlayer::Wait() { RandomWait = 0; }

void SumoPlayer::FixedUpdate() {
    const float dt = Time::deltaTime();
    Rigidbody2D* rb = body();
    speedIntoStep_ = rb ? rb->velocity().magnitude() : 0;

    const char* clip;
    if (IsRotation || !IsSMove) {
        // Spinning in place: during the countdown, between pushes, and for
        // the winner after the match.
        StepTimer = 0;
        transform().RotateZ(curSpeed * dt);
        clip = kStopAnimation;
    } else {
        StepTimer += dt;
        if (StepTimer >= kStepSoundPeriod) {
            const AudioClip& step = Random::Range(1, 3) == 1 ? Step1 : Step2;
            if (AudioSource* s = Source.get()) s->PlayOneShot(step);
            StepTimer = 0;
        }
        if (rb) rb->AddForce(transform().up().xy() * Movespeed);
        clip = kMoveAnimation;
    }
    if (!IsAIPlayer)
        if (Animation* a = animation_.get()) a->Play(clip);
    if (IsSMove && IsAIPlayer) BotLogic(dt);
}

void SumoPlayer::WatchCalm(float dt) {
    calm_ += dt;
    calmCheck_ -= dt;
    if (calmCheck_ > 0) return;
    calmCheck_ = 0.5f;
    // Wrestlers standing: objects whose (first) wrestler is up, from the
    // world's list of wrestlers rather than a look at every object.
    int standing = 0;
    for (Component* c : World::Current().ComponentsOfType<SumoPlayer>()) {
        GameObject& o = c->gameObject();
        if (o.IsDestroying() || !o.activeInHierarchy()) continue;
        auto* w = o.GetComponent<SumoPlayer>();
        if (w == c && !w->fallen()) ++standing;
    }
    if (standing != wrestlersSeen_) calm_ = 0;
    wrestlersSeen_ = standing;
}

bool SumoPlayer::FacesNearestWrestler() const {
    const Vector2 here = transform().position2D();
    const GameObject* nearest = nullptr;
    float best = 1e30f;
    for (auto& o : World::Current().objects()) {
        if (o.get() == &gameObject() || o->IsDestroying() || !o->activeInHierarchy()) continue;
        auto* w = o->GetComponent<SumoPlayer>();
        if (!w || w->fallen()) continue;
        float d = (o->transform().position2D() - here).sqrMagnitude();
        if (d < best) best = d, nearest = o.get();
    }
    if (!nearest) return false;
    const Vector2 to = nearest->transform().position2D() - here;
    const Vector2 facing = transform().up().xy();
    float off = std::fabs(std::remainder((std::atan2(to.y, to.x) - std::atan2(facing.y, facing.x)) * kRad2Deg, 360.0f));
    return off <= kBoldAimCone;
}

void SumoPlayer::BotLogic(float dt) {
    RandomWait += dt;
    WatchCalm(dt);
    // The ray starts inside our own body, which Box2D does not report; the
    // scene keeps trigger areas out of queries, so the first hit is the
    // nearest other body ahead.
    Vector2 direction = transform().up().xy() * SensorLenght;
    RaycastHit2D hit = Physics2D::Raycast(transform().position2D(), direction);
    if (!hit) return;  // facing open water: carry on as before
    Animation* a = animation_.get();
    // After a long calm a charge that still sees its wrestler runs on to
    // it, instead of resting half-way and turning to the next one.
    const bool bold = calm_ >= kCalmSeconds;
    if (charging_) boldChargeLeft_ -= dt;
    const bool runsOn = bold && charging_ && boldChargeLeft_ > 0;
    // Bold, the nearest wrestler counts as ahead even behind an ice block:
    // the block breaks on the way.
    const bool wrestlerAhead = hit.collider->gameObject().CompareTag("Player") || (bold && FacesNearestWrestler());
    // A bold charge that slips off its wrestler keeps its speed while the way
    // ahead is clear: only a fast wrestler shoves.
    if (!wrestlerAhead && runsOn && hit.distance > kBoldRimCare) return;
    if (wrestlerAhead && (RandomWait >= RandomTimer || runsOn)) {
        // Each bold charge its own length: two bots glued together at the
        // same speed shove nobody, so one of them lets go first.
        if (!charging_) boldChargeLeft_ = Random::Range(1.0f, 2.5f);
        charging_ = true;
        IsRotation = false;
        if (Rigidbody2D* rb = body()) rb->SetAngularVelocity(0);
        if (a) a->Play(kMoveAnimation);
        // Once per charging step: the last of these ends the rest that
        // follows the charge.
        Invoke("Wait", InvokeRandomWait);
    } else {
        charging_ = false;
        IsRotation = true;
        if (a) a->Play(kStopAnimation);
    }
}

void SumoPlayer::PlayBump(AudioSource* on) {
    const AudioClip& clip = Random::Range(1, 3) == 2 ? Ball2 : Ball1;
    if (on) on->PlayOneShot(clip);
}

void SumoPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    Rigidbody2D* rb = body();
    Vector2 self = rb ? rb->position() : transform().position2D();
    Vector2 at = collision.contacts.empty() ? other->transform().position2D() : collision.contacts[0].point;
    Vector2 toContact = (at - self).normalized();

    if (other->CompareTag("Player")) {
        PlayBump(Source.get());
        auto* them = other->GetComponent<SumoPlayer>();
        float theirSpeed = them ? them->speedIntoStep() : (collision.rigidbody ? collision.rigidbody->velocity().magnitude() : 0);
        if (speedIntoStep_ > kPushMinSpeed && speedIntoStep_ > theirSpeed && collision.rigidbody)
            collision.rigidbody->AddForce(toContact * force);
    } else if (other->CompareTag("Hazard")) {
        // Two wrestlers touching one block in the same step: it breaks on
        // the first and bounces nobody else.
        if (other->IsDestroying()) return;
        PlayBump(IceSource.get());
        if (rb) {
            rb->AddForce(toContact * -IceForce);
            rb->SetAngularVelocity(0);
        }
        Destroy(other);
    }
}

void SumoPlayer::OnTriggerStay2D(Collider2D& other) { other.gameObject().tag = "Ground"; }

void SumoPlayer::OnTriggerExit2D(Collider2D& other) {
    if (fallen_ || !other.gameObject().CompareTag("Ground")) return;
    fallen_ = true;
    VibrateIfOn();
    transform().SetLocalScale(NewScale);
    Invoke("CreateWaterSplash", kSplashDelay);
    if (PlayerPrefs::GetInt(keys::kIsCups) == 1)
        if (GameObject* cam = FindWithTag("MainCamera")) cam->SendMessage("AddName", gameObject().name);
}

void SumoPlayer::CreateWaterSplash() {
    if (WaterSplash) Instantiate(WaterSplash, transform().position(), transform().rotation());
    Destroy(&gameObject());
}

}  // namespace jv
