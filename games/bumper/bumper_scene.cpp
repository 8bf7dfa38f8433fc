#include "games/bumper/bumper_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "games/bumper/ball_playerscript.h"
#include "games/bumper/bumper_car_game_controller.h"
#include "games/bumper/metal_ball_script.h"
#include "platform/sense/sense.h"
#include "platform/audio/audio.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

// The arena, in world units. The camera shows 19.2 units across and, on
// the widest phones (19.5:9), 8.86 top to bottom: every length below is the
// first layout's (drawn for 10.8) times kFit, so the whole box with its four
// goals stays on screen, and the speeds scale with it, so a match plays as
// before. Measured from the centre towards each seat's side:
constexpr float kFit = 0.8f;
constexpr float kCarLine = 4.2f * kFit;       // the car's centre line
constexpr float kCarLength = 1.6f * kFit, kCarThickness = 0.4f * kFit;
constexpr float kCarTravel = 3.2f * kFit;     // the car's centre stays within this along its side
constexpr float kGoalInner = 4.45f * kFit, kGoalOuter = 5.0f * kFit;
constexpr float kGoalHalfLength = 3.4f * kFit;  // clear of the corner blocks
constexpr float kOuterWall = 5.2f * kFit, kOuterWallThickness = 0.4f * kFit;
constexpr float kHalf = 5.4f * kFit;          // the arena's outer edge
// Corner blocks cut the corners on the line |x| + |y| = 2 kHalf - kCornerLeg,
// so a ball can not slip past a car that is at the end of its travel.
constexpr float kCornerLeg = 2.4f * kFit;

constexpr float kCarSpeed = 6.0f * kFit;
constexpr float kCarMass = 100.0f;  // a ball barely nudges a bot's car off its line
constexpr float kCarDrag = 8.0f;
constexpr float kBallRadius = 0.25f * kFit;
constexpr float kBallSpeed = 4.5f * kFit;
constexpr float kSenseRadius = 7.0f * kFit;

// Balls end on the default layer; everything else in the arena sits on its
// own layer so the bots' sensors see balls only.
constexpr int kArenaLayer = 14;
constexpr int kNewBallLayer = 15;  // a fresh ball passes through other balls for 1.5 s

// Red bottom, Blue top, Green left, Yellow right: each side next to its
// seat's button corner. Outward direction and car facing (its right axis
// runs along the side, its up axis looks at the centre).
constexpr float kOut[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr float kCarAngle[4] = {0, 180, -90, 90};

Vector2 Out(int seat) { return {kOut[seat][0], kOut[seat][1]}; }
bool AlongX(int seat) { return seat < 2; }
// A point at `distance` out towards the seat's side and `along` the side.
Vector2 SidePoint(int seat, float distance, float along) {
    Vector2 o = Out(seat);
    return AlongX(seat) ? Vector2{along, o.y * distance} : Vector2{o.x * distance, along};
}
Vector2 SideSize(int seat, float length, float thickness) {
    return AlongX(seat) ? Vector2{length, thickness} : Vector2{thickness, length};
}

GameObject* Block(const std::string& name, Vector2 at, Vector2 size, Color color) {
    return BuildBlock(name, at, size, color, kArenaLayer);
}

void Explosion(GameObject& o) { BuildExplosion(o, 1.0f, "explosion"); }

void MetalBall(GameObject& o) {
    o.name = "MetalBall";
    o.tag = "Ball";
    o.layer = kNewBallLayer;
    auto* rb = o.AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);  // seen from above
    rb->SetDrag(0);
    rb->SetAngularDrag(0.5f);
    rb->SetContinuous(true);
    auto* c = o.AddComponent<CircleCollider2D>();
    c->radius = kBallRadius;
    c->friction = 0;
    c->bounciness = 1;
    o.AddComponent<AudioSource>();
    auto* look = o.AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Circle;
    look->art = ShapeRenderer::Art::Ball;
    look->radius = kBallRadius;
    look->color = Color::Hex(0xB0BEC5);
    look->outlineColor = Color::Hex(0x455A64);
    look->sortingOrder = 20;
    auto* ball = o.AddComponent<MetalBallScript>();
    ball->Speed = kBallSpeed;
    ball->SpawnSound = {"ball_spawn"};
    ball->TriggerSound1 = {"ball_goal1"};
    ball->TriggerSound2 = {"ball_goal2"};
    ball->HitSound1 = {"ball_wall1"};
    ball->HitSound2 = {"ball_wall2"};
    ball->HitSound3 = {"ball_car"};
}

