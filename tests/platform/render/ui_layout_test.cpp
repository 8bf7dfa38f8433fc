/*
 * Places widgets, given as centre-based rects on a 1920 by 1080 reference screen, into windows of
 * several shapes and checks the pixel rects and button hits that result. The tests build their
 * widgets once under one canvas, then make a new UiLayout for each shape, so only the scale and
 * the window size change between rounds. Centred widgets, corner controls and full-screen
 * backdrops are expected to follow different placement rules.
 */
#include "platform/render/ui_layout.h"

#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace jv {
namespace {

struct Shape {
    int w, h;
};
// Shapes of equal, narrower and wider ratio than the reference, plus a portrait one, so either
// axis can limit the scale.
const Shape kShapes[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {2340, 1080}, {720, 1280}};

struct UiLayoutTest : ::testing::Test {
    World world;
    template <class W>
    W* AddWidget(const std::string& name, UIRect rect, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        auto* w = o->AddComponent<W>();
        w->rect = rect;
        return w;
    }
};

TEST_F(UiLayoutTest, CentredWidgetsScaleToFitAndKeepTheirShape) {
    GameObject* canvas = world.CreateObject("Canvas");
    Button* b = AddWidget<Button>("Play", {0, 0, 400, 100}, canvas);
    Button* offset = AddWidget<Button>("Up", {0, 300, 200, 100}, canvas);
    for (Shape s : kShapes) {
        UiLayout layout(s.w, s.h);
        // The tighter axis decides: 1024x768 gives min(0.533, 0.711) = 0.533, while 2340x1080 is
        // held to 1 by its height.
        float k = std::min(s.w / 1920.0f, s.h / 1080.0f);
        EXPECT_FLOAT_EQ(layout.scale(), k);
        PixelRect r = layout.Place(*b);
        EXPECT_NEAR(r.cx(), s.w / 2.0f, 0.01f);
        EXPECT_NEAR(r.cy(), s.h / 2.0f, 0.01f);
        EXPECT_NEAR(r.w, 400 * k, 0.01f);
        EXPECT_NEAR(r.h, 100 * k, 0.01f);
        // Positive y is up on the reference screen, down in window pixels.
        EXPECT_NEAR(layout.Place(*offset).cy(), s.h / 2.0f - 300 * k, 0.01f);
    }
}

TEST_F(UiLayoutTest, SeatControlsStayInTheirCornersAndBackdropsCover) {
    GameObject* canvas = world.CreateObject("Canvas");
    // Red's control, bottom-left, 40 reference pixels from both edges.
    Widget* red = AddWidget<Image>("ButtonRed", {-960 + 160, -540 + 160, 240, 240}, canvas);
    red->gameObject().AddComponent<SeatButton>()->seat = 0;
    // The centre is 190 from the right and top edges; less half of 300, that leaves the 40 unit
    // gap checked below.
    Widget* blue = AddWidget<Image>("JoystickBlue", {960 - 190, 540 - 190, 300, 300}, canvas);
    blue->gameObject().AddComponent<SeatStick>()->seat = 1;
    Widget* backdrop = AddWidget<Panel>("GameOverPanel", {0, 0, 1920, 1080}, canvas);
    Widget* label = AddWidget<Text>("Title", {0, 0, 300, 80}, &backdrop->gameObject());
    for (Shape s : kShapes) {
        UiLayout layout(s.w, s.h);
        float k = layout.scale();
        PixelRect r = layout.Place(*red);
        EXPECT_NEAR(r.x, 40 * k, 0.01f) << s.w << "x" << s.h;
        // Pixel y grows downwards, so the bottom gap is taken from the window height. At 1024x768
        // it must be 21.3 pixels; plain centred scaling would leave 117.3.
        EXPECT_NEAR(s.h - (r.y + r.h), 40 * k, 0.01f) << s.w << "x" << s.h;
        PixelRect b = layout.Place(*blue);
        EXPECT_NEAR(s.w - (b.x + b.w), 40 * k, 0.01f) << s.w << "x" << s.h;
        EXPECT_NEAR(b.y, 40 * k, 0.01f) << s.w << "x" << s.h;
        PixelRect full = layout.Place(*backdrop);
        EXPECT_NEAR(full.x, 0, 0.01f);
        EXPECT_NEAR(full.y, 0, 0.01f);
        EXPECT_NEAR(full.w, s.w, 0.01f);
        // Both axes must fill the window: at 1024x768 the uniform scale would cover just 576 of
        // the 768 rows.
        EXPECT_NEAR(full.h, s.h, 0.01f);
        // A child of a backdrop keeps the uniform scale.
        EXPECT_NEAR(layout.Place(*label).w, 300 * k, 0.01f);
    }
}

TEST_F(UiLayoutTest, HitTestingFindsTheTopmostButtonInsideItsRectOnly) {
    GameObject* canvas = world.CreateObject("Canvas");
    Button* under = AddWidget<Button>("Under", {0, 0, 600, 200}, canvas);
    Button* over = AddWidget<Button>("Over", {100, 0, 200, 200}, canvas);
    Button* hidden = AddWidget<Button>("Hidden", {-200, 0, 100, 100}, canvas);
    // Hidden lies wholly within Under, so a hit at its centre must fall through to Under.
    hidden->gameObject().SetActive(false);
    for (Shape s : kShapes) {
        UiLayout layout(s.w, s.h);
        float k = layout.scale(), cx = s.w / 2.0f, cy = s.h / 2.0f;
        // Over spans x from 0 to 200 inside Under's -300 to 300, so this point is in both rects
        // and the later-created button must win.
        EXPECT_EQ(layout.HitButton(world, cx + 100 * k, cy), over) << s.w << "x" << s.h;
        EXPECT_EQ(layout.HitButton(world, cx - 250 * k, cy), under) << s.w << "x" << s.h;
        EXPECT_EQ(layout.HitButton(world, cx - 200 * k, cy), under) << "an inactive button catches nothing";
        EXPECT_EQ(layout.HitButton(world, cx - 305 * k, cy), nullptr) << s.w << "x" << s.h;
        EXPECT_EQ(layout.HitButton(world, cx, cy + 105 * k), nullptr) << s.w << "x" << s.h;
    }
}

}  // namespace
}  // namespace jv
