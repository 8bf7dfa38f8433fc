#include "games/sea_battle/sea_battle_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "games/box/popup_label.h"
#include "games/sea_battle/buoyancy2d.h"
#include "games/sea_battle/cannon_ball_script.h"
#include "games/sea_battle/floating_object.h"
#include "games/sea_battle/sea_battle_controller.h"
#include "games/sea_battle/sea_battle_player.h"
#include "games/sea_battle/shark_script.h"
#include "games/sea_battle/ship_ruin.h"
#include "games/sea_battle/water_spawner.h"
#include "games/sea_battle/water_tester.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/physics3d/physics3d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "platform/sense/box_list_search.h"
#include "platform/sense/sense.h"
#include "platform/water/water_surface.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

// Catapults stand in the seats' corners, Red bottom-left, Blue top-right,
// Green top-left, Yellow bottom-right, as the seats' sticks sit: beside
// the stick, toward the middle, where a thumb on the stick does not hide it.
constexpr float kCorner[4][2] = {{-5.4f, -3.5f}, {5.4f, 3.5f}, {-5.4f, 3.5f}, {5.4f, -3.5f}};
// The route: in from the left, an S through the middle that passes within
// range of every corner, out to the right.
// Ships come from far off on the left, so each bot sees them close in
// through its drawing range before they are in firing range.
constexpr float kRoute[][2] = {{-4.0f, 2.8f}, {4.0f, -2.8f}, {15.0f, 2.5f}};
constexpr float kSpawnX = -15.0f;
constexpr float kFinishX = 11.5f;
// One way alone favours the corners a ship meets first. The ships take in
// turn the route and its mirror images, left to right and top to bottom:
// over a match every corner meets ships at every point of the S alike.
constexpr float kRouteMirror[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

constexpr int kBallLayer = 2;  // "Ignore Raycast": the bots' ray looks through flying balls
constexpr int kShipLayer = 10;

// A ball leaves at 10 units/s and drops into the sea at 3.5, about 8 units out.
constexpr float kBallMass = 0.1f, kBallDrag = 0.8f, kForcePower = 1.0f;
constexpr float kShipMass = 1.0f, kShipDrag = 1.0f;
constexpr float kSenseRadius = 8.5f;  // a little past the drawing range

// The surf along the bottom, and the barrels that bob in it.
constexpr float kSurfY = -4.75f;
constexpr float kSurfDepth = 0.9f;
constexpr float kBarrelSize = 0.5f;
constexpr float kBarrelMass = 0.2f;
// Lift at full depth is buoyancyFactor * area / mass * g: a barrel rides
// half under when that is twice its weight.
constexpr float kBuoyancyFactor = 2 * kBarrelMass * kBarrelMass / (kBarrelSize * kBarrelSize);

Vector2 Corner(int seat) { return {kCorner[seat][0], kCorner[seat][1]}; }

void Splash(GameObject& o) {
    o.name = "Splash";
    auto* look = AddCircleLook(o, 0.35f, Color::Hex(0xE1F5FE, 0.8f), 25);
    look->filled = false;
    look->lineWidth = 0.08f;
    auto* sound = o.AddComponent<AudioSource>();
    sound->clip = {"water_splash"};
    sound->playOnAwake = true;
    o.AddComponent<DestroyByTime>()->LifeTime = 0.6f;
}

void BigExplosion(GameObject& o) { BuildExplosion(o, 0.8f, "explosion_ship"); }

void ShipRuin(GameObject& o) {
    o.name = "ShipRuin";
    GameObject* hull = CreateObject("Hull", &o);
    auto* look = hull->AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Polygon;
    look->points = {{-0.75f, -0.28f}, {0.45f, -0.3f}, {0.8f, 0}, {0.35f, 0.3f}, {-0.7f, 0.26f}};
    look->color = Color::Hex(0x5D4037);
    look->outlineColor = Color::Hex(0x3E2723);
    look->sortingOrder = 8;
    for (int i = 0; i < 3; ++i) {
        GameObject* bubble = CreateObject("Bubble" + std::to_string(i), &o);
        bubble->transform().SetLocalPosition({-0.4f + 0.4f * static_cast<float>(i), 0.45f - 0.2f * static_cast<float>(i % 2), 0});
        auto* b = AddCircleLook(*bubble, 0.12f, Color::Hex(0xB3E5FC, 0.8f), 9);
        b->filled = false;
    }
    auto* sound = o.AddComponent<AudioSource>();
    sound->clip = {"ship_sink"};
    sound->playOnAwake = true;
    o.AddComponent<Sinking>();
}

void Popup(GameObject& o) { PopupLabel::Build(o, 80, 1.0f, 1.0f, 1.0f); }

void CannonBall(GameObject& o) {
    o.name = "CannonBall";
    o.layer = kBallLayer;
    auto* rb = o.AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(kBallMass);
    rb->SetDrag(kBallDrag);
    rb->SetContinuous(true);
    o.AddComponent<CircleCollider2D>()->radius = 0.16f;
    auto* look = AddCircleLook(o, 0.16f, Color::Hex(0x37474F), 30);
    look->outlineColor = Color::Hex(0x102027);
    auto* ball = o.AddComponent<CannonBallScript>();
    ball->ForcePower = kForcePower;
    ball->ShipRuin = ShipRuin;
    ball->Splash = Splash;
    ball->BigExplosion = BigExplosion;
    ball->ScorePopup = Popup;
}

// A ship in a seat's colour: hull, sail and the seat's marker.
// Each ship joins the bots' list of ships as it is made.
Template Ship(int seat, const std::shared_ptr<BoxListSearch>& ships) {
    return [seat, ships](GameObject& o) {
        o.name = std::string("Ship") + kSeatKeyPrefixes[static_cast<size_t>(seat)];
        o.layer = kShipLayer;
        auto* rb = o.AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetMass(kShipMass);
        rb->SetDrag(kShipDrag);
        rb->SetAngularDrag(3);
        auto* hullArea = o.AddComponent<BoxCollider2D>();
        hullArea->size = {1.5f, 0.6f};
        ships->Add(hullArea);
        auto* hull = o.AddComponent<ShapeRenderer>();
        hull->shape = ShapeRenderer::Shape::Polygon;
        hull->points = {{-0.75f, -0.3f}, {0.45f, -0.3f}, {0.85f, 0}, {0.45f, 0.3f}, {-0.75f, 0.3f}};
        hull->color = SeatColor(seat);
        hull->outlineColor = SeatColor(seat).Scaled(0.45f);
        hull->outlineWidth = 0.07f;
        hull->sortingOrder = 8;
        hull->seat = ShapeRenderer::kNoSeat;
        GameObject* sail = CreateObject("Sail", &o);
        sail->transform().SetLocalPosition({-0.1f, 0, 0});
        auto* cloth = AddRectLook(*sail, {0.22f, 0.9f}, Color::Hex(0xFAFAFA), 9);
        cloth->cornerRadius = 0.08f;
        GameObject* flag = CreateObject("Flag", &o);
        flag->transform().SetLocalPosition({-0.5f, 0, 0});
        auto* mark = AddCircleLook(*flag, 0.2f, SeatColor(seat).Scaled(0.8f), 10);
        mark->seat = seat;
        auto* s = o.AddComponent<SharkScript>();
        s->IsShip = true;
    };
}

void BuildSea() {
    // Swell lines, to give the sea some texture.
    for (int i = 0; i < 9; ++i) {
        GameObject* swell = CreateObject("Swell" + std::to_string(i));
        swell->transform().SetPosition({-8.0f + 2.0f * static_cast<float>(i % 9), -3.0f + 0.75f * static_cast<float>((i * 5) % 9)});
        auto* look = swell->AddComponent<ShapeRenderer>();
        look->shape = ShapeRenderer::Shape::Line;
        look->points = {{-0.5f, 0}, {-0.2f, 0.12f}, {0.2f, -0.12f}, {0.5f, 0}};
        look->lineWidth = 0.06f;
        look->color = Color::Hex(0x4FC3F7, 0.7f);
        look->sortingOrder = -19;
    }
}

SeaBattlePlayer* BuildCatapult(const std::string& name, int seat, bool bot, const std::shared_ptr<BoxListSearch>& ships) {
    GameObject* pier = CreateObject(name + "Pier");
    pier->transform().SetPosition(Corner(seat));
    AddCircleLook(*pier, 1.1f, Color::Hex(0x8D6E63), -5)->outlineColor = Color::Hex(0x5D4037);

    GameObject* o = CreateObject(name);
    o->tag = "Player";
    o->transform().SetPosition(Corner(seat));
    // A human's sling fires along the catapult's up axis (pull the stick
    // back, the ball flies the other way); a bot's along its right axis,
    // the way it faces its target.
    const Vector2 toCentre = Corner(seat) * -1.0f;
    const float facing = std::atan2(toCentre.y, toCentre.x) * kRad2Deg;
    o->transform().SetAngle2D(bot ? facing : facing - 90.0f);
    auto axis = [bot](float along, float across) { return bot ? Vector3{along, -across, 0} : Vector3{across, along, 0}; };

    o->AddComponent<Animation>();
    o->AddComponent<AudioSource>();
    auto* base = AddCircleLook(*o, 0.55f, Color::Hex(0x6D4C41), 10);
    base->art = ShapeRenderer::Art::Piece;
    base->seat = seat;
    base->outlineColor = SeatColor(seat);
    base->outlineWidth = 0.1f;

    auto* p = o->AddComponent<SeaBattlePlayer>();
    p->IsAIPlayer = bot;
    p->CannonBall = CannonBall;
    p->BolletName = std::string("Ship") + kSeatKeyPrefixes[static_cast<size_t>(seat)];
    p->HorizontalAxys = std::string("Horizontal") + SeatColorName(seat);
    p->VertivcalAxys = std::string("Vertical") + SeatColorName(seat);
    p->RopeSound = {"rope_stretch"};
    p->ShootSound1 = {"catapult_shoot1"};
    p->ShootSound2 = {"catapult_shoot2"};
    p->ReloadSound = {"reload_click"};

    GameObject* muzzle = CreateObject("MuzzlePoint", o);
    muzzle->transform().SetLocalPosition(axis(0.75f, 0));
    muzzle->transform().SetLocalRotation(Quaternion::Z(bot ? 0.0f : 90.0f));
    p->MuzzlePoint = muzzle;

    // The fork: two posts with the ropes from their tips to the pouch.
    for (int side : {-1, 1}) {
        GameObject* post = CreateObject(std::string("Post") + (side < 0 ? "Left" : "Right"), o);
        post->transform().SetLocalPosition(axis(0.35f, side * 0.38f));
        AddCircleLook(*post, 0.11f, Color::Hex(0x3E2723), 12);
    }
    GameObject* pouch = CreateObject("Pouch", o);
    p->Pouch = pouch;
    p->PouchRest = axis(0.1f, 0);
    p->PouchDrawn = axis(-0.35f, 0);
    pouch->transform().SetLocalPosition(p->PouchRest);
    GameObject* fake = CreateObject("FakeBall", pouch);
    AddCircleLook(*fake, 0.16f, Color::Hex(0x37474F), 14);
    p->FakeBall = fake;
    const Vector3 ropeAt[4] = {axis(0.35f, -0.38f), axis(0.35f, 0.38f), {}, {}};
    for (int i = 0; i < 4; ++i) {
        GameObject* point = CreateObject("RopePoint" + std::to_string(i), i < 2 ? o : pouch);
        point->transform().SetLocalPosition(i < 2 ? ropeAt[i] : axis(0, i == 2 ? -0.12f : 0.12f));
        p->RopePoints[static_cast<size_t>(i)] = point;
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* line = CreateObject(i == 0 ? "LeftLine" : "RightLine", o);
        auto* rope = line->AddComponent<ShapeRenderer>();
        rope->shape = ShapeRenderer::Shape::Line;
        rope->lineWidth = 0.05f;
        rope->color = Color::Hex(0xD7CCC8);
        rope->points = {{0, 0}, {0, 0}};
        (i == 0 ? p->LeftLine : p->RightLine) = rope;
    }

    auto* sense = o->AddComponent<ObjectSense>();
    sense->checkRadius = kSenseRadius;
    sense->CheckLayers = 1 << kShipLayer;
    sense->search = ships;
    p->CheckTarget = sense;
    return p;
}

void BuildSurf(GameObject& cam) {
    GameObject* surf = CreateObject("Water");
    surf->transform().SetPosition({0, kSurfY});
    auto* water = surf->AddComponent<WaterSurface>();
    water->width = 19.6f;
    water->depth = kSurfDepth;
    water->columns = 80;
    water->waterColor = Color::Hex(0x81D4FA, 0.55f);
    water->lineColor = Color::Hex(0xFFFFFF, 0.9f);
    water->sortingOrder = 2;
    auto* tester = cam.AddComponent<WaterTester>();
    tester->water = water;
    tester->force = 3;
    tester->size = 2;

    // The volume under the surf line: its top is the water line.
    GameObject* volume = CreateObject("WaterVolume");
    volume->transform().SetPosition({0, kSurfY - kSurfDepth / 2});
    auto* box = volume->AddComponent<BoxCollider>();
    box->size = {19.6f, kSurfDepth, 4};
    box->isTrigger = true;
    auto* b = volume->AddComponent<Buoyancy2D>();
    b->box = box;
    b->buoyancyFactor = kBuoyancyFactor;

    const float barrels[] = {-3.2f, 0.6f, 4.1f};
    for (int i = 0; i < 3; ++i) {
        GameObject* barrel = CreateObject("Barrel" + std::to_string(i));
        barrel->transform().SetPosition({barrels[i], kSurfY + 0.6f + 0.3f * static_cast<float>(i), 0});
        auto* rb = barrel->AddComponent<Rigidbody>();
        rb->SetMass(kBarrelMass);
        rb->SetInPlane(true);
        barrel->AddComponent<BoxCollider>()->size = {kBarrelSize, kBarrelSize, kBarrelSize};
        barrel->AddComponent<FloatingObject>()->floatingArea = {kBarrelSize, kBarrelSize, 0};
        auto* look = AddRectLook(*barrel, {kBarrelSize, kBarrelSize}, Color::Hex(0xA1887F), 3);
        look->art = ShapeRenderer::Art::Crate;
        look->cornerRadius = 0.06f;
    }

    // Foam drifting across the sea, a few pieces now and then.
    GameObject* spawner = CreateObject("WaterSpawner");
    spawner->transform().SetPosition({-10.5f, 0.8f});
    spawner->transform().SetAngle2D(-90);  // up points across the sea
    auto* ws = spawner->AddComponent<WaterSpawner>();
    ws->hazard = [](GameObject& o) {
        o.name = "Foam";
        auto* look = AddRectLook(o, {0.18f, 0.9f}, Color::Hex(0xE1F5FE, 0.5f), -18);  // long across its way
        look->cornerRadius = 0.09f;
        look->outlineWidth = 0;
        o.AddComponent<WaterMover>()->Speed = 0.6f;
    };
    ws->hazardCount = 3;
    ws->spawnWait = 1.5f;
    ws->startWait = 0.5f;
    ws->waveWait = 6;
}

}  // namespace

