#include "games/tanks/tank_piece.h"

#include <algorithm>
#include <cmath>

#include "games/tanks/tank_game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {

constexpr float kIdleVolume = 0.05f, kIdlePitch = 1.0f;   // turning on the spot
constexpr float kDriveVolume = 0.3f, kDrivePitch = 1.5f;  // driving
// Lerping back to the start scale only ever shrinks the gap, and in floats
// it stalls short of it: a gap this small is the start scale.
constexpr float kScaleSnap = 1e-3f;

GameObject* MainCamera() { return World::Current().FindWithTag("MainCamera"); }

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

}  // namespace

TankPiece::TankPiece() {
    Operation("Go", &TankPiece::Go);
    Operation("DestroyTank", &TankPiece::DestroyTank);
}

void TankPiece::Awake() {
    // The capture-the-flag controller is reached by its operations' names;
    // only that mode's main camera has them.
    FlagController.reset();
    // If several components have the operation, the last one found is kept.
    if (GameObject* cam = MainCamera())
        for (auto& c : cam->components())
            if (c->HasOperation("ActiveRedFlag")) FlagController = c.get();
    // EndBonus puts this tag back after a shield. In capture the flag the value set from outside
    // is kept.
    if (!IsCaptureFlag) StartTag = "Player";
    if (!Source) Source = GetComponent<AudioSource>();
    if (!Anim) Anim = GetComponent<Animation>();
}

void TankPiece::Start() {
    BulletCount = kMaxBullets;
    StartScale = transform().localScale();
    if (AudioSource* engine = FireSource.get()) {
        engine->clip = TankSound;
        engine->loop = true;
        engine->SetVolume(kIdleVolume);
        engine->Play();
    }
    RandomSpeed = Random::Range(1, 3);
    curSpeed = RandomSpeed == 1 ? Speed : -Speed;
    IsReset = true;
    // The hull's reach at the largest scale the tank takes (its own or the
    // shrink bonus's), with its body on the tank itself.
    hull_ = GetComponent<Collider2D>();
    reach_ = -1;
    Collider2D* hull = hull_.get();
    Rigidbody2D* body = hull ? hull->attachedRigidbody() : nullptr;
    if (!body || &body->gameObject() != &gameObject()) return;
    // Centred on the body, with some size at every scale: the body's centre
    // is then always inside the hull.
    const Vector3 now = transform().lossyScale();
    const float scales[] = {now.x, now.y, StartScale.x, StartScale.y, NewScale.x, NewScale.y};
    float scale = 0, smallest = 1e30f;
    for (float v : scales) {
        scale = std::max(scale, std::fabs(v));
        smallest = std::min(smallest, std::fabs(v));
    }
    if (!(hull->offset == Vector2{}) || !(smallest > kSmallest)) return;
    float shape = -1;
    if (hull->kind() == Collider2D::Kind::Box) {
        const Vector2 size = static_cast<BoxCollider2D*>(hull)->size;
        if (std::fabs(size.x) > kSmallest && std::fabs(size.y) > kSmallest) shape = (size * 0.5f).magnitude();
    } else if (hull->kind() == Collider2D::Kind::Circle) {
        const float radius = std::fabs(static_cast<CircleCollider2D*>(hull)->radius);
        if (radius > kSmallest) shape = radius;
    }
    if (shape > 0) reach_ = shape * scale;
}

bool TankPiece::HullHolds(Vector2 p) const {
    const Collider2D* hull = hull_.get();
    return hull && hull->kind() == Collider2D::Kind::Box && hull->OverlapPoint(p);
}

TankPiece::RayBounds TankPiece::HullBounds() const {
    // Queries turn away a hull that is off, and so a tank off (or not yet
    // started: no hull kept).
    if (!gameObject().activeInHierarchy()) return {RayBounds::None, {}, 0, nullptr};
    Collider2D* hull = hull_.get();
    if (!hull) {
        const Collider2D* any = GetComponent<Collider2D>();
        return {any && any->isActiveAndEnabled() ? RayBounds::Anywhere : RayBounds::None, {}, 0, nullptr};
    }
    if (!hull->isActiveAndEnabled()) return {RayBounds::None, {}, 0, nullptr};
    const Rigidbody2D* body = hull->attachedRigidbody();
    if (reach_ < 0 || !body || !body->body()) return {RayBounds::Anywhere, {}, 0, nullptr};
    // Where Box2D has the hull, not where the transform went since.
    return {RayBounds::Circle, body->position(), reach_, hull};
}

