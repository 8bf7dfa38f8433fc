/*
 * Builds the whole colour dash scene in one call and holds the recipes for what appears later in
 * play. The camera, labels, floor, walls and figures are made at once; boxes, rockets, stars and
 * popups are handed over as templates that run when one is instantiated. One shared DashField ties
 * the two halves together: walls, figures and later boxes are entered in it, and the bots' sensors
 * and wander rays read it. The floor blocks stay out of it, being triggers, while the field
 * answers for solid pieces alone.
 */
#include "games/colour_dash/colour_dash_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/sense/sense.h"
#include "games/colour_dash/box_life_time.h"
#include "games/colour_dash/color_game_controller.h"
#include "games/colour_dash/color_player.h"
#include "games/colour_dash/dash_field.h"
#include "games/colour_dash/rocket_script.h"
#include "games/colour_dash/score_popup.h"
#include "games/run/saw_script.h"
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

// The floor, in world units; the camera shows 10.8 units top to bottom.
constexpr int kColumns = 14, kRows = 9;
constexpr float kBlock = 1.0f;
// kBlock is a float, so nothing is cut off by the halving: 14 columns give 7 and 9 rows give 4.5.
// The floor is centred on the origin, from -7 to 7 across and -4.5 to 4.5 up.
constexpr float kHalfWidth = kColumns * kBlock / 2, kHalfHeight = kRows * kBlock / 2;
constexpr float kFigureRadius = 0.35f;
constexpr float kBoxSize = 0.6f;
constexpr float kColorBoxLife = 9.0f, kRocketBoxLife = 7.0f;
constexpr int kRocketsPerBurst = 8;
// Rockets start clear of the figure that fired them, so a burst never hits
// its own grabber.
constexpr float kRocketStart = 0.75f;
// At RocketScript's default speed of 9 this is 18 units of flight, more than the floor's diagonal
// of about 16.6.
constexpr float kRocketLife = 2.0f;

// A walking figure: 3.5 units/s from the stick; a wandering bot's push of
// 5.2 levels out at the same speed (5.2 / (0.5 mass * 3 drag)).
constexpr float kMoveSpeed = 3.5f;
constexpr float kMass = 0.5f, kDrag = 3.0f;
constexpr float kBotSenseRadius = 3.5f;  // a bot notices a box within a few blocks

// The box layer has to be the same in three places: on the box itself, in the bot sensor's mask
// and in the DashField, which searches its list for this layer only.
constexpr int kFigureLayer = 9, kBoxLayer = 10;

const Color kFloor = Color::Hex(0xECEFF1), kFloorLine = Color::Hex(0xB0BEC5);
const Color kCashedIn = Color::Hex(0xE0E4E7);  // a touch darker: this paint was cashed in

// Indexed by seat. A seat with both a human's and a bot's figure starts the two on the same spot.
constexpr float kStart[4][2] = {{-5, -3}, {5, 3}, {-5, 3}, {5, -3}};
// Spawn points between the figures' corners and the middle.
constexpr float kSpawn[][2] = {{-3, 0}, {3, 0}, {0, 2.5f}, {0, -2.5f}, {-5.5f, 0}, {5.5f, 0}, {-2.5f, 3.2f},
                               {2.5f, -3.2f}, {2.5f, 3.2f}, {-2.5f, -3.2f}};

void Spark(GameObject& o) {
    o.name = "Spark";
    auto* look = o.AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Circle;
    look->radius = 0.5f;
    look->filled = false;
    look->lineWidth = 0.1f;
    look->color = Color::Hex(0xFFF59D, 0.9f);
    look->sortingOrder = 25;
    look->seat = ShapeRenderer::kNoSeat;
    o.AddComponent<DestroyByTime>()->LifeTime = 0.4f;
}

