#include "games/race/race_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "games/race/ai_car_script.h"
#include "games/race/race_car.h"
#include "games/race/race_game_controller.h"
#include "games/race/race_level.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "platform/store/player_prefs.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"
#include "shell/stored_keys.h"

namespace jv {

namespace {

constexpr int kEffectorLayer = 13;  // boost pads; the bots' feelers look through them

// Car body. The drive force is 5 (the cars' `speed`) and stops above
// 3 units/s. With a mass of 0.4 and a drag of 4 a car reaches 3 units/s in
// about half a second (flat out the force alone would carry it to
// 5 / (0.4 * 4) = 3.1). The drag is what keeps a bot from circling a
// waypoint it has overshot: the body's course follows the nose at the rate
// of the drag, and below a drag of about 3.3 a bot chasing a waypoint from
// the side settles on a circle round it a little wider than the 0.81 that
// reaches it, for ever. At 4 every such chase closes in. A boost pad adds
// 0.6 * 12 / 0.4 = 18 units/s (a human's full stick 15), which this drag
// takes back within 5 units of road, so pads sit at the start of long
// straights.
constexpr float kCarMass = 0.4f;
constexpr float kCarDrag = 4.0f;
constexpr float kCarAngularDrag = 4.0f;  // a knock's spin dies within a second
constexpr float kCarFriction = 0.3f;
constexpr float kCarBounciness = 0.2f;  // cars part after a knock instead of sticking together
// Smaller than the bots' feeler base (0.4 ahead of the centre, 0.2 to each
// side), so a feeler never starts inside its own car's wheels.
constexpr float kCarLength = 0.7f, kCarWidth = 0.4f;
constexpr float kWallFriction = 0.1f;  // cars slide along walls instead of sticking to them
constexpr float kWallBounciness = 0.1f;
// Bots aim at waypoints this far apart along the track's path: far enough
// that a waypoint is reached before the car is alongside it, near enough to
// follow a tight corner.
constexpr float kWaypointSpacing = 1.2f;

const Color kGrass = Color::Hex(0x3F7D3A);
const Color kRoad = Color::Hex(0x4A4F5A);
const Color kWall = Color::Hex(0xE8E8E8);

// A lap display sits on its seat's stick, on the side towards the middle
// of the screen, so it shows exactly for the human seats.
constexpr float kLapsTextAbove[4] = {220, -220, -220, 220};

void Explosion(GameObject& o) { BuildExplosion(o, 0.8f, "race_explosion"); }

// The track is drawn flat: no outlines.
ShapeRenderer* AddShape(GameObject& o, ShapeRenderer::Shape shape, Color color, int order) {
    auto* r = AddLook(o, shape, color, order);
    r->outlineWidth = 0;
    return r;
}

void BuildRoad(const RaceLevel& level) {
    GameObject* road = CreateObject("Road");
    auto* look = AddShape(*road, ShapeRenderer::Shape::Line, kRoad, -30);
    look->points = level.road;
    look->loop = true;
    look->lineWidth = level.roadWidth;
}

void BuildWalls(const RaceLevel& level) {
    for (size_t i = 0; i < level.walls.size(); ++i) {
        GameObject* wall = CreateObject("Wall" + std::to_string(i));
        auto* edge = wall->AddComponent<EdgeCollider2D>();
        edge->points = level.walls[i];
        edge->loop = true;
        edge->friction = kWallFriction;
        edge->bounciness = kWallBounciness;
        auto* look = AddShape(*wall, ShapeRenderer::Shape::Line, kWall, -10);
        look->points = level.walls[i];
        look->loop = true;
        look->lineWidth = 0.14f;
    }
}

void BuildGates(const RaceLevel& level) {
    for (const RaceLevel::Gate& g : level.gates) {
        GameObject* gate = CreateObject(g.tag);
        gate->tag = g.tag;
        gate->transform().SetPosition(g.Centre());
        gate->transform().SetAngle2D(g.Angle());
        auto* area = gate->AddComponent<BoxCollider2D>();
        area->size = {g.Length(), RaceLevel::kGateDepth};
        area->isTrigger = true;
        // The area reaches into the walls so no car slips past its end; the
        // paint covers only the road.
        const Vector2 painted{std::min(g.Length(), level.roadWidth), RaceLevel::kGateDepth};
        if (g.tag != "Finish") {
            // Checkpoints show as a faint band, enough to learn the track by.
            AddShape(*gate, ShapeRenderer::Shape::Rectangle, Color(1, 1, 1, 0.08f), -25)->size = painted;
            continue;
        }
        // The finish: a chequered strip, two rows of squares.
        AddShape(*gate, ShapeRenderer::Shape::Rectangle, Color::Hex(0xFAFAFA), -25)->size = painted;
        const float cell = RaceLevel::kGateDepth / 2;
        const int columns = static_cast<int>(painted.x / cell);
        const float left = -static_cast<float>(columns) * cell / 2;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < 2; ++r) {
                if ((c + r) % 2) continue;
                GameObject* square = CreateObject("FinishSquare", gate);
                square->transform().SetLocalPosition(
                    {left + (static_cast<float>(c) + 0.5f) * cell, (static_cast<float>(r) - 0.5f) * cell, 0});
                AddShape(*square, ShapeRenderer::Shape::Rectangle, Color::Hex(0x212121), -24)->size = {cell, cell};
            }
    }
}

void BuildBoostPads(const RaceLevel& level) {
    for (size_t i = 0; i < level.pads.size(); ++i) {
        GameObject* pad = CreateObject("SpeedUp" + std::to_string(i));
        pad->tag = "SpeedUp";
        pad->layer = kEffectorLayer;
        pad->transform().SetPosition(level.pads[i].at);
        pad->transform().SetAngle2D(level.pads[i].angle);
        auto* area = pad->AddComponent<BoxCollider2D>();
        area->size = {RaceLevel::kPadLength, RaceLevel::kPadWidth};
        area->isTrigger = true;
        auto* look = AddShape(*pad, ShapeRenderer::Shape::Rectangle, Color::Hex(0xFFB300, 0.8f), -22);
        look->size = area->size;
        look->cornerRadius = 0.1f;
        // Two chevrons pointing the way the pad pushes.
        for (int c = 0; c < 2; ++c) {
            GameObject* chevron = CreateObject("Chevron", pad);
            chevron->transform().SetLocalPosition({-0.25f + 0.4f * static_cast<float>(c), 0, 0});
            auto* arrow = AddShape(*chevron, ShapeRenderer::Shape::Line, Color::Hex(0xFFF8E1), -21);
            arrow->points = {{-0.15f, 0.28f}, {0.12f, 0}, {-0.15f, -0.28f}};
            arrow->lineWidth = 0.1f;
        }
    }
}

GameObject* BuildPath(const RaceLevel& level) {
    GameObject* path = CreateObject("Path");
    std::vector<Vector2> points = level.Waypoints(kWaypointSpacing);
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* node = CreateObject("Waypoint" + std::to_string(i), path);
        node->transform().SetPosition(points[i]);
    }
    return path;
}

