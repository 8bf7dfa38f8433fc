/*
 * Builds the whole world of a tank match from a parsed arena. Each map's entry point names a level
 * file and a mode; the file is loaded and, if it parses, the pieces are put together in a fixed
 * order. Shots, explosions, boxes and planes are not created here: they are Templates, functions
 * that dress an empty object, handed to the tanks, turrets and controller that spawn them during
 * play. The controller and canvas come first because later steps wire things to them, and the
 * arena comes before the turrets, which register with the ArenaRays it leaves on the floor.
 */
#include "games/tanks/tank_scene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/sense/sense.h"
#include "games/tanks/arena_rays.h"
#include "games/tanks/boolet_script.h"
#include "games/tanks/closing_arena.h"
#include "games/tanks/flag_sense.h"
#include "games/tanks/plane_script.h"
#include "games/tanks/tank_ai.h"
#include "games/tanks/tank_deathmatch_controller.h"
#include "games/tanks/tank_game_controller.h"
#include "games/tanks/tank_script.h"
#include "games/tanks/track_marks.h"
#include "games/tanks/turrel_script.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/destroy_by_time.h"
#include "shell/freeze_rotation_child.h"
#include "shell/juice.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

using Shape = ShapeRenderer::Shape;
constexpr float kCell = TankLevel::kCell;

// Tank values. A tank is a little more than a cell long, so a corridor of
// two cells lets it turn on the spot.
constexpr Vector2 kHullSize{0.7f, 0.56f};
constexpr float kTankDrag = 10;  // shoves from other tanks die at once
constexpr float kTurnSpeed = 140;  // degrees per second
constexpr float kDriveSpeed = 5;   // units per second
// Ahead of the hull's front edge at 0.35: a bullet of radius 0.09 starts with its rear at 0.41, so
// at full scale it appears 0.06 clear of its own tank.
constexpr Vector3 kMuzzle{0.5f, 0, 0};
constexpr float kLaserMuzzleY = 0.1f;

// Shots: bodies of mass 1 pushed once, so ForcePower is their speed. At
// 50 steps a second neither moves more than a third of a wall cell per step.
constexpr float kBulletForce = 9;
constexpr float kLaserForce = 15;
constexpr float kBulletRadius = 0.09f;
constexpr Vector2 kLaserSize{0.42f, 0.08f};

constexpr float kPlaneForce = 4;  // a plane crosses the 19-unit arena in about 6 s
constexpr Vector2 kPlaneSize{1.1f, 1.0f};
constexpr float kBoxSize = 0.5f;

constexpr float kTurretRadius = 0.32f;
// In world units: 5.0 / 0.6 is a little over eight cells.
constexpr float kTurretRange = 5.0f;   // the tracking turret's sensor circle
constexpr float kTrackingShootTime = 3.0f;
constexpr float kFixedShootTime = 2.5f;

// Draw order, bottom to top.
enum Order : int {
    // The gaps are in use: wrecks and turrets draw their upper parts at their order + 1, and the
    // closing frame sits at kPlaneOrder - 1. Keep those neighbours free when adding a value.
    kFloorOrder = -30,
    kMarkerOrder = -25,
    kTrackOrder = -20,
    kHoleOrder = -15,
    kWreckOrder = -10,
    kLightOrder = -8,
    kBoxOrder = -5,
    kWallOrder = 0,
    kTurretOrder = 5,
    kTankOrder = 10,
    kHeadOrder = 11,
    kShotOrder = 12,
    kShieldOrder = 15,
    kEffectOrder = 20,
    kIconOrder = 25,
    kPlaneOrder = 30,
};

