#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/engine/world.h"
#include "platform/physics2d/physics2d.h"

namespace jv {

// What the human tank (TankScript) and the bot tank (TankAI) share: the
// reload, turning and driving, shots, bonuses, the flag carry of capture
// the flag and the destruction of the classic match. The subclasses add
// how the button is pressed: a seat's finger or the bot's timers and rays.
class TankPiece : public Component {
public:
    TankPiece();

    // --- capture the flag (set in the scene) ---
    bool isRed = false;
    Ref<Component> FlagController;  // the main camera's capture-the-flag controller, if any
    Ref<GameObject> Flag;           // shown while the tank carries the enemy flag
    bool IsGetFlag = false;
    std::string FlagTag, MyBaseTag;
    AudioClip powerUp;
    std::string StartTag;  // the tag restored when a shield ends
    bool IsCaptureFlag = false;

    float MoveTimer = 0;  // since the button was last released
    std::array<Ref<GameObject>, 5> Bullet;  // icons
    int BulletCount = 0;
    float BulletTimer = 0;
    Ref<GameObject> Shield;
    Vector3 StartScale{1, 1, 1};
    float scalingRate = 0.05f;
    Vector3 NewScale{0.6f, 0.6f, 0.6f};
    std::array<Ref<GameObject>, 2> TankHead;  // normal turret, laser turret
    Template StarEffect;
    Template LaserShot;
    std::array<Ref<GameObject>, 2> LaserTransform;
    AudioClip LaserShootSound, LaserBonusSound, ShieldOnSound, ToySound;
    float BonusTimer = 0;
    int RandomBonus = 0;  // 0 none, 1 shrink, 2 laser, 3 shield
    bool IsBonus = false;
    std::vector<Ref<GameObject>> Trails;  // track marks, left behind when destroyed
    Template TankBody, BigExplosion;      // wreck, explosion
    Template BulletShot;
    Ref<GameObject> BulletTransform;  // the gun muzzle
    float Speed = 140;                // turning, degrees per second
    float curSpeed = 0;
    int RandomSpeed = 0;  // 1 turning with +Speed, 2 with -Speed
    bool IsRotation = true;
    float Movespeed = 5;  // driving, units per second
    AudioClip TankSound;
    Ref<AudioSource> Source;  // shots and bonus sounds
    bool IsShoot = false;
    Ref<Animation> Anim;
    AudioClip ShotFiring;
    Ref<AudioSource> FireSource;  // the engine loop
    bool IsSMove = false;
    bool IsReset = false;
    bool Deathmatch = false;

    static constexpr int kMaxBullets = 5;
    static constexpr float kReloadSeconds = 1.5f;
    static constexpr float kBonusSeconds = 10.0f;
    static constexpr float kDeathmatchBonusSeconds = 2.5f;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void Go();
    // Classic match: out for good, leaving a wreck, an explosion and the tracks.
    void DestroyTank();
    // Starts bonus 1 (shrink), 2 (laser) or 3 (shield), as a box gives it.
    void StartBonus(int bonus);
    bool LaserRuns() const { return IsBonus && RandomBonus == 2; }
    void ReverseTurn();
    // What a ray may meet of this tank: nothing (off), a circle round the
    // hull where Box2D has it, at any scale a bonus gives it, with the
    // circle's centre inside the hull, or, when that is not known, anything.
    // Lets a bot skip rays that could only see walls.
    struct RayBounds {
        enum Kind { None, Circle, Anywhere } kind = Anywhere;
        Vector2 centre;
        float radius = 0;
        Collider2D* hull = nullptr;  // with a circle
    };
    RayBounds HullBounds() const;
    // The point lies inside the box hull: a ray from there never reports
    // the hull (Box2D's polygons answer rays entering them only).
    bool HullHolds(Vector2 p) const;

protected:
    virtual bool ShowsIcons() const { return true; }
    // The bot's decision timers; they run right after MoveTimer grows.
    virtual void Decide(float dt) {}
    // A bot drives only while its drive lasts.
    virtual bool MayDrive() const { return true; }
    // Whether a requested shot goes off this frame.
    virtual bool ShotGoesOff() { return IsShoot; }
    virtual void AfterShot(float dt) {}
    virtual void OnRespawn() {}

private:
    void Reload(float dt);
    // Shows the first `count` bullet icons, hides the rest.
    void ShowBullets(int count);
    void Move(float dt);
    void Shoot(float dt);
    // Returns true while the bonus runs: nothing else happens that frame.
    bool RunBonus(float dt);
    void EndBonus(float dt);
    void SetHeads(bool laser);
    void Fire(const Template& shot, const Ref<GameObject>& muzzle);
    float BonusSeconds() const { return Deathmatch ? kDeathmatchBonusSeconds : kBonusSeconds; }

    static constexpr float kSmallest = 1e-3f;  // a hull or scale below this is not trusted to have a shape
    int bulletsShown_ = -1;  // icons last shown; -1 before the first time
    Ref<Collider2D> hull_;
    float reach_ = -1;  // from the body's centre to the hull's farthest point; below zero: unknown
};

}  // namespace jv
