/*
 * Builds the bomb arena in one pass: camera, controller and match panels first, then the field,
 * then the figures. The bomb patterns are not built here; their functions are handed to the
 * controller as templates, and each fills the object it is given with a HazardGroup, areas, bombs
 * and safe spots. HazardGroup later finds those children by tag and name, so the strings "Box",
 * "Bomb", "Warning" and "SafeSpot" tie this code to HazardGroup::Explode. Bots are steered through
 * the safe spots' layer, which their ObjectSense is set to look for.
 */
#include "games/bomb/bomb_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "games/bomb/bomb_fuse.h"
#include "games/bomb/bomb_game_controller.h"
#include "games/bomb/bomb_player.h"
#include "games/bomb/hazard_group.h"
#include "games/bomb/warning_area.h"
#include "platform/sense/sense.h"
#include "games/run/hole_script.h"
#include "games/run/move_on_path_script.h"
#include "games/run/saw_script.h"
#include "games/run/transform_path_script.h"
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

// Half extents: the field runs from -7 to 7 across and from -4.5 to 4.5 up. Areas that span the
// field are sized from these, but the positions of bombs and safe spots in the patterns are plain
// numbers, so a change here means working those out again.
constexpr float kHalfWidth = 7.0f, kHalfHeight = 4.5f;
constexpr float kFigureRadius = 0.35f;
// A human runs 3.5 units/s; a bot's push of 5 levels out at 3.3 units/s
// (5 / (0.5 mass * 3 drag)).
constexpr float kMoveSpeed = 3.5f;
constexpr float kMass = 0.5f, kDrag = 3.0f;
constexpr float kBotSenseRadius = 16.0f;  // the whole arena: the nearest safe spot anywhere
constexpr float kStartWait = 1.0f, kWaveWait = 0.4f;

constexpr int kFigureLayer = 9, kSafeSpotLayer = 12;

// Indexed by seat. A human and a bot figure of the same seat share one start point.
constexpr float kStart[4][2] = {{-5, -3}, {5, 3}, {-5, 3}, {5, -3}};

// Sets no size: HazardGroup::Explode copies it from the area that went off, and also gives the
// mark that area's position and rotation. Order -8 keeps it over the floor (-20) and under the
// warnings (-6).
void Scorch(GameObject& o) {
    o.name = "Scorch";
    auto* look = o.AddComponent<ShapeRenderer>();
    look->shape = ShapeRenderer::Shape::Rectangle;
    look->color = Color::Hex(0x3E2723, 0.45f);
    look->outlineWidth = 0;
    look->sortingOrder = -8;
    look->seat = ShapeRenderer::kNoSeat;
    o.AddComponent<HoleScript>();  // fades while it lasts
    o.AddComponent<DestroyByTime>()->LifeTime = 2.0f;
}

void DeathEffect(GameObject& o) { BuildExplosion(o, 0.6f, "bomb_player_out"); }

// Where the blast will be (shown from the start) and the blast itself
// (switched on when the fuse ends).
void Area(GameObject& parent, Vector2 at, Vector2 size, float angle = 0) {
    // Warning and blast get the same place, angle and size under the same parent, so a parent that
    // turns or slides carries both and the blast comes up exactly where the warning stood.
    GameObject* warn = CreateObject("Warning", &parent);
    warn->transform().SetLocalPosition(at);
    warn->transform().SetLocalRotation(Quaternion::Z(angle));
    // This alpha of 0.12 is also what WarningArea computes for a full fuse, so the look does not
    // jump when its updates take over.
    auto* w = AddRectLook(*warn, size, Color::Hex(0xFF8A65, 0.12f), -6);
    w->cornerRadius = 0.1f;
    w->outlineColor = Color::Hex(0xFF5722, 0.6f);
    w->outlineWidth = 0.04f;
    w->seat = ShapeRenderer::kNoSeat;
    warn->AddComponent<WarningArea>();

    GameObject* blast = CreateObject("Explosion", &parent);
    blast->tag = "Box";
    blast->transform().SetLocalPosition(at);
    blast->transform().SetLocalRotation(Quaternion::Z(angle));
    // Must start inactive: Explode takes an inactive "Box" object as one that has yet to go off,
    // and only then switches it on and leaves a scorch.
    blast->SetActive(false);
    auto* area = blast->AddComponent<BoxCollider2D>();
    area->isTrigger = true;
    area->size = size;
    // Order 25 draws the blast over the figures (10) and the bombs (12 to 14).
    auto* b = AddRectLook(*blast, size, Color::Hex(0xFFA000, 0.9f), 25);
    b->cornerRadius = 0.1f;
    b->outlineColor = Color::Hex(0xFFF176);
    b->outlineWidth = 0.1f;
    b->seat = ShapeRenderer::kNoSeat;
}

