#include "games/bumper/metal_ball_script.h"

#include "games/bumper/bumper_car_game_controller.h"
#include "platform/engine/game_object.h"

namespace jv {

namespace {
constexpr float kSlowBall = 5.0f;     // below this a car speeds the ball up
constexpr float kCarBoost = 1.5f;
constexpr float kSpawnLayerFor = 1.5f;  // seconds on the template's layer
constexpr float kGoalLifetime = 3.0f;

Vector3 Reflect(Vector3 v, Vector2 n) {
    Vector3 normal{n.x, n.y, 0};
    return v - normal * (2.0f * Vector3::Dot(v, normal));
}
}  // namespace

MetalBallScript::MetalBallScript() {
    Operation("ChangeLayer", &MetalBallScript::ChangeLayer);
    Operation("DestroyObject", &MetalBallScript::DestroyObject);
}

void MetalBallScript::Awake() {
    MyCollider = GetComponent<Collider2D>();
    rb = GetComponent<Rigidbody2D>();
    Source = GetComponent<AudioSource>();
    if (GameObject* cam = FindWithTag("MainCamera")) BGC = cam->GetComponent<BumperCarGameController>();
    if (Rigidbody2D* body = rb.get()) body->SetVelocity(transform().up().xy() * Speed);
    Invoke("ChangeLayer", kSpawnLayerFor);
    Play(SpawnSound);
}

void MetalBallScript::FixedUpdate() {
    if (Rigidbody2D* body = rb.get()) {
        oldVel = body->velocity();
        mySpeed = oldVel.magnitude();
    }
}

void MetalBallScript::OnCollisionEnter2D(const Collision2D& collision) {
    Rigidbody2D* body = rb.get();
    if (!body || collision.contacts.empty()) return;
    Vector2 n = collision.contacts.front().normal;
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) {
        Vector3 v = mySpeed < kSlowBall ? oldVel * kCarBoost : oldVel;
        body->SetVelocity(Reflect(v, n).xy());
        Play(HitSound3);
    } else {
        body->SetVelocity(Reflect(oldVel, n).xy());
        Play(Random::Range(1, 3) == 1 ? HitSound1 : HitSound2);
    }
}

void MetalBallScript::OnTriggerEnter2D(Collider2D& other) {
    static const char* kGoals[] = {"RedTeam", "BlueTeam", "GreenTeam", "YellowTeam"};
    for (const char* goal : kGoals) {
        if (!other.CompareTag(goal)) continue;
        // Every entry counts, even a second one before the ball goes away.
        if (BumperCarGameController* c = BGC.get()) c->Call(goal);
        Invoke("DestroyObject", kGoalLifetime);
        Play(Random::Range(1, 3) == 1 ? TriggerSound1 : TriggerSound2);
        return;
    }
}

void MetalBallScript::ChangeLayer() {
    // No re-pairing needed: a moving ball's shapes are paired afresh as it
    // leaves its broad-phase box, and rebuilding the shape would re-enter
    // the goal area it may be in.
    gameObject().layer = 0;
}

void MetalBallScript::DestroyObject() { Destroy(&gameObject()); }

void MetalBallScript::Play(const AudioClip& clip) {
    if (AudioSource* s = Source.get(); s && !clip.empty()) s->PlayOneShot(clip);
}

}  // namespace jv
