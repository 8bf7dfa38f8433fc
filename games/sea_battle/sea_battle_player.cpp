#include "games/sea_battle/sea_battle_player.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

namespace {
constexpr float kTurnRate = 10;     // slerp factor per second towards the stick
constexpr float kBotTurnRate = 4.1f;
constexpr float kBallMeanSpeed = 6.5f;  // a ball's average speed over a shot, units/s
constexpr float kOnTarget = 4.0f;       // degrees off the aim point that still count as on it
}  // namespace

SeaBattlePlayer::SeaBattlePlayer() { Operation("Fire", &SeaBattlePlayer::Fire); }

void SeaBattlePlayer::Awake() {
    if (!Anim) Anim = GetComponent<Animation>();
    if (!Source) Source = GetComponent<AudioSource>();
    for (ShapeRenderer* rope : {LeftLine.get(), RightLine.get()})
        if (rope) rope->sortingOrder = 15;
    if (GameObject* f = FakeBall.get()) f->SetActive(true);
    isShoot = true;
    isFire = false;
    // Bots come unloaded: their first shot is 2 s after the start.
    IsReady = !IsAIPlayer;
    LastRotation = transform().rotation();
    // Only a bot reads its sensor.
    if (ObjectSense* sense = CheckTarget.get(); sense && !IsAIPlayer) sense->SetEnabled(false);
}

void SeaBattlePlayer::FixedUpdate() {
    LastRotation = transform().rotation();
    // The ropes move with the catapult; only the pouch moves within it.
    if (!ropesLaid_ || ropesDrawnFor_ != isFire) LayRopes();
    if (IsSMove && IsAIPlayer) BotAim(Time::deltaTime());
}

void SeaBattlePlayer::LayRopes() {
    ropesLaid_ = true;
    ropesDrawnFor_ = isFire;
    if (GameObject* pouch = Pouch.get()) pouch->transform().SetLocalPosition(isFire ? PouchDrawn : PouchRest);
    auto rope = [this](ShapeRenderer* line, int from, int to) {
        GameObject* a = RopePoints[static_cast<size_t>(from)].get();
        GameObject* b = RopePoints[static_cast<size_t>(to)].get();
        if (!line || !a || !b) return;
        // The line's points are in its own object's space.
        const Transform& t = line->transform();
        line->points = {t.InverseTransformPoint(a->transform().position()).xy(),
                        t.InverseTransformPoint(b->transform().position()).xy()};
    };
    rope(LeftLine.get(), 0, 2);
    rope(RightLine.get(), 1, 3);
}

void SeaBattlePlayer::Update() {
    const float dt = Time::deltaTime();
    if (isShoot && !IsReady) {
        ReloadTimer += dt;
        if (ReloadTimer >= kReloadSeconds) {
            ReloadTimer = 0;
            if (GameObject* f = FakeBall.get()) f->SetActive(true);
            if (AudioSource* s = Source.get()) s->PlayOneShot(ReloadSound);
            IsReady = true;
            isFire = false;
        }
    }
    if (IsAIPlayer) return;
    const Vector2 stick = stick_.Read(HorizontalAxys, VertivcalAxys);
    const float h = stick.x, v = stick.y;
    if ((h == 0 && v == 0) || !IsSMove) {
        // Letting go fires; so does the end of the match under a held stick.
        transform().SetRotation(LastRotation);
        if (!isShoot && IsReady) {
            Fire();
            if (Animation* a = Anim.get()) a->Play("SeaBattlePlayerShootAnim");
        }
        return;
    }
    Quaternion toward = Quaternion::Z(std::atan2(h, -v) * kRad2Deg);
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), toward, dt * kTurnRate));
    if (IsReady && !isFire) Draw("SeaBattlePlayerAnimation");
}

void SeaBattlePlayer::Draw(const char* clip) {
    isShoot = false;
    isFire = true;
    if (AudioSource* s = Source.get()) s->PlayOneShot(RopeSound);
    if (Animation* a = Anim.get()) a->Play(clip);
}

void SeaBattlePlayer::Fire() {
    IsReady = false;
    isShoot = true;
    if (AudioSource* s = Source.get()) s->PlayOneShot(Random::Range(1, 3) == 1 ? ShootSound1 : ShootSound2);
    if (GameObject* f = FakeBall.get()) f->SetActive(false);
    if (!CannonBall) return;
    const Transform& muzzle = MuzzlePoint ? MuzzlePoint->transform() : transform();
    GameObject* ball = Instantiate(CannonBall, muzzle.position(), muzzle.rotation());
    ball->name = BolletName;
}

// A ship crossing in front is gone by the time a ball aimed at it arrives:
// the bot turns to where the ship will be, draws as the ship comes within
// 7.5 and lets go once it is within 5.5 and the sling points there.
void SeaBattlePlayer::BotAim(float dt) {
    ObjectSense* sense = CheckTarget.get();
    if (sense) Puck = sense->Puck;
    GameObject* ship = Puck.get();
    if (!ship) return;
    const Vector3 here = transform().position();
    targetPosition = ship->transform().position();
    const float distance = (targetPosition - here).magnitude();
    if (auto* body = ship->GetComponent<Rigidbody2D>()) {
        const Vector2 v = body->velocity();
        targetPosition += Vector3{v.x, v.y, 0} * (distance / kBallMeanSpeed);
    }
    Vector3 d = targetPosition - here;
    Quaternion toward = Quaternion::Z(std::atan2(d.y, d.x) * kRad2Deg);
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), toward, dt * kBotTurnRate));

    const bool onTarget = std::fabs(DeltaAngle(transform().angle2D(), toward.AngleZ())) <= kOnTarget;
    // With ships close behind one another the nearest is often within 5.5
    // already: the bot draws on it there too, and fires on a later step.
    if (distance <= kDrawFrom && IsReady && !isFire) {
        Draw("SeaBattleAiPlayerAnimation");
    } else if (distance <= kFireWithin && onTarget && !isShoot && IsReady) {
        Fire();
        if (Animation* a = Anim.get()) a->Play("SeaBattleAiPlayerShootAnim");
    }
}

}  // namespace jv