// The car's collider, tagged "Wheels", and its look, on a child whose local
// up is the car's nose. Returns the white copy for the flash.
GameObject* BuildCarBody(GameObject& car, int seat, float noseAngle) {
    GameObject* wheels = CreateObject("Wheels", &car);
    wheels->tag = "Wheels";
    wheels->transform().SetLocalRotation(Quaternion::Z(noseAngle));
    auto* box = wheels->AddComponent<BoxCollider2D>();
    box->size = {kCarWidth, kCarLength};
    box->friction = kCarFriction;
    box->bounciness = kCarBounciness;
    auto* look = AddShape(*wheels, ShapeRenderer::Shape::Rectangle, SeatColor(seat), 10);
    look->size = box->size;
    look->cornerRadius = 0.08f;
    look->art = ShapeRenderer::Art::Piece;
    look->seat = seat;
    look->outlineColor = SeatColor(seat).Scaled(0.45f);
    look->outlineWidth = 0.04f;
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            GameObject* tyre = CreateObject("Tyre", wheels);
            tyre->transform().SetLocalPosition({sx * (kCarWidth / 2), sy * (kCarLength / 2 - 0.13f), 0});
            AddShape(*tyre, ShapeRenderer::Shape::Rectangle, Color::Hex(0x212121), 9)->size = {0.1f, 0.18f};
        }
    GameObject* white = CreateObject("WhiteBody", wheels);
    auto* flash = AddShape(*white, ShapeRenderer::Shape::Rectangle, Color::Hex(0xFFFFFF), 12);
    flash->size = box->size;
    flash->cornerRadius = 0.08f;
    white->SetActive(false);
    return white;
}

