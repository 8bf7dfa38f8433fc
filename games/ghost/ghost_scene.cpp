#include "games/ghost/ghost_scene.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sense/sense.h"
#include "games/colour_dash/color_player.h"
#include "games/ghost/flee.h"
#include "games/ghost/flee_unit.h"
#include "games/ghost/ghost_ai_player.h"
#include "games/ghost/ghost_game_controller.h"
#include "games/ghost/steering_basics.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "platform/steering/steering_body.h"
#include "shell/destroy_by_time.h"
#include "shell/freeze_rotation_child.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

constexpr float kHalfWidth = 7.0f, kHalfHeight = 4.5f;
constexpr float kFigureRadius = 0.35f;
constexpr float kFigureMass = 0.5f;
constexpr float kHumanSpeed = 3.5f;
constexpr float kBotDrag = 0.5f;
// A ghost's look and body are drawn at full size and shown at NormalScale
// (0.35): 1.1 local units are 0.39 world units, about a figure's size.
constexpr float kGhostRadius = 1.1f;
// Light ghosts. A ghost pushes along its facing while slower than 3 units/s
// and turns toward its prey only so fast, so near a standing figure it
// circles it at v^2 / a: with a heavier ghost that circle is wider than
// the two bodies and the ghost orbits a figure that never moves, for ever.
// At 0.1 the push of 1.8 to 2.5 gives 18 to 25 units/s^2, a circle under
// half a unit.
constexpr float kGhostMass = 0.1f;
constexpr float kFleeSenseRadius = 8.0f;
constexpr float kHuntSenseRadius = 30.0f;  // the whole yard: the nearest figure anywhere

constexpr int kFigureLayer = 9, kGhostLayer = 11;
constexpr float kFirstGhostOffset = 1.5f;

constexpr float kStart[4][2] = {{-5, -3}, {5, 3}, {-5, 3}, {5, -3}};
constexpr float kGraves[][2] = {{-3, 1.5f}, {3, -1.5f}, {-2.5f, -2.5f}, {2.5f, 2.5f}};

void Poof(GameObject& o) {
    o.name = "DeathEffect";
    auto* look = o.AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Circle;
    look->radius = 0.55f;
    look->color = Color::Hex(0xCFD8DC, 0.8f);
    look->outlineColor = Color::Hex(0xFFFFFF, 0.9f);
    look->outlineWidth = 0.06f;
    look->sortingOrder = 30;
    look->seat = ShapeRenderer::kNoSeat;
    auto* sound = o.AddComponent<AudioSource>();
    sound->clip = {"ghost_catch_fall"};
    sound->playOnAwake = true;
    o.AddComponent<DestroyByTime>()->LifeTime = 0.6f;
}

// A sheet with a round head and a hem of three scallops, head toward +y.
std::vector<Vector2> GhostOutline() {
    std::vector<Vector2> pts;
    const float r = 1.2f;
    for (int k = 0; k <= 12; ++k) {
        float a = kPi * k / 12;
        pts.push_back({r * std::cos(a), 0.2f + r * std::sin(a)});
    }
    const float hem = -1.15f;
    pts.push_back({-r, hem});
    for (int s = 0; s < 3; ++s) {
        float x0 = -r + s * (2 * r / 3);
        pts.push_back({x0 + r / 3, hem + 0.35f});
        pts.push_back({x0 + 2 * r / 3, hem});
    }
    return pts;
}

