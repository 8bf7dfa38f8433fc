// Frame render time at 1280x720 on the GPU path, as shots and tests take it
// (Mesa's software rasteriser when there is no GPU). Every case waits for
// the frame to be finished (glFinish), so the time is the whole frame.
//
// Game scenes: the busiest built 2D scenes three seconds into a four-seat
// match (a race, a tank arena, Sumo, the tournament scoreboard).
// Arena3D: a walled arena with buildings and four figures, lit and shadowed
// (and without the shadow map, to show its share).
// Synthetic: about 50 shapes and a dozen Chinese labels, with a warm text
// cache, with labels that change every frame (every string rasterised
// anew), and shapes alone.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <string>

#include "app/session.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/canvas2d.h"
#include "platform/render/painter.h"
#include "platform/render/renderer.h"
#include "platform/render/shape_renderer.h"

namespace jv {
namespace {


// Red side, blue side, green side, yellow side, score, time, game over, play again. With twelve
// labels, i % 8 uses the first four twice.
const char* const kWords[] = {"红方", "蓝方", "绿方", "黄方", "得分", "时间", "游戏结束", "再来一局"};

// Fills the world with the synthetic scene and returns its labels so that the caller can change
// their text. Without text the list is empty and no canvas is created. The pointers refer to
// components of objects in this world, so they must not be used after it is gone.
std::vector<Text*> BuildScene(World& world, bool withText) {
    World::BuildBatch batch(world);
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<CameraManager>();

    GameObject* floor = world.CreateObject("Floor");
    auto* f = floor->AddComponent<ShapeRenderer>();
    f->size = {17, 9};
    f->art = ShapeRenderer::Art::Checker;
    f->color = Color::Hex(0x3E5C76);
    f->sortingOrder = -20;
    for (int i = 0; i < 48; ++i) {
        GameObject* o = world.CreateObject("Thing" + std::to_string(i));
        // Twelve columns by four rows: i = 13 is column 1, row 1, at (-6.55, -1.4). The centres
        // stay within the 17 by 9 floor.
        o->transform().SetPosition({-8.0f + (i % 12) * 1.45f, -3.6f + (i / 12) * 2.2f, 0});
        o->transform().SetAngle2D(i * 17.0f);
        // Twelve is a multiple of four, so each column holds a single kind of shape, at a
        // different angle in each row.
        switch (i % 4) {
            case 0: o->AddComponent<CircleCollider2D>()->radius = 0.5f; break;
            case 1: o->AddComponent<BoxCollider2D>()->size = {0.9f, 0.6f}; break;
            case 2: {
                auto* r = o->AddComponent<ShapeRenderer>();
                r->shape = ShapeRenderer::Shape::Capsule;
                r->size = {0.5f, 1.1f};
                r->color = SeatColor(i);
                break;
            }
            default: {
                auto* p = o->AddComponent<PolygonCollider2D>();
                // Concave: the third point cuts a notch into the right side, so filling that
                // assumes a convex outline would draw it wrongly.
                p->points = {{-0.5f, -0.4f}, {0.5f, -0.4f}, {0.1f, 0.0f}, {0.5f, 0.4f}, {-0.5f, 0.4f}};
            }
        }
    }
    for (int k = 0; k < 4; ++k) {
        GameObject* piece = world.CreateObject(std::string("Player") + SeatColorName(k));
        piece->tag = "Player";
        piece->transform().SetPosition({-3.0f + 2 * k, 0.5f, 0});
        piece->AddComponent<Rigidbody2D>();
        piece->AddComponent<CircleCollider2D>()->radius = 0.6f;
    }
    std::vector<Text*> labels;
    if (!withText) return labels;
    GameObject* canvas = world.CreateObject("Canvas");
    for (int i = 0; i < 12; ++i) {
        GameObject* o = world.CreateObject("Label" + std::to_string(i), canvas);
        auto* t = o->AddComponent<Text>();
        // Four columns by three rows: label 5 is column 1, row 1, at (-240, 40).
        t->rect = {-700.0f + (i % 4) * 460, 420.0f - (i / 4) * 380, 400, 90};
        t->fontSize = 56;
        t->SetText(std::string(kWords[i % 8]) + " 42");
        labels.push_back(t);
    }
    return labels;
}

// Times drawing alone: the world runs one frame before the loop and is not stepped inside it, so
// only changed label text can make one iteration's scene differ from the last.
void RenderFrame(benchmark::State& state, bool withText, bool changingText) {
    OffscreenSurface target(1280, 720);
    World world;
    std::vector<Text*> labels = BuildScene(world, withText);
    Renderer renderer(target);
    world.Frame();
    std::int64_t n = 0;
    for (auto _ : state) {
        // n runs on across labels and frames: the first frame shows 0 to 11, the second 12 to 23.
        // Each label's number thus moves by 12, modulo 100, and its string differs from the one
        // just drawn.
        if (changingText)
            for (size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(std::string(kWords[i % 8]) + " " + std::to_string(n++ % 100));
        renderer.Draw(world);
        glFinish();
    }
    state.counters["shapes"] = renderer.stats().shapes;
    state.counters["widgets"] = renderer.stats().widgets;
    state.counters["triangles"] = renderer.stats().triangles2D;
}

void BM_RenderFrame(benchmark::State& s) { RenderFrame(s, true, false); }
void BM_RenderFrameNewTextEveryFrame(benchmark::State& s) { RenderFrame(s, true, true); }
// There are no labels here, so the changing-text flag would have no effect.
void BM_RenderFrameShapesOnly(benchmark::State& s) { RenderFrame(s, false, false); }

// Plays a real game scene up to frame 180, three seconds at 60 frames a second, then draws that
// moment over and over. A surface, prepare or start failure marks the benchmark as skipped with
// its message instead of timing an empty scene.
void GameScene(benchmark::State& state, const char* scene) {
    OffscreenSurface target(1280, 720);
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    Session session;
    RunOptions o;
    o.scene = scene;
    o.memoryStore = true;
    // A run length far beyond the three seconds needed, so the session's own time limit does not
    // end it during the warm-up.
    o.seconds = 1e9;
    o.sets = {"PlayerNumers=4", "NeedBot=1"};
    std::string error;
    if (!session.Prepare(o, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Renderer renderer(target);
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    while (session.world().frameCount() < 180 && !session.finished()) session.Frame();
    // No session frame runs in here: simulation cost stays out of the timing and the iterations
    // all draw the same state.
    for (auto _ : state) {
        renderer.Draw(session.world());
        glFinish();
    }
    state.counters["shapes"] = renderer.stats().shapes;
    state.counters["widgets"] = renderer.stats().widgets;
    state.counters["triangles"] = renderer.stats().triangles2D;
    // The activity is set through a static call and so is not tied to this session; it is cleared
    // before the next benchmark runs in the same process.
    Host::SetActivity(nullptr);
}

// Builds a person about two units tall with its origin between the feet. The legs span y 0 to 0.9,
// the torso 0.875 to 1.625 and the head 1.6 to 2.04; the small overlaps leave no gaps at the
// joints. The body colour goes into the mesh itself, so each colour needs its own mesh.
std::shared_ptr<const MeshData> Figure(Color body) {
    MeshBuilder b;
    b.Box({-0.17f, 0.45f, 0}, {0.22f, 0.9f, 0.25f}, body.Scaled(0.7f));
    b.Box({0.17f, 0.45f, 0}, {0.22f, 0.9f, 0.25f}, body.Scaled(0.7f));
    b.Box({0, 1.25f, 0}, {0.62f, 0.75f, 0.32f}, body);
    b.Capsule({-0.45f, 1.2f, 0}, 0.09f, 0.8f, body, Quaternion::Euler(0, 0, -12));
    b.Capsule({0.45f, 1.2f, 0}, 0.09f, 0.8f, body, Quaternion::Euler(0, 0, 12));
    b.Sphere({0, 1.82f, 0}, 0.22f, Color::Hex(0xFFCC80));
    b.Cylinder({0.55f, 1.5f, 0.2f}, 0.03f, 1.4f, Color::Hex(0xCFD8DC), Quaternion::Euler(70, 0, 0));  // a spear
    return b.Build();
}

// Both variants build the same arena; only the light's shadows flag differs, so the difference
// between their times is the cost of shadows.
void Arena3D(benchmark::State& state, bool shadows) {
    OffscreenSurface target(1280, 720);
    World world;
    std::vector<Transform*> figures;
    {
        // The enclosing block ends the batch before the renderer is created and anything is drawn.
        World::BuildBatch batch(world);
        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        auto* c = cam->AddComponent<Camera>();
        c->orthographic = false;
        cam->transform().SetPosition({0, 9, -17});
        // The view direction is the camera position negated, so the camera looks straight at the
        // origin.
        cam->transform().SetRotation(Quaternion::LookRotation(Vector3{0, -9, 17}.normalized()));
        world.CreateObject("Sun")->AddComponent<DirectionalLight>()->shadows = shadows;
        // Adds a textured block and returns its renderer, so that a caller can adjust one setting
        // afterwards, as the floor does.
        auto solid = [&](const char* name, Vector3 at, Vector3 size, std::uint32_t colour, MeshRenderer::Texture t) {
            GameObject* o = world.CreateObject(name);
            o->transform().SetPosition(at);
            auto* m = o->AddComponent<MeshRenderer>();
            m->size = size;
            m->color = Color::Hex(colour);
            m->texture = t;
            return m;
        };
        // Centred at -0.1 and 0.2 thick, the floor has its top at y = 0, where walls, pillars and
        // figures stand. Nothing lies beneath it to receive a shadow.
        solid("Floor", {0, -0.1f, 0}, {30, 0.2f, 30}, 0x9CCC65, MeshRenderer::Texture::Checker)->castShadows = false;
        for (int side = 0; side < 4; ++side) {
            // Sides 0 and 1 run along X at z = -15 and 15; sides 2 and 3 run along Z at x = -15
            // and 15.
            bool alongX = side < 2;
            float s = side % 2 ? 1.0f : -1.0f;
            solid("Wall", alongX ? Vector3{0, 1, s * 15} : Vector3{s * 15, 1, 0},
                  alongX ? Vector3{30, 2, 0.5f} : Vector3{0.5f, 2, 30}, 0xA1887F, MeshRenderer::Texture::Bricks);
        }
        MeshBuilder house;
        house.Box({0, 1.5f, 0}, {4, 3, 3}, Color::Hex(0xECEFF1));
        // Two roof slopes rise from the eaves at y = 3 to a ridge at 4.6, overhanging the walls by
        // 0.2. The second starts from the opposite x end so that both wind the same way seen from
        // outside; swapping its corners would turn its face inward.
        house.Quad({-2.2f, 3, -1.7f}, {-2.2f, 4.6f, 0}, {2.2f, 4.6f, 0}, {2.2f, 3, -1.7f}, Color::Hex(0xC62828));
        house.Quad({2.2f, 3, 1.7f}, {2.2f, 4.6f, 0}, {-2.2f, 4.6f, 0}, {-2.2f, 3, 1.7f}, Color::Hex(0xC62828));
        // One mesh is shared by the four houses, as they look alike and differ only in position.
        auto houseMesh = house.Build();
        for (int i = 0; i < 4; ++i) {
            GameObject* o = world.CreateObject("House");
            o->transform().SetPosition({i % 2 ? 8.0f : -8.0f, 0, i / 2 ? 7.0f : -6.0f});
            auto* m = o->AddComponent<MeshRenderer>();
            m->mesh = MeshRenderer::Mesh::Custom;
            m->custom = houseMesh;
            m->color = Color(1, 1, 1, 1);
        }
        for (int i = 0; i < 6; ++i) {
            GameObject* o = world.CreateObject("Pillar");
            o->transform().SetPosition({-6.0f + i * 2.4f, 1.5f, 2});
            auto* m = o->AddComponent<MeshRenderer>();
            m->mesh = MeshRenderer::Mesh::Cylinder;
            m->size = {0.8f, 3, 0.8f};
            m->texture = MeshRenderer::Texture::Noise;
        }
        for (int k = 0; k < 4; ++k) {
            GameObject* o = world.CreateObject(std::string("Player") + SeatColorName(k));
            // The figures stand at x = -4.5, -1.5, 1.5 and 4.5, with z alternating between -2 and
            // -0.5.
            o->transform().SetPosition({-4.5f + 3 * k, 0, -2.0f + (k % 2) * 1.5f});
            auto* m = o->AddComponent<MeshRenderer>();
            m->mesh = MeshRenderer::Mesh::Custom;
            m->custom = Figure(SeatColor(k));
            m->color = Color(1, 1, 1, 1);
            figures.push_back(&o->transform());
        }
    }
    Renderer renderer(target);
    float angle = 0;
    for (auto _ : state) {
        // Three degrees per iteration, a full turn in 120. The figures' transforms are the only
        // thing that changes between draws, and they are set directly, without running a world
        // frame.
        angle += 3;
        for (Transform* f : figures) f->SetRotation(Quaternion::Euler(0, angle, 0));
        renderer.Draw(world);
        glFinish();
    }
    state.counters["triangles3D"] = renderer.stats().faces;
}

// The rasteriser's fill rate on this machine, to read the figures above by:
// ten opaque full-screen rectangles a frame (nine hidden by the tenth).
void BM_TenFullScreenRects(benchmark::State& state) {
    OffscreenSurface target(1280, 720);
    Canvas2D canvas;
    for (auto _ : state) {
        target.Bind();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        canvas.Begin(1280, 720, true);
        {
            // The inner block destroys the painter before glFinish, so work done when it goes out
            // of scope still falls within the timed frame.
            Painter p(canvas);
            for (int i = 0; i < 10; ++i) p.FillRect({0, 0, 1280, 720}, Color(0.1f * i, 0.5f, 0.6f, 1));
        }
        glFinish();
    }
    // kIsRate divides the pixel count by the elapsed time and kInvert turns the result over,
    // giving seconds per pixel. One iteration fills 9,216,000 pixels, so 9.216 ms a frame would
    // read as 1e-9.
    state.counters["seconds_per_pixel"] = benchmark::Counter(
        10.0 * 1280 * 720 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Arena3D(benchmark::State& s) { Arena3D(s, true); }
void BM_Arena3DNoShadows(benchmark::State& s) { Arena3D(s, false); }
void BM_Race(benchmark::State& s) { GameScene(s, "RaceMap1"); }
void BM_TankArena(benchmark::State& s) { GameScene(s, "TankMap7"); }
void BM_Sumo(benchmark::State& s) { GameScene(s, "Sumo"); }
void BM_Scoreboard(benchmark::State& s) { GameScene(s, "TournamentScene"); }

// Real time, here and below, because work done by the GPU or by a software rasteriser's own
// threads does not show in the main thread's CPU time. It also decides how many iterations are
// run.
BENCHMARK(BM_Race)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TankArena)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sumo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scoreboard)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Arena3D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Arena3DNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TenFullScreenRects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameNewTextEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameShapesOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace jv

BENCHMARK_MAIN();