std::vector<Vector2> StarPoints(float outer, float inner) {
    std::vector<Vector2> p;
    for (int i = 0; i < 10; ++i) {
        float a = (90 + 36.0f * i) * kDeg2Rad;
        float r = i % 2 ? inner : outer;
        p.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return p;
}

// An effect that goes away by itself.
Template Effect(const char* name, float radius, Color color, float life, int order = kEffectOrder) {
    // Captures by value, because the Template runs long after this call has returned. For name
    // that copies only the pointer, so callers must pass a string literal or something that lives
    // as long.
    return [=](GameObject& o) {
        o.name = name;
        AddCircleLook(o, radius, color, order)->outlineWidth = 0;
        o.AddComponent<DestroyByTime>()->LifeTime = life;
    };
}

void StarEffect(GameObject& o) {
    o.name = "StarEffect";
    auto* star = AddLook(o, Shape::Polygon, Color::Hex(0xFFEB3B, 0.9f), kEffectOrder);
    star->points = StarPoints(0.55f, 0.22f);
    o.AddComponent<DestroyByTime>()->LifeTime = 0.8f;
}

// A wreck stays where its tank was destroyed.
void TankBody(GameObject& o) {
    // Only looks are added, no collider and no lifetime: tanks and shots pass over the wreck, and
    // nothing here ever removes it. It has the tank's hull size, and DestroyTank spawns it with
    // the tank's position and rotation, so it covers the same ground.
    o.name = "TankBody";
    AddRectLook(o, kHullSize, Color::Hex(0x37474F), kWreckOrder)->cornerRadius = 0.06f;
    AddRectLook(o, {0.78f, 0.12f}, Color::Hex(0x212121), kWreckOrder, {0, 0.24f});
    AddRectLook(o, {0.78f, 0.12f}, Color::Hex(0x212121), kWreckOrder, {0, -0.24f});
    AddCircleLook(o, 0.16f, Color::Hex(0x263238), kWreckOrder + 1);
    AddRectLook(o, {0.22f, 0.08f}, Color::Hex(0x263238), kWreckOrder + 1, {0.22f, 0.05f});
}

// A tank blowing up bursts and shakes the screen; a shot's hit throws sparks.
const Template kBigExplosion = [](GameObject& o) {
    // Effect only returns a Template; the trailing (o) runs it at once on this object, so the
    // burst below lands on the same one.
    Effect("BigExplosion", 0.7f, Color::Hex(0xFF7043, 0.9f), 0.8f)(o);
    AddBurst(o, 1.0f, 0.14f);
};
const Template kSmallExplosion = [](GameObject& o) {
    Effect("SmallExplosion", 0.22f, Color::Hex(0xFFCA28, 0.9f), 0.3f)(o);
    AddBurst(o, 0.3f, 0);
};
// Drawn below wrecks, boxes, walls and tanks, and it outlasts the spark of the same hit by far: 6
// s against 0.3 s.
const Template kHole = Effect("Hole", 0.1f, Color::Hex(0x3E2723, 0.5f), 6.0f, kHoleOrder);

// Shots are named by whoever fires them; the template leaves the name alone.
Template ShotTemplate(bool deathmatch, bool laser, Color color) {
    // Mode, kind and colour are fixed when the template is made, not when a shot is fired, since
    // the tank or turret keeps this one template and reuses it for each of its shots.
    return [=](GameObject& o) {
        // This layer is what lets a shot fly over bonus boxes and past planes; see SetUpPhysics.
        o.layer = tank_layers::kEffector;
        auto* body = o.AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetMass(1);
        body->SetFreezeRotation(true);
        if (laser) {
            auto* c = o.AddComponent<BoxCollider2D>();
            c->size = kLaserSize;
            // As a trigger a shot reports what it touches instead of bouncing off or shoving it,
            // and the bots' rays, which skip triggers, do not take it for an obstacle.
            c->isTrigger = true;
            AddRectLook(o, kLaserSize, color, kShotOrder)->cornerRadius = 0.04f;
        } else {
            auto* c = o.AddComponent<CircleCollider2D>();
            c->radius = kBulletRadius;
            c->isTrigger = true;
            AddCircleLook(o, kBulletRadius, color, kShotOrder);
        }
        auto* shot = o.AddComponent<BooletScript>();
        shot->ForcePower = laser ? kLaserForce : kBulletForce;
        shot->IsDeathMatch = deathmatch;
        shot->BigExplosion = kBigExplosion;
        shot->SmallExplosion = kSmallExplosion;
        // A laser's Hole stays unset, so only bullets are given a mark to leave.
        if (!laser) shot->Hole = kHole;
    };
}

void BonusBox(GameObject& o) {
    o.name = "BonusBox";
    // TankPiece::OnTriggerEnter2D recognises a box by this tag. A tank that already has a bonus
    // running still uses the box up but gains nothing from it.
    o.tag = "Box";
    o.layer = tank_layers::kBonus;
    auto* area = o.AddComponent<BoxCollider2D>();
    area->size = {kBoxSize, kBoxSize};
    area->isTrigger = true;
    auto* look = AddRectLook(o, {kBoxSize, kBoxSize}, Color::Hex(0xFFB300), kBoxOrder);
    look->art = ShapeRenderer::Art::Crate;
}

void Plane(GameObject& o) {
    o.name = "Plane";
    // On this layer the plane meets only other things in the sky, which are the drop markers and
    // the finish strips, so it crosses walls, tanks and shots untouched.
    o.layer = tank_layers::kSky;
    auto* body = o.AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetMass(1);
    body->SetFreezeRotation(true);
    auto* area = o.AddComponent<BoxCollider2D>();
    area->size = kPlaneSize;
    area->isTrigger = true;
    // Seen from above, nose along +x.
    auto* hull = AddLook(o, Shape::Polygon, Color::Hex(0xECEFF1), kPlaneOrder);
    hull->points = {{0.55f, 0}, {0.3f, 0.08f}, {0.05f, 0.5f}, {-0.1f, 0.5f}, {-0.05f, 0.1f}, {-0.35f, 0.08f},
                    {-0.45f, 0.25f}, {-0.55f, 0.25f}, {-0.5f, 0}, {-0.55f, -0.25f}, {-0.45f, -0.25f},
                    {-0.35f, -0.08f}, {-0.05f, -0.1f}, {-0.1f, -0.5f}, {0.05f, -0.5f}, {0.3f, -0.08f}};
    // No offset is set, so boxes come down from the plane's own centre. PlaneScript gets this
    // child as the place to drop from.
    GameObject* drop = CreateObject("SpawnTransform", &o);
    auto* plane = o.AddComponent<PlaneScript>();
    plane->ForcePower = kPlaneForce;
    plane->BonusBox = BonusBox;
    plane->SpawnTransform = drop;
}

GameObject* Area(const std::string& name, const std::string& tag, int layer, Vector2 at, Vector2 size) {
    return BuildTriggerArea(name, tag, layer, at, size, kMarkerOrder);
}

void SetUpPhysics() {
    using namespace tank_layers;
    LayerMask::SetLayerName(kEffector, "Effector");
    LayerMask::SetLayerName(kBonus, "Bonus");
    LayerMask::SetLayerName(kSky, "Sky");
    LayerMask::SetLayerName(kTank, "Tank");
    // Planes fly above everything; their markers are for them alone.
    for (int l = 0; l < 32; ++l)
        if (l != kSky) Physics2D::IgnoreLayerCollision(kSky, l);
    // Shots pass over bonus boxes, so a box can only be used up by a tank.
    Physics2D::IgnoreLayerCollision(kBonus, kEffector);
    // The bots' rays and the turrets' sensors see solid things only.
    Physics2D::SetQueriesHitTriggers(false);
}

void BuildArena(const TankLevel& level) {
    // The floor also carries the ArenaRays, so there is one per arena and BuildTurrets can find it
    // by type.
    GameObject* floor = CreateObject("Floor");
    AddRectLook(*floor, level.Size(), Color::Hex(0xC8B88A), kFloorOrder)->outlineWidth = 0;

    // The bots' rays find the fixed solids here before they ask the physics.
    auto* solids = floor->AddComponent<ArenaRays>();
    int n = 0;
    for (const auto& w : level.walls) {
        GameObject* wall = CreateObject("Wall" + std::to_string(n++));
        wall->transform().SetPosition(w.centre);
        auto* box = wall->AddComponent<BoxCollider2D>();
        box->size = w.size;
        // The same centre and size go to the collider and to the ray list. Change one without the
        // other and the bots would see a wall where the physics has none, or miss one that stops
        // them.
        solids->AddBox(*box, w.centre, w.size);
        AddRectLook(*wall, w.size, Color::Hex(0x455A64), kWallOrder);
    }
    n = 0;
    for (Vector2 at : level.hazards) {
        GameObject* h = CreateObject("Hazard" + std::to_string(n++));
        h->tag = "Hazard";
        h->transform().SetPosition(at);
        auto* box = h->AddComponent<BoxCollider2D>();
        box->size = {kCell, kCell};
        solids->AddBox(*box, at, {kCell, kCell});
        AddRectLook(*h, {kCell, kCell}, Color::Hex(0xA1887F), kWallOrder)->art = ShapeRenderer::Art::Crate;
    }
}

void BuildTurrets(const TankLevel& level, TankMode mode) {
    // One template serves all the turrets of the arena, since it holds only settings and each shot
    // is a new object.
    const Template laser = ShotTemplate(mode == TankMode::Deathmatch, true, Color::Hex(0xFF1744));
    // Needs BuildArena to have run. Without an ArenaRays the turrets are still built, but are not
    // entered among the fixed solids.
    ArenaRays* solids = World::Current().FindObjectOfType<ArenaRays>();
    int n = 0;
    for (const auto& t : level.turrets) {
        GameObject* o = CreateObject("Turrel" + std::to_string(++n));
        o->transform().SetPosition(t.at);
        o->transform().SetAngle2D(t.angle);
        auto* post = o->AddComponent<CircleCollider2D>();
        post->radius = kTurretRadius;
        if (solids) solids->AddCircle(*post, t.at, kTurretRadius);
        AddCircleLook(*o, kTurretRadius, Color::Hex(0x616161), kTurretOrder);
        // The head that turns (or stands) with the turret: twin laser barrels.
        GameObject* head = CreateObject("TurrelHead", o);
        AddCircleLook(*head, 0.18f, Color::Hex(0xB71C1C), kTurretOrder + 1);
        AddRectLook(*head, {0.3f, 0.06f}, Color::Hex(0x212121), kTurretOrder + 1, {0.25f, kLaserMuzzleY});
        AddRectLook(*head, {0.3f, 0.06f}, Color::Hex(0x212121), kTurretOrder + 1, {0.25f, -kLaserMuzzleY});
        auto* turret = o->AddComponent<TurrelScript>();
        // A tracking turret aims, so it gets the longer ShootTime: 3.0 against 2.5 for one that
        // fires a fixed way.
        turret->IsNeedRotation = t.tracking;
        turret->ShootTime = t.tracking ? kTrackingShootTime : kFixedShootTime;
        turret->LaserShot = laser;
        for (int i = 0; i < 2; ++i) {
            GameObject* m = CreateObject("LaserTransform" + std::to_string(i), o);
            // In line with the barrels drawn at y +0.1 and -0.1. Those are 0.3 long and centred at
            // 0.25, so they end at 0.4 and the shots start 0.05 beyond.
            m->transform().SetLocalPosition({0.45f, i == 0 ? kLaserMuzzleY : -kLaserMuzzleY, 0});
            turret->LaserTransform[static_cast<size_t>(i)] = m;
        }
        // Only a turning turret looks for tanks: a fixed one fires blind.
        if (!t.tracking) continue;
        GameObject* eye = CreateObject("CheckTarget", o);
        auto* sense = eye->AddComponent<Sense>();
        sense->checkRadius = kTurretRange;
        // A mask with one bit per layer, not a layer number: only objects on the tank layer count
        // as targets.
        sense->CheckLayers = 1 << tank_layers::kTank;
        sense->search = TankRangeSearch::Shared();
        turret->CheckTarget = eye;
    }
}

// Builds one complete tank, human or bot. Both kinds are set up through the shared TankPiece
// fields, so they differ only in the component added and in bots starting switched off. The
// muzzles, heads, icons and tracks are children, so they move, turn and shrink with the hull.
GameObject* BuildTank(int seat, bool bot, Vector2 at, TankMode mode) {
    const bool deathmatch = mode == TankMode::Deathmatch;
    const Color colour = SeatColor(seat);
    // A seat's human tank and its bot get the same name. Shots carry the shooter's name, so a hit
    // counts for the seat whichever of the two is playing.
    GameObject* t = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    // Must match the StartTag that TankPiece::Awake sets outside capture the flag: a shield
    // changes the tag to "Untagged" and restores StartTag when it ends.
    t->tag = "Player";
    t->layer = tank_layers::kTank;
    // The position also gives the heading. The way from the spawn to the origin is -at, so a tank
    // at (-6, 3) gets atan2(-3, 6), about -27 degrees: right and slightly down.
    t->transform().SetPosition(at);
    // Facing the middle of the arena.
    t->transform().SetAngle2D(std::atan2(-at.y, -at.x) * kRad2Deg);

    auto* body = t->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);  // seen from above
    // TankPiece turns the tank through its transform; a collision must not add a spin of its own.
    body->SetFreezeRotation(true);
    body->SetDrag(kTankDrag);
    auto* hull = t->AddComponent<BoxCollider2D>();
    // Keep the hull centred and on the same object as the body. TankPiece::Start then knows its
    // reach, half the diagonal of 0.7 by 0.56, about 0.45 at full scale. Otherwise HullBounds
    // answers Anywhere and the bots can skip no rays.
    hull->size = kHullSize;
    // Without friction a tank that meets a wall at an angle slides along it instead of sticking.
    hull->friction = 0;
    auto* look = AddRectLook(*t, kHullSize, colour, kTankOrder);
    look->cornerRadius = 0.06f;
    look->seat = seat;
    look->outlineColor = colour.Scaled(0.45f);
    AddRectLook(*t, {0.78f, 0.13f}, Color::Hex(0x263238), kTankOrder, {0, 0.24f});
    AddRectLook(*t, {0.78f, 0.13f}, Color::Hex(0x263238), kTankOrder, {0, -0.24f});

    // The casts give both branches one type. A tank must have exactly one of these components,
    // since SetTankMoving tries TankScript first and TankAI only if there is none.
    TankPiece* tank = bot ? static_cast<TankPiece*>(t->AddComponent<TankAI>())
                          : static_cast<TankPiece*>(t->AddComponent<TankScript>());
    tank->Speed = kTurnSpeed;
    tank->Movespeed = kDriveSpeed;
    // With this set, a tank that returns to play gets the spawn shield from OnEnable, and bonuses
    // last 2.5 s instead of 10.
    tank->Deathmatch = deathmatch;
    tank->Anim = t->AddComponent<Animation>();
    // Two sources, because TankPiece::Move keeps setting the volume and pitch of the engine loop;
    // shots and bonus sounds played on the same source would be bent along with it.
    tank->Source = t->AddComponent<AudioSource>();
    tank->FireSource = t->AddComponent<AudioSource>();
    tank->TankSound = {"tank_engine"};
    tank->ShotFiring = {"tank_shot"};
    tank->LaserShootSound = {"tank_laser"};
    tank->LaserBonusSound = {"tank_laser_bonus"};
    tank->ShieldOnSound = {"tank_shield"};
    tank->ToySound = {"tank_toy"};
    tank->powerUp = {"tank_power_up"};
    tank->StarEffect = StarEffect;
    tank->TankBody = TankBody;
    tank->BigExplosion = kBigExplosion;
    tank->BulletShot = ShotTemplate(deathmatch, false, Color::Hex(0x212121));
    tank->LaserShot = ShotTemplate(deathmatch, true, Color::Hex(0x00E5FF));

    GameObject* head = CreateObject("TankHead0", t);
    AddCircleLook(*head, 0.17f, colour.Scaled(0.75f), kHeadOrder);
    AddRectLook(*head, {0.32f, 0.09f}, colour.Scaled(0.5f), kHeadOrder, {0.25f, 0});
    GameObject* laserHead = CreateObject("TankHead1", t);
    AddCircleLook(*laserHead, 0.17f, Color::Hex(0x00B8D4), kHeadOrder);
    AddRectLook(*laserHead, {0.3f, 0.06f}, Color::Hex(0x006064), kHeadOrder, {0.25f, kLaserMuzzleY});
    AddRectLook(*laserHead, {0.3f, 0.06f}, Color::Hex(0x006064), kHeadOrder, {0.25f, -kLaserMuzzleY});
    laserHead->SetActive(false);
    // The order counts: SetHeads shows entry 0 for the normal gun and entry 1 while the laser
    // runs. Just one is on at a time, hence the laser head starts hidden.
    tank->TankHead = {head, laserHead};

    GameObject* shield = CreateObject("Shield", t);
    auto* bubble = AddCircleLook(*shield, 0.55f, Color::Hex(0x80DEEA, 0.35f), kShieldOrder);
    bubble->outlineColor = Color::Hex(0x00E5FF, 0.9f);
    // Shown by TankPiece when a shield bonus starts or a deathmatch tank comes back, and hidden
    // again by EndBonus.
    shield->SetActive(false);
    tank->Shield = shield;

    GameObject* muzzle = CreateObject("BulletTransform", t);
    muzzle->transform().SetLocalPosition(kMuzzle);
    tank->BulletTransform = muzzle;
    for (int i = 0; i < 2; ++i) {
        GameObject* m = CreateObject("LaserTransform" + std::to_string(i), t);
        m->transform().SetLocalPosition({0.45f, i == 0 ? kLaserMuzzleY : -kLaserMuzzleY, 0});
        tank->LaserTransform[static_cast<size_t>(i)] = m;
    }

    // Bullet icons above the tank, upright whichever way it faces.
    GameObject* icons = CreateObject("BulletIcons", t);
    // The tank has already been turned to face the middle, so the rotation is reset in world
    // terms; a local identity would lean with the hull.
    icons->transform().SetRotation(Quaternion::identity());
    icons->AddComponent<freezeRotationChild>();
    for (int i = 0; i < TankPiece::kMaxBullets; ++i) {
        GameObject* icon = CreateObject("Bullet" + std::to_string(i), icons);
        // Five icons from x -0.24 to 0.24, centred on the tank. ShowBullets keeps the first ones,
        // so with two bullets left those at -0.24 and -0.12 remain and the row empties from the
        // right.
        icon->transform().SetLocalPosition({-0.24f + 0.12f * i, 0.52f, 0});
        AddCircleLook(*icon, 0.045f, Color::Hex(0xFFF59D), kIconOrder)->outlineWidth = 0.02f;
        tank->Bullet[static_cast<size_t>(i)] = icon;
    }
    // The seat's number and shape, upright under the tank as on every
    // other seat piece (on the hull the turret covered it).
    look->seat = ShapeRenderer::kNoSeat;
    GameObject* badge = CreateObject("SeatBadge", icons);
    badge->transform().SetLocalPosition({0, -0.58f, 0});
    AddCircleLook(*badge, 0.17f, colour, kIconOrder)->seat = seat;

    for (int i = 0; i < 2; ++i) {
        GameObject* trail = CreateObject("Trails" + std::to_string(i), t);
        // Towards the rear and under the two tracks, which are drawn at the same y of 0.24 and
        // -0.24.
        trail->transform().SetLocalPosition({-0.2f, i == 0 ? 0.24f : -0.24f, 0});
        auto* line = AddLook(*trail, Shape::Line, Color::Hex(0x5D4037, 0.35f), kTrackOrder);
        line->lineWidth = 0.1f;
        line->filled = false;
        trail->AddComponent<TrackMarks>();
        // DestroyTank unparents whatever is in this list before the tank goes; a trail left out of
        // it would vanish with the tank.
        tank->Trails.push_back(trail);
    }
    if (bot) t->SetActive(false);  // the controller wakes the bots it needs
    return t;
}

