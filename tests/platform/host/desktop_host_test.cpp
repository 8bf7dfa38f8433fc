/*
 * Sends named host calls to a DesktopHost and checks what comes back to the game. A call either
 * leads to an answer or opens an overlay; answers reach the receiver object's named operations
 * during a world frame, and the fixture's receiver logs them in got. Overlays last a fixed number
 * of frames, so the tests step the world and watch which are left, whether they block input and
 * what they answer when they end or are dismissed.
 */
#include "platform/host/desktop_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jv {
namespace {

struct DesktopHostTest : ::testing::Test {
    World world;
    DesktopHost host;
    std::vector<std::string> got;
    void SetUp() override {
        world.System<HostSystem>();
        GameObject* cam = world.CreateObject("Main Camera");
        cam->AddComponent<Receiver>(&got);
        // Answers are addressed by object name, so this must match the object created above.
        Host::SetReceiver("Main Camera");
        Host::SetActivity(&host);
    }
    void TearDown() override {
        // Host was given the address of a fixture member, so it is cleared before that member is
        // destroyed.
        Host::SetActivity(nullptr);
        Host::ClearExitRequest();
    }
    // Stands where the host bridge sits and logs what the host sent it.
    class Receiver : public Component {
    public:
        explicit Receiver(std::vector<std::string>* log) {
            log_ = log;
            Operation("GetValueOfVideoCallback", &Receiver::Video);
            Operation("GetUIType", &Receiver::Ui);
            Operation("GetValueOfCommentCallback", &Receiver::Comment);
            Operation("GetVideoCallback", &Receiver::Watched);
        }
        void Video(const std::string& v) { log_->push_back("video flag " + v); }
        void Ui(const std::string& v) { log_->push_back("ui type " + v); }
        void Comment(const std::string& v) { log_->push_back("comment " + v); }
        void Watched(const std::string& v) { log_->push_back("watched " + v); }

    private:
        std::vector<std::string>* log_;
    };
    bool Has(HostOverlay::Kind k) const {
        for (auto& o : host.overlays())
            if (o.kind == k) return true;
        return false;
    }
};

TEST_F(DesktopHostTest, FlagsAreAnsweredFromTheSettingsOnTheNextFrame) {
    host.videoFlag = 1;
    host.uiType = 0;
    Host::Call("get_Show_Video_Button");
    Host::Call("get_UI_Type");
    Host::Call("get_Show_Cm_Button");
    EXPECT_TRUE(got.empty()) << "answers travel through the main loop";
    world.Frame();
    // The third answer comes from a setting the test leaves at its default.
    EXPECT_EQ(got, (std::vector<std::string>{"video flag 1", "ui type 0", "comment 0"}));
    EXPECT_EQ(host.Count("get_UI_Type"), 1);
}

TEST_F(DesktopHostTest, RewardedVideoAnswersTrueWhenItHasPlayedToTheEnd) {
    std::vector<std::string> late;
    host.onLateAnswer = [&](const std::string& m, const std::string& t) { late.push_back(m + " " + t); };
    Host::Call("show_Inter_Video_Ad", 3);
    ASSERT_TRUE(Has(HostOverlay::Kind::RewardedVideo));
    EXPECT_EQ(host.overlays().front().request, 3);
    EXPECT_TRUE(host.BlocksInput());
    Host::Call("show_Inter_Video_Ad", 4);  // one video at a time
    // The second request is dropped, not queued: only one answer arrives in the end.
    EXPECT_EQ(host.overlays().size(), 1u);
    // The answer is due exactly on frame kVideoFrames, so one frame less must give none.
    world.Frames(DesktopHost::kVideoFrames - 1);
    EXPECT_TRUE(got.empty());
    world.Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"watched true"}));
    EXPECT_FALSE(host.BlocksInput());
    EXPECT_EQ(late, (std::vector<std::string>{"GetVideoCallback true"}));
}

TEST_F(DesktopHostTest, ClosingAVideoEarlyAnswersFalseAndAnInterstitialJustEnds) {
    Host::Call("show_Inter_Video_Ad", 2);
    world.Frames(30);
    // Closed while the video is still running. The game still gets an answer, with false in it, so
    // it is not left waiting.
    EXPECT_TRUE(host.Dismiss());
    world.Frame();
    EXPECT_EQ(got, (std::vector<std::string>{"watched false"}));
    Host::Call("show_Inter_Ad");
    EXPECT_TRUE(host.BlocksInput());
    world.Frames(DesktopHost::kInterstitialFrames);
    EXPECT_FALSE(Has(HostOverlay::Kind::Interstitial));
    EXPECT_EQ(got.size(), 1u) << "an interstitial has no answer";
    EXPECT_FALSE(host.Dismiss()) << "nothing left to close";
}

TEST_F(DesktopHostTest, AScriptedRunGetsNoVideoAnswerFromTheOverlay) {
    host.answerVideos = false;
    Host::Call("show_Inter_Video_Ad", 3);
    world.Frames(DesktopHost::kVideoFrames + 5);
    // With answerVideos off the overlay still runs its time and frees the input, but it sends
    // nothing.
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(host.BlocksInput());
}

TEST_F(DesktopHostTest, ToastsShowTheirTextBrieflyAndReplaceEachOther) {
    Host::Call("showToast", std::string("再按一次退出"));
    ASSERT_TRUE(Has(HostOverlay::Kind::Toast));
    EXPECT_FALSE(host.BlocksInput()) << "a toast does not cover the game";
    world.Frames(10);
    Host::Call("showToast", std::string("已保存"));
    ASSERT_EQ(host.overlays().size(), 1u);
    EXPECT_EQ(host.overlays().front().text, "已保存");
    // Counted from the second toast, which took the place of the first after 10 frames.
    world.Frames(DesktopHost::kToastFrames);
    EXPECT_TRUE(host.overlays().empty());
}

}  // namespace
}  // namespace jv
