/*
 * Plays the host's side of the bridge: it posts named messages, runs a frame so that they arrive,
 * and checks the stored flags, the rewards, the objects and the calls made back to the host. Each
 * test first loads a small scene whose main camera carries the Service. The pending video request
 * and the reward hook are static, so they outlive a scene; the fixture sets both before each test
 * and removes the hook afterwards.
 */
#include "shell/service.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"
#include "shell/ads_control.h"
#include "shell/global_value.h"
#include "shell/match_scene.h"
#include "shell/menu_controller.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// At namespace scope, so that the reward lambda can count without capturing anything. The fixture
// sets it back to 0 for each test.
int gHealthRewards = 0;

class HostBridge : public test::SceneFixture {
protected:
    HostBridge() {
        auto scene = [] {
            World::BuildBatch batch(World::Current());
            BuildMainCamera();
            GameObject* canvas = BuildCanvas();
            GameObject* info = CreateObject("Information", canvas);
            info->AddComponent<Panel>();
            // Hidden at first, so that the OpenInfo test can see it appear.
            info->SetActive(false);
        };
        // Two names share one builder: GameExit must act in one scene and not in the other, and
        // only the name tells them apart.
        world.RegisterScene("mainmenu", scene);
        world.RegisterScene("Sumo", scene);
        // A request left pending by an earlier test would otherwise be answered by this one's
        // first "true".
        Service::pendingVideoRequest = Service::kNoRequest;
        Service::rewardHealth = [] { ++gHealthRewards; };
        gHealthRewards = 0;
    }
    ~HostBridge() override { Service::rewardHealth = nullptr; }
    void Message(const std::string& name, const std::string& text = {}) {
        Host::Post(name, text);
        world.Frame();
    }
};

TEST_F(HostBridge, TheBridgeAsksForItsFlagsWhenCreated) {
    Load("Sumo");
    EXPECT_EQ(HostCalls("get_Show_Video_Button"), 1);
    EXPECT_EQ(HostCalls("get_Show_Cm_Button"), 1);
    EXPECT_NE(Find("Main Camera")->GetComponent<Service>(), nullptr) << "ShowAds added it";
}

// The order matters: the key must be missing before the read and present after it. The second flag
// defaults to 0, so its value alone would not prove that anything was stored; HasKey does.
TEST_F(HostBridge, FlagReadsStoreTheirDefaultFirst) {
    EXPECT_FALSE(PlayerPrefs::HasKey("uiTpyeAppear"));
    EXPECT_EQ(GlobalValue::UITpyeAppear(), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("uiTpyeAppear"));
    EXPECT_EQ(PlayerPrefs::GetInt("uiTpyeAppear"), 1);
    EXPECT_EQ(GlobalValue::VideoAppear(), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey("videoAppear"));
}

TEST_F(HostBridge, IntegerMessagesSetTheFlagsAndMalformedOnesChangeNothing) {
    Load("Sumo");
    struct Row {
        const char* message;
        const char* key;
    };
    const Row rows[] = {{"GetValueOfVideoCallback", "videoAppear"},
                        {"GetValueOfCommentCallback", "commentAppear"},
                        {"GetUIType", "uiTpyeAppear"}};
    // The eleven nines do not fit a 32-bit int. The last entry is built with a length so that its
    // NUL byte survives; a parser that stops at the NUL would accept it as 1.
    const std::string bad[] = {"", "abc", "1.5", " 1", "1 ", "0x1", "99999999999", "-", std::string(100000, '7'),
                               std::string("1\0", 2)};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.message);
        Message(r.message, "1");
        EXPECT_EQ(PlayerPrefs::GetInt(r.key), 1);
        // Besides checking the sign, -3 serves as a marker: a bad text that fell back to 0 or was
        // read by its leading digit 1 would change it.
        Message(r.message, "-3");
        EXPECT_EQ(PlayerPrefs::GetInt(r.key), -3);
        for (const std::string& text : bad) {
            Message(r.message, text);
            EXPECT_EQ(PlayerPrefs::GetInt(r.key), -3) << "'" << text.substr(0, 20) << "'";
        }
    }
    for (const char* ignored : {"GetPercentCallback", "GetShowAdsLevel"})
        for (const std::string& text : {std::string("5"), std::string("junk"), std::string(5000, '9')})
            Message(ignored, text);  // parsed and ignored, never a crash
}