// Walks round the circle once, switching between the outer and the inner radius, with the first
// tip straight up. Five tips give ten points 36 degrees apart: outer at 90, inner at 126, outer at
// 162 and so on. With no tips the loop never runs and the list is empty.
std::vector<Vector2> StarPoints(float outer, float inner, int tips) {
    std::vector<Vector2> pts;
    for (int k = 0; k < tips * 2; ++k) {
        float a = (90.0f + 180.0f * k / tips) * kDeg2Rad;
        float r = (k % 2 == 0) ? outer : inner;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

void StarEffect(GameObject& o) {
    o.name = "StarEffect";
    auto* look = o.AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Polygon;
    look->points = StarPoints(0.45f, 0.2f, 5);
    look->color = Color::Hex(0xFFFFFF, 0.8f);
    look->sortingOrder = 25;
    look->seat = ShapeRenderer::kNoSeat;
    o.AddComponent<DestroyByTime>()->LifeTime = 0.5f;
}

// Fixes the other arguments of BuildExplosion, leaving a function of one GameObject that can be
// assigned to a Template.
void SmallExplosion(GameObject& o) { BuildExplosion(o, 0.35f, "rocket_blast"); }

// Stars circling over a frozen figure's head for the 3 s it stands.
void DizzyStars(GameObject& o) {
    o.name = "DizzyStars";
    for (int k = 0; k < 3; ++k) {
        // The stars are children set at 0, 120 and 240 degrees around the root, so turning the
        // root alone carries all three round. RocketScript in turn parents the root to the figure
        // it hit, which makes them follow it.
        GameObject* star = CreateObject("Star", &o);
        float a = 120.0f * k * kDeg2Rad;
        star->transform().SetLocalPosition({0.35f * std::cos(a), 0.35f * std::sin(a), 0});
        auto* look = star->AddComponent<ShapeRenderer>();
        look->shape = ShapeRenderer::Shape::Polygon;
        look->points = StarPoints(0.14f, 0.06f, 5);
        look->color = Color::Hex(0xFFEB3B);
        look->outlineColor = Color::Hex(0xF57F17);
        look->outlineWidth = 0.02f;
        look->sortingOrder = 22;
        look->seat = ShapeRenderer::kNoSeat;
    }
    o.AddComponent<SawScript>()->RotationSpeed = 240;
    o.AddComponent<DestroyByTime>()->LifeTime = 3.0f;
}

void Popup(GameObject& o) {
    o.name = "ScorePopup";
    o.AddComponent<ScorePopup>();
    // The child's name matters: the popup component finds its label as the child "Text".
    GameObject* text = CreateObject("Text", &o);
    auto* label = text->AddComponent<Text>();
    label->rect = {0, 0, 200, 80};
    label->fontSize = 56;
    label->color = Color::Hex(0x263238);  // dark: it floats over the pale floor
}

void Rocket(GameObject& o, float angle) {
    // The same angle sets both the place and the heading, so the right axis points away from the
    // burst's middle, and RocketScript::Start flies along that axis. At 90 degrees the rocket
    // starts at (0, 0.75) and flies straight up.
    o.transform().SetLocalPosition({kRocketStart * std::cos(angle * kDeg2Rad), kRocketStart * std::sin(angle * kDeg2Rad), 0});
    o.transform().SetLocalRotation(Quaternion::Z(angle));
    auto* rb = o.AddComponent<Rigidbody2D>();
    // Kinematic, so the velocity set in Start carries it in a straight line, with no gravity, drag
    // or knocks to bend it.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* area = o.AddComponent<CircleCollider2D>();
    area->isTrigger = true;
    area->radius = 0.15f;
    auto* look = o.AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Polygon;
    // Drawn with the nose along +x, the axis the rocket flies along; the flame below sits at
    // -0.34, just behind the tail at -0.28.
    look->points = {{0.25f, 0}, {0.05f, 0.1f}, {-0.2f, 0.1f}, {-0.28f, 0.16f}, {-0.28f, -0.16f}, {-0.2f, -0.1f}, {0.05f, -0.1f}};
    look->color = Color::Hex(0xE53935);
    look->outlineColor = Color::Hex(0x7F0000);
    look->outlineWidth = 0.03f;
    look->sortingOrder = 21;
    look->seat = ShapeRenderer::kNoSeat;
    GameObject* flame = CreateObject("Flame", &o);
    flame->transform().SetLocalPosition({-0.34f, 0, 0});
    auto* fire = flame->AddComponent<ShapeRenderer>();
    fire->shape = ShapeRenderer::Shape::Circle;
    fire->radius = 0.07f;
    fire->color = Color::Hex(0xFFB300);
    fire->sortingOrder = 20;
    fire->seat = ShapeRenderer::kNoSeat;
    // RocketScript::Awake looks up the Rigidbody2D, so the body must be on the object by then.
    auto* r = o.AddComponent<RocketScript>();
    // 9 units/s cross the whole floor in under 2 s: a rocket kept for the
    // default 10 s would only fly on outside the field.
    r->LifeTime = kRocketLife;
    r->SmallExplosion = SmallExplosion;
    r->DizzyStars = DizzyStars;
}

void RocketBurst(GameObject& o) {
    o.name = "RocketBurst";
    for (int k = 0; k < kRocketsPerBurst; ++k) {
        // Made as a child so that its offset counts from wherever the burst is placed;
        // RocketScript::Awake then detaches it and keeps its world position. Eight rockets stand
        // 45 degrees apart.
        GameObject* rocket = CreateObject("Rocket" + std::to_string(k), &o);
        Rocket(*rocket, 360.0f * k / kRocketsPerBurst);
    }
    auto* whoosh = o.AddComponent<AudioSource>();
    whoosh->clip = {"rocket_whoosh"};
    whoosh->playOnAwake = true;
    // Destroying the burst would take its children along, so this relies on the rockets having
    // detached themselves in Awake.
    o.AddComponent<DestroyByTime>()->LifeTime = 0.1f;  // the rockets have left it
}

void Box(GameObject& o, bool rocket, DashField& field) {
    o.tag = rocket ? "Rocket" : "Finish";
    o.layer = kBoxLayer;
    // Solid and without a Rigidbody2D on purpose: DashField::WallAhead skips triggers, and a
    // listed box with a body sends the bots' rays back to the full physics query.
    auto* solid = o.AddComponent<BoxCollider2D>();
    solid->size = {kBoxSize, kBoxSize};
    field.AddBox(solid);
    auto* look = AddRectLook(o, {kBoxSize, kBoxSize}, rocket ? Color::Hex(0x8D6E63) : Color::Hex(0xFFFFFF), 5);
    look->art = ShapeRenderer::Art::Crate;
    look->cornerRadius = 0.06f;
    look->outlineColor = rocket ? Color::Hex(0x3E2723) : Color::Hex(0x455A64);
    look->outlineWidth = 0.05f;
    look->seat = ShapeRenderer::kNoSeat;
    if (rocket) {
        GameObject* icon = CreateObject("RocketIcon", &o);
        icon->transform().SetLocalRotation(Quaternion::Z(45));
        auto* r = icon->AddComponent<ShapeRenderer>();
        r->shape = ShapeRenderer::Shape::Polygon;
        r->points = {{0.2f, 0}, {0.04f, 0.08f}, {-0.16f, 0.08f}, {-0.16f, -0.08f}, {0.04f, -0.08f}};
        r->color = Color::Hex(0xE53935);
        r->sortingOrder = 6;
        r->seat = ShapeRenderer::kNoSeat;
    } else {
        // Four seat-coloured quarters: this box cashes in anyone's paint.
        for (int k = 0; k < 4; ++k) {
            GameObject* q = CreateObject("Quarter" + std::to_string(k), &o);
            // Quarters 0 and 1 are the upper left and right, 2 and 3 the lower ones, with centres
            // 0.15 from the box's middle. Each is 0.22 wide in a 0.3 cell, so a white cross 0.08
            // wide shows between them.
            float qx = (k % 2 == 0 ? -1 : 1) * kBoxSize / 4, qy = (k < 2 ? 1 : -1) * kBoxSize / 4;
            q->transform().SetLocalPosition({qx, qy, 0});
            auto* r = AddRectLook(*q, {kBoxSize / 2 - 0.08f, kBoxSize / 2 - 0.08f}, SeatColor(k), 6);
            r->outlineWidth = 0;
            r->seat = ShapeRenderer::kNoSeat;
        }
    }
    auto* life = o.AddComponent<BoxLifeTime>();
    life->LifeTime = rocket ? kRocketBoxLife : kColorBoxLife;
    life->StarEffect = StarEffect;
    life->isColorGame = true;
    life->isRocketBox = rocket;
}

void BuildFloor() {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            GameObject* b = CreateObject("colorBlock");
            b->tag = "ColorBlock";
            // Places the block by its centre, hence the half: column 0, row 0 lies at (-6.5, -4)
            // and the last block at (6.5, 4).
            b->transform().SetPosition({-kHalfWidth + kBlock * (c + 0.5f), -kHalfHeight + kBlock * (r + 0.5f), 0});
            auto* area = b->AddComponent<BoxCollider2D>();
            area->isTrigger = true;
            // A little smaller than the tile: a figure paints the block its
            // middle is over, not every block its edge brushes.
            area->size = {kBlock * 0.6f, kBlock * 0.6f};
            auto* look = AddRectLook(*b, {kBlock - 0.06f, kBlock - 0.06f}, kFloor, -10);
            look->cornerRadius = 0.08f;
            look->outlineColor = kFloorLine;
            look->outlineWidth = 0.03f;
            look->seat = ShapeRenderer::kNoSeat;
        }
}

void BuildWalls(DashField& field) {
    GameObject* walls = BuildWalledField(kHalfWidth, kHalfHeight, Color::Hex(0x546E7A), -5);
    // The field keeps the walls' segments and works them out again only when the transform
    // changes, so changing the collider's points alone after a first ray would go unnoticed.
    field.AddWalls(walls->GetComponent<EdgeCollider2D>());
}

// Makes one figure for a seat from 0 to 3, the range of kStart. Human and bot figures share the
// body and the paint settings; a bot also gets a sensor, and a human gets axis names ending in the
// seat's colour name.
GameObject* BuildFigure(int seat, bool bot, const std::shared_ptr<DashField>& field) {
    GameObject* f = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    f->tag = "Player";
    f->layer = kFigureLayer;
    f->transform().SetPosition({kStart[seat][0], kStart[seat][1], 0});
    const std::string colour = SeatColorName(seat);
    auto* p = f->AddComponent<ColorPlayer>();
    p->IsAIPlayer = bot;
    p->MoveSpeed = kMoveSpeed;
    p->HorizontalAxys = bot ? "" : "Horizontal" + colour;
    p->VertivcalAxys = bot ? "" : "Vertical" + colour;
    p->MyColor = SeatColor(seat).Scaled(1.0f).WithAlpha(0.85f);
    p->BlockColor = kCashedIn;
    p->BlockName = "colorBlock" + colour;
    p->i = seat;
    p->ScorePopup = Popup;
    p->RocketBurst = RocketBurst;
    p->Spark = Spark;
    p->Step1 = {"step_soft1"};
    p->Step2 = {"step_soft2"};
    p->GetColor = {"paint_cash"};
    p->Source = f->AddComponent<AudioSource>();
    AddRoundFigureBody(*f, kFigureRadius, kMass, kDrag);
    // Needs the circle that AddRoundFigureBody has just added. WallAhead counts on that circle
    // being centred on the figure's own body and asks the physics whenever it is not.
    field->AddFigure(f->GetComponent<CircleCollider2D>());
    p->field = field;
    if (bot) {
        auto* sense = f->AddComponent<ObjectSense>();
        sense->checkRadius = kBotSenseRadius;
        // A mask with one bit per layer: 1 << 10 is 1024, the box layer alone. Adding a layer here
        // would ask for something the field's box list does not hold.
        sense->CheckLayers = 1 << kBoxLayer;
        sense->search = field;
    }
    AddRoundFigureLook(*f, seat, kFigureRadius, bot, 10);
    return f;
}

}  // namespace

