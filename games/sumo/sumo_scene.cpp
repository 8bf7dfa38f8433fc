#include "games/sumo/sumo_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "games/sumo/sumo_game_controller.h"
#include "games/sumo/sumo_player.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

// Sizes in world units; the camera shows 10.8 units top to bottom.
constexpr float kArenaRadius = 3.6f;     // the trigger area: a wrestler fully outside it is out
constexpr float kWrestlerRadius = 0.5f;  // so the drawn edge is where a wrestler's centre goes over
constexpr float kStartDistance = 2.7f;   // from the centre, on the diagonals
constexpr float kIceDistance = 2.6f;     // on the axes, between the wrestlers
constexpr float kIceSize = 0.6f;
constexpr float kRimHalfWidth = 9.2f, kRimHalfHeight = 5.2f;
constexpr int kPoolRimLayer = 8;

// Wrestler values. Pushing reaches Movespeed / (mass * drag) = 5.3 units/s
// with a time constant of 1 / drag = 0.67 s: a press of a second crosses
// half the arena, a shove at full speed throws a standing wrestler about
// as far again.
constexpr float kMass = 0.5f;
constexpr float kDrag = 1.5f;
constexpr float kAngularDrag = 1.0f;  // spin picked up in a collision dies within a second
constexpr float kMovespeed = 4.0f;
// Spin rates, deg/s: a turn in under two seconds, still easy to time.
// Two wrestlers turning the same way at the same rate face each other at the
// same moment every turn, for ever, so two bots would only ever charge past
// each other. Neighbours turn opposite ways and the rates differ a little.
constexpr float kSpinSpeed[4] = {190.0f, -190.0f, -205.0f, 205.0f};
constexpr float kBounciness = 0.5f;
constexpr float kFriction = 0.4f;

// Red bottom-left, Blue top-right, Green top-left, Yellow bottom-right,
// as the seats' buttons sit.
constexpr float kSeatDiagonal[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};

void WaterSplash(GameObject& o) {
    o.name = "WaterSplash";
    auto* look = AddCircleLook(o, 0.75f, Color::Hex(0xE3F2FD, 0.85f), 20);
    look->outlineColor = Color::Hex(0xFFFFFF, 0.9f);
    auto* sound = o.AddComponent<AudioSource>();
    sound->clip = {"water_splash"};
    sound->playOnAwake = true;
    o.AddComponent<DestroyByTime>()->LifeTime = 1.0f;
}

void BuildArena() {
    GameObject* arena = CreateObject("Arena");
    arena->tag = "Ground";
    auto* area = arena->AddComponent<CircleCollider2D>();
    area->isTrigger = true;
    area->radius = kArenaRadius;
    auto* floor = AddCircleLook(*arena, kArenaRadius + kWrestlerRadius, Color::Hex(0xE8D5A9), 0);
    floor->outlineColor = Color::Hex(0x8D6E63);
    floor->outlineWidth = 0.18f;
    floor->sortingOrder = -10;

    GameObject* ring = CreateObject("ArenaRing", arena);
    auto* line = ring->AddComponent<ShapeRenderer>();
    line->shape = ShapeRenderer::Shape::Circle;
    line->radius = kArenaRadius - 0.1f;
    line->filled = false;
    line->lineWidth = 0.12f;
    line->color = Color::Hex(0xB08968);
    line->sortingOrder = -9;
}

// The stone rim of the pool. Nothing falls as far as it, but a bot's ray
// always ends on it: a bot that faces no wrestler sees the rim and turns on
// instead of charging into the water.
void BuildPoolRim() {
    LayerMask::SetLayerName(kPoolRimLayer, "PoolRim");
    Physics2D::IgnoreLayerCollision(kPoolRimLayer, 0);
    GameObject* rim = CreateObject("PoolRim");
    rim->layer = kPoolRimLayer;
    const std::vector<Vector2> corners = {{-kRimHalfWidth, -kRimHalfHeight},
                                          {kRimHalfWidth, -kRimHalfHeight},
                                          {kRimHalfWidth, kRimHalfHeight},
                                          {-kRimHalfWidth, kRimHalfHeight}};
    auto* edge = rim->AddComponent<EdgeCollider2D>();
    edge->points = corners;
    edge->loop = true;
    auto* look = rim->AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Line;
    look->points = corners;
    look->loop = true;
    look->lineWidth = 0.3f;
    look->color = Color::Hex(0x90A4AE);
    look->sortingOrder = -20;
}

