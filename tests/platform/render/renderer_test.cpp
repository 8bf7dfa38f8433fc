/*
 * Draws small worlds to off-screen surfaces and checks pixels read back from them, along with the
 * text cache, the 2D canvas, the mesh builder and the program's shot command, which runs as a
 * child process. A world is built inside a batch scope that closes before drawing; world points
 * are then turned into pixels through the renderer's view, so Draw has to come before a probe.
 * Colours are compared exactly where shapes are flat, and by rough relations between channels
 * where light changes them. The surface is made before whatever draws on it, because that work
 * needs its GL context.
 */
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>

#include <SDL_image.h>
#include <epoxy/gl.h>

#include "platform/physics2d/physics2d.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/text_cache.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/canvas2d.h"
#include "platform/render/painter.h"
#include "tests/platform/render/render_test_support.h"

namespace jv {
namespace {

using test::AddMainCamera;
using test::OffscreenTarget;

constexpr Uint32 kBackground = 0x102030;

// Gives pixels with fractions, by the renderer's current view; callers draw first and cut the
// result down to whole pixels.
Vector2 PixelOf(const Renderer& r, Vector3 world) {
    Vector3 s;
    r.view().WorldToScreen(world, s);
    return {s.x, s.y};
}

TEST(CameraWidth, VisibleWorldWidthIsHorizontalResolutionOverHundredOnEveryShape) {
    struct Case {
        int w, h;
        float horizontalResolution;
    };
    test::ScreenSizeGuard guard;
    const Case cases[] = {
        {1280, 720, 1920}, {1024, 768, 1920}, {2340, 1080, 1920}, {720, 1280, 1920}, {800, 600, 1280},
    };
    for (const Case& c : cases) {
        World world;
        {
            World::BuildBatch batch(world);
            AddMainCamera(world, Color::Hex(kBackground), c.horizontalResolution);
        }
        OffscreenTarget target(c.w, c.h);
        Renderer renderer(target.surface, "");
        // The very first frame is framed for the screen it is drawn on.
        renderer.Draw(world);
        // 1920 gives 19.2 units whatever the shape, so x = 9.6 must land on the right edge: pixel
        // 1280 on the first target, 1024 on the second.
        float expected = c.horizontalResolution / 100.0f;
        EXPECT_NEAR(renderer.view().VisibleWorldWidth(), expected, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(PixelOf(renderer, {expected / 2, 0, 0}).x, static_cast<float>(c.w), 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(PixelOf(renderer, {-expected / 2, 0, 0}).x, 0.0f, 0.01f) << c.w << "x" << c.h;
        // And after frames, through the CameraManager's own update.
        world.Frames(2);
        renderer.Draw(world);
        EXPECT_NEAR(renderer.view().VisibleWorldWidth(), expected, 1e-3f) << c.w << "x" << c.h;
    }
}

// A tiny 2D scene: shapes from colliders and from renderers.
struct SceneDrawTest : ::testing::Test {
    // The order of these members matters. The renderer takes the target's surface, so it is built
    // after the target and destroyed before it, and the guard, being first, restores the screen
    // size last.
    test::ScreenSizeGuard guard;
    World world;
    OffscreenTarget target{1280, 720};
    Renderer renderer{target.surface, ""};

    GameObject* Object(const std::string& name, Vector2 at) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition({at.x, at.y, 0});
        return o;
    }
    // Colours are compared exactly, so probes belong well inside a shape, away from blended edges.
    // With 1280 pixels for 19.2 units, one unit is about 67 pixels: x = 4 is read at pixel 906.
    Uint32 At(Vector2 world2) {
        Vector2 p = PixelOf(renderer, {world2.x, world2.y, 0});
        return target.Rgb(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(SceneDrawTest, CollidersAndRenderersAreDrawnAndOrdered) {
    {
        World::BuildBatch batch(world);
        AddMainCamera(world, Color::Hex(kBackground));
        // A static wall from its collider alone.
        Object("Wall", {4, 0})->AddComponent<BoxCollider2D>()->size = {2, 2};
        // A renderer replaces the collider's look.
        GameObject* ball = Object("Ball", {-4, 0});
        ball->AddComponent<CircleCollider2D>()->radius = 1;
        auto* look = ball->AddComponent<ShapeRenderer>();
        look->shape = ShapeRenderer::Shape::Circle;
        look->radius = 1;
        look->color = Color::Hex(0xFF0000);
        // A disabled renderer hides its object.
        GameObject* hidden = Object("Hidden", {0, 3});
        hidden->AddComponent<BoxCollider2D>()->size = {2, 2};
        // The object also has a collider, which would be drawn if there were no renderer.
        // Expecting plain background here checks that a disabled renderer does not bring the
        // collider's look back.
        hidden->AddComponent<ShapeRenderer>()->SetEnabled(false);
        // The higher sorting order is on top whatever the creation order.
        GameObject* top = Object("Top", {0, -3});
        auto* blue = top->AddComponent<ShapeRenderer>();
        blue->size = {2, 2};
        blue->color = Color::Hex(0x0000FF);
        blue->sortingOrder = 5;
        GameObject* under = Object("Under", {0, -3});
        auto* green = under->AddComponent<ShapeRenderer>();
        green->size = {3, 3};
        green->color = Color::Hex(0x00FF00);
        // An inactive object is not drawn.
        GameObject* off = Object("Off", {-4, 3});
        off->AddComponent<ShapeRenderer>()->color = Color::Hex(0xFFFFFF);
        off->SetActive(false);
    }
    renderer.Draw(world);
    EXPECT_EQ(At({4, 0}), 0x8D9BB0u) << "a static collider in the wall colour";
    EXPECT_EQ(At({-4, 0}), 0xFF0000u);
    EXPECT_EQ(At({0, 3}), kBackground);
    EXPECT_EQ(At({0, -3}), 0x0000FFu);
    // x = 1.3 lies outside the blue square, which ends at 1, and inside the green one, which ends
    // at 1.5.
    EXPECT_EQ(At({1.3f, -3}), 0x00FF00u) << "the larger shape underneath shows around the top one";
    EXPECT_EQ(At({-4, 3}), kBackground);
}

TEST_F(SceneDrawTest, SeatPieceWearsItsColourAndMarker) {
    {
        World::BuildBatch batch(world);
        AddMainCamera(world, Color::Hex(kBackground));
        // Nothing here sets a colour or a renderer, so the look and the seat have to come from the
        // object's name, tag and components.
        GameObject* piece = Object("PlayerGreen", {0, 0});
        piece->tag = "Player";
        piece->AddComponent<Rigidbody2D>();
        piece->AddComponent<CircleCollider2D>()->radius = 1.5f;
    }
    renderer.Draw(world);
    EXPECT_EQ(SeatOfPiece(*world.Find("PlayerGreen")), 2);
    // Green fills the piece; the marker puts white inside it.
    int green = 0, white = 0;
    Vector2 c = PixelOf(renderer, {0, 0, 0});
    // Scans a square of about 120 by 120 pixels. The piece's radius of 1.5 units is 100 pixels and
    // the square's corners are about 85 from the centre, so the scan stays inside the piece and
    // background never enters the counts.
    for (int y = static_cast<int>(c.y) - 60; y < c.y + 60; ++y)
        for (int x = static_cast<int>(c.x) - 60; x < c.x + 60; ++x) {
            Uint32 p = target.Rgb(x, y);
            green += p == 0x43A047;
            white += ((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xE0 && (p & 0xFF) > 0xE0;
        }
    EXPECT_GT(green, 3000);
    EXPECT_GT(white, 200);
}

TEST(MeshDraw, PerspectiveBoxIsShadedAndNearFacesHideFarOnes) {
    test::ScreenSizeGuard guard;
    World world;
    {
        World::BuildBatch batch(world);
        Camera* cam = AddMainCamera(world, Color::Hex(kBackground));
        cam->orthographic = false;
        cam->gameObject().transform().SetPosition({0, 3, -8});
        cam->gameObject().transform().SetRotation(Quaternion::LookRotation(Vector3{0, -3, 8}.normalized()));
        GameObject* box = world.CreateObject("Box");
        box->AddComponent<MeshRenderer>()->color = Color::Hex(0xFF8000);
        GameObject* ball = world.CreateObject("Ball");
        ball->transform().SetPosition({0, 0, 6});  // behind the box
        auto* m = ball->AddComponent<MeshRenderer>();
        m->mesh = MeshRenderer::Mesh::Sphere;
        m->color = Color::Hex(0x00FFFF);
    }
    OffscreenTarget target(640, 360);
    Renderer renderer(target.surface, "");
    renderer.Draw(world);
    Vector2 centre = PixelOf(renderer, {0, 0, -0.5f});
    Uint32 front = target.Rgb(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_NE(front, kBackground);
    // The box is orange, with more red than blue, and the sphere is cyan, the other way round.
    // Comparing the two channels works whatever the shading does to the brightness.
    EXPECT_GT((front >> 16) & 0xFF, (front & 0xFF)) << "the box, not the sphere behind it";
    // The top and the front of the box face the light differently.
    Vector2 topPx = PixelOf(renderer, {0, 0.5f, 0});
    Uint32 top = target.Rgb(static_cast<int>(topPx.x), static_cast<int>(topPx.y) + 2);
    EXPECT_NE(top, front);
    EXPECT_GT(renderer.stats().faces, 3);
}

TEST(TextCacheTest, SecondDrawOfAStringIsAHitAndUnusedStringsAreDropped) {
    ASSERT_FALSE(FindFontFile().empty()) << "scripts/deps installs fonts-wqy-microhei";
    OffscreenTarget target(320, 180);
    TextCache cache;
    TextCache::Entry first = cache.Get("你好，世界", 32);
    ASSERT_NE(first.texture, 0u);
    EXPECT_GT(first.w, first.h);
    TextCache::Entry again = cache.Get("你好，世界", 32);
    EXPECT_EQ(again.texture, first.texture);
    EXPECT_EQ(cache.misses(), 1);
    EXPECT_EQ(cache.hits(), 1);
    // Another size is another texture.
    EXPECT_NE(cache.Get("你好，世界", 48).texture, first.texture);
    EXPECT_EQ(cache.size(), 2u);
    // Kept while used, dropped once unused for a while.
    for (int i = 0; i < 100 + TextCache::kKeepFrames; ++i) {
        // The size-32 string is asked for in the first 100 rounds and then left alone for exactly
        // kKeepFrames, which must still keep it. The size-48 string is never asked for here, so it
        // goes 100 frames longer without use and is dropped.
        cache.BeginFrame();
        if (i < 100) cache.Get("你好，世界", 32);
    }
    EXPECT_EQ(cache.size(), 1u) << "the size-48 string went unused longest";
    for (int i = 0; i < 61; ++i) cache.BeginFrame();
    EXPECT_EQ(cache.size(), 0u);
}

TEST(ShotCommand, WritesAPngOfTheAskedSizeWithAPicture) {
    std::string out = ::testing::TempDir() + "jv_shot_test.png";
    // A picture left by an earlier run must not pass for the one this run should write.
    std::remove(out.c_str());
    std::string cmd = std::string(JV_BINARY) + " shot --size 640x360 --at 0.5 --out " + out + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    SDL_Surface* png = IMG_Load(out.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    // A fixed format lets each pixel be read as one 32-bit number, whatever the PNG held; the mask
    // below then drops the alpha. The conversion makes a second surface, so both are freed at the
    // end.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->w, 640);
    EXPECT_EQ(rgb->h, 360);
    // The corner is the background; something else is drawn somewhere.
    auto at = [&](int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch)[x] & 0xFFFFFF;
    };
    Uint32 corner = at(0, 0);
    int other = 0;
    for (int y = 0; y < rgb->h; ++y)
        for (int x = 0; x < rgb->w; ++x) other += at(x, y) != corner;
    EXPECT_GT(other, 640 * 360 / 200);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(png);
    std::remove(out.c_str());
}

TEST(ShotCommand, RejectsABadSizeBeforeRunning) {
    std::string cmd = std::string(JV_BINARY) + " shot --size 640 --out /nonexistent/x.png >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // system() returns a packed wait status, not the exit code. WEXITSTATUS has meaning only for a
    // process that ended normally, so that is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace jv

namespace jv {
namespace {

// A low-poly figure about 1.9 units tall, standing on y = 0.
std::shared_ptr<const MeshData> Figure(Color body) {
    // The legs reach from y = 0 to 0.9 and the torso from 0.875 to 1.625, so a probe at y = 1.25
    // reads the body colour. The head keeps its own colour whatever body is passed.
    MeshBuilder b;
    Color skin = Color::Hex(0xFFCC80);
    b.Box({-0.17f, 0.45f, 0}, {0.22f, 0.9f, 0.25f}, body.Scaled(0.7f));
    b.Box({0.17f, 0.45f, 0}, {0.22f, 0.9f, 0.25f}, body.Scaled(0.7f));
    b.Box({0, 1.25f, 0}, {0.62f, 0.75f, 0.32f}, body);
    b.Capsule({-0.45f, 1.2f, 0}, 0.09f, 0.8f, body, Quaternion::Euler(0, 0, -12));
    b.Capsule({0.45f, 1.2f, 0}, 0.09f, 0.8f, body, Quaternion::Euler(0, 0, 12));
    b.Sphere({0, 1.82f, 0}, 0.22f, skin);
    b.Triangle({0.5f, 1.6f, -0.2f}, {0.55f, 2.4f, -0.2f}, {0.6f, 1.6f, -0.2f}, Color::Hex(0xCFD8DC));  // a blade
    return b.Build();
}

float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color Channel(std::uint32_t rgb) {
    return Color(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1);
}

TEST(MeshDraw, DepthBufferHidesAFigureBehindAWallAndShadowsFallOnTheFloor) {
    test::ScreenSizeGuard guard;
    World world;
    {
        World::BuildBatch batch(world);
        Camera* cam = AddMainCamera(world, Color::Hex(kBackground));
        cam->orthographic = false;
        cam->gameObject().transform().SetPosition({0, 2.2f, -9});
        auto* floor = world.CreateObject("Floor")->AddComponent<MeshRenderer>();
        floor->size = {30, 0.2f, 30};
        floor->gameObject().transform().SetPosition({0, -0.1f, 0});
        floor->color = Color::Hex(0xB0BEC5);
        floor->castShadows = false;
        auto* wall = world.CreateObject("Wall")->AddComponent<MeshRenderer>();
        wall->size = {4, 3, 0.3f};
        wall->gameObject().transform().SetPosition({0, 1.5f, 0});
        wall->color = Color::Hex(0xA1887F);
        wall->texture = MeshRenderer::Texture::Bricks;
        struct Placed {
            const char* name;
            Vector3 at;
            std::uint32_t colour;
        };
        // The wall spans x = -2 to 2 and y = 0 to 3. The sight line from the camera at (0, 2.2,
        // -9) to Hidden's torso at (0, 1.25, 3) crosses z = 0 at y = 1.49, inside the wall. Front
        // stands on the camera's side of it, and Open is past its right end.
        for (Placed p : {Placed{"Hidden", {0, 0, 3}, 0xE53935}, Placed{"Front", {-0.8f, 0, -1.5f}, 0x43A047},
                         Placed{"Open", {3.2f, 0, -2}, 0x1E88E5}}) {
            GameObject* o = world.CreateObject(p.name);
            o->transform().SetPosition(p.at);
            auto* m = o->AddComponent<MeshRenderer>();
            m->mesh = MeshRenderer::Mesh::Custom;
            m->custom = Figure(Color::Hex(p.colour));
            // White, because the parts of the figure already carry their own colours in the mesh.
            m->color = Color(1, 1, 1, 1);
        }
    }
    OffscreenTarget target(1280, 720);
    Renderer renderer(target.surface, "");
    renderer.Draw(world);
    target.Save((::testing::TempDir() + "jv_depth_scene.png").c_str());
    auto at = [&](Vector3 w) {
        Vector2 p = PixelOf(renderer, w);
        return Channel(target.Rgb(static_cast<int>(p.x), static_cast<int>(p.y)));
    };
    // The torso behind the wall shows the wall, the one in front shows itself.
    Color hidden = at({0, 1.25f, 3}), front = at({-0.8f, 1.25f, -1.5f}), open = at({3.2f, 1.25f, -2});
    // Unlit, the red figure has red above green by 0.67 and the wall by 0.10, so 0.25 tells them
    // apart with room for light and the brick pattern.
    EXPECT_LT(hidden.r - hidden.g, 0.25f) << "red figure shows through the wall";
    EXPECT_GT(hidden.r, hidden.b) << "the brick wall";
    EXPECT_GT(front.g, front.r + 0.1f) << "green figure in front of the wall";
    EXPECT_GT(open.b, open.r + 0.2f) << "blue figure in the open";
    // The light travels down, left and away: the blue figure's shadow lies
    // behind it to the left, darker than open floor beside it.
    Color shade = at({3.2f - 0.45f, 0, -2 + 0.55f}), lit = at({4.6f, 0, -3});
    EXPECT_LT(Luminance(shade), Luminance(lit) * 0.8f);
    EXPECT_GT(renderer.stats().faces, 300);
}

}  // namespace
}  // namespace jv

namespace jv {
namespace {

// The 2D pass draws opaque and translucent work apart, yet the picture is
// the painter's order: later opaque hides earlier translucent, later
// translucent blends over earlier opaque, text over both.
TEST(Canvas2DOrder, OpaqueAndTranslucentKeepThePaintersOrder) {
    OffscreenTarget target(200, 100);
    Canvas2D canvas;
    target.surface.Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    canvas.Begin(200, 100, true);
    {
        Painter p(canvas);
        p.FillRect({0, 0, 120, 100}, Color(1, 0, 0, 1));        // red, first
        p.FillRect({40, 0, 120, 100}, Color(0, 0, 1, 0.5f));    // translucent blue over it
        p.FillRect({80, 0, 120, 100}, Color(0, 1, 0, 1));       // opaque green over both
        p.FillRect({150, 0, 50, 100}, Color(1, 1, 1, 0.5f));    // translucent white over the green
    }
    struct Probe {
        int x;
        std::uint32_t rgb;
    };
    // At 20 there is red alone. At 60 half blue over red gives 0x80 in both channels. At 100 the
    // green hides both. At 175 half white lifts red and blue to 0x80 and leaves green full.
    for (Probe pr : {Probe{20, 0xFF0000}, Probe{60, 0x800080}, Probe{100, 0x00FF00}, Probe{175, 0x80FF80}}) {
        std::uint32_t got = target.Rgb(pr.x, 50);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((pr.rgb >> shift) & 0xFF), 2)
                << "x=" << pr.x << std::hex << " got " << got;
    }
}

TEST(MeshBuilderTest, WindingFollowsTheNormalsAndStrayIndicesAreDropped) {
    MeshBuilder b;
    // Wound clockwise seen from +z, but its normals say +z is outside.
    std::uint32_t a = b.Vertex({0, 0, 0}, {0, 0, 1}, Color(1, 1, 1, 1));
    std::uint32_t c = b.Vertex({0, 1, 0}, {0, 0, 1}, Color(1, 1, 1, 1));
    std::uint32_t d = b.Vertex({1, 0, 0}, {0, 0, 1}, Color(1, 1, 1, 1));
    // In this order the cross product of the two edges, (0, 1, 0) and (1, 0, 0), is (0, 0, -1),
    // against the normals given. The builder has to turn the triangle round for the check on
    // faceNormal(0) to hold.
    b.Index(a, c, d);
    // One bad index must drop the whole triangle. The finished mesh has far fewer than 99 vertices
    // even with the box, so this index never becomes valid.
    b.Index(a, c, 99);  // past the vertices
    b.Box({0, 2, 0}, {1, 1, 1}, Color(1, 0, 0, 1));
    auto mesh = b.Build();
    // The one good triangle gives 3 indices and the box 36: six faces of two triangles each.
    ASSERT_EQ(mesh->indices.size(), 3u + 36u);
    const auto& v = mesh->vertices;
    auto faceNormal = [&](size_t t) {
        Vector3 p0 = v[mesh->indices[t]].position, p1 = v[mesh->indices[t + 1]].position,
                p2 = v[mesh->indices[t + 2]].position;
        return Vector3::Cross(p1 - p0, p2 - p0);
    };
    EXPECT_GT(faceNormal(0).z, 0);
    // Every box triangle winds outward, along its normal.
    for (size_t t = 3; t < mesh->indices.size(); t += 3)
        EXPECT_GT(Vector3::Dot(faceNormal(t), v[mesh->indices[t]].normal), 0) << t;
    // The bounds must cover both parts: the box, centred at y = 2 with edges of 1, sets the top at
    // 2.5 and the left side at -0.5, while the lone triangle reaches just y = 1 and starts at x =
    // 0.
    EXPECT_NEAR(mesh->boundsMax.y, 2.5f, 1e-5f);
    EXPECT_NEAR(mesh->boundsMin.x, -0.5f, 1e-5f);
}

}  // namespace
}  // namespace jv