GameObject* BuildCar(int seat, GameObject& canvas, BumperCarGameController& controller) {
    const std::string colour = SeatColorName(seat);
    GameObject* car = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    car->tag = "Player";
    car->layer = kArenaLayer;
    car->transform().SetPosition(SidePoint(seat, kCarLine, 0));
    car->transform().SetAngle2D(kCarAngle[seat]);

    auto* rb = car->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);  // a bot makes its own dynamic
    rb->SetGravityScale(0);
    rb->SetMass(kCarMass);
    rb->SetDrag(kCarDrag);
    rb->SetFreezeRotation(true);
    auto* box = car->AddComponent<BoxCollider2D>();
    box->size = {kCarLength, kCarThickness};
    box->friction = 0;
    // The car is drawn by its body model, which tilts on each press.
    car->AddComponent<ShapeRenderer>()->SetEnabled(false);

    GameObject* model = CreateObject("CarObject" + colour, car);
    auto* look = AddRectLook(*model, {kCarLength, kCarThickness + 0.1f * kFit}, SeatColor(seat), 10);
    look->art = ShapeRenderer::Art::Piece;
    look->cornerRadius = 0.15f * kFit;
    look->seat = seat;
    look->outlineColor = SeatColor(seat).Scaled(0.45f);

    GameObject* check = CreateObject("CheckTarget" + colour, car);
    auto* sense = check->AddComponent<Sense>();
    sense->checkRadius = kSenseRadius;
    sense->CheckLayers = (1 << 0) | (1 << kNewBallLayer);

    // The bot's box: Up, Down, Left, Right markers, in world units.
    GameObject* holder = CreateObject("PlayerBoundaryHolder" + colour);
    Vector2 lo = SidePoint(seat, kCarLine - 0.5f * kFit, -kCarTravel),
            hi = SidePoint(seat, kCarLine + 0.5f * kFit, kCarTravel);
    float up = std::max(lo.y, hi.y), down = std::min(lo.y, hi.y);
    float left = std::min(lo.x, hi.x), right = std::max(lo.x, hi.x);
    const Vector2 markers[] = {{0, up}, {0, down}, {left, 0}, {right, 0}};
    for (int i = 0; i < 4; ++i)
        CreateObject("Marker" + std::to_string(i), holder)->transform().SetPosition(markers[i]);

    auto* p = car->AddComponent<BallPlayerscript>();
    p->Speed = kCarSpeed;
    p->CarObject = model;
    p->IsXPos = AlongX(seat);
    Vector2 minP = SidePoint(seat, kCarLine, -kCarTravel), maxP = SidePoint(seat, kCarLine, kCarTravel);
    p->MinPosition = {std::min(minP.x, maxP.x), std::min(minP.y, maxP.y), 0};
    p->MaxPosition = {std::max(minP.x, maxP.x), std::max(minP.y, maxP.y), 0};
    p->CheckTarget = check;
    p->PlayerBoundaryHolder = holder;

    controller.Player[static_cast<size_t>(seat)] = car;
    controller.Joystick.push_back(BuildSeatButton(canvas, seat, *car, "PressButton", ""));
    return car;
}

}  // namespace

