#include "games/chicken/chicken_scene.h"

#include <array>
#include <string>

#include "games/bank/carrier_figure.h"
#include "games/bank/chikken_player.h"
#include "games/chicken/chicken_game_controller.h"
#include "games/chicken/chicken_wander.h"
#include "games/chicken/chikken_creator.h"
#include "games/chicken/my_chikken_script.h"
#include "platform/audio/audio.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

constexpr float kHalfWidth = 9.6f, kHalfHeight = 5.4f;
constexpr float kPenWidth = 2.8f, kPenHeight = 1.6f;
constexpr float kPenX = 4.0f, kPenY = 4.5f;
constexpr float kStartY = 3.3f;
// Slower than the bank's carriers: a bot walks at 0.6 to 0.75 of it, so a
// round trip to the pen takes it several seconds.
constexpr float kMoveSpeed = 1.8f;
constexpr float kChickenRadius = 0.28f;
constexpr float kCarriedRadius = 0.22f;
constexpr int kLooseChickens = 24;  // enough that 20 can be penned
constexpr int kChickenLayer = 9;    // loose chickens: what the bots' sensors look for

constexpr float kSeatSide[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};

// Where the loose chickens peck: a dusty patch in the middle of the yard,
// a good walk from every pen.
constexpr Boundary kYard{1.7f, -1.7f, -3.2f, 3.2f};

// Flat paint on the ground: no outline.
ShapeRenderer* Paint(const std::string& name, Vector2 at, Vector2 size, uint32_t colour, int order,
                     GameObject* parent = nullptr) {
    auto* look = AddRectLook(*Decor(name, at, parent), size, Color::Hex(colour), order);
    look->outlineWidth = 0;
    return look;
}

// A chicken seen from above, beak up, `scale` of the loose one's size.
void DrawChicken(GameObject& o, float scale, int order) {
    AddCircleLook(o, kChickenRadius * scale, Color::Hex(0xFAFAFA), order)->outlineColor = Color::Hex(0xBDBDBD);
    for (float side : {-1.0f, 1.0f})
        AddCircleLook(*Decor("Wing", {side * 0.17f * scale, -0.04f * scale}, &o), 0.11f * scale, Color::Hex(0xEEEEEE),
                      order + 1)
            ->outlineColor = Color::Hex(0xBDBDBD);
    AddCircleLook(*Decor("Comb", {0, 0.2f * scale}, &o), 0.08f * scale, Color::Hex(0xE53935), order + 2);
    auto* b = AddLook(*Decor("Beak", {0, 0}, &o), ShapeRenderer::Shape::Polygon, Color::Hex(0xFFA000), order + 2);
    b->points = {{-0.07f * scale, 0.26f * scale}, {0.07f * scale, 0.26f * scale}, {0, 0.4f * scale}};
}

void LooseChicken(GameObject& o) {
    o.tag = "Chikken";
    o.layer = kChickenLayer;
    auto* rb = o.AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);  // it walks where it likes; carriers bump off it
    rb->SetGravityScale(0);
    o.AddComponent<CircleCollider2D>()->radius = kChickenRadius;
    DrawChicken(o, 1.0f, 8);
    auto* w = o.AddComponent<ChickenWander>();
    w->Area = kYard;
}

void CarriedChicken(GameObject& o) {
    o.name = "CarriedChicken";
    o.layer = kIgnoreRaycastLayer;
    o.AddComponent<CircleCollider2D>()->radius = kCarriedRadius;
    DrawChicken(o, 0.8f, 11);
    o.AddComponent<MyChikkenScript>();
}

GameObject* BuildPen(int seat) {
    const std::string colour = SeatColorName(seat);
    const float sx = kSeatSide[seat][0], sy = kSeatSide[seat][1];
    GameObject* pen = BuildTriggerArea("Home" + colour, "Finish", 0, {sx * kPenX, sy * kPenY}, {kPenWidth, kPenHeight});
    auto* floor = AddRectLook(*pen, {kPenWidth, kPenHeight}, SeatColor(seat).WithAlpha(0.35f), -15);
    floor->outlineColor = SeatColor(seat).Scaled(0.6f);
    floor->outlineWidth = 0.08f;
    floor->seat = seat;
    // A wooden fence on three sides, open towards the yard.
    const float back = sy * (kPenHeight / 2);
    const Vector2 rails[3][2] = {{{0, back}, {kPenWidth, 0.1f}},
                                 {{-kPenWidth / 2, 0}, {0.1f, kPenHeight}},
                                 {{kPenWidth / 2, 0}, {0.1f, kPenHeight}}};
    for (const auto& rail : rails) Paint("Fence", rail[0], rail[1], 0x795548, -13, pen);
    for (float x : {-kPenWidth / 2, kPenWidth / 2})
        AddCircleLook(*Decor("FencePost", {x, -back}, pen), 0.1f, Color::Hex(0x5D4037), -12);

    GameObject* point = CreateObject("PenPoint" + colour, pen);
    point->transform().SetLocalPosition({0, sy * 0.2f, 0});

    auto* gate = pen->AddComponent<ChikkenCreator>();
    gate->Count = seat;
    gate->ChikkenSound = {"chicken_cluck_score"};
    gate->Source = pen->AddComponent<AudioSource>();
    gate->PenPoint = point;
    const Vector2 c{sx * kPenX, sy * kPenY};
    const Boundary inPen{c.y + kPenHeight / 2 - 0.3f, c.y - kPenHeight / 2 + 0.3f, c.x - kPenWidth / 2 + 0.3f,
                         c.x + kPenWidth / 2 - 0.3f};
    gate->PennedChicken = [inPen](GameObject& o) {
        DrawChicken(o, 0.75f, -11);
        auto* w = o.AddComponent<ChickenWander>();
        w->Area = inPen;
        w->Speed = 0.4f;
    };
    return pen;
}