void Bomb(GameObject& parent, Vector2 at) {
    // Explode switches bombs off by this name. The track, ring and spark have names it does not
    // look for, so they are children of the bomb and go out with it.
    GameObject* bomb = CreateObject("Bomb", &parent);
    bomb->transform().SetLocalPosition(at);
    auto* body = AddCircleLook(*bomb, 0.38f, Color::Hex(0x263238), 12);
    body->outlineColor = Color::Hex(0x000000, 0.7f);
    body->outlineWidth = 0.05f;
    body->seat = ShapeRenderer::kNoSeat;
    // The whole fuse, faint, under the part still to burn.
    GameObject* track = CreateObject("FuseTrack", bomb);
    auto* full = track->AddComponent<ShapeRenderer>();
    full->shape = ShapeRenderer::Shape::Circle;
    full->radius = 0.55f;
    full->filled = false;
    full->lineWidth = 0.1f;
    full->color = Color::Hex(0x000000, 0.25f);
    full->sortingOrder = 12;
    full->seat = ShapeRenderer::kNoSeat;
    GameObject* ring = CreateObject("Fuse", bomb);
    auto* line = ring->AddComponent<ShapeRenderer>();
    line->shape = ShapeRenderer::Shape::Line;
    line->lineWidth = 0.12f;
    line->color = Color::Hex(0xFFCA28);
    line->sortingOrder = 13;
    line->seat = ShapeRenderer::kNoSeat;
    GameObject* spark = CreateObject("FuseSpark", bomb);
    auto* s = spark->AddComponent<ShapeRenderer>();
    s->shape = ShapeRenderer::Shape::Circle;
    s->radius = 0.1f;
    s->color = Color::Hex(0xFFFDE7);
    s->outlineColor = Color::Hex(0xFF6F00);
    s->outlineWidth = 0.04f;
    s->sortingOrder = 14;
    s->seat = ShapeRenderer::kNoSeat;
    auto* fuse = bomb->AddComponent<BombFuse>();
    // The fuse works on the renderers made above, so they have to exist first. The track is not
    // handed over.
    fuse->Ring = line;
    fuse->SparkLook = s;
    fuse->BombLook = body;
}

// A point a bot walks to: a gap the pattern's blast leaves.
void SafeSpot(GameObject& parent, Vector2 at) {
    GameObject* spot = CreateObject("SafeSpot", &parent);
    // The layer is what a bot's sense filters on; without it the spot would never be found.
    spot->layer = kSafeSpotLayer;
    spot->transform().SetLocalPosition(at);
    auto* c = spot->AddComponent<CircleCollider2D>();
    c->isTrigger = true;
    c->radius = 0.1f;
    // Not drawn: the players find the gaps by eye.
    spot->AddComponent<ShapeRenderer>()->SetEnabled(false);
}

// Common start of the patterns: names the object and adds the HazardGroup that runs its life and
// the hiss that plays as it appears. Fuse and blast times keep HazardGroup's defaults unless
// whoever places the pattern sets them.
GameObject& Pattern(GameObject& o, const char* name) {
    o.name = name;
    auto* group = o.AddComponent<HazardGroup>();
    group->Scorch = Scorch;
    auto* boom = o.AddComponent<AudioSource>();
    boom->clip = {"bomb_fuse_hiss"};
    boom->playOnAwake = true;
    return o;
}

void CrossPattern(GameObject& o) {
    Pattern(o, "CrossPattern");
    Area(o, {0, 0}, {2 * kHalfWidth, 1.6f});
    Area(o, {0, 0}, {1.6f, 2 * kHalfHeight});
    Bomb(o, {0, 0});
    // The bars cover 0.8 to either side of the axes, which leaves four free quarters from 0.8 to 7
    // across and 0.8 to 4.5 up, with one spot well inside each.
    for (float x : {-3.5f, 3.5f})
        for (float y : {-2.5f, 2.5f}) SafeSpot(o, {x, y});
}

void RowsPattern(GameObject& o) {
    Pattern(o, "RowsPattern");
    // Bands 1.5 high at -3, 0 and 3 cover -3.75 to -2.25, -0.75 to 0.75 and 2.25 to 3.75. The gaps
    // between them are 1.5 high and centred on -1.5 and 1.5, where the spots go.
    for (float y : {-3.0f, 0.0f, 3.0f}) {
        Area(o, {0, y}, {2 * kHalfWidth, 1.5f});
        Bomb(o, {0, y});
    }
    // Three spots along each gap, so a bot has one fairly near wherever it stands. The 0.75 strips
    // beyond the outer bands are free too but get no spot, being hardly wider than a figure (0.7
    // across).
    for (float x : {-4.0f, 0.0f, 4.0f})
        for (float y : {-1.5f, 1.5f}) SafeSpot(o, {x, y});
}