// An object with nothing but a place and a heading, for controllers to spawn or return things at.
GameObject* Point(const std::string& name, Vector2 at, float angle = 0) {
    GameObject* o = CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetAngle2D(angle);
    return o;
}

void BuildPlaneRoutes(const TankLevel& level, TankGameController& match) {
    match.Plane = Plane;
    // PlaneStartPos has two entries, so further flights are ignored. An entry left empty does no
    // harm: when SendPlanes draws it, no plane comes that time and the timer starts over.
    for (size_t i = 0; i < level.planes.size() && i < 2; ++i)
        match.PlaneStartPos[i] = Point("PlaneStartPos" + std::to_string(i), level.planes[i].start,
                                       level.planes[i].heading);
    int n = 0;
    for (Vector2 at : level.drops) {
        // One cell in size and on the sky layer, so planes are the only movers that can trigger
        // it.
        GameObject* marker = Area("SpawnPos" + std::to_string(n++), "SpawnPos", tank_layers::kSky, at, {kCell, kCell});
        // A faint ring on the floor where boxes come down.
        auto* ring = AddCircleLook(*marker, 0.24f, Color::Hex(0xFFFFFF, 0.18f), kMarkerOrder);
        ring->filled = false;
        ring->lineWidth = 0.05f;
    }
    n = 0;
    for (const auto& f : level.finishes) Area("Finish" + std::to_string(n++), "Finish", tank_layers::kSky, f.centre, f.size);
}

