/*
 * Checks how the shell's scenes lead into one another, how texts pick their language, and how
 * small shared components behave. A test loads a shell scene, or registers a probe scene with a
 * few objects, then steps the world and reads back scene names, texts, flags and stored settings.
 * The probe builders write pointers to what they create into the test's locals, so these are
 * filled in by Load and replaced when the scene is loaded again. The camera test runs without a
 * world but changes a static screen size, which it sets back at its end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/trace.h"
#include "platform/render/camera.h"
#include "platform/store/player_prefs.h"
#include "shell/enable_and_disable.h"
#include "shell/freeze_rotation_child.h"
#include "shell/game_language.h"
#include "shell/in_text_language.h"
#include "shell/random_image.h"
#include "shell/rotation.h"
#include "platform/physics2d/physics2d.h"
#include "shell/destroy_by_time.h"
#include "shell/destroy_object_on_trigger.h"
#include "tests/shell/party_fixture.h"

namespace jv {
namespace {

class SceneFlow : public test::PartyFixture {
protected:
    // Game seconds at which `scene` was loaded, or -1.
    double LoadedAt(const std::string& scene) const {
        // The first matching event is returned, so a scene loaded twice within a test reports the
        // earlier time.
        for (const TraceEvent* e : trace.Of("scene"))
            if (e->Text("name") == scene) return e->t;
        return -1;
    }
};

TEST_F(SceneFlow, LaunchReachesThePartyMenuThroughFrontMenuAndIntro) {
    // The launch starts from the first registered scene, so the order in which scenes are
    // registered is part of what is tested.
    ASSERT_EQ(world.Scenes().front().first, "ADSPLASH");
    Load(world.Scenes().front().first);
    Seconds(2.0);
    EXPECT_EQ(Scene(), "ADSPLASH") << "the splash waits the full 2 s";
    world.Frame();
    ASSERT_EQ(Scene(), "mainmenu");
    world.Frame();
    EXPECT_EQ(HostCalls("get_UI_Type"), 1) << "the front menu asks for the interface type";

    Click("MoreGameButton");
    ASSERT_EQ(Scene(), "Intro");
    EXPECT_EQ(Physics::gravity(), Vector3(0, -1, 0));
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "ChinaS");
    EXPECT_EQ(Object("LogoText")->GetComponent<Text>()->text(), "Jollyvale");
    EXPECT_EQ(Object("LoadingText")->GetComponent<Text>()->text(), "载入中......");

    const double introAt = LoadedAt("Intro");
    Seconds(3.5);
    EXPECT_EQ(Scene(), "Intro") << "the intro waits the full 3.5 s";
    world.Frame();
    ASSERT_EQ(Scene(), "menu");
    // At 1/60 s a frame, 3.5 s is 210 frames. The change comes on frame 211, which makes the gap
    // 3.5 + 1/60, about 3.5167 s.
    EXPECT_NEAR(LoadedAt("menu") - introAt, 3.5 + 1.0 / 60, 1e-9);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -1, 0)) << "the party keeps the gentle gravity";

    // Home: the shooter gets its gravity back.
    Click("OpenOption");
    Click("BackHome");
    EXPECT_EQ(Scene(), "mainmenu");
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

TEST_F(SceneFlow, MoreGamesButtonsFollowTheHostInterfaceType) {
    // In these rows only interface type 1 shows a button, and the second button also needs
    // StartMoreGame at 1. Type 1 with flag 0 gives the first button alone; types 0 and 2 hide both
    // even with the flag set.
    struct Case {
        int uiType;
        int startMoreGame;
        bool first, second;
    } cases[] = {
        {1, 0, true, false},
        {1, 1, true, true},
        {0, 1, false, false},
        {2, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ui type " + std::to_string(c.uiType) + ", StartMoreGame " + std::to_string(c.startMoreGame));
        // Both inputs are set before the load, so that the menu finds them when it starts and asks
        // the host.
        host.uiType = c.uiType;
        PlayerPrefs::SetInt("StartMoreGame", c.startMoreGame);
        Load("mainmenu");
        world.Frames(3);  // the request goes out on the first frame, the answer lands on the next
        EXPECT_EQ(Shown("MoreGameButton"), c.first);
        EXPECT_EQ(Shown("MoreGameButton2"), c.second);
    }
}

TEST_F(SceneFlow, EveryPartyTextCarriesItsSimplifiedChineseTranslation) {
    // Texts set by code (totals, match numbers, the intro's own two) carry
    // no translation; every text showing words must.
    auto hasChinese = [](const std::string& s) {
        // In UTF-8 a byte of 0xE0 or more opens a sequence of three or four bytes, as Chinese
        // characters have: "载" is E8 BD BD. ASCII stays below 0x80 and continuation bytes below
        // 0xC0. The loop variable must be unsigned, since where char is signed these bytes are
        // negative and never pass the test.
        for (unsigned char c : s)
            if (c >= 0xE0) return true;
        return false;
    };
    for (const char* scene : {"ADSPLASH", "mainmenu", "Intro", "menu", "TournamentScene"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        for (auto& o : world.objects()) {
            auto* text = o->GetComponent<Text>();
            if (!text || !hasChinese(text->text()) || o->name == "LoadingText") continue;
            // Objects that switch locale by other means are left out. rfind with position 0 can
            // match only at the start of the name, so this is a prefix test.
            if (o->GetComponent<GameLanguage>() || o->name.rfind("LocaleLoading", 0) == 0) continue;
            auto* lang = o->GetComponent<InTextLanguage>();
            // An ASSERT, because the next line dereferences lang.
            ASSERT_NE(lang, nullptr) << o->name << " shows \"" << text->text() << "\" without translations";
            EXPECT_EQ(lang->ChinaS, text->text()) << o->name;
        }
    }
}

TEST_F(SceneFlow, TranslatableTextPicksTheStoredLanguage) {
    struct Case {
        const char* stored;
        bool set;
        const char* shown;
    } cases[] = {
        {"ChinaS", true, "玩家"},
        {"English", true, "Player"},
        {"ChinaT", true, ""},  // an empty slot still wins
        {"Klingon", true, "scene text"},
        {"", false, "scene text"},  // before the intro screen ever ran
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The last row needs the key to be absent, which is not the same as an empty string stored
        // under it. Without the delete it would still find "Klingon" from the row before.
        PlayerPrefs::DeleteKey("Language");
        if (c.set) PlayerPrefs::SetString("Language", c.stored);
        Text* text = nullptr;
        // Registered again in every row, because the builder captures this row's `text` by
        // reference and that variable ends with the row.
        world.RegisterScene("LangProbe", [&] {
            GameObject* o = CreateObject("Probe");
            text = o->AddComponent<Text>();
            text->SetText("scene text");
            auto* lang = o->AddComponent<InTextLanguage>();
            lang->ChinaS = "玩家";
            lang->English = "Player";
        });
        Load("LangProbe");
        world.Frame();
        EXPECT_EQ(text->text(), c.shown);
    }
}

TEST_F(SceneFlow, LoadingScreenEnablesTheTextOfAStoredLocaleOnly) {
    struct Case {
        const char* stored;
        int enabled;  // -1: none
    } cases[] = {{"ru_RU", 0}, {"en_US", 1}, {"cn_CN", 2}, {"ChinaS", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetString("Language", c.stored);
        GameLanguage* lang = nullptr;
        world.RegisterScene("LocaleProbe", [&] {
            GameObject* o = CreateObject("Loading");
            lang = o->AddComponent<GameLanguage>();
            for (int i = 0; i < 3; ++i) {
                Text* t = CreateObject("Text" + std::to_string(i), o)->AddComponent<Text>();
                // The texts start disabled, so one found enabled below was switched on by the
                // component. "en_US" must enable index 1 alone; for a row with -1 no index matches
                // and all three must stay off.
                t->SetEnabled(false);
                lang->LoadingText[static_cast<size_t>(i)] = t;
            }
        });
        Load("LocaleProbe");
        world.Frame();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lang->LoadingText[static_cast<size_t>(i)]->enabled(), i == c.enabled);
    }
}

TEST(CameraManagerWidth, SameWorldWidthOnEveryScreenShape) {
    struct Case {
        int w, h;
    } cases[] = {{1024, 768}, {1920, 1080}, {2340, 1080}, {1080, 1080}};
    for (const Case& c : cases) {
        CameraManager::SetScreenSize(c.w, c.h);
        const float aspect = CameraManager::ScreenAspect();
        // The visible width is twice the orthographic size times the aspect. At 1024x768 the
        // aspect is 4/3, so a width of 19.2 needs a size of 7.2; at 1920x1080 it needs 5.4, and on
        // a square screen 9.6.
        const float size = CameraManager::OrthographicSizeFor(1920, aspect);
        EXPECT_NEAR(2 * size * aspect, 19.2f, 1e-4f) << c.w << "x" << c.h;
    }
    // The size is static and would otherwise stay at 1080x1080 for tests that run later in the
    // same process.
    CameraManager::SetScreenSize(1920, 1080);
}

class SharedComponents : public test::PartyFixture {};

TEST_F(SharedComponents, RotationSpinsAndFrozenChildStaysUpright) {
    Rotation* spin = nullptr;
    GameObject* child = nullptr;
    world.RegisterScene("Spin", [&] {
        GameObject* parent = CreateObject("Parent");
        spin = parent->AddComponent<Rotation>();
        spin->Axis = {0, 0, 90};
        child = CreateObject("Child", parent);
        // The child starts at 10 degrees under an unturned parent. A plain child would be carried
        // along by the parent's quarter turn to 100 degrees, so reading 10 again shows that the
        // turn was cancelled.
        child->transform().SetLocalRotation(Quaternion::Z(10));
        child->AddComponent<freezeRotationChild>();
    });
    Load("Spin");
    Seconds(1.0);
    EXPECT_NEAR(spin->transform().angle2D(), 90.0f, 0.01f);
    EXPECT_NEAR(child->transform().angle2D(), 10.0f, 0.01f);
}

TEST_F(SharedComponents, DestroyByTimeAndRandomImage) {
    GameObject* popup = nullptr;
    std::array<GameObject*, 2> pictures{};
    world.RegisterScene("Bits", [&] {
        popup = CreateObject("Popup");
        popup->AddComponent<DestroyByTime>()->LifeTime = 0.5f;
        auto* pick = CreateObject("Pick")->AddComponent<RandomImage>();
        for (int i = 0; i < 2; ++i) {
            pictures[static_cast<size_t>(i)] = CreateObject("Picture" + std::to_string(i));
            pictures[static_cast<size_t>(i)]->SetActive(false);
            pick->Image_[static_cast<size_t>(i)] = pictures[static_cast<size_t>(i)];
        }
    });
    int seen[2] = {0, 0};
    for (int run = 0; run < 40; ++run) {
        Load("Bits");
        // A raw pointer would dangle once the popup is destroyed; the Ref turns false instead and
        // can be tested.
        Ref<GameObject> handle = popup;
        world.Frame();
        EXPECT_NE(pictures[0]->activeSelf(), pictures[1]->activeSelf()) << "exactly one picture";
        seen[pictures[0]->activeSelf() ? 0 : 1]++;
        if (run == 0) {
            // One frame has already run, and 0.5 s is 30 frames. These 28 bring the total to 29,
            // when the popup must still live; the next two make 31, when it must be gone.
            Seconds(0.5 - 2.0 / 60);
            EXPECT_TRUE(handle);
            Seconds(2.0 / 60);
            EXPECT_FALSE(handle) << "gone after its lifetime";
        }
    }
    // If both pictures are equally likely, 40 runs miss one of them with a chance of 2 / 2^40, so
    // a failure here means a biased pick rather than bad luck.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
}

TEST_F(SharedComponents, EnableAndDisableActsOnlyInTheBattleground) {
    EnableAndDisable* watcher = nullptr;
    GameObject* controls = nullptr;
    // Both scenes get the same objects from the same builder, so any difference in behaviour comes
    // from the scene's name.
    auto build = [&] {
        controls = CreateObject("Controles-Mobile");
        watcher = CreateObject("Watcher")->AddComponent<EnableAndDisable>();
        watcher->B1 = CreateObject("Inventory");
        watcher->B3 = CreateObject("Pause");
        watcher->B1->SetActive(false);
        watcher->B3->SetActive(false);
    };
    world.RegisterScene("battleground", build);
    world.RegisterScene("elsewhere", build);

    Load("elsewhere");
    watcher->B1->SetActive(true);
    world.Frame();
    EXPECT_TRUE(controls->activeSelf()) << "outside the battleground nothing is touched";

    // This load runs the builder again, so `controls` and `watcher` now point at new objects with
    // both panels closed.
    Load("battleground");
    world.Frame();
    EXPECT_TRUE(controls->activeSelf());
    watcher->B1->SetActive(true);
    world.Frame();
    EXPECT_FALSE(controls->activeSelf()) << "an open panel hides the controls";
    watcher->B1->SetActive(false);
    world.Frame();
    EXPECT_TRUE(controls->activeSelf()) << "held once found, even while hidden";
    watcher->B3->SetActive(true);
    world.Frame();
    EXPECT_EQ(world.timeScale, 0.0f) << "the pause panel stops the clock";
    world.timeScale = 1;
}

TEST_F(SharedComponents, KillVolumeDestroysTheBodyThatEntersIt) {
    Ref<GameObject> faller, bystander;
    world.RegisterScene("Kill", [&] {
        GameObject* zone = CreateObject("KillZone");
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->size = {10, 1};
        box->isTrigger = true;
        zone->AddComponent<DestroyObjectOnTrigger>();
        auto drop = [](const std::string& name, Vector2 at) {
            GameObject* o = CreateObject(name);
            o->transform().SetPosition(at);
            o->AddComponent<Rigidbody2D>();
            // The collider on a child: the whole body goes, not just the shape.
            GameObject* shape = CreateObject(name + "Shape", o);
            shape->AddComponent<CircleCollider2D>()->radius = 0.3f;
            return o;
        };
        // The zone is 10 wide and centred on the origin, so it reaches from x = -5 to 5. The
        // faller drops into it from x = 0, while the bystander at x = 20 falls past its side.
        faller = drop("Faller", {0, 2});
        bystander = drop("Bystander", {20, 2});
    });
    Load("Kill");
    Seconds(1.5);
    EXPECT_FALSE(faller);
    EXPECT_TRUE(bystander);
}

}  // namespace
}  // namespace jv