template <class Car>
Car* BuildCar(int seat, const RaceLevel::Placed& slot, bool bot) {
    GameObject* o = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    o->tag = "Player";
    o->transform().SetPosition(slot.at);
    // A human car's nose is its local +y, a bot's its local +x.
    o->transform().SetAngle2D(bot ? slot.angle : slot.angle - 90.0f);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);  // seen from above
    rb->SetMass(kCarMass);
    rb->SetDrag(kCarDrag);
    rb->SetAngularDrag(kCarAngularDrag);
    rb->SetContinuous(true);  // after a boost a car covers its own width in one step
    GameObject* white = BuildCarBody(*o, seat, bot ? -90.0f : 0.0f);
    auto* car = o->AddComponent<Car>();
    car->WhiteBody = white;
    car->rb = rb;
    car->Anim = o->AddComponent<Animation>();
    auto* engine = o->AddComponent<AudioSource>();
    engine->loop = true;
    car->Source = engine;
    car->SkidSource = o->AddComponent<AudioSource>();
    car->EngineSound = {"race_engine"};
    car->WheelColSound = {"race_skid_crash1"};
    car->WheelColSound2 = {"race_skid_crash2"};
    car->LapsPlus = {"race_lap_point"};
    car->PowerUpSound = {"race_boost_whoosh"};
    return car;
}

}  // namespace

void BuildRaceScene(int map) {
    World::BuildBatch batch(World::Current());
    LayerMask::SetLayerName(kEffectorLayer, "Effector");
    // The feelers look for cars; the track's areas are not in the way.
    Physics2D::SetQueriesHitTriggers(false);

    GameObject* cam = BuildMainCamera(5.4f);
    FitWholeField(*cam);  // the tracks' outer walls reach the screen's top and bottom
    cam->GetComponent<Camera>()->background = kGrass;
    auto* controller = cam->AddComponent<RaceGameController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas, "music_race");
    controller->Explosion = Explosion;

    const std::string file = "levels/race" + std::to_string(map) + ".txt";
    std::string error;
    auto level = RaceLevel::Load(file, error);
    if (!level) {
        // Our own compiled-in tracks: a test parses every one of them.
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    BuildRoad(*level);
    BuildWalls(*level);
    BuildGates(*level);
    BuildBoostPads(*level);
    GameObject* path = BuildPath(*level);

    // A fair grid: the bots' seats draw their slots among the slots no
    // human takes, anew every race; in a bots-only run Red's draws too.
    std::array<size_t, 4> slot{0, 1, 2, 3};
    const int firstBot = BotsOnly() ? 0 : std::clamp(PlayerPrefs::GetInt(keys::kPlayerNumers), 1, 4);
    for (int k = 3; k > firstBot; --k) std::swap(slot[static_cast<size_t>(k)], slot[static_cast<size_t>(Random::Range(firstBot, k + 1))]);
    // Humans first, then bots, each in seat order: the controller finds the
    // cars in this order.
    std::vector<Ref<Rigidbody2D>> cars;
    std::vector<AIcarScript*> bots;
    for (int k = 0; k < 4; ++k) {
        const std::string colour = SeatColorName(k);
        if (k == 0 && BotsOnly()) {
            // Red has no separate bot: in a bots-only run its own car drives itself.
            auto* bot = BuildCar<AIcarScript>(k, level->starts[slot[0]], true);
            bot->Path = path;
            cars.push_back(bot->rb);
            bots.push_back(bot);
            controller->Player[0] = &bot->gameObject();
            controller->PlayerJoystick[0] = BuildSeatStick(*canvas, k, "Horizontal" + colour, "Vertical" + colour);
            continue;
        }
        auto* car = BuildCar<RaceCar>(k, level->starts[static_cast<size_t>(k)], false);
        car->RGC = controller;
        cars.push_back(car->rb);
        car->HorizontalAxys = "Horizontal" + colour;
        car->VertivcalAxys = "Vertical" + colour;
        GameObject* stick = BuildSeatStick(*canvas, k, car->HorizontalAxys, car->VertivcalAxys);
        car->LapsText = AddSeatLabel(*stick, "LapsText" + colour, "0/3", {0, kLapsTextAbove[k], 220, 90}, 64, k);
        controller->Player[static_cast<size_t>(k)] = &car->gameObject();
        controller->PlayerJoystick[static_cast<size_t>(k)] = stick;
    }
    for (int k = 1; k < 4; ++k) {
        auto* bot = BuildCar<AIcarScript>(k, level->starts[slot[static_cast<size_t>(k)]], true);
        bot->Path = path;
        cars.push_back(bot->rb);
        bots.push_back(bot);
        controller->AIPlayer.push_back(&bot->gameObject());
    }
    // Every bot knows where all the cars are, so its feelers cast only when
    // one is in reach.
    for (AIcarScript* bot : bots) {
        bot->cars = cars;
        bot->wheelsReach = std::hypot(kCarWidth, kCarLength) / 2;
    }
}

void BuildRaceMap1() { BuildRaceScene(1); }
void BuildRaceMap2() { BuildRaceScene(2); }
void BuildRaceMap3() { BuildRaceScene(3); }
void BuildRaceMap4() { BuildRaceScene(4); }
void BuildRaceMap5() { BuildRaceScene(5); }
void BuildRaceMap6() { BuildRaceScene(6); }

}  // namespace jv