// Sudden death: a red frame that closes in on the middle after 90 s.
void BuildClosingArena(const TankLevel& level, MatchController& match) {
    GameObject* o = CreateObject("ClosingArena");
    auto* closing = o->AddComponent<ClosingArena>();
    closing->Match = &match;
    closing->FullSize = level.Size();
    GameObject* frame = CreateObject("ClosingFrame", o);
    // Above the tanks, effects and bullet icons, but still under a passing plane.
    auto* look = AddRectLook(*frame, level.Size(), Color::Hex(0xFF1744, 0.9f), kPlaneOrder - 1);
    look->filled = false;  // an outline in its colour
    look->outlineWidth = 0.12f;
    frame->SetActive(false);
    closing->Frame = look;
}

void BuildDeathmatchPieces(const TankLevel& level, TankDeathmatchController& match, GameObject& canvas) {
    // Entry k gets the same spawn at which seat k's tank is built, so a tank returns to where it
    // began.
    for (int k = 0; k < 4; ++k) {
        match.SpawnTransform[static_cast<size_t>(k)] =
            Point(std::string("SpawnTransform") + SeatColorName(k), level.spawns[static_cast<size_t>(k)]);
        GameObject* light = CreateObject("LightAnimation" + std::to_string(k));
        light->transform().SetPosition(level.lights[static_cast<size_t>(k)]);
        auto* glow = AddCircleLook(*light, 0.5f, Color::Hex(0xFFF176, 0.55f), kLightOrder);
        glow->outlineColor = Color::Hex(0xFFFFFF, 0.8f);
        light->traced = true;
        light->SetActive(false);
        match.LightAnimation[static_cast<size_t>(k)] = light;
    }
    // The opening text is what ClockText gives for kMatchSeconds: 120 s is "02 : 00". Change them
    // together, or the clock jumps when it starts.
    match.TimerText.push_back(AddLabel(canvas, "TimerText", "02 : 00", {0, 490, 420, 90}, 64));
    // Scores just inside each seat's button, clear of the spawns.
    const UIRect score[4] = {{-800, -200, 200, 110}, {800, 200, 200, 110}, {-800, 200, 200, 110}, {800, -200, 200, 110}};
    for (int k = 0; k < 4; ++k)
        match.ColorText[static_cast<size_t>(k)] =
            AddSeatLabel(canvas, std::string("ColorText") + SeatColorName(k), "0", score[k], 80, k);
    match.TimerSound = {"timer_beep"};
}

}  // namespace

