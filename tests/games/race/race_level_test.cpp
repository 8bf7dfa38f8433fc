/*
 * Parses one small square track and compares the result with figures worked out by hand, then
 * feeds the parser texts that each spoil that track in one way. The spoiled texts are made from
 * the good one by text replacement, so the line numbers in the expected messages count from its
 * first line. Adding or removing a line there shifts the expectations for the rows below it. The
 * shipped track files are only checked for loading without an error.
 */
#include "games/race/race_level.h"

#include <gtest/gtest.h>

#include <string>

namespace jv {
namespace {

// A square track, small but complete; the broken files below each change
// one thing in it.
const std::string kTrack = R"(// a square
[road]
width 2
point -4 -4
point 4 -4
point 4 4
point -4 4
[wall]
point -5 -5
point 5 -5
point 5 5
point -5 5
[wall]
point -3 -3
point 3 -3
point 3 3
point -3 3
[areas]
gate Track1 3 0 5 0
gate Track2 0 3 0 5
gate Track3 -3 0 -5 0
gate Finish 0 -3 0 -5
[boosts]
pad 2 -4 0
[path]
point 2 -4
point 4 -4
point 4 4
point -4 4
point -4 -4
[starts]
slot 1 -3.5 0
slot 1 -4.5 0
slot 0.5 -3.5 0
slot 0.5 -4.5 0
)";

// Changes the first match only. "point 4 -4" stands in both [road] and [path], so a row meant for
// the later copy must include its neighbouring lines in `from`, as the row that shortens the path
// does with "[starts]".
std::string Replace(const std::string& text, const std::string& from, const std::string& to) {
    std::string s = text;
    size_t at = s.find(from);
    // A `from` that no longer occurs in the track fails here by name. Otherwise the row would
    // parse the good track and fail with a puzzling empty message.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(RaceLevel, ReadsEverySection) {
    std::string error;
    auto level = RaceLevel::Parse("square.txt", kTrack, error);
    ASSERT_TRUE(level) << error;
    EXPECT_FLOAT_EQ(level->roadWidth, 2);
    EXPECT_EQ(level->road.size(), 4u);
    EXPECT_EQ(level->walls.size(), 2u);
    // ASSERT, because index 3 is read next; the gates keep the order of the file.
    ASSERT_EQ(level->gates.size(), 4u);
    EXPECT_EQ(level->gates[3].tag, "Finish");
    EXPECT_EQ(level->pads.size(), 1u);
    EXPECT_EQ(level->path.size(), 5u);
    EXPECT_FLOAT_EQ(level->starts[3].at.x, 0.5f);
    // Waypoints keep to the path, evenly spaced round the whole loop.
    auto nodes = level->Waypoints(1.0f);
    // The sides of the path are 2 + 8 + 8 + 8 long and the way back from (-4, -4) to (2, -4) adds
    // 6, so 32 units at a spacing of 1 give 32 nodes. The start is not repeated at the end.
    EXPECT_EQ(nodes.size(), 32u);
    EXPECT_FLOAT_EQ(nodes[0].x, 2);
    EXPECT_NEAR(Vector2::Distance(nodes[1], nodes[0]), 1.0f, 1e-4);
    EXPECT_NEAR(Vector2::Distance(nodes.back(), nodes[0]), 1.0f, 1e-4) << "the loop closes";
}

TEST(RaceLevel, OurSixTracksRead) {
    for (int n = 1; n <= 6; ++n) {
        std::string error;
        auto level = RaceLevel::Load("levels/race" + std::to_string(n) + ".txt", error);
        EXPECT_TRUE(level) << error;
    }
}

// A broken file is refused with its name, the line and why.
TEST(RaceLevel, RejectsBrokenFilesWithNameLineAndReason) {
    struct Row {
        const char* what;
        std::string text;
        const char* error;  // the start of the message
        const char* reason;  // a part of it
    };
    const Row rows[] = {
        {"truncated before the start slots", kTrack.substr(0, kTrack.find("[starts]")), "bad.txt:1: ", "no [starts]"},
        {"unknown section", Replace(kTrack, "[boosts]", "[boost]"), "bad.txt:23: ", "unknown section [boost]"},
        {"second road", Replace(kTrack, "[path]", "[road]"), "bad.txt:25: ", "a second [road]"},
        {"not a number", Replace(kTrack, "point 4 -4\npoint 4 4\npoint -4 4\n[wall]", "point 4 x\npoint 4 4\npoint -4 4\n[wall]"),
         "bad.txt:5: ", "is not a point"},
        {"too many values", Replace(kTrack, "slot 1 -4.5 0", "slot 1 -4.5 0 7"), "bad.txt:33: ", "takes 3 values, not 4"},
        {"too few values", Replace(kTrack, "pad 2 -4 0", "pad 2 -4"), "bad.txt:24: ", "takes 3 values, not 2"},
        {"far outside the screen", Replace(kTrack, "point -5 5", "point -5 500"), "bad.txt:12: ", "outside the track's range"},
        {"road too narrow", Replace(kTrack, "width 2", "width 0.2"), "bad.txt:3: ", "not drivable"},
        {"no road width", Replace(kTrack, "width 2\n", ""), "bad.txt:2: ", "no width"},
        {"wall of two points", Replace(kTrack, "point -3 3\n", "").replace(kTrack.find("point 3 3"), 10, ""),
         "bad.txt:13: ", "at least 3 points, not 2"},
        {"repeated point", Replace(kTrack, "point 5 -5", "point -5 -5"), "bad.txt:10: ", "repeats"},
        {"unknown gate", Replace(kTrack, "gate Track2", "gate Track4"), "bad.txt:20: ", "'Track4' is not a gate"},
        {"gate twice", Replace(kTrack, "gate Track3", "gate Track1"), "bad.txt:21: ", "a second gate Track1"},
        {"gate missing", Replace(kTrack, "gate Finish 0 -3 0 -5\n", ""), "bad.txt:18: ", "no gate Finish"},
        {"gate of no length", Replace(kTrack, "gate Track1 3 0 5 0", "gate Track1 3 0 3.1 0"), "bad.txt:19: ", "too short"},
        {"path misses a gate", Replace(kTrack, "point -4 4\npoint -4 -4\n[starts]", "point -4 4\n[starts]"),
         "bad.txt:21: ", "never crosses gate Track3"},
        {"three start slots", Replace(kTrack, "slot 0.5 -4.5 0\n", ""), "bad.txt:31: ", "exactly 4 slots"},
        {"wrong keyword", Replace(kTrack, "slot 1 -3.5 0", "spot 1 -3.5 0"), "bad.txt:32: ", "'spot' is not 'slot'"},
        {"empty file", "", "bad.txt:1: ", "no [road]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Fresh for each row, so a message left by the row before cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(RaceLevel::Parse("bad.txt", row.text, error));
        EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace jv
