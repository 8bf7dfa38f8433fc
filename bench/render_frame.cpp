// Frame render time of a busy 2D scene (about 50 shapes and a dozen Chinese
// labels) on the software renderer, the path screenshots take. Compare the
// cases in one run: warm text cache, labels that change every frame (every
// string rasterised anew, as without the cache), and shapes alone.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <string>

#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/shape_renderer.h"

namespace jv {
namespace {


const char* const kWords[] = {"红方", "蓝方", "绿方", "黄方", "得分", "时间", "游戏结束", "再来一局"};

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
        o->transform().SetPosition({-8.0f + (i % 12) * 1.45f, -3.6f + (i / 12) * 2.2f, 0});
        o->transform().SetAngle2D(i * 17.0f);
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
        t->rect = {-700.0f + (i % 4) * 460, 420.0f - (i / 4) * 380, 400, 90};
        t->fontSize = 56;
        t->SetText(std::string(kWords[i % 8]) + " 42");
        labels.push_back(t);
    }
    return labels;
}

void RenderFrame(benchmark::State& state, bool withText, bool changingText) {
    static int W = getenv("BW") ? atoi(getenv("BW")) : 1280; OffscreenSurface target(W, W * 9 / 16);
    World world;
    std::vector<Text*> labels = BuildScene(world, withText);
    Renderer renderer(target);
    world.Frame();
    std::int64_t n = 0;
    for (auto _ : state) {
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
void BM_RenderFrameShapesOnly(benchmark::State& s) { RenderFrame(s, false, false); }

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameNewTextEveryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameShapesOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jv

BENCHMARK_MAIN();