void BuildYard() {
    Paint("Yard", {0, 0}, {2 * kHalfWidth, 2 * kHalfHeight}, 0x9CCC65, -30);
    Paint("Dust", {0, 0}, {2 * kYard.Right + 1, 2 * kYard.Up + 1}, 0xD4C08A, -28);
    for (float sx : {-1.0f, 1.0f}) Paint("HayBale", {sx * 7.8f, 0}, {0.9f, 1.6f}, 0xFBC02D, -20)->art = ShapeRenderer::Art::Crate;
    AddCircleLook(*Decor("Pond", {0, 3.5f}), 0.5f, Color::Hex(0x4FC3F7), -20);
    AddCircleLook(*Decor("Feed", {0, -3.5f}), 0.45f, Color::Hex(0xFFE082), -20);
    FieldWalls(kHalfWidth, kHalfHeight);
}

}  // namespace

void BuildChikkenScene() {
    World::BuildBatch batch(World::Current());
    Physics2D::SetQueriesHitTriggers(false);
    LayerMask::SetLayerName(kChickenLayer, "Chikken");

    GameObject* cam = BuildMainCamera(kHalfHeight);
    cam->GetComponent<Camera>()->background = Color::Hex(0x8BC34A);
    FitWholeField(*cam);  // the pens stand at the yard's top and bottom edges
    auto* controller = cam->AddComponent<ChickenGameController>();
    controller->TimerSound = {"countdown_beep"};
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas);
    controller->TimerText.push_back(AddLabel(*canvas, "TimerText", "01 : 00", {0, 490, 420, 90}, 64));

    BuildYard();
    std::array<Ref<GameObject>, 4> pens;
    for (int k = 0; k < 4; ++k) {
        pens[static_cast<size_t>(k)] = BuildPen(k);
        controller->HomeObject[static_cast<size_t>(k)] = pens[static_cast<size_t>(k)];
    }

    // Two dozen chickens in loose rows across the patch, staggered about the
    // middle so that the flock turned half round stands as before: a flock
    // leaning to one side hands that side's pens the nearer chickens.
    for (int i = 0; i < kLooseChickens; ++i) {
        const float x = -2.75f + 1.0f * static_cast<float>(i % 6) + (i / 6 % 2 == 0 ? 0.0f : 0.5f);
        const float y = -1.2f + 0.8f * static_cast<float>(i / 6);
        Instantiate(LooseChicken, {x, y, 0}, Quaternion::Z(static_cast<float>(i * 47 % 360)))->name =
            "Chikken" + std::to_string(i + 1);
    }

    auto setup = [&](int k, bool bot) {
        CarrierSetup s;
        s.seat = k;
        s.bot = bot;
        s.at = {kSeatSide[k][0] * kPenX, kSeatSide[k][1] * kStartY};
        s.facing = kSeatSide[k][1] > 0 ? 180.0f : 0.0f;
        if (bot) s.facing += 90;
        s.moveSpeed = kMoveSpeed;
        s.lootLayer = kChickenLayer;
        s.carried = CarriedChicken;
        s.home = pens[static_cast<size_t>(k)];
        return s;
    };
    SeatCarriers(*controller, *canvas, setup);

    for (int k = 0; k < 4; ++k) {
        UIRect r{kSeatSide[k][0] * (kPenX * 100 - 240), kSeatSide[k][1] * (kPenY * 100 - 10), 160, 100};
        controller->ColorText[static_cast<size_t>(k)] =
            AddSeatLabel(*canvas, std::string("ColorText") + SeatColorName(k), "0", r, 72, k);
    }
}

}  // namespace jv