void BuildBumpercarScene() {
    World::BuildBatch batch(World::Current());
    LayerMask::SetLayerName(kArenaLayer, "Arena");
    LayerMask::SetLayerName(kNewBallLayer, "NewBall");
    Physics2D::IgnoreLayerCollision(kNewBallLayer, kNewBallLayer);
    Physics2D::IgnoreLayerCollision(kNewBallLayer, 0);

    // The controller first: balls find it on the main camera, and its Start
    // marks the bots before the cars' own Start runs.
    GameObject* cam = BuildMainCamera(5.4f);
    cam->GetComponent<Camera>()->background = Color::Hex(0x263238);
    auto* controller = cam->AddComponent<BumperCarGameController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas);
    controller->explosion = Explosion;
    controller->ball = MetalBall;

    AddRectLook(*CreateObject("Floor"), {2 * kHalf, 2 * kHalf}, Color::Hex(0x37474F), -20);

    for (int k = 0; k < 4; ++k) {
        const std::string colour = SeatColorName(k);
        Block("OuterWall" + colour, SidePoint(k, kOuterWall, 0), SideSize(k, 2 * kHalf, kOuterWallThickness),
              Color::Hex(0x78909C));

        GameObject* goal = CreateObject("Goal" + colour);
        goal->tag = std::string(kSeatKeyPrefixes[static_cast<size_t>(k)]) + "Team";
        goal->layer = kArenaLayer;
        goal->transform().SetPosition(SidePoint(k, (kGoalInner + kGoalOuter) / 2, 0));
        auto* area = goal->AddComponent<BoxCollider2D>();
        area->size = SideSize(k, 2 * kGoalHalfLength, kGoalOuter - kGoalInner);
        area->isTrigger = true;
        AddRectLook(*goal, area->size, SeatColor(k).WithAlpha(0.25f), -15);
        controller->Colliders.push_back(goal);

        GameObject* wall = Block("WallLine" + colour, SidePoint(k, kCarLine, 0),
                                 SideSize(k, 2 * (kCarTravel + kCarLength), kCarThickness), Color::Hex(0x90A4AE));
        wall->traced = true;
        wall->SetActive(false);
        controller->WallLines[static_cast<size_t>(k)] = wall;

        GameObject* line = CreateObject("PlayerLine" + colour);
        line->traced = true;
        line->transform().SetPosition(SidePoint(k, kGoalInner, 0));
        AddRectLook(*line, SideSize(k, 2 * kGoalHalfLength, 0.08f), SeatColor(k), -14);
        line->SetActive(false);
        controller->PlayerLines[static_cast<size_t>(BumperCarGameController::kPlayerLineOfSeat[k])] = line;
    }
    for (int cx : {-1, 1})
        for (int cy : {-1, 1}) {
            GameObject* corner = CreateObject("Corner" + std::to_string((cx + 1) + (cy + 1) / 2));
            corner->layer = kArenaLayer;
            std::vector<Vector2> pts = {{cx * kHalf, cy * kHalf},
                                        {cx * (kHalf - kCornerLeg), cy * kHalf},
                                        {cx * kHalf, cy * (kHalf - kCornerLeg)}};
            auto* poly = corner->AddComponent<PolygonCollider2D>();
            poly->points = pts;
            poly->friction = 0;
            auto* look = corner->AddComponent<ShapeRenderer>();
            look->shape = ShapeRenderer::Shape::Polygon;
            look->points = pts;
            look->color = Color::Hex(0x78909C);
        }

    // Launch points at the centre, each aimed at a side rather than a corner.
    for (int i = 0; i < 4; ++i) {
        GameObject* point = CreateObject("LaunchPoint" + std::to_string(i));
        point->transform().SetAngle2D(25.0f + 90.0f * static_cast<float>(i));
        controller->launchPoints.push_back(point);
    }

    // Seat order: the order callbacks and the trace see the cars in.
    for (int k = 0; k < 4; ++k) BuildCar(k, *canvas, *controller);

    // Life counters beside the arena, near each seat's button corner.
    const UIRect counters[] = {{-700, -200, 200, 140}, {700, 200, 200, 140}, {-700, 200, 200, 140}, {700, -200, 200, 140}};
    for (int k = 0; k < 4; ++k) {
        Text* t = AddSeatLabel(*canvas, std::string("CountText") + SeatColorName(k), "5", counters[k], 110, k);
        t->gameObject().SetActive(false);
        controller->CountText[static_cast<size_t>(k)] = t;
    }
}

}  // namespace jv
