/*
 * Builds the ninja arena entirely in code: camera, controller, screen controls, walls, hazards,
 * boxes, and up to two jointed ninjas per seat. BuildNinjaScene runs the helpers in turn, and each
 * ninja is put together from separate bodies held by joints under one root. Layers and team tags
 * tie it all together: a seat's parts share its layer and tag, its swords and shurikens share one
 * weapon tag, and bots look for targets by layer. Within a ninja, the root's layer and the
 * script's tag must be set before any part is made, because the part helpers copy them. Health
 * displays come last, since they need the finished heads and scripts.
 */
#include "games/ninja/ninja_scene.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "games/colour_dash/box_life_time.h"
#include "games/ninja/child_script.h"
#include "games/ninja/hazard_sweep.h"
#include "games/ninja/health_line_follow.h"
#include "games/ninja/ninja_game_controller.h"
#include "games/ninja/ninja_script.h"
#include "games/ninja/object_sense3d.h"
#include "games/ninja/part_script.h"
#include "games/ninja/shurikan_script.h"
#include "games/ninja/woosh_script.h"
#include "platform/audio/audio.h"
#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics3d/physics3d.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/player_prefs.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "shell/seats.h"

namespace jv {

namespace {

// The arena, centred on the world origin.
constexpr float kHalfWidth = 9, kHalfHeight = 5, kHalfDepth = 1.2f;
constexpr int kNinjaLayer0 = 10;  // one layer per seat: a bot never targets itself
// The ninjas take layers 10 to 13, one per seat, so the boxes start at the next one free and the
// two masks never overlap.
constexpr int kBoxLayer = 14;

// A human pushes with the stick's (h, v), at most 1 each way; a bot with
// no target wanders by a random vector up to 5 each way (a bot with a
// target pushes by its own BotPush). Both lift the rig (about 5.6 mass
// units) under the weak gravity.
constexpr float kHumanMoveSpeed = 30;
// A wander of up to 5 times this is at most 10 each way, against 30 for a full stick. At the
// scene's gravity of 1 the whole rig weighs about 5.6, so both are enough to lift it.
constexpr float kBotMoveSpeed = 2.0f;
constexpr float kBotSenseRadius = 4.5f;

constexpr float kBoxSize = 0.7f, kBoxLife = 9;
// One every 45 degrees all round the ninja.
constexpr int kShurikensPerBurst = 8;
constexpr float kShurikenStart = 1.5f;  // clear of the grabber's own rig
constexpr float kShurikenLife = 2;      // 20 units/s are across the arena by then

constexpr float kStart[4][2] = {{-4, 1.5f}, {4, 1.5f}, {-4, -2}, {4, -2}};  // each seat's own, as far from every wall
// Seat 2 stands lower left and seat 3 lower right, so going round the arena visits 3 before 2.
constexpr int kClockwise[4] = {0, 1, 3, 2};  // the seats round their spots from the upper left
constexpr float kSpawn[][2] = {{-4, -3}, {4, -3}, {0, 3.3f}, {0, -1}, {-7, 3.5f}, {7, 3.5f}};

const Color kSkin = Color::Hex(0xFFCC80), kSteel = Color::Hex(0xCFD8DC), kCloth = Color::Hex(0x263238);

// A fixed block: it has a collider but no rigid body, and the same size serves collider and look.
// With `shown` false there is no MeshRenderer at all, so a caller that goes on to fetch one must
// leave it true, as the floor and the back wall do.
GameObject* Solid(const std::string& name, Vector3 at, Vector3 size, Color color, bool shown = true) {
    GameObject* o = CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    if (shown) {
        auto* look = o->AddComponent<MeshRenderer>();
        look->size = size;
        look->color = color;
        look->castShadows = false;
    }
    return o;
}

// Shared body of the short-lived effects: a sphere that removes itself after `life` seconds. A
// null `clip` means a silent effect with no audio source. The mesh is sized by diameter, hence the
// doubled radius.
void Effect(GameObject& o, const char* name, float radius, Color color, float life, const char* clip) {
    o.name = name;
    auto* look = o.AddComponent<MeshRenderer>();
    look->mesh = MeshRenderer::Mesh::Sphere;
    look->size = {radius * 2, radius * 2, radius * 2};
    look->color = color;
    look->castShadows = false;
    if (clip) {
        auto* s = o.AddComponent<AudioSource>();
        s->clip = {clip};
        s->playOnAwake = true;
    }
    o.AddComponent<DestroyByTime>()->LifeTime = life;
}

void StarEffect(GameObject& o) { Effect(o, "StarEffect", 0.22f, Color::Hex(0xFFF176, 0.9f), 0.3f, nullptr); }
void Spark(GameObject& o) { Effect(o, "Spark", 0.6f, Color::Hex(0xFFFFFF, 0.6f), 0.3f, "box_open"); }
void SmallExplosion(GameObject& o) { Effect(o, "SmallExplosion", 0.35f, Color::Hex(0xFF9800, 0.8f), 0.25f, nullptr); }
void Explosion(GameObject& o) { Effect(o, "Explosion", 1.6f, Color::Hex(0xFF5722, 0.7f), 0.6f, "explosion_big"); }

// Places one shuriken of a burst on a circle round its parent. The same angle sets place and
// rotation, so its local x axis points straight outward: at 22.5 degrees it starts near (1.39,
// 0.57).
void Shuriken(GameObject& o, float angle, int seat) {
    // Must spell the same tag that Sword gives its WooshScript: the seat's prefix, then "Team",
    // then "Weapon".
    o.tag = std::string(kSeatKeyPrefixes[static_cast<size_t>(seat)]) + "TeamWeapon";
    const float a = angle * kDeg2Rad;
    o.transform().SetLocalPosition({kShurikenStart * std::cos(a), kShurikenStart * std::sin(a), 0});
    o.transform().SetLocalRotation(Quaternion::Z(angle));
    auto* rb = o.AddComponent<Rigidbody>();
    rb->SetMass(0.1f);
    // Without this the shurikens would sag under the scene's gravity instead of flying level.
    rb->SetUseGravity(false);
    o.AddComponent<SphereCollider>()->radius = 0.18f;
    auto* look = o.AddComponent<MeshRenderer>();
    look->mesh = MeshRenderer::Mesh::Custom;
    // Built once, on the first shuriken, and shared by all later ones. Four bars crossing at the
    // centre, 45 degrees apart, make an eight-pointed star, since each bar gives two points.
    static const auto star = [] {
        MeshBuilder b;
        for (int k = 0; k < 4; ++k)
            b.Box({}, {0.5f, 0.08f, 0.04f}, kSteel, Quaternion::Z(45.0f * k));
        b.Cylinder({}, 0.06f, 0.06f, Color::Hex(0x455A64), Quaternion::AngleAxis(90, {1, 0, 0}));
        return b.Build();
    }();
    look->custom = star;
    look->color = Color(1, 1, 1, 1);
    auto* s = o.AddComponent<ShurikanScript>();
    s->LifeTime = kShurikenLife;
    s->SmallExplosion = SmallExplosion;
}

// The burst is the grabber's: its shurikens carry the seat's weapon tag, so
// they hurt the others and never their own ninja.
Template ShurikenBurst(int seat) {
    // The seat is captured by value because the template is kept by the picker and run long after
    // this call has returned.
    return [seat](GameObject& o) {
        o.name = "ShurikenBurst";
        // The extra 22.5 degrees gives 22.5, 67.5 and so on up to 337.5, so no shuriken leaves
        // exactly level or upright.
        for (int k = 0; k < kShurikensPerBurst; ++k)
            Shuriken(*CreateObject("Shuriken" + std::to_string(k), &o), 360.0f * k / kShurikensPerBurst + 22.5f, seat);
        auto* s = o.AddComponent<AudioSource>();
        s->clip = {"shuriken_whoosh"};
        s->playOnAwake = true;
        o.AddComponent<DestroyByTime>()->LifeTime = 0.1f;
    };
}

// Used both for the boxes placed at the start and as the controller's RocketBox, so first and
// later boxes are alike. It sets no position or name; whoever makes the box does that.
void Box(GameObject& o) {
    o.tag = "Box";
    o.layer = kBoxLayer;
    auto* area = o.AddComponent<BoxCollider>();
    area->size = {kBoxSize, kBoxSize, kBoxSize};
    // As a trigger the box is passed through and reports the touch, rather than blocking or being
    // knocked about.
    area->isTrigger = true;
    auto* look = o.AddComponent<MeshRenderer>();
    look->size = {kBoxSize, kBoxSize, kBoxSize};
    look->color = Color::Hex(0x8D6E63);
    look->texture = MeshRenderer::Texture::Bricks;
    look->textureScale = 0.35f;
    GameObject* mark = CreateObject("Star", &o);
    // The camera looks from negative z, so the star sits on that face, at -0.36 for a box whose
    // face is at -0.35. The extra 0.01 keeps the two surfaces from flickering through each other.
    mark->transform().SetLocalPosition({0, 0, -kBoxSize / 2 - 0.01f});
    auto* m = mark->AddComponent<MeshRenderer>();
    m->mesh = MeshRenderer::Mesh::Custom;
    MeshBuilder b;
    for (int k = 0; k < 4; ++k) b.Box({}, {0.5f, 0.08f, 0.02f}, kSteel, Quaternion::Z(45.0f * k));
    m->custom = b.Build();
    m->color = Color(1, 1, 1, 1);
    auto* life = o.AddComponent<BoxLifeTime>();
    life->LifeTime = kBoxLife;
    life->StarEffect = Spark;
    life->IsNinja = true;
    life->isRocketBox = true;  // every ninja box is the kind the controller counts
}

// What BuildNinja hands back: the root for the controller's lists and the head for the health
// display. Both stay null for a seat with no separate bot.
struct Rig {
    GameObject* root = nullptr;
    GameObject* head = nullptr;
};

// One moving body of a ninja. `at` is a world position although the part is a child of the root,
// and the layer is copied from the root, so that has to be set first. The drag values damp the
// swinging of the joined parts.
GameObject* Part(GameObject& root, const std::string& name, Vector3 at, float mass, const std::string& team) {
    GameObject* p = CreateObject(name, &root);
    p->tag = team;
    p->layer = root.layer;
    p->transform().SetPosition(at);
    auto* rb = p->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetDrag(0.6f);
    rb->SetAngularDrag(2);
    return p;
}

MeshRenderer* Look(GameObject& o, MeshRenderer::Mesh mesh, Vector3 size, Color color) {
    auto* look = o.AddComponent<MeshRenderer>();
    look->mesh = mesh;
    look->size = size;
    look->color = color;
    return look;
}

// Makes a part one that takes hits. It needs the part's MeshRenderer and Rigidbody in place and
// the ninja's MyTag set, since it reads all three.
void Hurtable(GameObject& part, NinjaScript& ninja, float damage) {
    auto* ps = part.AddComponent<PartScript>();
    ps->MyTag = ninja.MyTag;
    ps->Damage = damage;
    ps->StarEffect = StarEffect;
    GameObject* flash = CreateObject("WhiteFlash", &part);
    flash->transform().SetLocalPosition({});
    auto* look = part.GetComponent<MeshRenderer>();
    // The flash is the part's own shape 8 percent larger, so it covers the part when switched on:
    // a 0.6 wide torso gets a 0.648 wide flash. Later changes to the part's look would not reach
    // it.
    Look(*flash, look->mesh, look->size * 1.08f, Color(1, 1, 1, 0.75f))->castShadows = false;
    flash->SetActive(false);
    ps->WhiteFlash = flash;
    ninja.rbArray.push_back(part.GetComponent<Rigidbody>());
}

template <class J>
J* Join(GameObject& part, GameObject& to, Vector3 anchor, Vector3 axis) {
    // The joint sits on `part` and holds it to `to`; both need their Rigidbody already. Anchor and
    // axis are in the space of `part`, so an anchor at one end of a limb makes it turn about that
    // end.
    auto* j = part.AddComponent<J>();
    j->connectedBody = to.GetComponent<Rigidbody>();
    j->anchor = anchor;
    j->axis = axis;
    return j;
}

// A sword is a body of its own, hung on the arm by a hinge at `hand`. It joins the ninja's list of
// bodies and its list of weapons, but it is not passed to Hurtable, so it gets no PartScript and
// no flash.
GameObject* Sword(GameObject& root, GameObject& arm, NinjaScript& ninja, Vector3 hand, int seat, const std::string& name) {
    // The centre is half a unit above the hand, and the hinge anchor half a unit below the centre,
    // so the hinge lands exactly on the hand. The body itself carries the plain team tag; the
    // weapon tag goes to the script.
    GameObject* w = Part(root, name, hand + Vector3{0, 0.5f, 0}, 0.4f, ninja.MyTag);
    w->AddComponent<BoxCollider>()->size = {0.1f, 1.1f, 0.1f};
    auto* blade = Look(*w, MeshRenderer::Mesh::Box, {0.07f, 0.85f, 0.05f}, kSteel);
    blade->offset = {0, 0.1f, 0};
    GameObject* grip = CreateObject("Grip", w);
    grip->transform().SetLocalPosition({0, -0.42f, 0});
    Look(*grip, MeshRenderer::Mesh::Box, {0.26f, 0.06f, 0.1f}, SeatColor(seat).Scaled(0.6f));
    auto* ws = w->AddComponent<WooshScript>();
    ws->MyTag = ninja.MyTag + "Weapon";
    ws->StarEffect = StarEffect;
    // The z axis points into the screen, so the sword swings only in the plane of the fight, 50
    // degrees to either side of its arm.
    auto* h = Join<HingeJoint>(*w, arm, {0, -0.5f, 0}, {0, 0, 1});
    h->SetLimits(-50, 50);
    ninja.rbArray.push_back(w->GetComponent<Rigidbody>());
    ninja.WeaponObject.push_back(w);
    return w;
}

// Under gravity the upper row is the better start: a bot from there wins
// half as often again as one from the lower row. A human keeps its
// colour's own spot, where it looks for its ninja; the bots turn round the
// spots left by a seeded draw, so no bot seat holds the upper row for good.
std::array<Vector3, 4> StartSpots() {
    // Every seat first gets its own spot; only the bots' entries are overwritten below.
    const int players = PlayerPrefs::GetInt(keys::kPlayerNumers), needBot = PlayerPrefs::GetInt(keys::kNeedBot);
    std::array<Vector3, 4> at;
    for (size_t k = 0; k < 4; ++k) at[k] = {kStart[k][0], kStart[k][1], 0};
    std::vector<size_t> turning;  // in clockwise order
    for (int k : kClockwise)
        if (SeatRoleFor(players, needBot, k) == SeatRole::Bot) turning.push_back(static_cast<size_t>(k));
    // A lone bot has nobody to change places with.
    if (turning.size() < 2) return at;
    // The draw may be 0, which leaves all the bots on their own spots.
    const size_t n = turning.size(), turn = static_cast<size_t>(Random::Range(0, static_cast<int>(n)));
    for (size_t i = 0; i < n; ++i) {
        // Spots are read from kStart and not from `at`, so entries already overwritten do no harm,
        // and a turn of the ring never gives two seats one spot. With bots on 1, 2 and 3 the ring
        // is 1, 3, 2; a turn of 1 sends seat 1 to the lower right, seat 3 to the lower left and
        // seat 2 to the upper right.
        const size_t to = turning[(i + turn) % n];
        at[turning[i]] = {kStart[to][0], kStart[to][1], 0};
    }
    return at;
}

// Builds one ninja with its torso centred on `at` and every other part placed relative to that. A
// seat's human and bot ninja get the same name, layer and team tag. The script goes on the root
// first, because each part and sword registers itself there.
Rig BuildNinja(int seat, bool bot, Vector3 at, NinjaGameController& controller) {
    const size_t s = static_cast<size_t>(seat);
    Rig rig;
    GameObject* root = CreateObject(kSeatObjectNames[s]);
    rig.root = root;
    root->tag = "Player";
    root->layer = kNinjaLayer0 + seat;
    const std::string colour = SeatColorName(seat);
    const std::string team = std::string(kSeatKeyPrefixes[s]) + "Team";
    auto* ninja = root->AddComponent<NinjaScript>();
    ninja->IsAiPlayer = bot;
    ninja->MyTag = team;
    ninja->MoveSpeed = bot ? kBotMoveSpeed : kHumanMoveSpeed;
    // A human's ninja carries the bot speed too, since it can be turned into a bot later through
    // the controller's MakeBot.
    ninja->BotMoveSpeed = kBotMoveSpeed;
    ninja->HorizontalAxys = bot ? "" : "Horizontal" + colour;
    ninja->VertivcalAxys = bot ? "" : "Vertical" + colour;
    ninja->Punch1 = {"punch_hit1"};
    ninja->Punch2 = {"punch_hit2"};
    ninja->WHOOSH1 = {"sword_whoosh1"};
    ninja->WHOOSH2 = {"sword_whoosh2"};
    ninja->Explosion = Explosion;
    ninja->Source = root->AddComponent<AudioSource>();
    const Color clothes = SeatColor(seat);

    // The heaviest part, and the one that head, arms and legs are all joined to. With the head's 1
    // and, on each side, 0.4 for the arm, 0.4 for the sword and 0.5 for the leg, the rig comes to
    // 5.6.
    GameObject* torso = Part(*root, "Torso", at, 2, team);
    torso->AddComponent<CapsuleCollider>()->radius = 0.3f;
    torso->GetComponent<CapsuleCollider>()->height = 1.1f;
    Look(*torso, MeshRenderer::Mesh::Capsule, {0.6f, 1.1f, 0.6f}, clothes)->seat = seat;
    GameObject* belt = CreateObject("Belt", torso);
    belt->transform().SetLocalPosition({0, -0.2f, 0});
    Look(*belt, MeshRenderer::Mesh::Cylinder, {0.64f, 0.12f, 0.64f}, kCloth);
    Hurtable(*torso, *ninja, 1.5f);
    // Only the torso gets a picker, so a box brushed by a limb or a sword is not taken by it.
    auto* picker = torso->AddComponent<ChildScript>();
    picker->ShurikenBurst = ShurikenBurst(seat);
    picker->Spark = Spark;
    ninja->TorsoObject = torso;

    GameObject* head = Part(*root, "Head", at + Vector3{0, 0.9f, 0}, 1, team);
    rig.head = head;
    head->AddComponent<SphereCollider>()->radius = 0.3f;
    Look(*head, MeshRenderer::Mesh::Sphere, {0.6f, 0.6f, 0.6f}, kSkin);
    // The mask over the head, with the seat's headband across the eyes.
    GameObject* mask = CreateObject("Mask", head);
    mask->transform().SetLocalPosition({0, 0.05f, 0.02f});
    Look(*mask, MeshRenderer::Mesh::Sphere, {0.64f, 0.5f, 0.64f}, kCloth);
    GameObject* band = CreateObject("Band", head);
    band->transform().SetLocalPosition({0, 0.02f, 0});
    Look(*band, MeshRenderer::Mesh::Cylinder, {0.68f, 0.12f, 0.68f}, clothes.Scaled(1.15f));
    GameObject* eyes = CreateObject("Eyes", head);
    eyes->transform().SetLocalPosition({0, -0.08f, -0.28f});
    Look(*eyes, MeshRenderer::Mesh::Box, {0.36f, 0.09f, 0.06f}, kSkin);
    Hurtable(*head, *ninja, 2);
    // The head's centre is 0.9 above the torso's, so the anchor at its lower edge is at 0.6, just
    // clear of the torso's top at 0.55.
    auto* neck = Join<ConeTwistJoint>(*head, *torso, {0, -0.3f, 0}, {0, -1, 0});
    neck->swingSpan1 = neck->swingSpan2 = 35;
    neck->twistSpan = 20;
    ninja->Head = head;

    // Everything sideways is multiplied by `side`, so left and right come out as mirror images.
    for (int side = -1; side <= 1; side += 2) {
        const char* sideName = side < 0 ? "Left" : "Right";
        GameObject* arm = Part(*root, std::string("Arm") + sideName, at + Vector3{0.72f * side, 0.35f, 0}, 0.4f, team);
        auto* a = arm->AddComponent<CapsuleCollider>();
        a->radius = 0.1f;
        a->height = 0.8f;
        // Lays the capsule along x, since the arms are stretched out sideways.
        a->direction = 0;
        Look(*arm, MeshRenderer::Mesh::Capsule, {0.2f, 0.8f, 0.2f}, clothes)->offset = {};
        // The arm's final look has to be set before Hurtable, which copies mesh and size for the
        // flash.
        arm->GetComponent<MeshRenderer>()->mesh = MeshRenderer::Mesh::Box;
        arm->GetComponent<MeshRenderer>()->size = {0.8f, 0.2f, 0.2f};
        Hurtable(*arm, *ninja, 1);
        // The anchor is the arm's inner end: 0.72 - 0.4 puts the shoulder 0.32 from the middle,
        // just outside the torso's radius of 0.3. The twist axis runs outward along the arm.
        auto* shoulder = Join<ConeTwistJoint>(*arm, *torso, {-0.4f * side, 0, 0}, {static_cast<float>(side), 0, 0});
        shoulder->swingSpan1 = shoulder->swingSpan2 = 75;
        shoulder->twistSpan = 30;
        // The hand is the arm's outer end, 0.72 + 0.4 = 1.12 from the middle.
        Sword(*root, *arm, *ninja, at + Vector3{1.12f * side, 0.35f, 0}, seat, std::string("Sword") + sideName);

        GameObject* leg = Part(*root, std::string("Leg") + sideName, at + Vector3{0.17f * side, -1.05f, 0}, 0.5f, team);
        auto* l = leg->AddComponent<CapsuleCollider>();
        l->radius = 0.12f;
        l->height = 0.9f;
        Look(*leg, MeshRenderer::Mesh::Capsule, {0.24f, 0.9f, 0.24f}, kCloth);
        Hurtable(*leg, *ninja, 1);
        // The hip is the leg's top: -1.05 + 0.45 = -0.6, just below the torso's lower end at
        // -0.55.
        auto* hip = Join<ConeTwistJoint>(*leg, *torso, {0, 0.45f, 0}, {0, -1, 0});
        hip->swingSpan1 = hip->swingSpan2 = 50;
        hip->twistSpan = 15;
    }

    {
        // Every ninja has the eye; only a bot looks (a seat's own ninja
        // made a bot opens it then).
        GameObject* eye = CreateObject("CheckTarget", torso);
        eye->transform().SetLocalPosition({});
        auto* sense = eye->AddComponent<ObjectSense3D>();
        sense->checkRadius = kBotSenseRadius;
        // The mask holds the boxes and, added below, the three other seats. For seat 1 those are
        // layers 10, 12 and 13. The seat's own layer must stay out, or the bot would find its own
        // parts nearest.
        sense->CheckLayers = 1 << kBoxLayer;
        for (int k = 0; k < 4; ++k)
            if (k != seat) ninja->RivalLayers |= 1 << (kNinjaLayer0 + k);
        sense->CheckLayers |= ninja->RivalLayers;
        sense->SetEnabled(bot);
    }
    (void)controller;
    return rig;
}

// A seat's health display: a dark frame and the bar that shrinks to its left.
GameObject* BuildHealthLine(int seat, std::vector<Ref<GameObject>> heads, std::vector<NinjaScript*> ninjas) {
    GameObject* line = CreateObject(std::string("HealthLine") + SeatColorName(seat));
    line->traced = true;
    auto* follow = line->AddComponent<HealthLineFollow>();
    follow->Heads = std::move(heads);
    Look(*line, MeshRenderer::Mesh::Box, {1.3f, 0.2f, 0.05f}, Color::Hex(0x212121))->castShadows = false;
    GameObject* bar = CreateObject("HealthBar", line);
    // The bar hangs from its left end: its origin is at -0.6 and its mesh is shifted 0.6 to the
    // right, so scaling it in x keeps the left end still. The small step in z brings it in front
    // of the frame.
    bar->transform().SetLocalPosition({-0.6f, 0, -0.04f});
    auto* look = Look(*bar, MeshRenderer::Mesh::Box, {1.2f, 0.12f, 0.04f}, SeatColor(seat));
    look->offset = {0.6f, 0, 0};
    look->castShadows = false;
    // The seat's own ninja and its bot share this one bar.
    for (NinjaScript* n : ninjas) n->HealthBar = bar;
    return line;
}

// Each block is set half its thickness outward, so the inner faces lie exactly on the half sizes:
// the floor's centre at -5.5 puts its top at -5. Floor and ceiling reach a unit past the side
// walls and close the corners.
void BuildArena() {
    const Color wall = Color::Hex(0x5D4037), floor = Color::Hex(0x8D6E63);
    auto* f = Solid("Floor", {0, -kHalfHeight - 0.5f, 0}, {2 * kHalfWidth + 2, 1, 2 * kHalfDepth + 2}, floor)
                  ->GetComponent<MeshRenderer>();
    f->texture = MeshRenderer::Texture::Checker;
    Solid("Ceiling", {0, kHalfHeight + 0.5f, 0}, {2 * kHalfWidth + 2, 1, 2 * kHalfDepth + 2}, wall);
    Solid("WallLeft", {-kHalfWidth - 0.5f, 0, 0}, {1, 2 * kHalfHeight, 2 * kHalfDepth + 2}, wall);
    Solid("WallRight", {kHalfWidth + 0.5f, 0, 0}, {1, 2 * kHalfHeight, 2 * kHalfDepth + 2}, wall);
    // The walls before and behind are deep: a sword struck through a face
    // is nearer that face than the far one, so it is pushed back in rather
    // than out of the arena.
    constexpr float kDepthWall = 1;
    auto* back = Solid("WallBack", {0, 0, kHalfDepth + kDepthWall / 2},
                       {2 * kHalfWidth + 2, 2 * kHalfHeight + 2, kDepthWall}, Color::Hex(0xD7CCC8))
                     ->GetComponent<MeshRenderer>();
    back->texture = MeshRenderer::Texture::Bricks;
    back->textureScale = 0.8f;
    // This wall stands between camera and arena, so it has a collider and nothing to draw.
    Solid("WallFront", {0, 0, -kHalfDepth - kDepthWall / 2}, {2 * kHalfWidth + 2, 2 * kHalfHeight + 2, kDepthWall}, {},
          false);

    // Spikes in the four corners, where a brawl piles up, and a saw on
    // each side wall.
    for (int side = -1; side <= 1; side += 2)
        for (int end = -1; end <= 1; end += 2) {
            // Flush in the corner: x runs from 7.5 to 9 and y from 4.6 to 5. The block is not
            // drawn, because the spikes get their own mesh below.
            GameObject* spikes = Solid(std::string("Spikes") + (side < 0 ? "Left" : "Right") + (end < 0 ? "Down" : "Up"),
                                       {side * (kHalfWidth - 0.75f), end * (kHalfHeight - 0.2f), 0},
                                       {1.5f, 0.4f, 2 * kHalfDepth}, {}, false);
            spikes->tag = "Hazard";
            // The upper spikes are turned over to hang from the ceiling. Half a turn leaves the
            // box collider covering the same space.
            spikes->transform().SetRotation(Quaternion::Z(end < 0 ? 0.0f : 180.0f));
            static const auto rows = [] {
                MeshBuilder b;
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 3; ++j)
                        b.Cylinder({-0.56f + i * 0.37f, 0, -0.8f + j * 0.8f}, 0.13f, 0.4f, Color::Hex(0x9E9E9E));
                return b.Build();
            }();
            auto* look = spikes->AddComponent<MeshRenderer>();
            look->mesh = MeshRenderer::Mesh::Custom;
            look->custom = rows;
            look->color = Color(1, 1, 1, 1);
        }
    for (int side = -1; side <= 1; side += 2) {
        GameObject* saw = CreateObject(std::string("Saw") + (side < 0 ? "Left" : "Right"));
        saw->tag = "Hazard";
        saw->transform().SetPosition({side * kHalfWidth, 0, 0});
        // Kinematic, so the sweep alone moves the saw and no blow can push it off its path.
        saw->AddComponent<Rigidbody>()->SetKinematic(true);
        auto* sweep = saw->AddComponent<HazardSweep>();
        // Its centre goes 3 units either way and its edge 3.6, which leaves a full unit before the
        // spikes at 4.6.
        sweep->travel = {0, kHalfHeight - 2, 0};  // never so near a corner that it crushes a limb there
        // Unequal periods keep the two saws from moving in step for the whole match.
        sweep->period = side < 0 ? 9.0f : 11.0f;
        auto* disc = saw->AddComponent<CapsuleCollider>();
        disc->radius = 0.6f;
        disc->height = 1.2f;
        disc->direction = 0;
        auto* sl = saw->AddComponent<MeshRenderer>();
        sl->mesh = MeshRenderer::Mesh::Cylinder;
        sl->size = {1.2f, 0.2f, 1.2f};
        sl->color = Color::Hex(0xB0BEC5);
        sl->texture = MeshRenderer::Texture::Stripes;
        sl->textureScale = 0.2f;
        // The cylinder's axis is upright by default; this turns it toward the camera, so the saw
        // shows its round face.
        saw->transform().SetRotation(Quaternion::AngleAxis(90, {1, 0, 0}));
    }
}

}  // namespace