void BuildTankScene(const TankLevel& level, TankMode mode) {
    // Held in a local variable, so the batch stays open until this function returns and covers
    // everything built below.
    World::BuildBatch batch(World::Current());
    SetUpPhysics();
    // The tallest arena is 18 cells of 0.6, or 10.8 units, which is twice 5.4; the widest, 32
    // cells, is 19.2 units, and together they make a 16:9 field.
    GameObject* cam = BuildMainCamera(5.4f);
    cam->GetComponent<Camera>()->background = Color::Hex(0x5D6D4E);
    FitWholeField(*cam);  // a full-size arena: walls at the screen's top and bottom
    MatchController* match = nullptr;
    TankGameController* classic = nullptr;
    TankDeathmatchController* deathmatch = nullptr;
    // The controller belongs on the camera: TankPiece looks for it on the object tagged
    // MainCamera. The chained assignment keeps both the shared base pointer and the concrete one,
    // and the one left null later tells which extras to build.
    if (mode == TankMode::Classic) match = classic = cam->AddComponent<TankGameController>();
    else match = deathmatch = cam->AddComponent<TankDeathmatchController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*match, *canvas, "music_tanks");

    // Arena first: the turrets add themselves to the ArenaRays it creates.
    BuildArena(level);
    BuildTurrets(level, mode);
    if (classic) BuildPlaneRoutes(level, *classic);
    if (classic) BuildClosingArena(level, *classic);
    if (classic) cam->AddComponent<FlagSense>()->SetArena(level);  // the bots' ways round the walls

    // Seat order, humans' tanks before the bots': the order the trace and
    // the callbacks see them in.
    for (int k = 0; k < 4; ++k) {
        // Red has no separate bot: in a bots-only run its own tank is one.
        GameObject* tank = BuildTank(k, k == 0 && BotsOnly(), level.spawns[static_cast<size_t>(k)], mode);
        match->Player[static_cast<size_t>(k)] = tank;
        // The button reaches the tank's operations by these names. They are plain strings, so a
        // renamed operation would not show up when compiling.
        match->Joystick.push_back(BuildSeatButton(*canvas, k, *tank, "PressButton", "ButtonUp", "PlayerButton"));
    }
    // Bots for seats 1 to 3 go to AIPlayer 0 to 2, one less than the seat. Each stands on the same
    // spawn as its seat's human tank, which works because it is built inactive.
    for (int k = 1; k < 4; ++k) match->AIPlayer.push_back(BuildTank(k, true, level.spawns[static_cast<size_t>(k)], mode));
    if (deathmatch) BuildDeathmatchPieces(level, *deathmatch, *canvas);
}

