/*
 * Runs one runner: Update carries it to the right, Flip turns its gravity over, and the collision
 * and trigger callbacks ground it, speed it up or take it out of the match. Humans reach Flip
 * through PlayerButton; bots reach it through FixedUpdate, BotRays and AiPlayerJump. Flip obeys
 * IsGrounded, which contacts set and a timer in Update clears, and IsSpeedUp, which a pad sets and
 * SpeedDown clears. Crossing the line or going out reports to the RunGameController on the main
 * camera before the object is destroyed.
 */
#include "games/run/player_script.h"

#include <cmath>

#include "games/run/run_game_controller.h"
#include "games/run/saw_script.h"
#include "platform/engine/game_object.h"
#include "platform/render/shape_renderer.h"
#include "platform/store/player_prefs.h"
#include "shell/options_intro.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {
// The engine's default ray layers: everything but "Ignore Raycast".
constexpr int kDefaultRaycastLayers = ~(1 << 2);
const Vector2 kAhead{1, 0};
const Vector2 kUp{0, 1};

bool Cups() { return PlayerPrefs::GetInt(keys::kIsCups) == 1; }

// Rotates counterclockwise for positive degrees: (1, 0) turned by 30 gives about (0.87, 0.5), and
// by -30 about (0.87, -0.5).
Vector2 Turned(Vector2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The hit is tested first, so a ray that met nothing gives false and its collider is not touched.
bool Tagged(const RaycastHit2D& hit, const char* tag) { return hit && hit.collider->CompareTag(tag); }
}  // namespace

PlayerScript::PlayerScript() {
    // JumpOff and SpeedDown are also named as strings in the Invoke and CancelInvoke calls below,
    // so a rename must change both places.
    Operation("PlayerButton", &PlayerScript::PlayerButton);
    Operation("AiPlayerJump", &PlayerScript::AiPlayerJump);
    Operation("JumpOff", &PlayerScript::JumpOff);
    Operation("SpeedDown", &PlayerScript::SpeedDown);
    Operation("TimeOut", &PlayerScript::TimeOut);
}

RunGameController* PlayerScript::Controller() const {
    GameObject* cam = FindWithTag("MainCamera");
    return cam ? cam->GetComponent<RunGameController>() : nullptr;
}

void PlayerScript::Start() {
    // The forward and diagonal bot rays use this mask and pass through the "Tank" layer; the floor
    // and ceiling rays use kDefaultRaycastLayers instead.
    layerMask = LayerMask::kAll & ~LayerMask::GetMask({"Tank"});
    if (GameObject* sr = MySR.get())
        if (auto* look = sr->GetComponent<ShapeRenderer>()) MyColor = look->color.WithAlpha(0.15f);
    Source = GetComponent<AudioSource>();
    MyScale = &gameObject();
    rb = GetComponent<Rigidbody2D>();
    if (Rigidbody2D* body = rb.get()) body->SetGravityScale(kGravity);
}

void PlayerScript::PlayerButton() {
    if (IsAIPlayer) return;
    Flip();
}

void PlayerScript::AiPlayerJump() {
    if (!IsAIPlayer) return;
    Invoke("JumpOff", 0.5f);  // the hold starts whether or not the flip is allowed
    Flip();
}

// NumCount, the sign of the gravity and the vertical mirroring change together, so they must stay
// in step. IsGrounded is not cleared here: after leaving the surface a runner can still flip again
// until the 0.2 s grace runs out.
void PlayerScript::Flip() {
    // A dash has gravity switched off and the old value kept in MyGravety; a flip during it would
    // be overwritten when SpeedDown restores that value.
    if (!IsGrounded || IsSpeedUp != 0) return;
    if (GameObject* o = MyScale.get()) {
        Vector3 s = o->transform().localScale();
        o->transform().SetLocalScale({s.x, -s.y, s.z});
    }
    Rigidbody2D* body = rb.get();
    AudioSource* src = Source.get();
    if (NumCount == 1) {
        if (body) body->SetGravityScale(kGravity);
        if (src) src->PlayOneShot(Jump2);
        NumCount = 0;
    } else {
        if (body) body->SetGravityScale(-kGravity);
        if (src) src->PlayOneShot(Jump1);
        NumCount = 1;
    }
}