Color Mix(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// The sheet stays upright however the ghost turns: a ghost on its side
// reads as something else.
void GhostLook(GameObject& o, int seat) {
    GameObject* look = CreateObject("Look", &o);
    look->AddComponent<freezeRotationChild>();
    auto* sheet = look->AddComponent<ShapeRenderer>();
    sheet->shape = ShapeRenderer::Shape::Polygon;
    sheet->points = GhostOutline();
    Color tint = seat >= 0 ? Mix(SeatColor(seat), Color::Hex(0xFFFFFF), 0.45f) : Color::Hex(0xF3E5F5);
    sheet->color = tint.WithAlpha(0.82f);
    sheet->outlineColor = seat >= 0 ? SeatColor(seat).Scaled(0.5f) : Color::Hex(0x7E57C2);
    sheet->outlineWidth = 0.12f;
    sheet->sortingOrder = 15;
    sheet->seat = seat >= 0 ? seat : ShapeRenderer::kNoSeat;
    for (int side = -1; side <= 1; side += 2) {
        GameObject* eye = CreateObject("Eye", look);
        eye->transform().SetLocalPosition({0.42f * side, 0.55f, 0});
        auto* e = eye->AddComponent<ShapeRenderer>();
        e->shape = ShapeRenderer::Shape::Circle;
        e->radius = 0.22f;
        e->color = Color::Hex(0x263238);
        e->outlineWidth = 0;
        e->sortingOrder = 16;
        e->seat = ShapeRenderer::kNoSeat;
    }
}

void Ghost(GameObject& o, int seat, bool bot);

const std::array<Template, 4> kHumanGhosts = {[](GameObject& o) { Ghost(o, 0, false); },
                                              [](GameObject& o) { Ghost(o, 1, false); },
                                              [](GameObject& o) { Ghost(o, 2, false); },
                                              [](GameObject& o) { Ghost(o, 3, false); }};
const std::array<Template, 4> kBotGhosts = {[](GameObject& o) { Ghost(o, 0, true); },
                                            [](GameObject& o) { Ghost(o, 1, true); },
                                            [](GameObject& o) { Ghost(o, 2, true); },
                                            [](GameObject& o) { Ghost(o, 3, true); }};

// A ghost of a seat (seat -1: the one placed in the scene, a bot).
void Ghost(GameObject& o, int seat, bool bot) {
    o.name = seat >= 0 ? std::string("Ghost") + SeatColorName(seat) : "Ghost";
    o.tag = "Ghost";
    o.layer = kGhostLayer;
    auto* rb = o.AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(kGhostMass);
    rb->SetFreezeRotation(true);
    auto* body = o.AddComponent<CircleCollider2D>();
    body->radius = kGhostRadius;
    auto* sound = o.AddComponent<AudioSource>();
    if (bot) {
        auto* sense = o.AddComponent<ObjectSense>();
        sense->checkRadius = kHuntSenseRadius;
        sense->CheckLayers = 1 << kFigureLayer;
    }
    GhostLook(o, seat);
    auto* g = o.AddComponent<GhostAiPlayer>();
    g->IsSceneGhost = seat < 0;
    g->IsAIPlayer = bot;
    g->Source = sound;
    g->GhostLaugh = {"ghost_laugh"};
    if (!bot && seat >= 0) {
        g->HorizontalAxys = std::string("Horizontal") + SeatColorName(seat);
        g->VertivcalAxys = std::string("Vertical") + SeatColorName(seat);
    }
    g->DeathEffect = Poof;
    g->HumanGhosts = kHumanGhosts;
    g->BotGhosts = kBotGhosts;
}

void BuildYard() {
    BuildWalledField(kHalfWidth, kHalfHeight, Color::Hex(0x5D4037), -5);

    GameObject* grass = CreateObject("Grass");
    auto* g = AddRectLook(*grass, {2 * kHalfWidth, 2 * kHalfHeight}, Color::Hex(0x33691E), -20);
    g->art = ShapeRenderer::Art::Checker;
    g->outlineWidth = 0;
    g->seat = ShapeRenderer::kNoSeat;

    int n = 0;
    for (const auto& at : kGraves) {
        GameObject* stone = CreateObject("Grave" + std::to_string(++n));
        stone->transform().SetPosition({at[0], at[1], 0});
        // Drawn only: a hunting ghost heads straight for its prey and would
        // push against a solid stone between them for ever.
        auto* s = AddRectLook(*stone, {0.7f, 0.5f}, Color::Hex(0x90A4AE), 0);
        s->cornerRadius = 0.15f;
        s->outlineColor = Color::Hex(0x455A64);
        s->seat = ShapeRenderer::kNoSeat;
    }
}

GameObject* FigureBase(int seat) {
    GameObject* f = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    f->tag = "Player";
    f->layer = kFigureLayer;
    f->transform().SetPosition({kStart[seat][0], kStart[seat][1], 0});
    auto* rb = f->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetMass(kFigureMass);
    rb->SetFreezeRotation(true);
    auto* body = f->AddComponent<CircleCollider2D>();
    body->radius = kFigureRadius;
    f->AddComponent<Animation>();
    f->AddComponent<AudioSource>();
    return f;
}

void FigureLook(GameObject& f, int seat, float turn) {
    GameObject* o = &f;
    if (turn != 0) {
        o = CreateObject("Look", &f);
        o->transform().SetLocalRotation(Quaternion::Z(turn));
    }
    auto* look = AddCircleLook(*o, kFigureRadius, SeatColor(seat), 10);
    look->art = ShapeRenderer::Art::Piece;
    look->outlineColor = SeatColor(seat).Scaled(0.45f);
    look->outlineWidth = 0.05f;
    look->seat = seat;
}

GameObject* BuildHuman(int seat) {
    GameObject* f = FigureBase(seat);
    f->GetComponent<Rigidbody2D>()->SetDrag(3.0f);
    auto* p = f->AddComponent<ColorPlayer>();
    p->MoveSpeed = kHumanSpeed;
    p->HorizontalAxys = std::string("Horizontal") + SeatColorName(seat);
    p->VertivcalAxys = std::string("Vertical") + SeatColorName(seat);
    p->i = seat;
    p->Source = f->GetComponent<AudioSource>();
    p->Step1 = {"step_soft1"};
    p->Step2 = {"step_soft2"};
    FigureLook(*f, seat, 0);
    return f;
}

GameObject* BuildFleeingBot(int seat) {
    GameObject* f = FigureBase(seat);
    f->GetComponent<Rigidbody2D>()->SetDrag(kBotDrag);
    auto* sense = f->AddComponent<ObjectSense>();
    sense->checkRadius = kFleeSenseRadius;
    sense->CheckLayers = 1 << kGhostLayer;
    f->AddComponent<SteeringBody>();
    auto* steering = f->AddComponent<SteeringBasics>();
    steering->Step1 = {"step_soft1"};
    steering->Step2 = {"step_soft2"};
    f->AddComponent<Flee>();
    f->AddComponent<FleeUnit>();
    // It faces along its right axis: the look is turned so its eyes lead.
    FigureLook(*f, seat, -90);
    return f;
}

}  // namespace