void ColumnsPattern(GameObject& o) {
    Pattern(o, "ColumnsPattern");
    // Columns 1.5 wide, 3.5 apart: the one at 1.75 covers 1 to 2.5 and the one at 5.25 covers 4.5
    // to 6. That leaves gaps 2 wide centred on -3.5, 0 and 3.5, the x values of the spots below.
    for (float x : {-5.25f, -1.75f, 1.75f, 5.25f}) {
        Area(o, {x, 0}, {1.5f, 2 * kHalfHeight});
        Bomb(o, {x, 0});
    }
    for (float x : {-3.5f, 0.0f, 3.5f})
        for (float y : {-2.0f, 2.0f}) SafeSpot(o, {x, y});
}

// Everything but a square in the middle.
void FramePattern(GameObject& o) {
    Pattern(o, "FramePattern");
    // The side areas reach from the walls at 7 in to 1.5, and the two 3 by 3 areas fill the middle
    // strip from 1.5 to 4.5 above and below. What is left is the square from -1.5 to 1.5 both
    // ways, so the pattern has a single spot.
    Area(o, {-4.25f, 0}, {5.5f, 2 * kHalfHeight});
    Area(o, {4.25f, 0}, {5.5f, 2 * kHalfHeight});
    Area(o, {0, 3.0f}, {3.0f, 3.0f});
    Area(o, {0, -3.0f}, {3.0f, 3.0f});
    Bomb(o, {-4.25f, 0});
    Bomb(o, {4.25f, 0});
    SafeSpot(o, {0, 0});
}

void CornersPattern(GameObject& o) {
    Pattern(o, "CornersPattern");
    // The corner areas cover 2 to 7 across and 1.5 to 4.5 up on each side. With the centre square
    // out to 1.5, four pockets stay free: above, below, left and right of the centre, each with
    // its own spot.
    for (float x : {-4.5f, 4.5f})
        for (float y : {-3.0f, 3.0f}) {
            Area(o, {x, y}, {5.0f, 3.0f});
            Bomb(o, {x, y});
        }
    Area(o, {0, 0}, {3.0f, 3.0f});
    Bomb(o, {0, 0});
    SafeSpot(o, {0, 3.0f});
    SafeSpot(o, {0, -3.0f});
    SafeSpot(o, {-4.5f, 0});
    SafeSpot(o, {4.5f, 0});
}

// A turning X: the saw piece of the run turns it while the fuse burns,
// and it stops where it stands when it goes off.
void TurningPattern(GameObject& o) {
    Pattern(o, "TurningPattern");
    GameObject* spinner = CreateObject("Spinner", &o);
    spinner->AddComponent<SawScript>()->RotationSpeed = 25;
    // The bars, bomb and spots hang on the spinner and not on the pattern, so they turn as one and
    // the spots keep their distance from the bars at any angle.
    Area(*spinner, {0, 0}, {16.0f, 1.4f}, 45);
    Area(*spinner, {0, 0}, {16.0f, 1.4f}, -45);
    Bomb(*spinner, {0, 0});
    // A spot 3.2 out on the axis lies 3.2 * sin 45 = 2.26 from the middle line of each bar, 1.56
    // clear of its edge at 0.7. Being less than 4.5 from the centre, the spots also stay inside
    // the field through a full turn.
    SafeSpot(*spinner, {3.2f, 0});
    SafeSpot(*spinner, {-3.2f, 0});
    SafeSpot(*spinner, {0, 2.6f});
    SafeSpot(*spinner, {0, -2.6f});
}

