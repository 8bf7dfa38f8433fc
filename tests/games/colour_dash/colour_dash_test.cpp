// The colour dash on its real scene: painting, cash-ins, rockets, boxes
// that expire and the score-ranked end.
#include <gtest/gtest.h>

#include <string>

#include "games/colour_dash/box_life_time.h"
#include "games/colour_dash/color_game_controller.h"
#include "games/colour_dash/color_player.h"
#include "games/colour_dash/colour_dash_scene.h"
#include "platform/physics2d/physics2d.h"
#include "platform/render/shape_renderer.h"
#include "platform/store/player_prefs.h"
#include "shell/seats.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

class ColourDashTest : public test::SceneFixture {
protected:
    ColourDashTest() {
        world.RegisterScene("ColorDash", BuildColorDashScene);
        RegisterMatchExits();
    }
    void PlayStarted(int players, int needBot, int cups = 0) {
        StoreSeats(players, needBot, cups);
        Load("ColorDash");
        Seconds(1.3);
        ASSERT_TRUE(Controller()->IsStart);
    }
    static ColorGameController* Controller() { return Find("Main Camera")->GetComponent<ColorGameController>(); }
    // The seat's figure in play (a bot seat's human figure is the inactive one of the same name).
    ColorPlayer* Figure(int seat) const {
        for (auto& p : Controller()->ActivePlayers)
            if (p && p->name == kSeatObjectNames[static_cast<size_t>(seat)]) return p->GetComponent<ColorPlayer>();
        return nullptr;
    }
    static void Put(ColorPlayer* f, Vector2 at) {
        f->transform().SetPosition(at);
        f->rb->SetVelocity({0, 0});
    }
    // The floor block whose middle is at `at`.
    static GameObject* BlockAt(Vector2 at) {
        for (GameObject* b : FindGameObjectsWithTag("ColorBlock"))
            if ((b->transform().position2D() - at).magnitude() < 0.01f) return b;
        return nullptr;
    }
    static int BlocksNamed(const std::string& name) {
        int n = 0;
        for (GameObject* b : FindGameObjectsWithTag("ColorBlock")) n += b->name == name ? 1 : 0;
        return n;
    }
    // Runs frames until the figure stands frozen; the time then, or -1.
    double UntilFrozen(ColorPlayer* f) {
        for (int i = 0; i < 120; ++i) {
            if (!f->IsSMove) return world.time();
            world.Frame();
        }
        return -1;
    }
    // A colour box (or rocket box) right beside a figure, which then steps into it.
    void Grab(ColorPlayer* f, bool rocket) {
        Vector2 at = f->transform().position2D() + Vector2{0.9f, 0};
        GameObject* box = Instantiate(rocket ? Controller()->RocketBox : Controller()->ColorBox, at, {});
        box->name = "TestBox";
        world.Frame();
        Put(f, at - Vector2{0.6f, 0});
        Seconds(0.1);
    }
};

// Red paints a block, Blue walks over it: the block is Blue's, and Red's
// cash-in finds nothing of its own. The popup says so all the same.
TEST_F(ColourDashTest, ARepaintedBlockBelongsToTheLastPainterAndAnEmptyCashInShowsPlusZero) {
    PlayStarted(2, 0);
    ColorPlayer* red = Figure(0);
    ColorPlayer* blue = Figure(1);
    const Vector2 block{0.5f, 0};
    ASSERT_NE(BlockAt(block), nullptr);
    Put(red, {5.5f, -3});  // off Red's start block first, onto a fresh one
    Seconds(0.2);
    Put(red, block);
    Seconds(0.2);
    ASSERT_EQ(BlockAt(block)->name, red->BlockName);
    Put(red, {-5.5f, -3});
    Put(blue, block);
    Seconds(0.2);
    EXPECT_EQ(BlockAt(block)->name, blue->BlockName);
    EXPECT_EQ(BlockAt(block)->GetComponent<ShapeRenderer>()->seat, 1) << "the owner's marker shows with its colour";

    // Every block Red still owns goes to Blue, so Red owns none.
    for (GameObject* b : FindGameObjectsWithTag("ColorBlock"))
        if (b->name == red->BlockName) b->name = blue->BlockName;
    Put(red, {-4.5f, 2.5f});
    Seconds(0.1);
    for (GameObject* b : FindGameObjectsWithTag("ColorBlock"))
        if (b->name == red->BlockName) b->name = blue->BlockName;
    const int blueBefore = BlocksNamed(blue->BlockName);
    Grab(red, false);
    EXPECT_EQ(Controller()->ColorCount[0], 0);
    EXPECT_EQ(BlocksNamed(blue->BlockName), blueBefore) << "Red's cash-in leaves Blue's paint alone";
    GameObject* popup = Find("ScorePopup");
    ASSERT_NE(popup, nullptr) << "a cash-in of nothing still shows its popup";
    EXPECT_EQ(popup->transform().Find("Text")->gameObject().GetComponent<Text>()->text(), "+0");
    EXPECT_EQ(Find("TestBox"), nullptr) << "the box is taken";

    // Blue's cash-in scores every block it owns and turns them neutral.
    Grab(blue, false);
    EXPECT_GE(Controller()->ColorCount[1], blueBefore);
    EXPECT_EQ(BlocksNamed(blue->BlockName), 0);
}