void BuildTankSceneFromFile(const std::string& assetPath, TankMode mode) {
    std::string error;
    // The mode decides which arena rules the file is held to: a classic one needs its two planes,
    // a deathmatch one its four lights. A file loaded with the wrong mode is refused.
    auto level = TankLevel::Load(assetPath, mode == TankMode::Deathmatch, error);
    if (!level) {
        // A bad level file does not stop the program: the reason goes to stderr and the scene
        // holds just a camera, with no controller, tanks or buttons.
        std::fprintf(stderr, "jollyvale: %s\n", error.c_str());
        World::BuildBatch batch(World::Current());
        BuildMainCamera(5.4f);
        return;
    }
    BuildTankScene(*level, mode);
}

// These let code outside this file use the builders, which are otherwise private to it. The jv::
// is needed: inside tank_parts the bare name would find the wrapper itself and call it without
// end.
void tank_parts::SetUpPhysics() { jv::SetUpPhysics(); }
void tank_parts::BuildArena(const TankLevel& level) { jv::BuildArena(level); }
GameObject* tank_parts::BuildTank(int seat, bool bot, Vector2 at, TankMode mode) {
    return jv::BuildTank(seat, bot, at, mode);
}
GameObject* tank_parts::Point(const std::string& name, Vector2 at, float angle) { return jv::Point(name, at, angle); }