void BuildGhostScene() {
    World::BuildBatch batch(World::Current());
    LayerMask::SetLayerName(kFigureLayer, "Figure");
    LayerMask::SetLayerName(kGhostLayer, "Ghost");

    GameObject* cam = BuildMainCamera(5.4f);
    FitWholeField(*cam, 0.95f);  // the walls stand just inside the 16:9 screen
    cam->GetComponent<Camera>()->background = Color::Hex(0x1B2631);
    auto* controller = cam->AddComponent<GhostGameController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas, "music_spooky");

    BuildYard();
    for (int k = 0; k < 4; ++k) {
        // Red has no separate bot: in a bots-only run its own figure flees too.
        GameObject* f = k == 0 && BotsOnly() ? BuildFleeingBot(k) : BuildHuman(k);
        controller->Player[static_cast<size_t>(k)] = f;
        const std::string colour = SeatColorName(k);
        controller->Joystick.push_back(BuildSeatStick(*canvas, k, "Horizontal" + colour, "Vertical" + colour));
    }
    for (int k = 1; k < 4; ++k) controller->AIPlayer.push_back(BuildFleeingBot(k));

    GameObject* first = CreateObject("Ghost");
    // Somewhere near the middle, a little off it: from the very middle every
    // seat is as near as every other and the first chase always went the
    // same way, so one seat nearly always lost.
    float a = Random::Range(0.0f, 360.0f) * kDeg2Rad;
    first->transform().SetPosition({kFirstGhostOffset * std::cos(a), kFirstGhostOffset * std::sin(a), 0});
    // The controller turns it away from the middle as it lets it loose.
    first->SetActive(false);
    Ghost(*first, -1, true);
    auto* g = first->GetComponent<GhostAiPlayer>();
    g->CheckTarget = first->GetComponent<ObjectSense>();
    controller->GhostObject.push_back(first);
}

}  // namespace jv
