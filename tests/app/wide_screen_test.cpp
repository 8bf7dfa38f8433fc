// Every match scene on the usual 16:9 screen and on the widest phone shape
// (19.5:9): the arena's walls are on screen, and no seat control or the
// pause button sits over a piece's starting place.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene_list.h"
#include "games/game_catalogue.h"
#include "platform/audio/audio.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/ui_layout.h"
#include "shell/match_controller.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// An axis-aligned box that starts inverted, so it is empty until the first Add, which sets both
// corners to that point. While still empty it holds no point, yet it passes Inside against any
// real box, so callers should fill it first.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Vector2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Slack loosens every side: with 0.05, a wall ending at 9.04 still fits a view ending at 9.0.
    bool Inside(const Box& b, float slack) const {
        return x0 >= b.x0 - slack && x1 <= b.x1 + slack && y0 >= b.y0 - slack && y1 <= b.y1 + slack;
    }
    // A positive margin widens the box, so with 0.3 a point 0.2 beyond an edge still counts as
    // held.
    bool Holds(Vector2 p, float margin) const {
        return p.x > x0 - margin && p.x < x1 + margin && p.y > y0 - margin && p.y < y1 + margin;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// A still collider's extent in the world: walls, blocks, posts.
bool WallBox(const Collider2D& c, Box& out) {
    // Returning false means "not a wall" and leaves out untouched. Out is only ever grown, so pass
    // a fresh Box for each collider.
    if (c.isTrigger || !c.enabled() || !c.gameObject().activeInHierarchy()) return false;
    // A collider with no rigidbody counts as still; one on a body of any type but Static is
    // skipped.
    if (Rigidbody2D* b = c.attachedRigidbody(); b && b->bodyType() != RigidbodyType2D::Static) return false;
    const Transform& t = c.transform();
    auto add = [&](Vector2 local) {
        // The offset is added in local space, so the object's rotation and scale apply to it as
        // well.
        Vector3 w = t.TransformPoint({local.x + c.offset.x, local.y + c.offset.y, 0});
        out.Add({w.x, w.y});
    };
    // Corners lie half a size from the centre: a 4 by 2 box gives x of ±2 and y of ±1. All four
    // are transformed, so a rotated box still gets its full extent.
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) add({box->size.x * sx, box->size.y * sy});
    } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
        // These are the corners of the square around the circle, so under rotation the extent can
        // come out larger than the circle, never smaller.
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) add({circle->radius * sx, circle->radius * sy});
    } else if (auto* poly = dynamic_cast<const PolygonCollider2D*>(&c)) {
        for (Vector2 p : poly->points) add(p);
    } else if (auto* edge = dynamic_cast<const EdgeCollider2D*>(&c)) {
        for (Vector2 p : edge->points) add(p);
    }
    // Still inverted means no point was added: the collider is of another kind or has an empty
    // point list.
    return out.x0 <= out.x1;
}

struct Shape {
    const char* name;
    int width, height;
};
// At the same height of 1080, 19.5:9 gives 1080 * 19.5 / 9 = 2340 pixels of width.
constexpr Shape kShapes[] = {{"16:9", 1920, 1080}, {"19.5:9", 2340, 1080}};

class WideScreen : public test::SceneFixture, public ::testing::WithParamInterface<std::string> {
protected:
    WideScreen() {
        Audio::SetBackend(&audio);
        RegisterGameScenes(world);
    }
    // This body runs before the audio member is destroyed, so the backend pointer is cleared while
    // its target still exists. The screen size is shared static state that the test leaves at the
    // last shape, so it is put back for later tests.
    ~WideScreen() override {
        Audio::SetBackend(nullptr);
        CameraManager::SetScreenSize(1920, 1080);
    }
    RecordingAudio audio;
};

TEST_P(WideScreen, ArenaOnScreenAndControlsOffTheStartingPlaces) {
    const CatalogueRow* row = FindCatalogueRow(GetParam());
    ASSERT_TRUE(row);
    StoreSeats(1, 1, 0);
    Load(GetParam());
    MatchController* match = world.FindObjectOfType<MatchController>();
    ASSERT_TRUE(match);
    // Where the pieces start, before anything moves.
    std::vector<std::pair<std::string, Vector2>> starts;
    for (const Ref<GameObject>& p : match->Player)
        if (GameObject* o = p.get()) starts.push_back({o->name, {o->transform().position().x, o->transform().position().y}});
    for (const Ref<GameObject>& p : match->AIPlayer)
        if (GameObject* o = p.get()) starts.push_back({o->name, {o->transform().position().x, o->transform().position().y}});
    // Without a starting place the control check below would pass without testing anything.
    ASSERT_FALSE(starts.empty());

    std::vector<Widget*> controls;
    for (const Ref<GameObject>& j : match->Joystick)
        if (GameObject* o = j.get())
            if (auto* w = o->GetComponent<Widget>()) controls.push_back(w);
    if (GameObject* pause = world.Find("PauseButton"))
        if (auto* w = pause->GetComponent<Widget>()) controls.push_back(w);

    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    // A scrolling run or a 3D view frames the pieces, not a fixed arena.
    const bool fixedArena = camera->orthographic && row->kind != SceneKind::RunMap;
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        CameraManager::SetScreenSize(shape.width, shape.height);
        // No frame runs inside this loop, so Apply is called by hand, after the new size is set
        // and before the view is built from the camera.
        if (auto* manager = camera->gameObject().GetComponent<CameraManager>()) manager->Apply();
        CameraView view(*camera, shape.width, shape.height);
        auto toWorld = [&](float px, float py) {
            Vector3 w = view.ScreenToWorld({px, py});
            return Vector2{w.x, w.y};
        };
        // Two opposite screen corners are enough, and Add sorts them, so it doesn't matter whether
        // pixel y runs up or down.
        Box visible;
        visible.Add(toWorld(0, 0));
        visible.Add(toWorld(static_cast<float>(shape.width), static_cast<float>(shape.height)));

        if (fixedArena)
            for (Collider2D* c : world.FindObjectsOfType<Collider2D>()) {
                Box wall;
                if (!WallBox(*c, wall)) continue;
                EXPECT_TRUE(wall.Inside(visible, 0.05f)) << c->gameObject().name << " " << wall << " outside " << visible;
            }

        UiLayout layout(shape.width, shape.height);
        for (Widget* w : controls) {
            // Place answers in pixels; both corners go through the same view as the screen's, so
            // the control can be compared with starting places in world units.
            PixelRect r = layout.Place(*w);
            Box control;
            control.Add(toWorld(r.x, r.y));
            control.Add(toWorld(r.x + r.w, r.y + r.h));
            for (const auto& [name, at] : starts)
                EXPECT_FALSE(control.Holds(at, 0.3f))
                    << w->gameObject().name << " " << control << " covers " << name << " at " << at.x << ", " << at.y;
        }
    }
}

// Each scene name returned here is both a test's parameter and its name, so it must be unique and
// use only characters gtest accepts in test names.
std::vector<std::string> MatchScenes() {
    std::vector<std::string> out;
    for (const CatalogueRow& r : GamesCatalogue())
        if (r.built) out.emplace_back(r.scene);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, WideScreen, ::testing::ValuesIn(MatchScenes()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace jv