TEST_F(HostBridge, RewardedVideoIsGrantedOnTrueOnlyAndOnce) {
    Load("Sumo");
    Service* service = Find("Main Camera")->GetComponent<Service>();
    EXPECT_EQ(Service::pendingVideoRequest, 99);
    service->CallVideo(2);
    EXPECT_EQ(HostCalls("show_Inter_Video_Ad"), 1);
    // The answer must be the whole word in any letter case: "truex" is refused although it starts
    // with "true", and "TrUe" below is accepted.
    for (const char* no : {"false", "FALSE", "yes", "", "truex"}) {
        Message("GetVideoCallback", no);
        EXPECT_EQ(Service::pendingVideoRequest, 2) << no << " keeps the request pending";
    }
    EXPECT_EQ(gHealthRewards, 0);
    Message("GetVideoCallback", "TrUe");
    EXPECT_EQ(gHealthRewards, 1);
    EXPECT_EQ(Service::pendingVideoRequest, 99);
    Message("GetVideoCallback", "true");
    EXPECT_EQ(gHealthRewards, 1) << "request 99 rewards nothing";

    // Request 3 rewards the live party menu; with none alive it does nothing.
    ASSERT_FALSE(MenuController::instance);
    service->CallVideo(3);
    Message("GetVideoCallback", "true");
    // The request is used up even though there was no menu to reward, so a later "true" cannot
    // grant it.
    EXPECT_EQ(Service::pendingVideoRequest, 99);
    service->CallVideo(11);
    Message("GetVideoCallback", "true");
    EXPECT_EQ(gHealthRewards, 1);
}

TEST_F(HostBridge, CommentCallbackAsksAgainOnTrue) {
    Load("Sumo");
    Message("GetCmCallback", "false");
    // The one call dates from the bridge's creation during Load, so "false" has added none.
    EXPECT_EQ(HostCalls("get_Show_Cm_Button"), 1);
    Message("GetCmCallback", "True");
    EXPECT_EQ(HostCalls("get_Show_Cm_Button"), 2);
}

TEST_F(HostBridge, GameExitOnlyFromTheFrontMenu) {
    Load("Sumo");
    Message("GameExit");
    EXPECT_EQ(HostCalls("gameExit"), 0);
    EXPECT_FALSE(Host::ExitRequested());
    Load("mainmenu");
    Message("GameExit");
    EXPECT_EQ(HostCalls("gameExit"), 1);
    EXPECT_TRUE(Host::ExitRequested());
}

TEST_F(HostBridge, OpenInfoShowsTheInformationPanel) {
    Load("Sumo");
    EXPECT_FALSE(Find("Canvas")->transform().Find("Information")->gameObject().activeSelf());
    Message("OpenInfo");
    EXPECT_TRUE(Find("Canvas")->transform().Find("Information")->gameObject().activeSelf());
}

TEST_F(HostBridge, AdsControlIsOnePersistentSingleton) {
    Load("Sumo");
    Ref<AdsControl> first = AdsControl::Instance;
    ASSERT_TRUE(first);
    // Added by hand as a second instance. The Ref taken before it shows below that the original is
    // the one that stays.
    CreateObject("AdsControl")->AddComponent<AdsControl>();
    world.Frame();
    EXPECT_EQ(world.FindObjectsOfType<AdsControl>().size(), 1u) << "the newcomer removes itself";
    Load("mainmenu");
    EXPECT_TRUE(first) << "it survives scene changes";
    first->showAds();
    EXPECT_EQ(HostCalls("show_Inter_Ad"), 1);
}

}  // namespace
}  // namespace jv