void BuildColorDashScene() {
    // A local that lasts to the end of the function, so the whole scene is built while the batch
    // is open.
    World::BuildBatch batch(World::Current());
    // The wander ray looks for walls and figures, not for the floor's areas.
    Physics2D::SetQueriesHitTriggers(false);
    LayerMask::SetLayerName(kFigureLayer, "Figure");
    LayerMask::SetLayerName(kBoxLayer, "ColorBox");

    // Half the visible height: 5.4 shows 10.8 units, leaving 0.9 above and below the floor.
    GameObject* cam = BuildMainCamera(5.4f);
    FitWholeField(*cam, 0.95f);  // the walls stand just inside the 16:9 screen
    cam->GetComponent<Camera>()->background = Color::Hex(0x37474F);
    auto* controller = cam->AddComponent<ColorGameController>();
    // Every solid piece joins the field's list as it is made.
    auto field = std::make_shared<DashField>(kBoxLayer);
    // The lambdas hold the shared pointer by value, so the field outlives this function and a box
    // spawned in mid-match lands in the same list the bots search.
    controller->ColorBox = [field](GameObject& o) { Box(o, false, *field); };
    controller->RocketBox = [field](GameObject& o) { Box(o, true, *field); };
    controller->TimerSound = {"timer_warning"};
    controller->SpawnSound = {"box_spawn"};
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas);
    controller->TimerText.push_back(AddLabel(*canvas, "TimerText", "01 : 00", {0, 490, 400, 90}, 72));
    for (int k = 0; k < 4; ++k) {
        // The signs follow kStart, which puts each score on the side and at the height where its
        // seat starts: seat 0 lower left, 1 upper right, 2 upper left, 3 lower right.
        float x = (k == 0 || k == 2) ? -770.0f : 770.0f, y = (k == 1 || k == 2) ? 130.0f : -130.0f;
        controller->ColorText[static_cast<size_t>(k)] =
            AddSeatLabel(*canvas, std::string("ColorText") + SeatColorName(k), "0", {x, y, 200, 90}, 72, k);
    }

    BuildFloor();
    BuildWalls(*field);
    int n = 0;
    for (const auto& s : kSpawn) {
        GameObject* point = CreateObject("SpawnPoint" + std::to_string(++n));
        point->transform().SetPosition({s[0], s[1], 0});
        controller->SpawnPosition.push_back(point);
    }

    // Humans first, then the bots: the order callbacks see the figures in.
    for (int k = 0; k < 4; ++k) {
        // Seat 0 is the one seat here that can be a bot, and only when BotsOnly() says so; its
        // figure still goes in Player.
        GameObject* f = BuildFigure(k, k == 0 && BotsOnly(), field);
        controller->Player[static_cast<size_t>(k)] = f;
        auto* p = f->GetComponent<ColorPlayer>();
        // Takes the axis names from the figure just built, so the stick and the figure that reads
        // it cannot disagree.
        controller->Joystick.push_back(BuildSeatStick(*canvas, k, p->HorizontalAxys, p->VertivcalAxys));
    }
    // Starts at seat 1, so the index is one less than the seat: AIPlayer[0] belongs to seat 1.
    // With the four above, seven figures exist, and WallAhead passes over those that are inactive.
    for (int k = 1; k < 4; ++k) controller->AIPlayer.push_back(BuildFigure(k, true, field));
}

}  // namespace jv
