#include <gtest/gtest.h>

#include <string>

#include "platform/render/ui_layout.h"
#include "shell/shell_scenes.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

// The menu in a world that has only the scenes a case names, so a game can
// be "in the build" or not whatever the real scene list holds today.
class MenuWithScenes : public test::SceneFixture {
protected:
    MenuWithScenes() { Audio::SetBackend(&audio); }
    ~MenuWithScenes() override { Audio::SetBackend(nullptr); }

    // Whether `button` is pressable in a menu built beside only `scenes`.
    static bool Live(const std::string& button, std::initializer_list<const char*> scenes) {
        World fresh;
        fresh.RegisterScene("menu", BuildMenuScene);
        for (const char* s : scenes) fresh.RegisterScene(s, [] {});
        EXPECT_TRUE(fresh.LoadSceneNow("menu"));
        for (auto& o : fresh.objects())
            if (o->name == button)
                if (auto* b = o->GetComponent<Button>()) return b->interactable;
        ADD_FAILURE() << "no button " << button;
        return false;
    }
    RecordingAudio audio;
};

TEST_F(MenuWithScenes, GamesMissingFromTheBuildCannotBePressed) {
    struct Case {
        const char* button;
        std::initializer_list<const char*> scenes;
        bool live;
    } cases[] = {
        {"PushBady", {}, false},
        {"PushBady", {"Sumo"}, true},
        {"FootBall", {"Sumo"}, false},
        {"BoxGameButton", {"BoxGame"}, true},
        {"RunAnte", {}, true},  // a picker opens; its maps are checked one by one
        {"TankButton3", {"TankMap1", "TankMap2"}, false},
        {"TankButton3", {"TankMap3"}, true},
        {"TankButtonFlag1", {"TankMap1"}, false},
        {"RaceButton6", {"RaceMap6"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(Live(c.button, c.scenes), c.live);
    }

    // Pressing a greyed game leaves the grid where it was.
    world.RegisterScene("menu", BuildMenuScene);
    Load("menu");
    world.Frame();
    input().Queue({InputEvent::Kind::Click, 0, {}, "PushBady"});
    world.Frames(2);
    EXPECT_EQ(world.activeScene().name, "menu");
    GameObject* grid = nullptr;
    for (auto& o : world.objects())
        if (o->name == "GameGrid") grid = o.get();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->activeInHierarchy()) << "no blank screen";
}

class MenuLayout : public test::PartyFixture {
protected:
    MenuLayout() {
        Load("menu");
        world.Frame();
    }
    PixelRect Rect(const std::string& name) const {
        for (auto& o : world.objects())
            if (o->name == name && !o->IsDestroying())
                if (auto* w = o->GetComponent<Widget>()) return layout.Place(*w);
        ADD_FAILURE() << "no widget " << name;
        return {};
    }
    UiLayout layout{1920, 1080};
};

TEST_F(MenuLayout, OpenOptionsPanelTakesTheTouchesMeantForTheGridBehindIt) {
    Click("OpenOption");
    // The sumo button's centre, and a corner of the grid the card does not cover.
    for (const char* behind : {"PushBady", "TanBall"}) {
        SCOPED_TRACE(behind);
        const PixelRect r = Rect(behind);
        Button* hit = layout.HitButton(world, r.cx(), r.cy());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject().name, "OptionsPanel");
    }
    Click("CloseOptionsPanel");
    const PixelRect r = Rect("PushBady");
    EXPECT_NE(layout.HitButton(world, r.cx(), r.cy())->gameObject().name, "OptionsPanel");
}

TEST_F(MenuLayout, LockOverlayCoversItsButtonButLeavesTheCaptionClear) {
    host.videoFlag = 1;
    Load("menu");
    world.Frames(2);
    const PixelRect button = Rect("PushBady");
    // A touch anywhere on the locked game reaches the lock.
    for (float fx : {0.1f, 0.5f, 0.9f}) {
        Button* hit = layout.HitButton(world, button.x + button.w * fx, button.cy());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->gameObject().name, "LockPushBady");
    }
    // The badge sits in the corner, outside the caption's middle half.
    const PixelRect badge = Rect("LockBadgePushBady");
    EXPECT_GE(badge.x, button.x + button.w * 0.75f);
    EXPECT_LE(badge.x + badge.w, button.x + button.w);
    EXPECT_GE(badge.y, button.y);
}

}  // namespace
}  // namespace jv
