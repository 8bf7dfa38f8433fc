/*
 * Moves a footballer by stick or by bot logic: FixedUpdate changes the position, Update handles
 * animation, footsteps and the human's turning. The bot takes the ball from its Sense, casts a ray
 * along its right axis and runs either for the goal or for the spot KickSpot picks. The collision
 * callbacks feed into that choice through BallColl. Neither kind of step runs while IsSMove is
 * off.
 */
#include "games/soccer/soccer_player.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/input/input.h"

namespace jv {

namespace {
constexpr const char* kStopAnimation = "PlayerStopAnimation";
constexpr const char* kMoveAnimation = "PlayerMoveAnimation";
constexpr float kStepSoundPeriod = 0.25f;
constexpr float kTurnRate = 10;  // slerp factor per second towards the stick
constexpr float kPinnedMoves = 0.3f;  // a ball that stays within this of where it was...
constexpr float kNearBall = 1.2f;     // ...with the bot this close...
constexpr float kPinnedFor = 1.0f;    // ...for this long is pinned
constexpr float kFreeingFor = 0.6f;
}  // namespace

SoccerPlayer::SoccerPlayer() = default;

void SoccerPlayer::Start() {
    if (!CheckTarget) CheckTarget = GetComponent<Sense>();
    rb = GetComponent<Rigidbody2D>();
    Anim = GetComponent<Animation>();
    if (!Source) Source = GetComponent<AudioSource>();
    if (Animation* a = Anim.get()) a->Play(kStopAnimation);
    LastRotation = transform().rotation();
    // Only BotStep uses the box and the ray mask, so a human needs neither.
    if (!IsAIPlayer) return;
    // The markers are read by child order: up, down, left, right. With fewer than four the box
    // keeps its default values.
    if (GameObject* holder = PlayerBoundaryHolder.get(); holder && holder->transform().childCount() >= 4) {
        const Transform& h = holder->transform();
        playerBoundary.Up = h.GetChild(0)->position().y;
        playerBoundary.Down = h.GetChild(1)->position().y;
        playerBoundary.Left = h.GetChild(2)->position().x;
        playerBoundary.Right = h.GetChild(3)->position().x;
    }
    // The ray looks through the ball (on "Bullet") at what lies behind it.
    if (int bullet = LayerMask::NameToLayer("Bullet"); bullet >= 0) layerMask = ~(1 << bullet);
}

void SoccerPlayer::FixedUpdate() {
    const float dt = Time::deltaTime();
    if (IsSMove) {
        if (IsAIPlayer) BotStep(dt);
        else HumanStep(dt);
    }
    // Saved after the step, so that Stand can put back the rotation the last physics step ended
    // with.
    LastRotation = transform().rotation();
}

void SoccerPlayer::HumanStep(float dt) {
    Vector3 move{Input::GetAxis(HorizontalAxys), Input::GetAxis(VertivcalAxys), 0};
    // The position is set, not driven: the player answers the stick at once.
    transform().Translate(move * (MoveSpeed * dt));
}

void SoccerPlayer::BotStep(float dt) {
    Sense* sense = CheckTarget.get();
    if (sense) Puck = sense->Puck;
    Rigidbody2D* ball = Puck.get();
    Rigidbody2D* body = rb.get();
    if (!ball || !body) return;
    float r = Random::Range(0.5f, 1.0f);
    // Drawn anew each step between MoveSpeed * r and MoveSpeed, so never below half speed: for
    // MoveSpeed 4 and r 0.75 it is 3 to 4.
    float stepSpeed = Random::Range(MoveSpeed * r, MoveSpeed);

    Transform& t = transform();
    Vector2 from = (t.position() + t.up() * frontSensorPos.y).xy();
    RaycastHit2D hit = Physics2D::Raycast(from, t.right().xy(), 1e6f, layerMask);
    // When the ray hits nothing, the heading and targetPosition of an earlier step stay in force.
    if (hit) {
        Vector2 ballAt = ball->position();
        Vector2 aim;
        // The goal becomes the target only while the bot touches the ball and the net lies
        // straight ahead. Otherwise it runs to the kick spot, held inside its box, yet still faces
        // the ball, so it may move sideways.
        if (hit.collider->gameObject().CompareTag("Finish") && BallColl) {
            targetPosition = hit.collider->transform().position();
            aim = targetPosition.xy();
        } else {
            Vector2 kick = KickSpot(ballAt, body->position());
            targetPosition = {Clamp(kick.x, playerBoundary.Left, playerBoundary.Right),
                              Clamp(kick.y, playerBoundary.Down, playerBoundary.Up), 0};
            aim = ballAt;
        }
        Vector2 d = aim - body->position();
        t.SetAngle2D(std::atan2(d.y, d.x) * kRad2Deg);
    }
    Vector2 here = body->position();
    Vector2 d = targetPosition.xy() - here;
    float dist = d.magnitude();
    float maxStep = stepSpeed * dt;
    // Within one step's reach it lands exactly on the target instead of overshooting. That branch
    // also takes a distance of 0, which keeps the division valid.
    body->MovePosition(dist <= maxStep ? targetPosition.xy() : here + d * (maxStep / dist));
}

// Running straight at the ball only pins it against the boards: the bot
// first gets behind it as seen from the goal it attacks, then runs through.
Vector2 SoccerPlayer::KickSpot(Vector2 ball, Vector2 self) {
    const float dt = Time::deltaTime();
    // Measured from the stored spot, not from the last step, so a slow drift adds up and restarts
    // the count once it passes 0.3. While the ball stays put, time counts only when the bot is
    // near.
    if ((ball - pinnedAt_).magnitude() > kPinnedMoves) {
        pinnedAt_ = ball;
        pinnedFor_ = 0;
    } else if ((ball - self).magnitude() < kNearBall && (pinnedFor_ += dt) >= kPinnedFor) {
        float a = Random::Range(0.0f, 360.0f) * kDeg2Rad;
        freeingFrom_ = {std::cos(a), std::sin(a)};
        freeingFor_ = kFreeingFor;
        pinnedFor_ = 0;
    }
    // For these 0.6 seconds the random side overrides the normal line-up, and the direction stays
    // the same throughout.
    if (freeingFor_ > 0) {
        freeingFor_ -= dt;
        return ball + freeingFrom_ * kLineUp;
    }
    Vector2 toGoal = (AttackGoal.xy() - ball).normalized();
    Vector2 toBall = ball - self;
    float dist = toBall.magnitude();
    // The dot product is the cosine between the bot's way to the ball and the ball's way to the
    // goal. With the ball at (0, 0) and the goal at (-8.5, 0), a bot at (2, 0) gets 1 and runs
    // through to (-0.75, 0); one at (-2, 0) gets -1 and heads for (0.75, 0). A bot exactly on the
    // ball has no direction and takes the second case.
    if (dist > 0 && Vector2::Dot(toBall * (1 / dist), toGoal) >= kBehindCos) return ball + toGoal * kLineUp;
    return ball - toGoal * kLineUp;
}

void SoccerPlayer::Update() {
    if (IsAIPlayer) {
        BotAnimation();
        return;
    }
    float h = Input::GetAxis(HorizontalAxys), v = Input::GetAxis(VertivcalAxys);
    if ((h == 0 && v == 0) || !IsSMove) {
        Stand();
        return;
    }
    Footsteps();
    if (Animation* a = Anim.get()) a->Play(kMoveAnimation);
    // The player's up axis turns to where the stick points.
    Quaternion toward = Quaternion::Z(std::atan2(-h, v) * kRad2Deg);
    // Stick right (h 1, v 0) means -90 degrees, a clockwise turn from up. At a frame time of 0.02
    // s the turn covers a fifth of the angle left, so it eases in.
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), toward, Time::deltaTime() * kTurnRate));
}

