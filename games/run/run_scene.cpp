/*
 * Turns a parsed run course into live game objects: camera and controller, match UI, scenery,
 * pieces, movers, finish line and four runners. BuildRunScene loads the level asset and hands
 * BuildRunCourse the result, or null if it could not be read; the map functions at the end differ
 * just in the asset path. BuildRunCourse makes the controller and canvas first, because the
 * scenery, the start gate and the runners are then stored in that controller. What an object means
 * to a runner is carried by its tag and by whether its collider is a trigger, while its look is
 * added separately. The effect functions near the top are not run during building: each runner's
 * PlayerScript receives them as templates.
 */
#include "games/run/run_scene.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "games/run/hazard_trigger.h"
#include "games/run/hole_script.h"
#include "games/run/move_on_path_script.h"
#include "games/run/player_script.h"
#include "games/run/run_game_controller.h"
#include "games/run/run_level.h"
#include "games/run/saw_script.h"
#include "games/run/scrolling_layer.h"
#include "games/run/transform_path_script.h"
#include "platform/audio/audio.h"
#include "platform/engine/animation.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/art.h"
#include "platform/render/camera.h"
#include "platform/render/shape_renderer.h"
#include "shell/destroy_by_time.h"
#include "shell/match_scene.h"
#include "shell/scene_shapes.h"
#include "shell/seats.h"

