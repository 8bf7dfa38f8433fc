/*
 * Checks the reader of the run courses from three sides: the shipped maps load and are fair to
 * play, a small course gives the expected fields, and broken texts are refused with a place and a
 * reason. Fairness is worked out with plain arithmetic on the level's numbers, without running the
 * game. The broken texts are mostly glued together from shared openings, so their expected line
 * numbers depend on the length of those openings.
 */
#include "games/run/run_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace jv {
namespace {

const std::string kView = "[view]\nstart 0 0\nend 50 0\nmovespeed 4\nspawn 2 -2.6\n";

TEST(RunLevel, EveryMapParses) {
    for (const char* path : {"levels/run1.txt", "levels/run2.txt", "levels/run3.txt", "levels/run4.txt"}) {
        std::string error;
        auto level = LoadRunLevel(path, error);
        ASSERT_TRUE(level) << error;
        EXPECT_GT(level->finishX, level->end.x) << path << ": the line is in view once the view stops";
        // At most 9 units past the view's last position keeps the line inside the picture, whose
        // half width is taken as 9.6 in the next test.
        EXPECT_LT(level->finishX, level->end.x + 9) << path;
    }
}

// A runner that never slips keeps its place against the view: it must not
// drift to the edge of the picture, and it must see the line coming.
TEST(RunLevel, EveryMapKeepsACleanRunnerInThePicture) {
    // Fixed here and not read from the level, which supplies only the spawn, the finish and the
    // view's start, end and speed. A runner is released at 1.2 s and the view moves off at 1.7 s,
    // so by then the runner has gained 0.5 * 4.5 = 2.25 units.
    const float runSpeed = 4.5f, released = 1.2f, viewMoves = 1.7f, halfWidth = 9.6f;
    for (const char* path : {"levels/run1.txt", "levels/run2.txt", "levels/run3.txt", "levels/run4.txt"}) {
        SCOPED_TRACE(path);
        std::string error;
        auto level = LoadRunLevel(path, error);
        ASSERT_TRUE(level) << error;
        auto runnerAt = [&](float t) { return level->spawn.x + runSpeed * (t - released); };
        // Stands at the start until viewMoves, then moves evenly and stops at the end.
        auto viewAt = [&](float t) { return std::min(level->end.x, level->start.x + level->movespeed * std::max(0.0f, t - viewMoves)); };
        const float crosses = released + (level->finishX - level->spawn.x) / runSpeed;
        float lineSeen = -1;
        for (float t = viewMoves; t <= crosses; t += 0.05f) {
            if (viewAt(t) < level->end.x) {  // once the view stops, the runners run on to the line
                // For example, a spawn 1 unit right of the view's start gives a lead of 1 + 2.25 =
                // 3.25 when the view moves off. At movespeed 4 the lead then grows by 0.5 a second
                // and passes the limit 1.5 s later, so a long course needs a view nearly as fast
                // as the runner.
                EXPECT_LE(runnerAt(t) - viewAt(t), 4.0f) << "at " << t << " s the runner sees too little ahead";
            }
            // Keeps the first time at which the right edge of the picture reaches the line; -1
            // means not yet. The steps of 0.05 s can make it that much late, which only makes the
            // check below stricter.
            if (lineSeen < 0 && viewAt(t) + halfWidth >= level->finishX) lineSeen = t;
        }
        ASSERT_GE(lineSeen, 0);
        // One second is 4.5 units of running with the line in sight.
        EXPECT_GE(crosses - lineSeen, 1.0f) << "the line shows up too late";
    }
}

TEST(RunLevel, ReadsEveryKindOfPiece) {
    std::string error;
    auto level = ParseRunLevel("ok.txt", kView + R"(
[pieces]
floor 10 -4.2 40 2.4   // a comment
saw 5 -2 0.5 -120
boost 7 -2.5 1 1
finish 30
[mover]
body block 1 2 Finish
speed 3
point 12 -2
point 12 2
trigger 9 0 2 8
)", error);
    ASSERT_TRUE(level) << error;
    // Four lines stand under [pieces] but only three become pieces: the finish line goes into
    // finishX instead.
    ASSERT_EQ(level->pieces.size(), 3u);
    EXPECT_EQ(level->pieces[1].kind, RunPiece::Kind::Saw);
    EXPECT_FLOAT_EQ(level->pieces[1].spin, -120);
    EXPECT_EQ(level->pieces[2].kind, RunPiece::Kind::Boost);
    ASSERT_EQ(level->movers.size(), 1u);
    EXPECT_FALSE(level->movers[0].saw);
    EXPECT_EQ(level->movers[0].tag, "Finish");
    EXPECT_EQ(level->movers[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(level->finishX, 30);
    EXPECT_FLOAT_EQ(level->movespeed, 4);
}

TEST(RunLevel, BrokenFilesSayWhereAndWhy) {
    const std::string pieces = "[pieces]\nfinish 30\n";
    struct Row {
        const char* what;
        std::string text;
        const char* where;   // "file:line:"
        const char* reason;  // part of the message
    };
    const std::string many = [] {
        std::string s = "[pieces]\n";
        for (int i = 0; i < 5001; ++i) s += "block 1 1 1 1\n";
        return s;
    }();
    const Row rows[] = {
        {"empty", "", "bad.txt:1:", "no [view]"},
        {"text before a section", "start 0 0\n", "bad.txt:1:", "before the first [section]"},
        {"unknown section", kView + pieces + "[camera]\n", "bad.txt:8:", "unknown section [camera]"},
        {"no finish", kView + "[pieces]\nfloor 0 -4 10 2\n", "bad.txt:6:", "no finish line"},
        {"two finish lines", kView + pieces + "finish 40\n", "bad.txt:8:", "second finish"},
        {"truncated view", "[view]\nstart 0\n", "bad.txt:2:", "takes 2 values, not 1"},
        {"missing spawn", "[view]\nstart 0 0\nend 5 0\nmovespeed 3\n" + pieces, "bad.txt:1:", "needs 'spawn'"},
        {"view ends behind its start", "[view]\nstart 9 0\nend 5 0\nmovespeed 3\nspawn 2 0\n" + pieces, "bad.txt:1:", "end to the right"},
        {"setting twice", "[view]\nstart 0 0\nstart 1 0\n", "bad.txt:3:", "given twice"},
        {"word for a number", kView + "[pieces]\nfloor ten -4 10 2\n", "bad.txt:7:", "'ten' is not a number"},
        {"infinite number", kView + "[pieces]\nfloor inf -4 10 2\n", "bad.txt:7:", "not a number"},
        {"number with junk", kView + "[pieces]\nfloor 1.5x -4 10 2\n", "bad.txt:7:", "not a number"},
        {"far out", kView + "[pieces]\nfloor 1e9 -4 10 2\n", "bad.txt:7:", "out of range"},
        {"negative width", kView + "[pieces]\nfloor 1 -4 -10 2\n", "bad.txt:7:", "above 0"},
        {"zero radius saw", kView + "[pieces]\nsaw 1 -2 0 90\n", "bad.txt:7:", "radius must be above 0"},
        {"too many values", kView + "[pieces]\nspikes 1 -2 1 1 1\n", "bad.txt:7:", "takes 4 values, not 5"},
        {"unknown piece", kView + "[pieces]\nlava 1 -2 1 1\n", "bad.txt:7:", "unknown piece 'lava'"},
        {"stopped view", "[view]\nstart 0 0\nend 5 0\nmovespeed 0\nspawn 2 0\n", "bad.txt:4:", "movespeed must be above 0"},
        {"finish behind the runners", "[view]\nstart 0 0\nend 5 0\nmovespeed 3\nspawn 2 0\n[pieces]\nfinish 1\n", "bad.txt:6:", "right of the runners"},
        {"mover without trigger", kView + pieces + "[mover]\nbody saw 0.5 90\nspeed 2\npoint 1 1\npoint 2 2\n", "bad.txt:8:", "needs a 'trigger'"},
        {"mover with one point", kView + pieces + "[mover]\nbody saw 0.5 90\nspeed 2\npoint 1 1\ntrigger 0 0 1 1\n", "bad.txt:8:", "two points"},
        {"mover tagged oddly", kView + pieces + "[mover]\nbody block 1 1 Player\n", "bad.txt:9:", "cannot be tagged 'Player'"},
        {"mover body unknown", kView + pieces + "[mover]\nbody wheel 1\n", "bad.txt:9:", "'saw R SPIN' or 'block W H TAG'"},
        {"oversized", kView + many, "bad.txt:5007:", "more than 5000 pieces"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string error;
        auto level = ParseRunLevel("bad.txt", row.text, error);
        EXPECT_FALSE(level);
        EXPECT_EQ(error.rfind(row.where, 0), 0u) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace jv