void SoccerPlayer::BotAnimation() {
    Rigidbody2D* ball = Puck.get();
    if (!IsSMove || !ball) return;
    float x = ball->position().x, L = puckBoundary.Left, R = puckBoundary.Right;
    // The second pair accepts bounds given in reverse. With equal bounds the strict comparisons
    // leave no band at all.
    if (!ball->gameObject().activeInHierarchy() || (x > L && x < R) || (x < L && x > R)) Stand();
    else if (x <= L && x <= R) {
        Footsteps();
        if (Animation* a = Anim.get()) a->Play(kMoveAnimation);
    }
}

void SoccerPlayer::Stand() {
    transform().SetRotation(LastRotation);
    // A new run therefore waits a full step period before its first footstep sounds.
    StepTimer = 0;
    if (Animation* a = Anim.get()) a->Play(kStopAnimation);
}

void SoccerPlayer::Footsteps() {
    StepTimer += Time::deltaTime();
    if (StepTimer < kStepSoundPeriod) return;
    const AudioClip& step = Random::Range(1, 3) == 1 ? Step1 : Step2;
    if (AudioSource* s = Source.get()) s->PlayOneShot(step);
    StepTimer = 0;
}

void SoccerPlayer::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->CompareTag("Ball")) {
        BallColl = true;
        const AudioClip& kick = Random::Range(1, 3) == 1 ? Ball1 : Ball2;
        if (auto* s = other->GetComponent<AudioSource>()) s->PlayOneShot(kick);
    } else if (other->CompareTag("Player") && !collision.contacts.empty()) {
        Rigidbody2D* body = rb.get();
        if (!body) return;
        Vector2 away = (body->position() - collision.contacts[0].point).normalized();
        // Pushes this body alone; another footballer gets its push from its own callback.
        body->AddForce(away * force);
    }
}

// Ends the bot's run for the goal: from the next step it lines up behind the ball again.
void SoccerPlayer::OnCollisionExit2D(const Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Ball")) BallColl = false;
}

}  // namespace jv