namespace jv {

namespace {

// The runners sit on their own layer, which the bots' forward rays skip.
constexpr int kRunnerLayer = 11;  // named "Tank", at the index the tank scenes give that name
// Given to the mover triggers and the three kill edges, which are areas and not obstacles.
constexpr int kIgnoreRaycastLayer = 2;

constexpr float kRunnerWidth = 0.6f, kRunnerHeight = 0.74f;  // the rays assume a half-height of 0.37
constexpr float kRunnerMass = 1.5f;  // the boost's per-frame push makes a dash of about three units
constexpr float kRunnerSpacing = 0.9f;

// The view shows 19.2 units across and 10.8 up and down.
constexpr float kViewHalfWidth = 9.6f;
// This half is what the camera is given; the half-width above is a fixed assumption that fits a
// 16:9 picture (5.4 * 16 / 9 = 9.6). The view edges and the finish line are placed from these two,
// so change them together.
constexpr float kViewHalfHeight = 5.4f;

// Puts a switched-off ShapeRenderer on objects whose collider should have no picture of its own:
// saws, mover triggers, view edges and runners.
void HideColliderDrawing(GameObject& o) { o.AddComponent<ShapeRenderer>()->SetEnabled(false); }

// --- templates -------------------------------------------------------------

void Dust(GameObject& o) {
    auto* look = AddLook(o, ShapeRenderer::Shape::Circle, Color::Hex(0xD7CCC8, 0.7f), 15);
    look->radius = 0.18f;
    look->outlineWidth = 0;
    o.AddComponent<DestroyByTime>()->LifeTime = 0.35f;
}

void FinishEffect(GameObject& o) {
    auto* look = AddLook(o, ShapeRenderer::Shape::Polygon, Color::Hex(0xFFEB3B), 30);
    look->points = StarOutline({0, 0}, 0.9f, 0.4f);
    auto* cheer = o.AddComponent<AudioSource>();
    cheer->clip = {"run_finish"};
    cheer->playOnAwake = true;
    o.AddComponent<DestroyByTime>()->LifeTime = 1.0f;
}

void GoingOut(GameObject& o) {
    auto* look = AddLook(o, ShapeRenderer::Shape::Circle, Color::Hex(0xFF5722, 0.85f), 30);
    look->radius = 0.6f;
    look->outlineColor = Color::Hex(0xFFEB3B);
    auto* pop = o.AddComponent<AudioSource>();
    pop->clip = {"run_out"};
    pop->playOnAwake = true;
    o.AddComponent<DestroyByTime>()->LifeTime = 0.8f;
}

void Trail(GameObject& o) {
    // The size of a runner, at order 5 so that it lies behind the runner's sprite at order 10.
    auto* look = AddRectLook(o, {kRunnerWidth, kRunnerHeight}, Color(1, 1, 1, 0.15f), 5);
    look->cornerRadius = 0.12f;
    look->outlineWidth = 0;
    o.AddComponent<DestroyByTime>()->LifeTime = 0.25f;
}

// --- course ----------------------------------------------------------------

std::vector<Vector2> Teeth(Vector2 size, bool up) {
    // A saw-tooth strip: flat on the surface side, points on the other.
    int n = std::max(1, static_cast<int>(std::lround(size.x / 0.35f)));
    // The tooth count is rounded and kept at one or more, so the teeth stretch to fill the width:
    // 1.4 gives 4 teeth of 0.35, 1.0 gives 3 of about 0.33, and 0.1 still gets one. The sign s
    // mirrors the strip: with up false the flat side lies at +hy and the tips at -hy.
    float hx = size.x / 2, hy = size.y / 2, s = up ? 1.0f : -1.0f;
    // Starts at one base corner; each pass adds a tip and the next base corner, so 4 teeth make 9
    // points. The closing edge from last point to first is the flat side.
    std::vector<Vector2> pts{{-hx, -hy * s}};
    for (int i = 0; i < n; ++i) {
        // Both ends are worked out from i instead of being summed up, so rounding does not build
        // up along a long strip.
        float x0 = -hx + size.x * static_cast<float>(i) / n;
        float x1 = -hx + size.x * static_cast<float>(i + 1) / n;
        pts.push_back({(x0 + x1) / 2, hy * s});
        pts.push_back({x1, -hy * s});
    }
    return pts;
}

// Gives 24 points, 15 degrees apart, alternating between the full radius and 0.78 of it: a saw of
// radius 0.6 has tips at 0.6 and notches at 0.468. The tips reach just to the circle collider,
// which has the same radius.
std::vector<Vector2> SawOutline(float radius) {
    std::vector<Vector2> pts;
    const int teeth = 12;
    for (int i = 0; i < teeth * 2; ++i) {
        float a = static_cast<float>(i) * kPi / teeth;
        float r = i % 2 ? radius * 0.78f : radius;
        pts.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return pts;
}

// The turning blade is a child of the saw's collider. A round collider
// turned about its centre is the same to the physics, and one that stays
// still is not handed to the physics again every step.
void AddBlade(GameObject& saw, float radius, float spin) {
    HideColliderDrawing(saw);
    GameObject* o = CreateObject(saw.name + "Blade", &saw);
    auto* blade = AddLook(*o, ShapeRenderer::Shape::Polygon, Color::Hex(0xB0BEC5), 8);
    blade->points = SawOutline(radius);
    blade->outlineColor = Color::Hex(0x37474F);
    // The hub is a child of the blade, so it turns along with it, and order 9 puts it on top of
    // the blade's 8.
    GameObject* hub = CreateObject(saw.name + "Hub", o);
    AddLook(*hub, ShapeRenderer::Shape::Circle, Color::Hex(0x546E7A), 9)->radius = radius * 0.25f;
    o->AddComponent<SawScript>()->RotationSpeed = spin;
}

// The index is the piece's place in the whole list, not among its own kind: "Saw3" is the fourth
// piece of the course, even if it is the first saw.
void BuildPiece(const RunPiece& p, int index) {
    const std::string n = std::to_string(index);
    using K = RunPiece::Kind;
    switch (p.kind) {
        case K::Ground: {
            GameObject* o = BuildSolid("Ground" + n, p.centre, p.size, "Ground");
            AddRectLook(*o, p.size, Color::Hex(0x5D4037), -5)->outlineColor = Color::Hex(0x8BC34A);
            break;
        }
        case K::Ground2: {
            GameObject* o = BuildSolid("Ground2_" + n, p.centre, p.size, "Ground2");
            AddRectLook(*o, p.size, Color::Hex(0xFF8F00), -4)->outlineColor = Color::Hex(0x6D4C41);
            break;
        }
        case K::Ground3: {
            GameObject* o = BuildSolid("Ground3_" + n, p.centre, p.size, "Ground3");
            AddRectLook(*o, p.size, Color::Hex(0x81D4FA, 0.75f), -4)->outlineColor = Color::Hex(0xE1F5FE);
            break;
        }
        case K::Spikes: {
            // "Finish" is the tag of things that put a runner out, shared with the deadly areas
            // and the view's kill edges. The line that ends the race has the separate tag
            // "FinishLine".
            GameObject* o = BuildSolid("Spikes" + n, p.centre, p.size, "Finish");
            auto* look = AddLook(*o, ShapeRenderer::Shape::Polygon, Color::Hex(0xE53935), 2);
            // Spikes below the middle of the course (y under 0) point up from the floor; those at
            // 0 or above hang down from the ceiling.
            look->points = Teeth(p.size, p.centre.y < 0);
            look->outlineColor = Color::Hex(0x7F0000);
            break;
        }
        case K::Deadly: {
            GameObject* o = BuildSolid("Deadly" + n, p.centre, p.size, "Finish");
            // Unlike spikes, a deadly area is entered instead of bumped into, and the bots' rays
            // do not report it because queries skip triggers.
            o->GetComponent<BoxCollider2D>()->isTrigger = true;
            AddRectLook(*o, p.size, Color::Hex(0xFF3D00, 0.55f), -3)->outlineWidth = 0;
            break;
        }
        case K::Track: {
            GameObject* o = BuildSolid("Track" + n, p.centre, p.size, "Track1");
            AddRectLook(*o, p.size, Color::Hex(0x8E24AA), 2)->outlineColor = Color::Hex(0xE1BEE7);
            break;
        }
        case K::Box: {
            GameObject* o = BuildSolid("Box" + n, p.centre, p.size, "Box");
            auto* look = AddRectLook(*o, p.size, Color::Hex(0xA1887F), 1);
            look->art = ShapeRenderer::Art::Crate;
            break;
        }
        case K::Hazard: {
            GameObject* o = BuildSolid("Hazard" + n, p.centre, p.size, "Hazard");
            AddRectLook(*o, p.size, Color::Hex(0x607D8B), 1)->outlineColor = Color::Hex(0xCFD8DC);
            break;
        }
        case K::Boost: {
            GameObject* o = BuildSolid("SpeedUp" + n, p.centre, p.size, "SpeedUp");
            o->GetComponent<BoxCollider2D>()->isTrigger = true;
            o->AddComponent<AudioSource>();
            AddRectLook(*o, p.size, Color::Hex(0xFFEE58, 0.6f), -3)->outlineColor = Color::Hex(0xFFF59D);
            GameObject* arrow = CreateObject("SpeedUpArrow" + n, o);
            auto* a = AddLook(*arrow, ShapeRenderer::Shape::Polygon, Color::Hex(0xF57F17), -2);
            // Taken from the shorter side so the arrow fits a pad of either proportion: a 2 by 1
            // pad gives h = 0.35, an arrow 0.7 wide and 0.7 high. It points right, the way the
            // course runs, and the fourth point is the notch in its tail.
            float h = std::min(p.size.x, p.size.y) * 0.35f;
            a->points = {{-h, h}, {h, 0}, {-h, -h}, {-h * 0.3f, 0}};
            break;
        }
        case K::Hole: {
            GameObject* o = CreateObject("Hole" + n);
            o->transform().SetPosition(p.centre);
            // A hole gets no collider here; its size reaches just the picture, at order -6, behind
            // the ground's -5.
            AddRectLook(*o, p.size, Color::Hex(0x1A0F0A, 0.85f), -6)->outlineWidth = 0;
            o->AddComponent<HoleScript>();
            break;
        }
        case K::Saw: {
            GameObject* o = CreateObject("Saw" + n);
            // The same tag as a Track piece and a saw mover, so a runner's script cannot tell them
            // apart by tag.
            o->tag = "Track1";
            o->transform().SetPosition(p.centre);
            auto* c = o->AddComponent<CircleCollider2D>();
            c->radius = p.radius;
            AddBlade(*o, p.radius, p.spin);
            break;
        }
    }
}

void BuildMover(const RunMover& m, int index) {
    const std::string n = std::to_string(index);
    GameObject* path = CreateObject("Path" + n);
    for (size_t i = 0; i < m.points.size(); ++i)
        CreateObject("PathPoint" + std::to_string(i), path)->transform().SetPosition(m.points[i]);
    auto* pathScript = path->AddComponent<TransformPathScript>();
    // Has to follow the loop above: it fills the path from the children that exist now, and a
    // point added afterwards would be left out.
    pathScript->CollectChildren();

    GameObject* mover = CreateObject("Mover" + n);
    // The mover waits at its first point. The list must not be empty, since front() on an empty
    // vector is undefined; the level format asks for two points or more.
    mover->transform().SetPosition(m.points.front());
    auto* rb = mover->AddComponent<Rigidbody2D>();
    // Kinematic, so gravity and runners bumping into it do not push it off its path.
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    if (m.saw) {
        mover->tag = "Track1";
        mover->AddComponent<CircleCollider2D>()->radius = m.radius;
        AddBlade(*mover, m.radius, m.spin);
    } else {
        mover->tag = m.tag;
        auto* box = mover->AddComponent<BoxCollider2D>();
        box->size = m.size;
        box->friction = 0;
        // This picks the colour alone; the effect on a runner comes from the tag set above.
        bool deadly = m.tag == "Finish" || m.tag == "Track1";
        AddRectLook(*mover, m.size, deadly ? Color::Hex(0xD81B60) : Color::Hex(0x795548), 3)->outlineColor =
            Color::Hex(0xFFFFFF, 0.6f);
    }
    auto* move = mover->AddComponent<MoveOnPathScript>();
    move->PathToFollow = pathScript;
    move->speed = m.speed;

    // The trigger is an object of its own, not a child of the mover, so it stays where the level
    // put it once the mover has left.
    GameObject* trigger = CreateObject("HazardTrigger" + n);
    trigger->layer = kIgnoreRaycastLayer;
    trigger->transform().SetPosition(m.triggerCentre);
    auto* area = trigger->AddComponent<BoxCollider2D>();
    area->size = m.triggerSize;
    area->isTrigger = true;
    HideColliderDrawing(*trigger);
    trigger->AddComponent<HazardTrigger>()->MS = move;
}

void BuildFinishLine(float x) {
    GameObject* line = CreateObject("FinishLine");
    line->tag = "FinishLine";
    line->transform().SetPosition({x, 0});
    auto* area = line->AddComponent<BoxCollider2D>();
    // The area is 12.8 high, one unit past the picture at top and bottom, and half as wide as the
    // drawn strip. For a finish at 128 the strip starts at 127.5 and the area at 127.75.
    area->size = {0.5f, 2 * kViewHalfHeight + 2};
    area->isTrigger = true;
    // Order -7 puts the strip behind the ground, holes and other pieces.
    auto* look = AddRectLook(*line, {1.0f, 2 * kViewHalfHeight}, Color::Hex(0xFFFFFF, 0.9f), -7);
    look->art = ShapeRenderer::Art::Checker;
    look->outlineWidth = 0;
}

// Two background layers that travel with the view, a little slower.
ScrollingLayer* BuildLayer(const std::string& name, float fromX, float toX, bool far) {
    GameObject* layer = CreateObject(name);
    layer->transform().SetPosition({fromX, 0});
    auto* scroll = layer->AddComponent<ScrollingLayer>();
    int i = 0;
    // Shapes are laid from fromX until toX is reached. A view running from 0 to 120 gives a layer
    // from -15 to 150, 165 long: 19 hills 9 apart, or 26 clouds 6.5 apart. Hills are 9 wide, so
    // their feet meet.
    for (float x = 0; x < toX - fromX; x += far ? 9.0f : 6.5f, ++i) {
        GameObject* o = CreateObject(name + "Shape" + std::to_string(i), layer);
        o->transform().SetLocalPosition({x, 0});
        if (far) {
            // A fixed pattern in place of random numbers, so a course looks the same on each
            // build: heights run 2.2, 3.2, 4.2, 2.7, 3.7 and then repeat.
            float h = 2.2f + static_cast<float>((i * 7) % 5) * 0.5f;
            auto* hill = AddLook(*o, ShapeRenderer::Shape::Polygon, Color::Hex(0x3949AB, 0.55f), -30);
            hill->points = {{-4.5f, -3.0f}, {0, -3.0f + h}, {4.5f, -3.0f}};
            hill->outlineWidth = 0;
        } else {
            auto* cloud = AddLook(*o, ShapeRenderer::Shape::Capsule, Color::Hex(0xFFFFFF, 0.35f), -25);
            cloud->size = {2.4f, 0.7f};
            // Cloud heights cycle in the same way over four values: 1.2, 2.25, 1.9, 1.55.
            cloud->offset = {0, 1.2f + static_cast<float>((i * 3) % 4) * 0.35f};
            cloud->outlineWidth = 0;
        }
    }
    // Speed is left at its default of 0, so a layer stands still until something sets it.
    return scroll;
}

// What travels with the view: the edges that put a runner out when it falls
// behind or out of the picture, and a soft wall that keeps a runner on the
// screen when it outruns the view. The wall sits on the runners' layer, so
// the bots' forward rays look through it.
void BuildViewEdges(GameObject& cam) {
    struct Edge {
        const char* name;
        Vector2 at, size;
    };
    // Each area begins a little outside the picture. The one behind covers x from -11 to -10 while
    // the picture ends at -9.6, so a runner 0.6 wide touches it when its centre is at -9.7. Those
    // above and below begin one unit beyond the picture, when the runner is fully out of sight.
    const Edge kills[] = {
        {"BehindView", {-kViewHalfWidth - 0.9f, 0}, {1.0f, 30}},
        {"BelowView", {0, -kViewHalfHeight - 2.0f}, {40, 2}},
        {"AboveView", {0, kViewHalfHeight + 2.0f}, {40, 2}},
    };
    for (const Edge& e : kills) {
        GameObject* o = CreateObject(e.name, &cam);
        o->tag = "Finish";
        o->layer = kIgnoreRaycastLayer;
        // The camera sits at z = -10, so a local z of 10 brings the edge back to the course's
        // plane at 0.
        o->transform().SetLocalPosition({e.at.x, e.at.y, 10});
        auto* area = o->AddComponent<BoxCollider2D>();
        area->size = e.size;
        area->isTrigger = true;
        HideColliderDrawing(*o);
    }
    GameObject* wall = CreateObject("AheadOfView", &cam);
    wall->tag = "Hazard";
    wall->layer = kRunnerLayer;
    // Its near face is at 9.5 - 0.2 = 9.3, so a runner is held with its centre at 9.0 and stays
    // wholly in the picture.
    wall->transform().SetLocalPosition({kViewHalfWidth - 0.1f, 0, 10});
    auto* box = wall->AddComponent<BoxCollider2D>();
    box->size = {0.4f, 30};
    // Without friction a runner pressed against the wall can still fall or rise along it.
    box->friction = 0;
    HideColliderDrawing(*wall);
}

GameObject* BuildRunner(int seat, Vector2 at, GameObject& canvas, RunGameController& controller) {
    const std::string colour = SeatColorName(seat);
    GameObject* r = CreateObject(kSeatObjectNames[static_cast<size_t>(seat)]);
    r->tag = "Player";
    r->layer = kRunnerLayer;
    r->transform().SetPosition(at);

    auto* rb = r->AddComponent<Rigidbody2D>();
    rb->SetMass(kRunnerMass);
    // Keeps the box upright; otherwise a knock on a corner would tip the runner over.
    rb->SetFreezeRotation(true);
    rb->SetContinuous(true);  // a boost moves it fast
    rb->SetGravityScale(PlayerScript::kGravity);
    auto* box = r->AddComponent<BoxCollider2D>();
    box->size = {kRunnerWidth, kRunnerHeight};
    box->friction = 0;
    HideColliderDrawing(*r);  // drawn by its sprite child

    // The picture is a separate child, handed to the script as MySR, so it can be changed without
    // touching the collider.
    GameObject* sprite = CreateObject("Sprite" + colour, r);
    auto* look = AddRectLook(*sprite, {kRunnerWidth, kRunnerHeight}, SeatColor(seat), 10);
    look->art = ShapeRenderer::Art::Piece;
    look->seat = seat;
    look->cornerRadius = 0.12f;
    look->outlineColor = SeatColor(seat).Scaled(0.45f);

    r->AddComponent<AudioSource>();
    auto* anim = r->AddComponent<Animation>();
    auto* p = r->AddComponent<PlayerScript>();
    p->finish = FinishEffect;
    p->dust = Dust;
    p->goingOut = GoingOut;
    p->trail = Trail;
    p->MySR = sprite;
    p->Jump1 = {"run_flip_up"};
    p->Jump2 = {"run_flip_down"};
    p->Powerup = {"run_boost"};

    // Player is filled by seat number, but Anim and Joystick are appended. Their indexes match the
    // seats just because the runners are built in the order 0, 1, 2, 3.
    controller.Player[static_cast<size_t>(seat)] = r;
    controller.Anim.push_back(anim);
    controller.Joystick.push_back(BuildSeatButton(canvas, seat, *r, "PlayerButton", ""));
    return r;
}

}  // namespace

void BuildRunScene(const std::string& levelAsset) {
    std::string error;
    std::optional<RunLevel> level = LoadRunLevel(levelAsset, error);
    if (!level) std::fprintf(stderr, "jollyvale: %s\n", error.c_str());
    // The pointer refers to a local that ends with this function, so BuildRunCourse must copy what
    // it needs and not keep it.
    BuildRunCourse(level ? &*level : nullptr);
}

void BuildRunCourse(const RunLevel* level) {
    // Lasts until the function returns, so it spans the whole build, including the early return
    // for a null level.
    World::BuildBatch batch(World::Current());
    LayerMask::SetLayerName(kRunnerLayer, "Tank");
    // Bots' rays see solid things only: kill edges, boost pads and the
    // finish line are areas.
    Physics2D::SetQueriesHitTriggers(false);

    // The controller first: its Start marks the bots before the runners' own.
    GameObject* cam = BuildMainCamera(kViewHalfHeight);
    cam->GetComponent<Camera>()->background = Color::Hex(0x1A237E);
    auto* controller = cam->AddComponent<RunGameController>();
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*controller, *canvas, "music_run");
    // Without a level there are no runners, edges or finish line, just the camera, controller,
    // canvas and match UI.
    if (!level) return;

