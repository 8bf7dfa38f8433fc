/*
 * Checks arena text files from parsing up to play. Small literal arenas go through
 * TankLevel::Parse, once as they stand and then with one edit at a time, to pin down the error's
 * line and wording. The shipped files under levels/ are then loaded and held to layout rules:
 * size, lights near spawns, cover between spawns and mirror symmetry. Last, the scenes built for
 * ten arenas run with bots, and the matching level file is loaded beside each scene to tell where
 * its walls are.
 */
#include "games/tanks/tank_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "games/tanks/tank_scene.h"
#include "tests/games/tanks/tank_fixture.h"

namespace jv {
namespace {

const std::string kClassic =
    "[grid]\n"          // 1
    "##########\n"      // 2
    "#3......2#\n"      // 3
    "#..o.....#\n"      // 4
    "#.....o..#\n"      // 5
    "#1......4#\n"      // 6
    "##########\n"      // 7
    "[planes]\n"        // 8
    "from left 3\n"     // 9
    "from right 4\n";   // 10

const std::string kDeathmatch =
    "[grid]\n"          // 1
    "##########\n"      // 2
    "#3c....b2#\n"      // 3
    "#........#\n"      // 4
    "#........#\n"      // 5
    "#1d....a4#\n"      // 6
    "##########\n";     // 7

TEST(TankLevel, ReadsTheGrid) {
    std::string error;
    auto level = TankLevel::Parse("x.txt", kClassic, false, error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->width, 10);
    EXPECT_EQ(level->height, 6);
    EXPECT_EQ(level->spawns[0], level->CellCentre(1, 4));
    EXPECT_EQ(level->drops.size(), 2u);
    ASSERT_EQ(level->planes.size(), 2u);
    EXPECT_EQ(level->planes[0].heading, 0);  // from the left, flying right along row 3
    // Row 3 in the file is index 2 here. The plane shares that row's height but starts beyond the
    // arena's left edge, which lies half the width from the centre.
    EXPECT_EQ(level->planes[0].start.y, level->CellCentre(0, 2).y);
    EXPECT_LT(level->planes[0].start.x, -level->Size().x / 2);
    EXPECT_EQ(level->planes[1].heading, 180);
    // Walls: one block per run along a row; the two side cells of rows 2-5 are runs of one.
    EXPECT_EQ(level->walls.size(), 2u + 4u * 2u);
    // The top and bottom rows are unbroken, so each is a single block ten cells long and one high.
    EXPECT_EQ(level->walls[0].size, (Vector2{10 * TankLevel::kCell, TankLevel::kCell}));
}

TEST(TankLevel, RejectsBrokenFilesWithLineAndReason) {
    struct Row {
        const char* name;
        bool deathmatch;
        std::string find, replace;  // one change to a good file
        int line;
        const char* reason;
    } rows[] = {
        {"no grid", false, "[grid]\n##########\n#3......2#\n#..o.....#\n#.....o..#\n#1......4#\n##########\n", "", 1,
         "no [grid] section"},
        {"text before a section", false, "[grid]\n", "", 1, "text before the first [section]"},
        {"unknown section", false, "[planes]", "[walls]", 8, "unknown section [walls]"},
        {"second grid", false, "[planes]", "[grid]", 8, "a second [grid] section"},
        {"ragged row", false, "#.....o..#", "#.....o.#", 5, "this row is 9 cells wide, the first is 10"},
        {"space in a row", false, "#.....o..#", "#.... o..#", 5, "spaces in it"},
        {"unknown cell", false, "#..o.....#", "#..oX....#", 4, "'X' at column 5 is not a cell"},
        {"open ring", false, "#1......4#", ".1......4#", 6, "the outer ring must be wall"},
        {"hazard in the ring", false, "##########\n[planes]", "####H#####\n[planes]", 7, "the outer ring must be wall"},
        {"too narrow", false, "", "", 2, "7 cells wide"},  // built below
        {"too low", false, "#.....o..#\n", "", 2, "5 rows high"},
        {"missing spawn", false, "#1......4#", "#1.......#", 1, "no spawn '4'"},
        {"second spawn", false, "#1......4#", "#1......2#", 6, "a second spawn '2' (the first is on line 3)"},
        {"one plane", false, "from right 4\n", "", 8, "[planes] needs exactly two lines, not 1"},
        {"no planes", false, "[planes]\nfrom left 3\nfrom right 4\n", "", 1, "no [planes] section"},
        {"not a side", false, "from right 4", "from up 4", 10, "'up' is not a side"},
        {"not a number", false, "from right 4", "from right four", 10, "'four' is not a whole number"},
        {"too many values", false, "from right 4", "from right 4 5", 10, "'from' takes 2 values, not 3"},
        {"not from", false, "from right 4", "to right 4", 10, "'to' is not 'from'"},
        {"path on the ring", false, "from right 4", "from right 6", 10, "row 6 is not inside the arena (2 to 5)"},
        {"path without a marker", false, "from right 4", "from right 2", 10, "passes no drop marker"},
        {"marker off every path", false, "#3......2#", "#3..o...2#", 3, "lies on no plane's path"},
        {"box would land outside", false, "#..o.....#", "#......o.#", 4, "would drop its box outside the arena"},
        {"light in a classic arena", false, "#.....o..#", "#.a...o..#", 5, "only deathmatch arenas have spawn lights"},
        {"marker in a deathmatch", true, "#........#\n#1d", "#..o.....#\n#1d", 5, "no planes fly over a deathmatch"},
        {"planes in a deathmatch", true, "a4#\n##########\n", "a4#\n##########\n[planes]\nfrom left 3\n", 8,
         "a deathmatch arena has no planes"},
        {"missing light", true, "#1d....a4#", "#1.....a4#", 1, "no spawn light 'd'"},
        {"second light", true, "#1d....a4#", "#1d....b4#", 6, "a second spawn light 'b'"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::string text = r.deathmatch ? kDeathmatch : kClassic;
        // Narrowing the arena changes every row, which one replacement can't do, so this case
        // swaps in a whole text. The name is wrapped in a string because comparing two char
        // pointers would compare addresses.
        if (std::string(r.name) == "too narrow") {
            text = "[grid]\n#######\n#3...2#\n#.....#\n#.....#\n#1...4#\n#######\n";
        } else {
            size_t at = text.find(r.find);
            // A search text that no longer matches would make replace throw on npos. Stopping here
            // names the stale text instead, though it also ends the test before the remaining
            // rows.
            ASSERT_NE(at, std::string::npos) << r.find;
            text.replace(at, r.find.size(), r.replace);
        }
        std::string error;
        EXPECT_FALSE(TankLevel::Parse("x.txt", text, r.deathmatch, error));
        const std::string prefix = "x.txt:" + std::to_string(r.line) + ": ";
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        EXPECT_NE(error.find(r.reason), std::string::npos) << error;
    }
}

TEST(TankLevel, RejectsAnOversizedFile) {
    std::string text = kClassic + std::string(1 << 20, '/');
    std::string error;
    EXPECT_FALSE(TankLevel::Parse("big.txt", text, false, error));
    EXPECT_EQ(error.rfind("big.txt:1: ", 0), 0u) << error;
}

// The light each entry's return switches on sits beside that entry's spawn.
TEST(TankLevel, ShippedArenasAreWellFormed) {
    for (int i = 1; i <= 8; ++i) {
        std::string path = "levels/tank" + std::to_string(i) + ".txt", error;
        auto level = TankLevel::Load(path, false, error);
        ASSERT_TRUE(level) << error;
        EXPECT_EQ(level->planes.size(), 2u) << path;
        // The field, or a cell short of it where an odd size gives the
        // arena a middle row and column.
        EXPECT_GE(level->width, TankLevel::kMaxWidth - 1) << path;
        EXPECT_GE(level->height, TankLevel::kMaxHeight - 1) << path;
    }
    // Indexed by entry from 0, giving an index into lights. Counting a as 0, entry 0 goes with d,
    // the same pairs as in kDeathmatch.
    constexpr int kLightOfEntry[4] = {3, 1, 2, 0};
    for (int i = 1; i <= 2; ++i) {
        std::string path = "levels/tankdm" + std::to_string(i) + ".txt", error;
        auto level = TankLevel::Load(path, true, error);
        ASSERT_TRUE(level) << error;
        // Neighbouring cell centres are 1 cell apart, or about 1.41 on a diagonal, so a limit of
        // 1.5 accepts a light in a touching cell and refuses one two cells away.
        for (int e = 0; e < 4; ++e)
            EXPECT_LE(Vector2::Distance(level->lights[static_cast<size_t>(kLightOfEntry[e])],
                                        level->spawns[static_cast<size_t>(e)]),
                      1.5f * TankLevel::kCell)
                << path << " entry " << e;
        std::string wrong;
        EXPECT_FALSE(TankLevel::Load(path, false, wrong)) << "a deathmatch arena is no classic one";
    }
    std::string error;
    // The first number past the loop above. Adding a ninth classic arena means moving both.
    EXPECT_FALSE(TankLevel::Load("levels/tank9.txt", false, error));
    EXPECT_NE(error.find("no such level file"), std::string::npos);
}

// Two spawns with a clear lane between them meet at the release: their
// bots face each other within a second and trade shots, and the human's
// row mate gets a free kill; two bots meet head on, mirror images of each
// other, and the engine's order of play picks the one that lives, the
// same seat match after match. Mirrored arenas give no seat a lane, a
// turret or a door of its own.
TEST(TankLevel, SpawnLanesHaveCoverAndMirroredArenasMirror) {
    struct Case {
        int map;
        bool mirrored;  // left to right (Red <-> Yellow, Green <-> Blue) and top to bottom (Red <-> Green)
    };
    // Map 6 gets the cover check only, and map 5 is in neither check.
    const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {6, false}, {7, true}, {8, true}};
    // What counts as cover between spawns: walls and hazard blocks. Turrets do not count.
    auto solid = [](char ch) { return ch == '#' || ch == 'H'; };
    for (const Case& k : cases) {
        std::string path = "levels/tank" + std::to_string(k.map) + ".txt", error;
        SCOPED_TRACE(path);
        auto level = TankLevel::Load(path, false, error);
        ASSERT_TRUE(level) << error;
        // Turns a cell centre back into column and row. The arena is centred on the origin with y
        // upwards, while rows count downwards. In a grid 10 wide, column 1 lies at -3.5 cells, and
        // -3.5 + 4.5 gives 1. Rounding absorbs float error that truncation would turn into the
        // cell before.
        auto cellOf = [&](Vector2 p) {
            return std::pair<int, int>{static_cast<int>(std::lround(p.x / TankLevel::kCell + (level->width - 1) * 0.5f)),
                                       static_cast<int>(std::lround((level->height - 1) * 0.5f - p.y / TankLevel::kCell))};
        };
        auto at = [&](int c, int r) { return level->grid[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
        // The top row, the bottom row, the left column, the right column.
        for (auto [a, b] : {std::pair{2, 1}, std::pair{0, 3}, std::pair{2, 0}, std::pair{1, 3}}) {
            auto [ca, ra] = cellOf(level->spawns[static_cast<size_t>(a)]);
            auto [cb, rb] = cellOf(level->spawns[static_cast<size_t>(b)]);
            // The scan below walks one row or one column, so the two spawns must share one. It
            // covers the cells strictly between them: spawns in columns 1 and 8 are joined by
            // columns 2 to 7, and one solid cell among these is enough.
            ASSERT_TRUE(ra == rb || ca == cb) << "seats " << a << " and " << b;
            bool covered = false;
            if (ra == rb)
                for (int c = std::min(ca, cb) + 1; c < std::max(ca, cb); ++c) covered = covered || solid(at(c, ra));
            else
                for (int r = std::min(ra, rb) + 1; r < std::max(ra, rb); ++r) covered = covered || solid(at(ca, r));
            EXPECT_TRUE(covered) << "seats " << a << " and " << b << " see each other along the lane between them";
        }
        if (!k.mirrored) continue;
        // Walls, hazards and turrets; a fixed turret turned over fires the
        // other way. Drop markers follow their planes instead (below).
        auto turnedOver = [](char ch, bool across) {
            if (across) return ch == '>' ? '<' : ch == '<' ? '>' : ch;
            return ch == '^' ? 'v' : ch == 'v' ? '^' : ch;
        };
        // Any other character is compared as open floor, so spawn digits and drop markers need not
        // mirror here. Spawns are compared by position further down.
        auto piece = [&](char ch) { return solid(ch) || ch == 'T' || ch == '>' || ch == '<' || ch == '^' || ch == 'v'; };
        for (int r = 0; r < level->height; ++r)
            for (int c = 0; c < level->width; ++c) {
                const char ch = at(c, r);
                const char across = at(level->width - 1 - c, r), down = at(c, level->height - 1 - r);
                // The mirror cell is turned over before comparing: in a grid 16 wide, '>' in
                // column 2 needs '<' in column 13. Each cell is visited in its own right, so one
                // mismatch is reported from both sides.
                EXPECT_EQ(piece(ch) ? ch : '.', piece(across) ? turnedOver(across, true) : '.')
                    << "left to right, row " << r + 1 << " column " << c + 1;
                EXPECT_EQ(piece(ch) ? ch : '.', piece(down) ? turnedOver(down, false) : '.')
                    << "top to bottom, row " << r + 1 << " column " << c + 1;
            }
        for (auto [a, b] : {std::pair{0, 3}, std::pair{2, 1}}) {
            Vector2 pa = level->spawns[static_cast<size_t>(a)], pb = level->spawns[static_cast<size_t>(b)];
            EXPECT_NEAR(pa.x, -pb.x, 1e-4f);
            EXPECT_NEAR(pa.y, pb.y, 1e-4f);
        }
        for (auto [a, b] : {std::pair{0, 2}, std::pair{3, 1}}) {
            Vector2 pa = level->spawns[static_cast<size_t>(a)], pb = level->spawns[static_cast<size_t>(b)];
            EXPECT_NEAR(pa.x, pb.x, 1e-4f);
            EXPECT_NEAR(pa.y, -pb.y, 1e-4f);
        }
        // A plane flies one way and drops after its markers: two paths can
        // mirror no arena both ways, but one path turned half round is the
        // other, and every seat has the same of them.
        ASSERT_EQ(level->planes.size(), 2u);
        // A half turn about the centre negates both coordinates of the start and adds 180 degrees
        // to the heading.
        EXPECT_NEAR(level->planes[0].start.x, -level->planes[1].start.x, 1e-4f);
        EXPECT_NEAR(level->planes[0].start.y, -level->planes[1].start.y, 1e-4f);
        // The remainder folds the difference into -180 to 180, where a half turn can come out with
        // either sign, hence the absolute value. Headings 0 and 180 give -180 and pass.
        EXPECT_NEAR(std::fabs(std::remainder(level->planes[0].heading - level->planes[1].heading, 360.0f)), 180.0f, 1e-4f);
    }
}

// Adds the real arenas' scenes to the fixture's two small ones and keeps their names for the test
// to walk through. A name must end in its arena's single digit, because the test builds the level
// file's path from the last character.
class TankScenes : public test::TankFixture {
protected:
    TankScenes() {
        const std::pair<const char*, void (*)()> scenes[] = {
            {"TankMap1", BuildTankMap1}, {"TankMap2", BuildTankMap2}, {"TankMap3", BuildTankMap3},
            {"TankMap4", BuildTankMap4}, {"TankMap5", BuildTankMap5}, {"TankMap6", BuildTankMap6},
            {"TankMap7", BuildTankMap7}, {"TankMap8", BuildTankMap8}, {"TankDeathmatch1", BuildTankDeathmatch1},
            {"TankDeathmatch2", BuildTankDeathmatch2}};
        for (auto& [name, build] : scenes) {
            world.RegisterScene(name, build);
            names.push_back(name);
        }
    }
    std::vector<std::string> names;
};

// One human who never touches the button and three bots: the bots drive,
// stay out of the walls and shoot.
TEST_F(TankScenes, EveryArenaPlaysWithBots) {
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Play(name, 1);
        // TankObject dereferences the tank it finds without a check, so the count of players is
        // settled before the spawn positions are read.
        ASSERT_EQ(Match().ActivePlayers.size(), 4u);
        const bool deathmatch = name.rfind("TankDeathmatch", 0) == 0;
        // "TankMap7" becomes levels/tank7.txt and "TankDeathmatch2" becomes levels/tankdm2.txt.
        std::string path = std::string("levels/tank") + (deathmatch ? "dm" : "") + name.substr(name.size() - 1) + ".txt";
        std::string error;
        auto level = TankLevel::Load(path, deathmatch, error);
        ASSERT_TRUE(level) << error;
        // Takes any point, not just a cell centre, so it measures from the top left corner and
        // uses floor. Plain truncation would pull a point just outside the left edge into column
        // 0. Outside the grid counts as wall, so a bot that gets out fails too. Only the tank's
        // centre is tested, and hazard blocks are not counted.
        auto inWall = [&](Vector2 p) {
            int c = static_cast<int>(std::floor((p.x + level->Size().x / 2) / TankLevel::kCell));
            int r = static_cast<int>(std::floor((level->Size().y / 2 - p.y) / TankLevel::kCell));
            if (c < 0 || r < 0 || c >= level->width || r >= level->height) return true;
            return level->grid[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#';
        };
        std::array<Vector2, 3> spawn;
        for (int k = 1; k < 4; ++k) spawn[static_cast<size_t>(k - 1)] = TankObject(k).transform().position2D();
        bool moved = false, fired = false;
        // Twelve seconds at 60 frames each, including the wait before the tanks are let go.
        for (int f = 0; f < 12 * 60; ++f) {
            world.Frame();
            for (int k = 1; k < 4; ++k) {
                // Looked up afresh each frame because a bot may be destroyed on the way; a pointer
                // kept from earlier could dangle.
                TankPiece* bot = Tank(k);
                if (!bot) continue;
                moved = moved || Vector2::Distance(bot->transform().position2D(), spawn[static_cast<size_t>(k - 1)]) > 1;
                // A count below 5 is taken as a shot fired. It is sampled every frame and
                // remembered, so a later refill does not hide it.
                fired = fired || bot->BulletCount < 5;
                EXPECT_FALSE(inWall(bot->transform().position2D())) << bot->gameObject().name;
            }
        }
        // One bot moving and one firing, not necessarily the same one, satisfy these two checks,
        // whereas the wall check above applies to every living bot on every frame.
        EXPECT_TRUE(moved);
        EXPECT_TRUE(fired);
    }
}

}  // namespace
}  // namespace jv
