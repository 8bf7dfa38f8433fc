/*
 * Drives one boxer, human or bot. A press or the bot's own timer leads to Punch, which only starts
 * the motion; Travel carries the body out and back over the next frames, and the score is taken
 * when the body enters a pad's area. Too many quick punches in a row make the boxer dizzy, and
 * MoveOn ends that.
 */
#include "games/box/boxplayer.h"

#include "games/box/box_game_controller.h"
#include "shell/options_intro.h"

namespace jv {

namespace {
constexpr float kPadBackAfter = 0.2f;
}  // namespace

Boxplayer::Boxplayer() {
    Operation("PressButton", &Boxplayer::PressButton);
    Operation("AiButton", &Boxplayer::AiButton);
    Operation("MoveOn", &Boxplayer::MoveOn);
    Operation("PadBack", &Boxplayer::PadBack);
}

void Boxplayer::Awake() {
    if (!Anim) Anim = GetComponent<Animation>();
    if (!Source) Source = GetComponent<AudioSource>();
    if (GameObject* cam = FindWithTag("MainCamera")) Controller = cam->GetComponent<BoxGameController>();
    RandomCount = Random::Range(1.0f, 3.7f);
}

void Boxplayer::PressButton() {
    if (!IsAIPlayer) Punch();
}

void Boxplayer::AiButton() {
    if (!IsAIPlayer) return;
    Punch();
    // A new wait is drawn even when Punch refused, so a bot's rhythm stays irregular.
    RandomCount = Random::Range(0.3f, 3.7f);
}

void Boxplayer::Punch() {
    if (!IsMove || Timer < kPunchEvery) return;
    if (Animation* a = Anim.get()) a->Play("HandAnimation");
    if (AudioSource* s = Source.get()) s->PlayOneShot(Random::Range(1, 3) == 1 ? KickSound1 : KickSound2);
    // Counts quick punches in a row. A punch after a pause sets the count to 0, the next three
    // quick ones bring it to 3, and Update then turns the boxer dizzy.
    if (WaitTimer <= kQuickPunch && PunchCount <= 2) {
        WaitTimer = 0;
        ++PunchCount;
    } else if (WaitTimer > kQuickPunch && PunchCount <= 2) {
        WaitTimer = 0;
        PunchCount = 0;
    }
    Timer = 0;
    punchAge_ = 0;
}

void Boxplayer::Update() {
    const float dt = Time::deltaTime();
    // Comes before the IsMove check, so a boxer stopped in mid-punch still gets back to its rest
    // point.
    Travel(dt);
    if (!IsMove) return;
    Timer += dt;
    WaitTimer += dt;
    if (PunchCount > 2) {
        IsMove = false;
        if (GameObject* d = Dizzy.get()) d->SetActive(true);
        if (AudioSource* s = Source.get()) s->PlayOneShot(HurtSound);
        Invoke("MoveOn", kDizzyFor);
    }
    if (!IsAIPlayer) return;
    AiTimer += dt;
    if (AiTimer >= RandomCount) {
        // In the frame the boxer turns dizzy this can still run, but Punch refuses because IsMove
        // is already off.
        AiButton();
        AiTimer = 0;
    }
}

// The punch: out to the pad, then back. The body is kinematic, so the pad's
// area hears it arrive in the physics step that carries it there.
void Boxplayer::Travel(float dt) {
    if (punchAge_ < 0) return;
    punchAge_ += dt;
    // Rises from 0 to 1 on the way out and falls back to 0 on the return; a negative punchAge_
    // means no punch is under way.
    float reach = punchAge_ <= kPunchOut ? punchAge_ / kPunchOut
                                         : 1 - (punchAge_ - kPunchOut) / kPunchBack;
    if (punchAge_ >= kPunchOut + kPunchBack) {
        reach = 0;
        punchAge_ = -1;
    }
    Vector3 at = Vector3::Lerp(RestPoint, PunchPoint, Clamp01(reach));
    if (auto* rb = GetComponent<Rigidbody2D>()) rb->MovePosition(at.xy());
    else transform().SetPosition(at);
}

void Boxplayer::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Button")) return;
    BoxGameController* c = Controller.get();
    if (c && !c->PressButton) {
        // Has to be set before BoxButton, which reads it to pick the score and the light.
        c->PressCount = MyCount;
        c->BoxButton();
        if (AudioSource* s = Source.get()) s->PlayOneShot(Random::Range(1, 3) == 1 ? ButtonSound1 : ButtonSound2);
    }
    VibrateIfOn();
    // The pad gives even when the box is locked. Both pad positions are fixed points, so repeated
    // hits cannot make it drift.
    if (GameObject* pad = ButtonObject.get()) pad->transform().SetPosition(PadPressedPoint);
    Invoke("PadBack", kPadBackAfter);
}

void Boxplayer::MoveOn() {
    IsMove = true;
    // Without this the next Update would find the count still above 2 and make the boxer dizzy
    // again.
    PunchCount = 0;
    if (GameObject* d = Dizzy.get()) d->SetActive(false);
}

void Boxplayer::PadBack() {
    if (GameObject* pad = ButtonObject.get()) pad->transform().SetPosition(PadRestPoint);
}

}  // namespace jv