    controller->Movespeed = level->movespeed;
    // Start and end share z = -10, which keeps the camera's depth constant along the scroll; the
    // view edges rely on that depth.
    controller->StartPos = {level->start.x, level->start.y, -10};
    controller->EndPos = {level->end.x, level->end.y, -10};
    cam->transform().SetPosition(controller->StartPos);
    BuildViewEdges(*cam);

    // The layers trail the view by up to 1.5 units a second: they reach to
    // the far end of the course so the last stretch still has its scenery.
    controller->FP[0] = BuildLayer("FarLayer", level->start.x - 15, level->end.x + 30, true);
    controller->FP[1] = BuildLayer("NearLayer", level->start.x - 15, level->end.x + 30, false);

    for (size_t i = 0; i < level->pieces.size(); ++i) BuildPiece(level->pieces[i], static_cast<int>(i));
    for (size_t i = 0; i < level->movers.size(); ++i) BuildMover(level->movers[i], static_cast<int>(i));
    BuildFinishLine(level->finishX);

    GameObject* gate = CreateObject("StartLaval");
    gate->traced = true;
    // Stands 0.8 ahead of the first runner: a spawn at (-3, -2.6) puts it at (-2.2, -2). It has no
    // collider, so it is a picture and does not itself hold the runners back.
    gate->transform().SetPosition({level->spawn.x + 0.8f, level->spawn.y + 0.6f});
    AddRectLook(*gate, {0.15f, 2.4f}, Color::Hex(0x66BB6A), 4)->outlineWidth = 0;
    controller->StartLaval = gate;

    // Seat order: the order callbacks and the trace see the runners in.
    for (int k = 0; k < 4; ++k)
        BuildRunner(k, {level->spawn.x - kRunnerSpacing * static_cast<float>(k), level->spawn.y}, *canvas, *controller);
}

void BuildSampleScene() { BuildRunScene("levels/run1.txt"); }
void BuildRunMap2() { BuildRunScene("levels/run2.txt"); }
void BuildRunMap3() { BuildRunScene("levels/run3.txt"); }
void BuildRunMap4() { BuildRunScene("levels/run4.txt"); }

}  // namespace jv
