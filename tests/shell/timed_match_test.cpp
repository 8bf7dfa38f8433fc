/*
 * Runs a three-second match on TimedMatchController and checks the clock text, the frame it ends
 * in, the points written and the scene or buttons that follow. ScoreMatch supplies the
 * score-ranked result, and PlayOut takes it from stored seats through loading and play to game
 * over. The builder leaves the current match in gMatch, which every test reads after Load. Times
 * are measured in frames of 1/60 s, and banners and panels are found through the trace.
 */
#include "shell/timed_match_controller.h"

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/engine/game_object.h"
#include "shell/match_scene.h"
#include "tests/support/scene_fixture.h"

namespace jv {
namespace {

// A timed score game of four plain pieces: the clock, the score-ranked end
// and nothing else.
class ScoreMatch : public TimedMatchController {
public:
    // The full length and the time left are set together, so the clock starts full; 3 s keeps a
    // whole match to 180 frames.
    ScoreMatch() {
        matchSeconds = time = 3;
        TimerSound = {"timer_beep"};
    }
    // Read when the result is decided, so a test may fill it in at any point before the clock runs
    // out.
    std::array<int, 4> ColorCount{};
    std::map<std::string, bool> moving;

protected:
    void SetMoving(GameObject& piece, bool on) override { moving[piece.name] = on; }
    MatchResult DecideResult() override { return ScoreRankedEnd(ColorCount); }
};

// Points into the loaded scene and is replaced by each Load of "ScoreMatch"; it must not be used
// once the match has moved on to another scene.
ScoreMatch* gMatch = nullptr;

void BuildScoreMatch() {
    World::BuildBatch batch(World::Current());
    GameObject* cam = BuildMainCamera();
    auto* match = cam->AddComponent<ScoreMatch>();
    gMatch = match;
    GameObject* canvas = BuildCanvas();
    BuildMatchUi(*match, *canvas);
    match->TimerText.push_back(AddLabel(*canvas, "TimerText", "", {0, 480, 300, 80}));
    for (int k = 0; k < 4; ++k) {
        GameObject* seat = CreateObject(kSeatObjectNames[k]);
        seat->tag = "Player";
        match->Player[k] = seat;
    }
}

class TimedMatch : public test::SceneFixture {
protected:
    TimedMatch() {
        Audio::SetBackend(&audio);
        world.RegisterScene("ScoreMatch", BuildScoreMatch);
        RegisterMatchExits();
    }
    // The backend is a member of this fixture, so it has to be unhooked before the member is
    // destroyed.
    ~TimedMatch() override { Audio::SetBackend(nullptr); }
    // Seats and plays until the clock runs out; returns the frames from the
    // start to the end.
    std::int64_t PlayOut(int players, int needBot, int cups, std::array<int, 4> scores) {
        // Stored before the load, because the match reads these keys when its scene starts.
        StoreSeats(players, needBot, cups);
        Load("ScoreMatch");
        while (!gMatch->IsStart) world.Frame();
        const std::int64_t start = world.frameCount();
        gMatch->ColorCount = scores;
        while (!gMatch->IsGameOver && world.frameCount() < start + 400) world.Frame();
        // The loop above gives up after 400 frames, so a match that never ends returns 400 and
        // fails the caller's limit instead of hanging.
        return world.frameCount() - start;
    }
    std::string Clock() const { return gMatch->TimerText[0]->text(); }
    std::vector<int> Points() const {
        std::vector<int> p;
        // -1 stands for a key that was never written, which a stored 0 must not be mistaken for.
        for (int k = 0; k < 4; ++k) p.push_back(PlayerPrefs::HasKey(NewCountKey(k)) ? PlayerPrefs::GetInt(NewCountKey(k)) : -1);
        return p;
    }
    RecordingAudio audio;
};

TEST(ClockText, WholeSecondsFirstSoNeverSixty) {
    using R = TimedMatchController::ClockRounding;
    // Seconds are rounded before they are split into minutes: 59.5 to the nearest becomes 60 and
    // reads "01 : 00", not "00 : 60". Time below zero is shown as zero.
    struct Row {
        float left;
        R rounding;
        const char* text;
    } rows[] = {
        {120, R::Down, "02 : 00"},     {119.6f, R::Down, "01 : 59"}, {119.6f, R::Nearest, "02 : 00"},
        {59.5f, R::Nearest, "01 : 00"}, {59.99f, R::Down, "00 : 59"}, {85, R::Down, "01 : 25"},
        {0.4f, R::Nearest, "00 : 00"}, {-1, R::Down, "00 : 00"},
    };
    for (const Row& r : rows) EXPECT_EQ(TimedMatchController::ClockText(r.left, r.rounding), r.text) << r.left;
}

TEST_F(TimedMatch, EndsInTheFrameTheClockRunsOutAfterOneWarning) {
    StoreSeats(1, 0, 0);
    Load("ScoreMatch");
    while (!gMatch->IsStart) world.Frame();
    EXPECT_EQ(Clock(), "00 : 03");
    const std::int64_t start = world.frameCount();
    while (!gMatch->IsGameOver) world.Frame();
    EXPECT_EQ(world.frameCount() - start, 180) << "3 s of 1/60 s frames";
    EXPECT_EQ(Clock(), "00 : 00");
    EXPECT_EQ(audio.Count("timer_beep"), 1);
    world.RunSeconds(1);
    EXPECT_EQ(audio.Count("timer_beep"), 1);
    for (auto& [piece, on] : gMatch->moving) EXPECT_FALSE(on) << piece << " stops at the end";
}

TEST_F(TimedMatch, CupsModeRanksEveryOccupiedSeat) {
    // Equal scores share a rank: 5, 3, 3, 0 earns 3, 2, 2, 0. With three players the last one gets
    // 0 rather than 1, and the empty fourth seat gets no key at all. Two leaders both take 3
    // points and both banners, while four zeros are a tie without a winner.
    struct Row {
        int players, needBot;
        std::array<int, 4> scores;
        std::vector<int> points;  // -1: never written
        std::vector<const char*> banners;
    } rows[] = {
        {1, 0, {5, 3, 1, 0}, {3, 2, 1, 0}, {"WinRed"}},
        {1, 0, {5, 3, 3, 0}, {3, 2, 2, 0}, {"WinRed"}},
        {3, 0, {2, 4, 1, 0}, {2, 3, 0, -1}, {"WinBlue"}},
        {4, 0, {1, 4, 4, 0}, {1, 3, 3, 0}, {"WinBlue", "WinGreen"}},
        {2, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.players << " players, scores " << row.scores[0] << row.scores[1]
                                        << row.scores[2] << row.scores[3]);
        // Points from the row before would hide a seat that this row leaves unwritten.
        for (int k = 0; k < 4; ++k) PlayerPrefs::DeleteKey(NewCountKey(k));
        // ShownAt returns the first event it finds, so banners from earlier rows have to go.
        trace.events.clear();
        const int ads = HostCalls("show_Inter_Ad");
        // The match takes 180 frames; the limit leaves one to spare.
        ASSERT_LE(PlayOut(row.players, row.needBot, 1, row.scores), 181);
        EXPECT_EQ(Points(), row.points);
        for (const char* b : row.banners) EXPECT_GE(ShownAt(b), 0) << b;
        EXPECT_EQ(ShownAt("GameOverTie") >= 0, row.banners.empty());
        EXPECT_EQ(HostCalls("show_Inter_Ad"), ads + 1);
        const double over = ShownAt("GameOverPanel");
        world.RunSeconds(3.1);
        EXPECT_EQ(world.activeScene().name, "TournamentScene");
        // In cups mode the match moves on to the tournament by itself, so the buttons must never
        // have been shown.
        EXPECT_LT(ShownAt("GameOverButtons"), 0);
        (void)over;
    }
}

TEST_F(TimedMatch, SingleMatchWritesNoPointsButTheTieStillZeroes) {
    PlayOut(1, 0, 0, {0, 2, 0, 0});
    EXPECT_EQ(Points(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_GE(ShownAt("WinBlue"), 0);
    const double over = ShownAt("GameOverPanel");
    world.RunSeconds(2.1);
    // The buttons follow the panel by 2 s, give or take one frame; the 1e-9 absorbs floating-point
    // error.
    EXPECT_NEAR(ShownAt("GameOverButtons") - over, 2.0, 1.0 / 60 + 1e-9);

    // Even outside cups mode a tie writes 0 for all four seats, where the won match above left the
    // keys missing.
    PlayOut(1, 0, 0, {0, 0, 0, 0});
    EXPECT_EQ(Points(), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace jv