void PlayerScript::Update() {
    // Runs before the IsSMove check, so grounding also expires for a runner that is not moving.
    if (GoTimer) GroundTimer += Time::deltaTime();
    if (GroundTimer >= kGroundGrace) IsGrounded = false;
    if (!IsSMove) return;
    if (IsSpeedUp == 1) {
        timer += Time::deltaTime();
        if (Rigidbody2D* body = rb.get()) body->AddForce(kAhead * kBoostImpulse, ForceMode2D::Impulse);
        // The timer drops to zero after each image, so at most one appears per frame: frames of
        // 0.010 s leave one every second frame, frames of 0.017 s one in each.
        if (timer >= kTrailEvery && trail) {
            Vector3 at = MySR ? MySR->transform().position() : transform().position();
            GameObject* image = World::Current().Instantiate(trail, at, Quaternion::identity(), nullptr, "Trail");
            image->transform().SetLocalScale(transform().localScale());
            if (auto* look = image->GetComponent<ShapeRenderer>()) look->color = MyColor;
            timer = 0;
        }
    } else {
        transform().Translate(Vector3(kAhead) * (Movespeed * Time::deltaTime()));
    }
}

void PlayerScript::OnCollisionEnter2D(const Collision2D& collision) {
    // Destruction waits for the end of the frame, so a runner already out can still get contacts;
    // without this check it could be reported twice.
    if (Gone() || !collision.gameObject) return;
    GameObject& other = *collision.gameObject;
    if (other.CompareTag("Player") || other.CompareTag("Box")) {
        GroundTimer = 0;
        IsGrounded = true;
        GoTimer = false;
    } else if (other.CompareTag("Ground") || other.CompareTag("Ground2") || other.CompareTag("Ground3")) {
        GroundTimer = 0;
        IsGrounded = true;
        GoTimer = false;
        if (dust && !collision.contacts.empty()) {
            GameObject* d = World::Current().Instantiate(dust, collision.contacts.front().point, transform().rotation(),
                                                         nullptr, "Dust");
            d->transform().SetLocalScale(transform().localScale());
        }
    } else if (other.CompareTag("Finish") || other.CompareTag("Track1")) {
        GoOut(&other, true);
    }
}

void PlayerScript::OnCollisionStay2D(const Collision2D& collision) {
    if (Gone() || !collision.gameObject) return;
    GameObject& other = *collision.gameObject;
    if (other.CompareTag("Ground") || other.CompareTag("Player") || other.CompareTag("Box")) {
        IsGrounded = true;
        // Resting on it counts as touching it afresh: otherwise the end of
        // any other contact would unground a runner standing on the floor
        // 0.2 s later, until it touched something new.
        GroundTimer = 0;
        GoTimer = false;
    }
}

// Only starts the countdown. Update ungrounds the runner after 0.2 s unless a new or continuing
// contact resets it first.
void PlayerScript::OnCollisionExit2D(const Collision2D&) { GoTimer = true; }

void PlayerScript::OnTriggerEnter2D(Collider2D& other) {
    if (Gone()) return;
    if (other.CompareTag("SpeedUp")) {
        Rigidbody2D* body = rb.get();
        // A pad met while dashing runs the dash on; the gravity to restore is
        // the one from before the first pad, not the none of the dash.
        if (IsSpeedUp == 0) MyGravety = body ? body->gravityScale() : kGravity;
        if (body) body->SetGravityScale(0);
        IsSpeedUp = 1;
        if (auto* pad = other.gameObject().GetComponent<AudioSource>()) pad->PlayOneShot(Powerup);
        // Drops the pending end of an earlier dash, so the full 0.35 s counts from the latest pad.
        CancelInvoke("SpeedDown");
        Invoke("SpeedDown", kBoostTime);
    } else if (other.CompareTag("FinishLine")) {
        if (finish) World::Current().Instantiate(finish, transform().position(), transform().rotation(), nullptr, "FinishEffect");
        if (RunGameController* c = Controller()) {
            // Must be set before FinishGame, which copies FinishName into the list of names that
            // ends the match.
            c->FinishName = gameObject().name;
            if (Cups()) c->AddNameWinner(gameObject().name);
            c->FinishGame();
        }
        Destroy(&gameObject());
    } else if (other.CompareTag("Finish")) {
        GoOut(&other.gameObject(), false);
    }
}

void PlayerScript::SpeedDown() {
    IsSpeedUp = 0;
    if (Rigidbody2D* body = rb.get()) {
        // Clears the speed built up by the impulses, which would otherwise add to the steady
        // movement Update resumes.
        body->SetVelocity({0, 0});
        body->SetGravityScale(MyGravety);
    }
}