void BuildIceBlock(int index, Vector2 at) {
    GameObject* ice = CreateObject("IceBlock" + std::to_string(index));
    ice->tag = "Hazard";
    ice->transform().SetPosition(at);
    ice->transform().SetAngle2D(45);
    // No body of its own: a static block that the wrestler breaks.
    auto* box = ice->AddComponent<BoxCollider2D>();
    box->size = {kIceSize, kIceSize};
    box->bounciness = 0.6f;
    auto* look = AddRectLook(*ice, {kIceSize, kIceSize}, Color::Hex(0xB3E5FC, 0.9f), 0);
    look->cornerRadius = 0.08f;
    look->outlineColor = Color::Hex(0x4FC3F7);
}

GameObject* BuildWrestler(int seat) {
    GameObject* w = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    w->tag = "Player";
    Vector2 at{kSeatDiagonal[seat][0] * kStartDistance / std::sqrt(2.0f),
               kSeatDiagonal[seat][1] * kStartDistance / std::sqrt(2.0f)};
    w->transform().SetPosition(at);
    // Facing the centre, so the first press of a waiting player goes inwards.
    w->transform().SetAngle2D(std::atan2(-at.y, -at.x) * kRad2Deg - 90.0f);

    // The wrestler first: its OnEnable sets the scale before the collider is built.
    auto* p = w->AddComponent<SumoPlayer>();
    p->MyScale = {1, 1, 1};
    w->transform().SetLocalScale(p->MyScale);
    p->Movespeed = kMovespeed;
    p->Speed = kSpinSpeed[seat];
    p->WaterSplash = WaterSplash;
    p->Ball1 = {"sumo_bump1"};
    p->Ball2 = {"sumo_bump2"};
    p->Step1 = {"sumo_step_thud1"};
    p->Step2 = {"sumo_step_thud2"};
    p->Source = w->AddComponent<AudioSource>();
    p->IceSource = w->AddComponent<AudioSource>();

    auto* rb = w->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);  // seen from above
    rb->SetMass(kMass);
    rb->SetDrag(kDrag);
    rb->SetAngularDrag(kAngularDrag);
    auto* body = w->AddComponent<CircleCollider2D>();
    body->radius = kWrestlerRadius;
    body->bounciness = kBounciness;
    body->friction = kFriction;
    w->AddComponent<Animation>();

    auto* look = AddCircleLook(*w, kWrestlerRadius, SeatColor(seat), 10);
    look->art = ShapeRenderer::Art::Piece;
    look->outlineColor = SeatColor(seat).Scaled(0.45f);
    look->outlineWidth = 0.06f;
    return w;
}

}  // namespace

void BuildSumoScene() {
    World::BuildBatch batch(World::Current());
    // Bots look along their facing for the nearest body; the arena's area
    // is not one.
    Physics2D::SetQueriesHitTriggers(false);

    GameObject* cam = BuildMainCamera(5.4f);
    FitWholeField(*cam);  // the pool rim reaches the screen's top and bottom
    cam->GetComponent<Camera>()->background = Color::Hex(0x1E88E5);
    auto* controller = cam->AddComponent<SumoGameController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas);

    BuildPoolRim();
    BuildArena();
    const Vector2 ice[] = {{0, kIceDistance}, {kIceDistance, 0}, {0, -kIceDistance}, {-kIceDistance, 0}};
    for (int i = 0; i < 4; ++i) BuildIceBlock(i, ice[i]);

    // Seat order: the order callbacks and the trace see the wrestlers in.
    for (int k = 0; k < 4; ++k) {
        GameObject* w = BuildWrestler(k);
        controller->Player[static_cast<size_t>(k)] = w;
        // The contract switches a human seat's button on with its seat.
        controller->Joystick.push_back(BuildSeatButton(*canvas, k, *w, "PressButton", "ButtonUp"));
    }
}

}  // namespace jv