// The entry points take no arguments, so a map is chosen by picking a function. The number matches
// the level file, and the mode must fit the kind of arena in it.
void BuildTankMap1() { BuildTankSceneFromFile("levels/tank1.txt", TankMode::Classic); }
void BuildTankMap2() { BuildTankSceneFromFile("levels/tank2.txt", TankMode::Classic); }
void BuildTankMap3() { BuildTankSceneFromFile("levels/tank3.txt", TankMode::Classic); }
void BuildTankMap4() { BuildTankSceneFromFile("levels/tank4.txt", TankMode::Classic); }
void BuildTankMap5() { BuildTankSceneFromFile("levels/tank5.txt", TankMode::Classic); }
void BuildTankMap6() { BuildTankSceneFromFile("levels/tank6.txt", TankMode::Classic); }
void BuildTankMap7() { BuildTankSceneFromFile("levels/tank7.txt", TankMode::Classic); }
void BuildTankMap8() { BuildTankSceneFromFile("levels/tank8.txt", TankMode::Classic); }
void BuildTankDeathmatch1() { BuildTankSceneFromFile("levels/tankdm1.txt", TankMode::Deathmatch); }
void BuildTankDeathmatch2() { BuildTankSceneFromFile("levels/tankdm2.txt", TankMode::Deathmatch); }

}  // namespace jv
