/*
 * Checks how a capture-the-flag arena is read from text into a TankLevel. A good sample must give
 * the right cells, damaged copies of it must each be refused with the right line and reason, and
 * the arena files on disk must load and be symmetric. The first two tests share kFlag: one reads
 * it as it stands, the other edits a fresh copy for each row.
 */
#include <gtest/gtest.h>

#include <string>

#include "games/tanks/tank_level.h"

namespace jv {
namespace {

const std::string kFlag =
    "[grid]\n"             // 1
    "##############\n"     // 2
    "#1a........d4#\n"     // 3
    "#2b.R..B...e5#\n"     // 4
    "#3c..H.....f6#\n"     // 5
    "#............#\n"     // 6
    "##############\n";    // 7

TEST(FlagLevel, ReadsFlagsDoorsAndTheirSpawns) {
    std::string error;
    auto level = TankLevel::Parse("f.txt", kFlag, TankArena::Flag, error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->flags[0], level->CellCentre(4, 2));
    EXPECT_EQ(level->flags[1], level->CellCentre(7, 2));
    EXPECT_EQ(level->doors[3], level->CellCentre(11, 1));
    EXPECT_EQ(level->doorSpawns[5], level->CellCentre(12, 3));
    EXPECT_EQ(level->hazards.size(), 1u);
    EXPECT_TRUE(level->planes.empty());
    // The seats start behind the doors they come back through.
    EXPECT_EQ(level->spawns[0], level->doorSpawns[0]);
    // doorSpawns is indexed by digit minus one: seat 1 starts on the '4', seat 2 on the '6'.
    EXPECT_EQ(level->spawns[1], level->doorSpawns[3]);
    EXPECT_EQ(level->spawns[2], level->doorSpawns[5]);
    EXPECT_EQ(level->spawns[3], level->doorSpawns[2]);
}

TEST(FlagLevel, RejectsBrokenFilesWithLineAndReason) {
    struct Row {
        const char* name;
        std::string find, replace;
        int line;
        const char* reason;
    } rows[] = {
        {"turret", "#3c..H", "#3c..T", 5, "'T' at column 6 is not a cell (# H R B 1-6 a-f .)"},
        {"drop marker", "#....", "#o...", 6, "'o' at column 2 is not a cell"},
        {"planes", "##############\n", "##############\n[planes]\nfrom left 3\n", 8,
         "a capture-the-flag arena has no planes"},
        {"no blue flag", "B...e5", "....e5", 1, "no flag 'B'"},
        {"second red flag", "B...e5", "R...e5", 4, "a second flag 'R' (the first is on line 4)"},
        {"no door", "d4#", ".4#", 1, "no door 'd'"},
        {"second door", "#3c", "#3a", 5, "a second door 'a' (the first is on line 3)"},
        {"no spawn", "f6#", "f.#", 1, "no spawn '6'"},
        {"second spawn", "e5#", "e1#", 4, "a second spawn '1' (the first is on line 3)"},
        {"open ring", "#............#", ".............#", 6, "the outer ring must be wall"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string text = kFlag;
        const size_t at = text.rfind(r.find);
        ASSERT_NE(at, std::string::npos) << r.find;
        text.replace(at, r.find.size(), r.replace);
        std::string error;
        EXPECT_FALSE(TankLevel::Parse("f.txt", text, TankArena::Flag, error));
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind("f.txt:" + std::to_string(r.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
    }
}

TEST(FlagLevel, ShippedArenasAreWellFormedAndMirrored) {
    for (int i = 1; i <= 3; ++i) {
        const std::string path = "levels/tankflag" + std::to_string(i) + ".txt";
        std::string error;
        auto level = TankLevel::Load(path, TankArena::Flag, error);
        ASSERT_TRUE(level) << error;
        EXPECT_EQ(level->width, TankLevel::kMaxWidth) << path;
        EXPECT_EQ(level->height, TankLevel::kMaxHeight) << path;
        // Point-mirrored: no side has the shorter way to the other's flag.
        EXPECT_EQ(level->flags[0], level->flags[1] * -1.0f) << path;
        // Door spawns pair up as '1' with '4', '2' with '5' and '3' with '6'. Negating a position
        // mirrors it because the arena is centred on the origin.
        for (int d = 0; d < 3; ++d) EXPECT_EQ(level->doorSpawns[static_cast<size_t>(d)], level->doorSpawns[static_cast<size_t>(d + 3)] * -1.0f);
        for (int r = 0; r < level->height; ++r)
            for (int c = 0; c < level->width; ++c) {
                const char a = level->grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
                const char b = level->grid[static_cast<size_t>(level->height - 1 - r)][static_cast<size_t>(level->width - 1 - c)];
                // '#' and 'H' count as the same here, so a hazard block may mirror a wall.
                EXPECT_EQ(a == '#' || a == 'H', b == '#' || b == 'H') << path << " row " << r + 1 << " column " << c + 1;
            }
        EXPECT_FALSE(TankLevel::Load(path, TankArena::Classic, error)) << "no classic arena";
    }
}

}  // namespace
}  // namespace jv