void BuildNinjaScene() {
    World::BuildBatch batch(World::Current());
    // The party collection's gravity, as the more-games button leaves it;
    // set here as well, so the scene opened by itself plays the same.
    Physics::SetGravity({0, -1, 0});
    for (int k = 0; k < 4; ++k) LayerMask::SetLayerName(kNinjaLayer0 + k, std::string("Ninja") + SeatColorName(k));
    LayerMask::SetLayerName(kBoxLayer, "NinjaBox");

    GameObject* cam = BuildMainCamera(5.4f, true);
    auto* camera = cam->GetComponent<Camera>();
    camera->fieldOfView = 42;
    camera->background = Color::Hex(0x3E2723);
    cam->transform().SetPosition({0, 0.6f, -17});
    // Tilted 2 degrees from 17 units away, the view drops about 0.6, which cancels the camera's
    // height and aims it at the arena's centre.
    cam->transform().SetRotation(Quaternion::AngleAxis(2, {1, 0, 0}));
    auto* controller = cam->AddComponent<NinjaGameController>();
    controller->RocketBox = Box;
    controller->SpawnSound = {"box_spawn"};
    GameObject* sun = CreateObject("Sun");
    auto* light = sun->AddComponent<DirectionalLight>();
    light->direction = {-0.3f, -1.0f, 0.6f};

    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas);
    BuildArena();

    int n = 0;
    for (const auto& s : kSpawn) {
        GameObject* point = CreateObject("SpawnPoint" + std::to_string(++n));
        point->transform().SetPosition({s[0], s[1], 0});
        // Listed as a known point, not as a free one: the controller's Points stays empty until a
        // box is taken.
        controller->SpawnPosition.push_back(point);
        // Every spawn point starts with its box.
        GameObject* box = CreateObject(point->name);
        // The box bears its point's name, and it is by name that the controller's AddPoint frees a
        // point again.
        box->transform().SetPosition({s[0], s[1], 0});
        Box(*box);
    }

    // Humans first, then the bots: the order callbacks see the ninjas in.
    const std::array<Vector3, 4> starts = StartSpots();
    std::array<Rig, 4> humans;
    std::array<Rig, 4> bots;
    for (int k = 0; k < 4; ++k) {
        humans[static_cast<size_t>(k)] = BuildNinja(k, false, starts[static_cast<size_t>(k)], *controller);
        controller->Player[static_cast<size_t>(k)] = humans[static_cast<size_t>(k)].root;
        auto* p = humans[static_cast<size_t>(k)].root->GetComponent<NinjaScript>();
        // The stick takes its axis names from the ninja's script, so the two cannot drift apart.
        controller->Joystick.push_back(BuildSeatStick(*canvas, k, p->HorizontalAxys, p->VertivcalAxys));
    }
    // Seat 0 has no separate bot, so AIPlayer is shifted by one: entry 0 belongs to seat 1.
    for (int k = 1; k < 4; ++k) {
        // Same spot as the seat's human ninja, so only one of the two may be in play.
        bots[static_cast<size_t>(k)] = BuildNinja(k, true, starts[static_cast<size_t>(k)], *controller);
        controller->AIPlayer.push_back(bots[static_cast<size_t>(k)].root);
    }
    for (int k = 0; k < 4; ++k) {
        const size_t s = static_cast<size_t>(k);
        std::vector<Ref<GameObject>> heads{humans[s].head};
        std::vector<NinjaScript*> ninjas{humans[s].root->GetComponent<NinjaScript>()};
        // Null for seat 0, whose display then follows a single ninja.
        if (bots[s].root) {
            heads.push_back(bots[s].head);
            ninjas.push_back(bots[s].root->GetComponent<NinjaScript>());
        }
        // Pushed in seat order, because OnSeatsOccupied looks the displays up by seat number.
        controller->HealthLine.push_back(BuildHealthLine(k, heads, ninjas));
    }
}

}  // namespace jv