void TankPiece::OnEnable() {
    IsGetFlag = false;
    Show(Flag, false);
    if (!IsReset) return;
    // Back in play after being taken out.
    BulletCount = kMaxBullets;
    if (Animation* a = Anim.get()) a->Play("New Animation");
    OnRespawn();
    if (AudioSource* engine = FireSource.get(); engine && !engine->isPlaying()) engine->Play();
    if (Deathmatch) {
        // The spawn shield overwrites RandomBonus, so EndBonus will not undo a bonus that was cut
        // short: its scale and turret are put back here by hand.
        transform().SetLocalScale(StartScale);
        // A laser bonus cut short by the hit must not leave its turret on.
        SetHeads(false);
        Show(Shield, true);
        gameObject().tag = "Untagged";
        RandomBonus = 3;
        IsBonus = true;
        BonusTimer = 0;  // the spawn shield always lasts its full time
    }
}

void TankPiece::Go() { IsSMove = true; }

// Does nothing until Start has picked a direction, because RandomSpeed is still 0.
void TankPiece::ReverseTurn() {
    if (RandomSpeed == 2) {
        RandomSpeed = 1;
        curSpeed = Speed;
    } else if (RandomSpeed == 1) {
        RandomSpeed = 2;
        curSpeed = -Speed;
    }
}

void TankPiece::Update() {
    const float dt = Time::deltaTime();
    Reload(dt);
    if (IsSMove) MoveTimer += dt;
    Decide(dt);
    Move(dt);
    Shoot(dt);
    // RunBonus also returns true on the frame the bonus runs out, so EndBonus starts one frame
    // later.
    if (RunBonus(dt)) return;
    EndBonus(dt);
}

void TankPiece::ShowBullets(int count) {
    // Only this shows or hides the icons: unchanged, nothing to do.
    if (count == bulletsShown_) return;
    for (int i = 0; i < kMaxBullets; ++i) Show(Bullet[static_cast<size_t>(i)], i < count);
    bulletsShown_ = count;
}

void TankPiece::Reload(float dt) {
    if (BulletCount < kMaxBullets) {
        if (ShowsIcons()) ShowBullets(std::max(BulletCount, 0));
        BulletTimer += dt;
        if (BulletTimer >= kReloadSeconds) {
            ++BulletCount;
            BulletTimer = 0;
        }
    } else {
        BulletCount = kMaxBullets;
        BulletTimer = 0;
        if (ShowsIcons()) ShowBullets(kMaxBullets);
    }
}

void TankPiece::Move(float dt) {
    AudioSource* engine = FireSource.get();
    // Turning goes on before the release and after the end: only the
    // button (or the bot's decision) stops it.
    if (IsRotation) {
        if (engine) {
            engine->SetVolume(kIdleVolume);
            engine->SetPitch(kIdlePitch);
        }
        transform().RotateZ(curSpeed * dt);
    } else {
        if (engine) {
            engine->SetVolume(kDriveVolume);
            engine->SetPitch(kDrivePitch);
        }
        if (MayDrive()) transform().Translate(transform().right() * (Movespeed * dt));
    }
}

// Without a muzzle the shot starts at the tank's own position and rotation.
void TankPiece::Fire(const Template& shot, const Ref<GameObject>& muzzle) {
    if (!shot) return;
    Transform& at = muzzle ? muzzle->transform() : transform();
    // Shots carry the shooter's name: that is how a bullet knows whom to spare
    // and whom to credit.
    World::Current().Instantiate(shot, at.position(), at.rotation(), nullptr, gameObject().name);
}

void TankPiece::Shoot(float dt) {
    if (!ShotGoesOff()) return;
    AudioSource* source = Source.get();
    // The laser fires from both muzzles and costs no bullets.
    if (LaserRuns()) {
        if (source) source->PlayOneShot(LaserShootSound);
        if (Animation* a = Anim.get()) a->Play("TankShootLaser");
        Fire(LaserShot, LaserTransform[0]);
        Fire(LaserShot, LaserTransform[1]);
    } else {
        --BulletCount;
        if (source) source->PlayOneShot(ShotFiring);
        if (Animation* a = Anim.get()) a->Play("TankShoot");
        Fire(BulletShot, BulletTransform);
    }
    AfterShot(dt);
    IsShoot = false;
}