// A rocket freezes a figure for 3 s; a second hit inside those 3 s
// schedules its own release a second later.
TEST_F(ColourDashTest, ASecondRocketHitSchedulesASecondRelease) {
    PlayStarted(2, 0);
    ColorPlayer* red = Figure(0);
    ColorPlayer* blue = Figure(1);
    Put(red, {-3, 0});
    Put(blue, {1, 0});  // in the path of the burst's rocket that flies along +x
    Seconds(0.1);
    Grab(red, true);
    const double firstHit = UntilFrozen(blue);
    ASSERT_GT(firstHit, 0) << "hit";
    ASSERT_NE(blue->transform().Find("DizzyStars"), nullptr);
    EXPECT_TRUE(red->IsSMove) << "the burst starts clear of the figure that fired it";

    Seconds(1.0);
    Put(red, {-3, 0});
    Put(blue, {1, 0});
    blue->IsSMove = true;  // so the second hit shows when it lands
    Grab(red, true);
    const double secondHit = UntilFrozen(blue);
    ASSERT_GT(secondHit - firstHit, 1.0);
    ASSERT_LT(secondHit - firstHit, 3.0);

    world.RunSeconds(firstHit + 3.0 - world.time() - 0.05);
    EXPECT_FALSE(blue->IsSMove);
    Seconds(0.3);
    EXPECT_TRUE(blue->IsSMove) << "the first hit's release";
    // Stop it again by hand: the second hit's own release must still come.
    blue->IsSMove = false;
    world.RunSeconds(secondHit + 3.0 - world.time() + 0.3);
    EXPECT_TRUE(blue->IsSMove) << "the second hit's release";
}

// The first colour box comes 2 s into play; untaken, it goes after its
// lifetime with a star and frees its spawn point.
TEST_F(ColourDashTest, AnUntakenBoxExpiresAndFreesItsSpawnPoint) {
    PlayStarted(2, 0);
    const size_t freePoints = Controller()->Points.size();
    Seconds(2.0);
    ASSERT_EQ(Controller()->Points.size(), freePoints - 1);
    Ref<GameObject> box;
    for (GameObject* b : FindGameObjectsWithTag("Finish")) box = b;
    ASSERT_TRUE(box);
    const std::string point = box->name;
    const float life = box->GetComponent<BoxLifeTime>()->LifeTime;

    Seconds(life - 0.1);
    ASSERT_TRUE(box);
    Seconds(0.2);
    EXPECT_FALSE(box) << "the box is gone";
    EXPECT_NE(Find("StarEffect"), nullptr);
    bool freed = false;
    for (auto& p : Controller()->Points) freed = freed || (p && p->name == point);
    EXPECT_TRUE(freed) << point << " is free again";
}

struct EndCase {
    const char* name;
    std::array<int, 4> scores;
    bool tie;
    std::vector<int> banners;
    std::array<int, 4> points;  // -1: not written
};

class ColourDashEnd : public ColourDashTest, public ::testing::WithParamInterface<EndCase> {};

// Scores set just before the whistle; with two idle humans nobody changes them.
TEST_P(ColourDashEnd, TheClockEndsTheMatchByScore) {
    const EndCase& c = GetParam();
    PlayStarted(2, 0, 1);
    for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
    world.RunSeconds(61.0 - world.time());
    ASSERT_FALSE(Controller()->IsGameOver);
    Controller()->ColorCount = c.scores;
    Seconds(0.3);
    ASSERT_TRUE(Controller()->IsGameOver);
    EXPECT_NEAR(ShownAt("GameOverPanel"), 61.2, 1.0 / 60 + 1e-9) << "60 s after the start";
    EXPECT_EQ(ShownAt("GameOverTie") >= 0, c.tie);
    for (int k = 0; k < 4; ++k) {
        bool banner = std::find(c.banners.begin(), c.banners.end(), k) != c.banners.end();
        EXPECT_EQ(ShownAt(std::string("Win") + kSeatKeyPrefixes[k]) >= 0, banner) << k;
        if (c.points[k] < 0) EXPECT_FALSE(PlayerPrefs::HasKey(NewCountKey(k))) << k;
        else EXPECT_EQ(PlayerPrefs::GetInt(NewCountKey(k)), c.points[k]) << k;
    }
    EXPECT_FALSE(Figure(0)->IsSMove);
    EXPECT_FALSE(Figure(1)->IsSMove);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ColourDashEnd,
    ::testing::Values(EndCase{"NobodyScored", {0, 0, 0, 0}, true, {}, {0, 0, 0, 0}},
                      EndCase{"BlueAhead", {2, 4, 0, 0}, false, {1}, {0, 3, -1, -1}},
                      // Both cashed in the same frame and reached the same top score.
                      EndCase{"SameTop", {6, 6, 0, 0}, false, {0, 1}, {3, 3, -1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jv