void BuildSeaBattleScene() {
    World::BuildBatch batch(World::Current());
    LayerMask::SetLayerName(kShipLayer, "Ship");
    Physics2D::SetQueriesHitTriggers(false);
    // A ball touches ships only.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kShipLayer) Physics2D::IgnoreLayerCollision(kBallLayer, layer);
    // Ships sail through each other rather than pile up on the route.
    Physics2D::IgnoreLayerCollision(kShipLayer, kShipLayer);
    // The party collection's 3D gravity.
    Physics::SetGravity({0, -1, 0});

    GameObject* cam = BuildMainCamera(5.4f);
    cam->GetComponent<Camera>()->background = Color::Hex(0x0277BD);
    auto* controller = cam->AddComponent<SeaBattleController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas, "music_sea");
    controller->TimerSound = {"countdown_last"};

    BuildSea();

    GameObject* spawnerObject = CreateObject("ShipSpawner");
    spawnerObject->transform().SetPosition({kSpawnX, 0});
    auto* spawner = spawnerObject->AddComponent<ShipSpawner>();
    // Both sides' finish areas, each ending only its own ships' voyage.
    GameObject* finishes[2] = {BuildTriggerArea("RouteEnd", "Finish", 0, {kFinishX, 0}, {1, 14}),
                               BuildTriggerArea("RouteEndLeft", "Finish", 0, {-kFinishX, 0}, {1, 14})};
    for (size_t r = 0; r < std::size(kRouteMirror); ++r) {
        const float mx = kRouteMirror[r][0], my = kRouteMirror[r][1];
        const std::string suffix = r == 0 ? "" : std::to_string(r);
        GameObject* path = CreateObject("Path" + suffix);
        for (size_t i = 0; i < std::size(kRoute); ++i)
            CreateObject("Waypoint" + std::to_string(i), path)->transform().SetPosition({mx * kRoute[i][0], my * kRoute[i][1]});
        GameObject* start = CreateObject("RouteStart" + suffix);
        start->transform().SetPosition({mx * kSpawnX, 0});
        start->transform().SetAngle2D(mx > 0 ? 0.0f : 180.0f);  // heading into the sea
        spawner->Routes.push_back({start, path, finishes[mx > 0 ? 0 : 1]});
        if (r == 0) spawner->Path = path;
    }
    // The ships, for the bots' sensors: the only pieces on their layer.
    auto ships = std::make_shared<BoxListSearch>(kShipLayer);
    spawner->ShipRed = Ship(0, ships);
    spawner->ShipBlue = Ship(1, ships);
    spawner->ShipGreen = Ship(2, ships);
    spawner->ShipYellow = Ship(3, ships);
    spawner->startWait = 1.0f;
    spawner->MinValue = 0.2f;
    spawner->MaxValue = 0.45f;

    // Humans in seat order, then the bots: the order callbacks see them in.
    for (int k = 0; k < 4; ++k) {
        SeaBattlePlayer* p = BuildCatapult(kSeatObjectNames[static_cast<size_t>(k)], k, k == 0 && BotsOnly(), ships);
        controller->Player[static_cast<size_t>(k)] = &p->gameObject();
        controller->Joystick.push_back(BuildSeatStick(*canvas, k, p->HorizontalAxys, p->VertivcalAxys));
    }
    for (int k = 1; k < 4; ++k) {
        SeaBattlePlayer* bot = BuildCatapult(std::string("AiPlayer") + SeatColorName(k), k, true, ships);
        bot->gameObject().SetActive(false);
        controller->AiPlayer[static_cast<size_t>(k - 1)] = &bot->gameObject();
    }

    BuildSurf(*cam);

    for (int k = 0; k < 4; ++k) {
        const Vector2 at = Corner(k);
        // Beside the pier, towards the middle of the screen's side.
        Text* score = AddSeatLabel(*canvas, std::string("ColorText") + SeatColorName(k), "0",
                                   {at.x * PopupLabel::kPixelsPerUnit + (at.x < 0 ? 230.0f : -230.0f),
                                    at.y * PopupLabel::kPixelsPerUnit, 200, 110},
                                   90, k);
        controller->ColorText[static_cast<size_t>(k)] = score;
    }
    controller->TimerText.push_back(AddLabel(*canvas, "TimerText", "01 : 00", {0, 470, 320, 100}, 72));
}

}  // namespace jv