// Callers check Gone first, as this method does not. In cups mode the order of these calls sets
// the points: the first runner out gets 0, the second 1.
void PlayerScript::GoOut(GameObject* parent, bool vibrate) {
    if (vibrate) VibrateIfOn();
    if (Cups())
        if (RunGameController* c = Controller()) c->AddNameLuser(gameObject().name);
    // On a saw the burst goes round with the blade.
    if (parent)
        if (auto* blade = parent->GetComponentInChildren<SawScript>()) parent = &blade->gameObject();
    if (goingOut)
        World::Current().Instantiate(goingOut, transform().position(), Quaternion::identity(), parent, "GoingOut");
    Destroy(&gameObject());
}

void PlayerScript::TimeOut() {
    if (Gone()) return;
    GoOut(nullptr, false);
}

void PlayerScript::Hold(float seconds) {
    IsJump = true;
    Invoke("JumpOff", seconds);
}

void PlayerScript::FixedUpdate() {
    if (IsAIPlayer && IsSMove && !Gone()) BotRays();
}

// Casts seven rays from points around the centre. A flip sets IsJump, so the later rays of the
// same step cannot flip again, and JumpOff lifts the hold.
void PlayerScript::BotRays() {
    const Vector2 p = transform().position2D();
    auto flip = [this] {
        AiPlayerJump();
        IsJump = true;
    };

    // 1. Straight ahead: a wall or obstacle at a random reaction distance;
    // saws and moving blocks ("Track1") a little earlier.
    if (RaycastHit2D hit = Physics2D::Raycast(p, kAhead * SensorLenght, 1e6f, layerMask)) {
        // The distance is drawn anew each physics step, so a flip grows likelier as the obstacle
        // nears: at 2 units about half the draws allow it, below 0.3 all do. A "Track1" hit that
        // fails this draw gets a second one, which succeeds for certain below 3.5.
        if (hit.distance <= Random::Range(0.3f, 4.0f) && !IsJump && !Tagged(hit, "Hazard")) flip();
        else if (hit.distance <= Random::Range(3.5f, 4.3f) && !IsJump && Tagged(hit, "Track1")) flip();
    }
    // 2. At the feet (0.37 below the centre).
    const Vector2 p2 = p + kUp * frontSensorPos.y;
    if (RaycastHit2D hit = Physics2D::Raycast(p2, kAhead * SensorLenght, 1e6f, layerMask)) {
        if (hit.distance <= Random::Range(0.2f, 0.5f) && !IsJump) flip();
        // Reached with IsJump still false only if the line above did not flip; the bot then waits
        // 0.15 s before it may.
        if (Tagged(hit, "Ground2") && !IsJump) Hold(0.15f);
    }
    // 3. At the head (0.37 above the centre).
    const Vector2 p3 = p2 - kUp * (frontSensorPos.y * 2);
    if (RaycastHit2D hit = Physics2D::Raycast(p3, kAhead * SensorLenght, 1e6f, layerMask)) {
        if (hit.distance <= Random::Range(0.2f, 0.5f) && !IsJump) flip();
    }
    // 4 and 5. Down and up from a point just ahead: neither floor nor
    // ceiling there means flip. "Ground3" counts as no surface.
    const Vector2 p4 = p3 + kAhead * frontSensorPos.x;
    // IsGound2 still holds the previous step's answer here, because the upward ray is cast
    // afterwards. During a hold a miss leaves both flags as they were.
    if (RaycastHit2D down = Physics2D::Raycast(p4, -kUp * SensorLenght, 1e6f, kDefaultRaycastLayers)) {
        IsGound = !Tagged(down, "Ground3");
    } else if (!IsJump) {
        IsGound = false;
        if (!IsGound2) flip();
    }
    if (RaycastHit2D up = Physics2D::Raycast(p4, kUp * SensorLenght, 1e6f, kDefaultRaycastLayers)) {
        IsGound2 = !Tagged(up, "Ground3");
    } else if (!IsJump) {
        IsGound2 = false;
        if (!IsGound) flip();
    }
    // 6 and 7. Something deadly diagonally ahead: hold off flipping into it.
    const Vector2 p6 = p4 + kUp * FrontSideSensorPosition;
    if (Tagged(Physics2D::Raycast(p6, Turned(kAhead, 30) * SensorLenght, 1e6f, layerMask), "Finish")) Hold(0.5f);
    const Vector2 p7 = p6 - kUp * (FrontSideSensorPosition * 2);
    if (Tagged(Physics2D::Raycast(p7, Turned(kAhead, -30) * SensorLenght, SensorLenght, layerMask), "Finish"))
        Hold(0.5f);
}

}  // namespace jv
