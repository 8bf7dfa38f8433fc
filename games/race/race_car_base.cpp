#include "games/race/race_car_base.h"

#include "games/race/race_game_controller.h"
#include "platform/store/player_prefs.h"
#include "shell/options_intro.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
constexpr float kIdleVolume = 0.05f;
constexpr float kGearTimerFull = 3.5f;  // a gear lasts until the timer is down to 1.7
constexpr float kGearTimerShift = 1.7f;
constexpr float kPitchFallPerSecond = 2.5f;  // standing still, the engine winds down
constexpr float kBoostSeconds = 0.2f;
constexpr float kFlashStep = 0.15f;  // on, off, on, off
constexpr float kSkidVolume = 0.23f;
constexpr float kLapVolume = 0.7f;
}  // namespace

RaceCarBase::RaceCarBase() {
    Operation("PlayWhiteAnim", &RaceCarBase::PlayWhiteAnim);
    Operation("PlayWhiteAnim2", &RaceCarBase::PlayWhiteAnim2);
    Operation("PlayWhiteAnim3", &RaceCarBase::PlayWhiteAnim3);
    Operation("PlayWhiteAnim4", &RaceCarBase::PlayWhiteAnim4);
}

void RaceCarBase::Start() {
    if (!rb) rb = GetComponent<Rigidbody2D>();
    if (!Anim) Anim = GetComponent<Animation>();
    if (AudioSource* s = Source.get()) {
        s->clip = EngineSound;
        s->SetPitch(1);
        s->SetVolume(kIdleVolume);
        s->Play();
    }
    SpeedTimer = kGearTimerFull;
}

bool RaceCarBase::KnockoutRace() const {
    RaceGameController* c = RGC.get();
    return c && c->KnockoutRace();
}

void RaceCarBase::EngineSoundFrame(float dt) {
    AudioSource* s = Source.get();
    float pitch = s ? s->pitch() : 1;
    if (MoveSpeed > 0) {
        if (MoveSpeed < 2 && SpeedCount > 2) SpeedCount = 2;
        if (SpeedTimer > kGearTimerShift) SpeedTimer -= dt;
        if (SpeedTimer <= kGearTimerShift && SpeedCount <= 2) {
            ++SpeedCount;  // a gear change (up to the third): the pitch drops and climbs again
            SpeedTimer = kGearTimerFull;
        }
        if (pitch <= maxPitch) {
            CurPitch = minPitch + MoveSpeed / SpeedTimer;
            pitch = CurPitch;
        } else {
            pitch = maxPitch;
        }
        time = 0;
    } else {
        SpeedCount = 0;
        time += dt;
        pitch = pitch > minPitch ? CurPitch - kPitchFallPerSecond * time : minPitch;
    }
    if (s) s->SetPitch(pitch);
}

void RaceCarBase::BoostFrame(float dt, Vector2 push) {
    if (!IsBonus) return;
    if (BonusTimer <= kBoostSeconds) {
        // One impulse per frame: the boost is stronger at a higher frame rate,
        // and ours is always 60.
        BonusTimer += dt;
        if (Rigidbody2D* body = rb.get()) body->AddForce(push, ForceMode2D::Impulse);
    } else {
        BonusTimer = 0;
        IsBonus = false;
    }
}

void RaceCarBase::OnTriggerEnter2D(Collider2D& other) {
    // A car that is not racing (countdown, finished, game over) ignores the track.
    if (!IsSMove) return;
    const std::string& tag = other.gameObject().tag;
    if (tag == "Track1") {
        // Track1 opens a lap: whatever was visited before it no longer counts.
        if (!IsTrack1) {
            IsTrack1 = true;
            IsTrack2 = IsTrack3 = false;
            TrackCont = 1;
        }
    } else if (tag == "Track2") {
        if (!IsTrack2) {
            IsTrack2 = true;
            ++TrackCont;
        }
    } else if (tag == "Track3") {
        if (!IsTrack3) {
            IsTrack3 = true;
            ++TrackCont;
        }
    } else if (tag == "Finish") {
        int lapsNow = Laps;
        const bool lapDone = TrackCont == 3 && IsTrack3;
        if (lapDone) {
            SelectionIfOn();
            ++Laps;
            OnLap();
            if (AudioSource* s = SkidSource.get()) {
                s->SetVolume(kLapVolume);
                s->PlayOneShot(LapsPlus);
            }
            PlayWhiteAnim();
            lapsNow = Laps;
        }
        TrackCont = 0;
        IsTrack1 = IsTrack2 = IsTrack3 = false;
        RaceGameController* c = RGC.get();
        if (!c) return;
        const std::string& me = gameObject().name;
        if (lapsNow == kLapsToFinish) {
            c->PlayerName = me;
            if (PlayerPrefs::GetInt(keys::kIsCups) == 1) {
                c->AddName(me);
                IsSMove = false;  // stops at the line; the others race on
            }
            c->IGameOver();
        } else if (lapDone && (lapsNow == 1 || lapsNow == 2) && KnockoutRace()) {
            // Only a finished lap is an arrival. Counting every entry would let a
            // car rock back and forth over the line, or a bot knocked back
            // across it, use up the stage and explode the cars still racing.
            c->PlayerName = me;
            c->CheckPlayer();
        }
    } else if (tag == "SpeedUp") {
        if (AudioSource* s = Source.get()) s->PlayOneShot(PowerUpSound);
        PlayWhiteAnim();
        IsBonus = true;
    }
}

void RaceCarBase::OnCollisionEnter2D(const Collision2D& collision) {
    if (!collision.collider || !collision.collider->gameObject().CompareTag("Wheels")) return;
    const AudioClip& clip = Random::Range(1, 3) == 1 ? WheelColSound : WheelColSound2;
    if (AudioSource* s = SkidSource.get()) {
        s->SetVolume(kSkidVolume);
        s->PlayOneShot(clip);
    }
}

void RaceCarBase::PlayWhiteAnim() {
    if (WhiteBody) WhiteBody->SetActive(true);
    Invoke("PlayWhiteAnim2", kFlashStep);
}

void RaceCarBase::PlayWhiteAnim2() {
    if (WhiteBody) WhiteBody->SetActive(false);
    Invoke("PlayWhiteAnim3", kFlashStep);
}

void RaceCarBase::PlayWhiteAnim3() {
    if (WhiteBody) WhiteBody->SetActive(true);
    Invoke("PlayWhiteAnim4", kFlashStep);
}

void RaceCarBase::PlayWhiteAnim4() {
    if (WhiteBody) WhiteBody->SetActive(false);
}

}  // namespace jv