// A wall that slides from side to side on the run's path pieces; its safe
// spot rides the same path the other way.
void SlidingPattern(GameObject& o) {
    Pattern(o, "SlidingPattern");
    GameObject* path = CreateObject("Path", &o);
    auto* points = path->AddComponent<TransformPathScript>();
    for (float x : {-5.0f, 5.0f}) {
        GameObject* p = CreateObject("PathPoint", path);
        p->transform().SetLocalPosition({x, 0, 0});
    }
    // Comes after the loop, since the points have to be children of the path before they can be
    // collected.
    points->CollectChildren();
    // Makes an empty carrier on the path; whatever is parented to it rides along. Both carriers
    // use the same speed, so they mirror each other about the middle.
    auto mover = [&](const char* name, float x, int firstPoint) {
        GameObject* m = CreateObject(name, &o);
        m->transform().SetLocalPosition({x, 0, 0});
        auto* move = m->AddComponent<MoveOnPathScript>();
        move->PathToFollow = points;
        move->CurrentWayPointID = firstPoint;
        move->speed = 3;
        move->IsMove = true;
        return m;
    };
    // The wall starts at -5, the place of point 0, with waypoint 1; the gap starts at 5, the place
    // of point 1, with waypoint 0. With its width of 2 the wall reaches 6 at most, short of the
    // side walls at 7.
    GameObject* wall = mover("Slider", -5.0f, 1);
    Area(*wall, {0, 0}, {2.0f, 2 * kHalfHeight});
    Bomb(*wall, {0, 0});
    GameObject* gap = mover("SliderGap", 5.0f, 0);
    SafeSpot(*gap, {0, 0});
}

void BuildArena() {
    BuildWalledField(kHalfWidth, kHalfHeight, Color::Hex(0x4E342E), -5);

    GameObject* floor = CreateObject("Floor");
    auto* f = AddRectLook(*floor, {2 * kHalfWidth, 2 * kHalfHeight}, Color::Hex(0xD7CCC8), -20);
    f->art = ShapeRenderer::Art::Checker;
    f->outlineWidth = 0;
    f->seat = ShapeRenderer::kNoSeat;
}

GameObject* BuildFigure(int seat, bool bot) {
    GameObject* f = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    f->tag = "Player";
    f->layer = kFigureLayer;
    f->transform().SetPosition({kStart[seat][0], kStart[seat][1], 0});
    AddRoundFigureBody(*f, kFigureRadius, kMass, kDrag);
    auto* p = f->AddComponent<BombPlayer>();
    p->IsAIPlayer = bot;
    p->MoveSpeed = kMoveSpeed;
    p->DeathEffect = DeathEffect;
    p->Source = f->AddComponent<AudioSource>();
    p->Step1 = {"step_soft1"};
    p->Step2 = {"step_soft2"};
    if (bot) {
        auto* sense = f->AddComponent<ObjectSense>();
        sense->checkRadius = kBotSenseRadius;
        // A bit mask, not a layer number: 1 << 12 admits the safe spots' layer alone, so figures
        // and blasts are not sensed.
        sense->CheckLayers = 1 << kSafeSpotLayer;
        p->Sence = sense;
    } else {
        // The axis names are made from the seat's colour, and the scene passes these same strings
        // to the seat's stick, so stick and figure meet on one name. A bot keeps the names
        // BombPlayer starts with.
        p->HorizontalAxys = std::string("Horizontal") + SeatColorName(seat);
        p->VertivcalAxys = std::string("Vertical") + SeatColorName(seat);
    }
    AddRoundFigureLook(*f, seat, kFigureRadius, bot, 10);
    return f;
}

}  // namespace

void BuildBomberGameScene() {
    World::BuildBatch batch(World::Current());
    LayerMask::SetLayerName(kFigureLayer, "Figure");
    LayerMask::SetLayerName(kSafeSpotLayer, "SafeSpot");

    GameObject* cam = BuildMainCamera(5.4f);
    FitWholeField(*cam, 0.95f);  // the walls stand just inside the 16:9 screen
    cam->GetComponent<Camera>()->background = Color::Hex(0x3E2723);
    auto* controller = cam->AddComponent<BombGameController>();
    // The cross is kept apart from the list, so a draw from Hazards alone cannot give it.
    controller->hazard0 = CrossPattern;
    controller->Hazards = {RowsPattern, ColumnsPattern, FramePattern, CornersPattern, TurningPattern, SlidingPattern};
    controller->SpawnPosition = {0, 0, 0};
    controller->startWait = kStartWait;
    controller->waveWait = kWaveWait;
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas);

    BuildArena();
    for (int k = 0; k < 4; ++k) {
        // Seat 0 has only this one figure, so it turns into a bot itself when the match is bots
        // only. Seats 1 to 3 get a separate bot figure below.
        GameObject* f = BuildFigure(k, k == 0 && BotsOnly());
        controller->Player[static_cast<size_t>(k)] = f;
        auto* p = f->GetComponent<BombPlayer>();
        controller->Joystick.push_back(BuildSeatStick(*canvas, k, p->HorizontalAxys, p->VertivcalAxys));
    }
    // Starts at seat 1, so the index is shifted by one: AIPlayer[0] is the bot of seat 1 and
    // AIPlayer[2] that of seat 3.
    for (int k = 1; k < 4; ++k) controller->AIPlayer.push_back(BuildFigure(k, true));
}

}  // namespace jv