// While shrinking, each frame closes scalingRate * 2 * dt of the remaining gap. With the default
// 0.05 that is a tenth per second: after 10 s a gap of 0.4 is down to about 0.4 x 0.37 = 0.15, so
// the scale ends near 0.75, not at 0.6.
bool TankPiece::RunBonus(float dt) {
    if (!IsBonus) return false;
    BonusTimer += dt;
    if (BonusTimer <= kBonusSeconds && RandomBonus == 1)
        transform().SetLocalScale(Vector3::Lerp(transform().localScale(), NewScale, scalingRate * dt * 2));
    if (BonusTimer > BonusSeconds()) {
        BonusTimer = 0;
        IsBonus = false;
    }
    return true;
}

// RandomBonus still names the expired bonus here. Laser and shield are undone in one frame; the
// shrink grows back over many and clears RandomBonus only when the start scale is reached.
void TankPiece::EndBonus(float dt) {
    switch (RandomBonus) {
        case 1: {
            Vector3 s = Vector3::Lerp(transform().localScale(), StartScale, scalingRate * dt * 2);
            if ((s - StartScale).magnitude() < kScaleSnap) {
                s = StartScale;
                RandomBonus = 0;
            }
            transform().SetLocalScale(s);
            break;
        }
        case 3:
            if (!Deathmatch)
                if (AudioSource* source = Source.get()) source->PlayOneShot(ShieldOnSound);
            Show(Shield, false);
            gameObject().tag = StartTag;
            RandomBonus = 0;
            break;
        case 2:
            if (AudioSource* source = Source.get()) source->PlayOneShot(LaserBonusSound);
            SetHeads(false);
            RandomBonus = 0;
            break;
        default:
            break;
    }
}

void TankPiece::SetHeads(bool laser) {
    Show(TankHead[0], !laser);
    Show(TankHead[1], laser);
}

// BonusTimer is not reset here: it relies on RunBonus having zeroed it, so call this only when no
// bonus is running.
void TankPiece::StartBonus(int bonus) {
    AudioSource* source = Source.get();
    RandomBonus = bonus;
    switch (bonus) {
        case 2:
            if (source) source->PlayOneShot(LaserBonusSound);
            // A laser or shield may start while the tank is still growing back from a shrink.
            // RandomBonus no longer says 1 then, so the scale is restored at once.
            transform().SetLocalScale(StartScale);
            SetHeads(true);
            break;
        case 1:
            if (source) source->PlayOneShot(ToySound);
            break;
        case 3:
            if (source) source->PlayOneShot(ShieldOnSound);
            transform().SetLocalScale(StartScale);
            Show(Shield, true);
            gameObject().tag = "Untagged";
            break;
        default:
            break;
    }
    IsBonus = true;
}

void TankPiece::OnTriggerEnter2D(Collider2D& other) {
    GameObject& area = other.gameObject();
    if (area.CompareTag("Box")) {
        // Two tanks on one box in the same step: the first takes it.
        if (area.IsDestroying()) return;
        if (!IsBonus) {
            if (StarEffect) Instantiate(StarEffect, transform().position());
            StartBonus(Random::Range(1, 4));
        }
        // The box is used up even when a running bonus keeps the tank from gaining anything.
        Destroy(&area);
        return;
    }
    if (!IsCaptureFlag) return;
    if (!FlagTag.empty() && area.CompareTag(FlagTag)) {
        if (AudioSource* source = Source.get()) source->PlayOneShot(powerUp);
        area.SetActive(false);  // the flag leaves its base
        IsGetFlag = true;
        Show(Flag, true);
    } else if (!MyBaseTag.empty() && area.CompareTag(MyBaseTag) && IsGetFlag) {
        if (Component* flags = FlagController.get()) {
            flags->Call(isRed ? "AddRedGoal" : "AddBlueGoal");
            flags->Call("GameOver");
        }
    }
}

void TankPiece::DestroyTank() {
    GameObject& self = gameObject();
    // Two bullets in one step: one wreck, one explosion, one name.
    if (self.IsDestroying()) return;
    if (PlayerPrefs::GetInt(keys::kIsCups) == 1)
        if (GameObject* cam = MainCamera())
            if (auto* match = cam->GetComponent<TankGameController>()) match->AddName(self.name);
    // Children would go with the tank, so the tracks are detached first, keeping their place in
    // the world.
    for (auto& trail : Trails)
        if (GameObject* t = trail.get()) t->transform().SetParent(nullptr, true);
    const Vector3 at = transform().position();
    const Quaternion facing = transform().rotation();
    if (TankBody) Instantiate(TankBody, at, facing);
    if (BigExplosion) Instantiate(BigExplosion, at, facing);
    Destroy(&self);
}

}  // namespace jv
