/*
 * Turns an arena drawn in text into world positions for walls, hazards, turrets, spawns, lights,
 * flags, doors and plane paths, or into one error tied to a line. The Load and Parse overloads all
 * lead to the Parse that takes a LevelFile and a TankArena. That one checks the sections, then the
 * grid's shape, then reads the cells row by row, and only then asks whether the required ones were
 * found. Flag and deathmatch arenas return early; a classic arena goes on to match its two planes
 * against the drop markers and to lay the finish strips.
 */
#include "games/tanks/tank_level.h"

#include <set>

namespace jv {

namespace {

// These two lists only feed the error text. IsCell and IsFlagCell decide what is accepted, so a
// new cell kind has to be added in both places.
constexpr const char* kCellKinds = "# H T > < ^ v o 1-4 a-d .";
constexpr const char* kFlagCellKinds = "# H R B 1-6 a-f .";
// Planes appear a unit beyond the arena's edge and leave through strips
// further out, so a plane never starts inside the strip it leaves by.
constexpr float kPlaneStartMargin = 1.0f;
// With a thickness of 1 a strip covers 2.5 to 3.5 units beyond the edge, while a plane starts at
// 1.
constexpr float kFinishMargin = 3.0f;
constexpr float kFinishThickness = 1.0f;
// A box comes down up to three cells past its marker (the plane's speed
// times its drop delay): that much arena must follow every marker.
constexpr int kDropReach = 3;

// Accepts the cells of classic and deathmatch arenas together; the ones that belong to just one of
// the two are turned down later, in Parse's switch, with a message of their own.
bool IsCell(char ch) {
    switch (ch) {
        case '#': case 'H': case 'T': case '>': case '<': case '^': case 'v': case 'o': case '.':
        case '1': case '2': case '3': case '4': case 'a': case 'b': case 'c': case 'd':
            return true;
        default:
            return false;
    }
}

// A capture-the-flag arena: no planes and no turrets (their shots know only
// the untagged tanks of the other modes), two flags, six doors.
bool IsFlagCell(char ch) {
    switch (ch) {
        case '#': case 'H': case 'R': case 'B': case '.':
            return true;
        default:
            return (ch >= '1' && ch <= '6') || (ch >= 'a' && ch <= 'f');
    }
}

std::string Quote(char ch) { return std::string("'") + ch + "'"; }

}  // namespace

// The arena is centred on the origin and row 0 is the top, hence the reversed sign for y. In a
// grid 20 wide and 12 high, column 0 lies 9.5 cells left of the middle and row 0 lies 5.5 cells
// above it.
Vector2 TankLevel::CellCentre(int c, int r) const {
    return {(static_cast<float>(c) - (width - 1) * 0.5f) * kCell, ((height - 1) * 0.5f - static_cast<float>(r)) * kCell};
}

// The bool form can only ask for a deathmatch or a classic arena; a flag arena needs the overload
// that takes a TankArena.
std::optional<TankLevel> TankLevel::Load(const std::string& assetPath, bool deathmatch, std::string& error) {
    return Load(assetPath, deathmatch ? TankArena::Deathmatch : TankArena::Classic, error);
}

std::optional<TankLevel> TankLevel::Load(const std::string& assetPath, TankArena kind, std::string& error) {
    auto file = LevelFile::Load(assetPath, error);
    if (!file) return std::nullopt;
    return Parse(*file, kind, error);
}

std::optional<TankLevel> TankLevel::Parse(const std::string& name, const std::string& text, TankArena kind,
                                          std::string& error) {
    auto file = LevelFile::Parse(name, text, error);
    if (!file) return std::nullopt;
    return Parse(*file, kind, error);
}

std::optional<TankLevel> TankLevel::Parse(const LevelFile& file, bool deathmatch, std::string& error) {
    return Parse(file, deathmatch ? TankArena::Deathmatch : TankArena::Classic, error);
}

std::optional<TankLevel> TankLevel::Parse(const std::string& name, const std::string& text, bool deathmatch,
                                          std::string& error) {
    auto file = LevelFile::Parse(name, text, error);
    if (!file) return std::nullopt;
    return Parse(*file, deathmatch, error);
}

// Stops at the first problem, fills error and returns nothing, so a caller never gets a half-read
// level.
std::optional<TankLevel> TankLevel::Parse(const LevelFile& file, TankArena kind, std::string& error) {
    const bool deathmatch = kind == TankArena::Deathmatch;
    const bool flag = kind == TankArena::Flag;
    // Returns nullopt so that each check can report and leave in one statement.
    auto fail = [&](int line, const std::string& reason) {
        error = file.Error(line, reason);
        return std::nullopt;
    };

    const LevelSection* gridSection = nullptr;
    const LevelSection* planeSection = nullptr;
    for (const LevelSection& s : file.sections()) {
        // slot points at the variable this section should fill, and is null for an unknown name. A
        // slot that is already filled means the section came twice.
        const LevelSection** slot = s.name == "grid" ? &gridSection : s.name == "planes" ? &planeSection : nullptr;
        if (!slot) return fail(s.number, "unknown section [" + s.name + "] (an arena has [grid] and [planes])");
        if (flag && slot == &planeSection) return fail(s.number, "a capture-the-flag arena has no planes");
        if (*slot) return fail(s.number, "a second [" + s.name + "] section");
        *slot = &s;
    }
    if (!gridSection) return fail(1, "no [grid] section");
    if (gridSection->lines.empty()) return fail(gridSection->number, "the [grid] section is empty");

    TankLevel level;
    const auto& rows = gridSection->lines;
    // The first row sets the width and every other row must equal it. The cell loop below indexes
    // all rows by this width, so the check has to come first.
    level.width = static_cast<int>(rows[0].text.size());
    level.height = static_cast<int>(rows.size());
    for (const LevelLine& row : rows) {
        if (row.words.size() != 1)
            return fail(row.number, "a grid row is one word of cells; this one has spaces in it");
        if (static_cast<int>(row.text.size()) != level.width)
            return fail(row.number, "this row is " + std::to_string(row.text.size()) + " cells wide, the first is " +
                                        std::to_string(level.width));
        level.grid.push_back(row.text);
    }
    if (level.width < kMinWidth || level.width > kMaxWidth)
        return fail(rows[0].number, "the arena is " + std::to_string(level.width) + " cells wide; it must be " +
                                        std::to_string(kMinWidth) + " to " + std::to_string(kMaxWidth));
    if (level.height < kMinHeight || level.height > kMaxHeight)
        return fail(rows[0].number, "the arena is " + std::to_string(level.height) + " rows high; it must be " +
                                        std::to_string(kMinHeight) + " to " + std::to_string(kMaxHeight));

    // The line where each unique cell was first seen, 0 while it has not been. The same number
    // serves to spot duplicates, to name the first place in the message and to find missing cells
    // after the loop.
    std::array<int, 4> seatLine{}, lightLine{};
    std::array<int, kDoors> doorLine{}, doorSpawnLine{};
    std::array<int, 2> flagLine{};
    std::vector<std::pair<int, int>> dropCells;  // column, row
    for (int r = 0; r < level.height; ++r) {
        const std::string& row = level.grid[static_cast<size_t>(r)];
        const int line = rows[static_cast<size_t>(r)].number;
        for (int c = 0; c < level.width; ++c) {
            char ch = row[static_cast<size_t>(c)];
            std::string where = "column " + std::to_string(c + 1);
            // The arena kind picks the alphabet: 'R' is a flag in one and an error in the others,
            // 'T' the other way round.
            if (flag ? !IsFlagCell(ch) : !IsCell(ch))
                return fail(line, Quote(ch) + " at " + where + " is not a cell (" + (flag ? kFlagCellKinds : kCellKinds) +
                                      ")");
            bool ring = r == 0 || c == 0 || r == level.height - 1 || c == level.width - 1;
            // Nothing may leave the arena: bullets would fly on for ever.
            if (ring && ch != '#') return fail(line, Quote(ch) + " at " + where + ": the outer ring must be wall '#'");
            Vector2 at = level.CellCentre(c, r);
            if (flag) {
                // One of each: a second one would leave a door or flag unused.
                auto once = [&](std::array<int, kDoors>& lines, size_t k, std::array<Vector2, kDoors>& where_) {
                    // The first line number is left as it was, because the caller's message quotes
                    // it.
                    if (lines[k]) return false;
                    lines[k] = line;
                    where_[k] = at;
                    return true;
                };
                // The range test must stand before the call: once() uses the offset as an array
                // index and also records the cell.
                if (ch >= '1' && ch <= '6' && !once(doorSpawnLine, static_cast<size_t>(ch - '1'), level.doorSpawns))
                    return fail(line, "a second spawn " + Quote(ch) + " (the first is on line " +
                                          std::to_string(doorSpawnLine[static_cast<size_t>(ch - '1')]) + ")");
                if (ch >= 'a' && ch <= 'f' && !once(doorLine, static_cast<size_t>(ch - 'a'), level.doors))
                    return fail(line, "a second door " + Quote(ch) + " (the first is on line " +
                                          std::to_string(doorLine[static_cast<size_t>(ch - 'a')]) + ")");
                if (ch == 'R' || ch == 'B') {
                    const size_t k = ch == 'R' ? 0 : 1;
                    if (flagLine[k]) return fail(line, "a second flag " + Quote(ch) + " (the first is on line " +
                                                           std::to_string(flagLine[k]) + ")");
                    flagLine[k] = line;
                    level.flags[k] = at;
                }
                if (ch == 'H') level.hazards.push_back(at);
            }
            // A flag arena's cells were all handled above, so the switch is given plain floor.
            // Otherwise its '1' to '4' would be stored as seat spawns as well, and its 'a' to 'd'
            // refused as spawn lights.
            switch (flag ? '.' : ch) {
                case 'H': level.hazards.push_back(at); break;
                case 'T': level.turrets.push_back({at, 0, true}); break;
                // Headings are degrees counter-clockwise from the right: '^' is 90, '<' is 180 and
                // 'v' is -90. 'T' has no direction of its own and alone sets the last value to
                // true.
                case '>': level.turrets.push_back({at, 0, false}); break;
                case '^': level.turrets.push_back({at, 90, false}); break;
                case '<': level.turrets.push_back({at, 180, false}); break;
                case 'v': level.turrets.push_back({at, -90, false}); break;
                case 'o':
                    if (deathmatch) return fail(line, "drop marker at " + where + ": no planes fly over a deathmatch");
                    level.drops.push_back(at);
                    // The grid position is kept beside the world one, since the plane checks below
                    // compare whole rows and columns.
                    dropCells.emplace_back(c, r);
                    break;
                case '1': case '2': case '3': case '4': {
                    size_t k = static_cast<size_t>(ch - '1');
                    if (seatLine[k]) return fail(line, "a second spawn " + Quote(ch) + " (the first is on line " +
                                                           std::to_string(seatLine[k]) + ")");
                    seatLine[k] = line;
                    level.spawns[k] = at;
                    break;
                }
                case 'a': case 'b': case 'c': case 'd': {
                    if (!deathmatch) return fail(line, "spawn light " + Quote(ch) + " at " + where +
                                                           ": only deathmatch arenas have spawn lights");
                    size_t k = static_cast<size_t>(ch - 'a');
                    if (lightLine[k]) return fail(line, "a second spawn light " + Quote(ch) + " (the first is on line " +
                                                            std::to_string(lightLine[k]) + ")");
                    lightLine[k] = line;
                    level.lights[k] = at;
                    break;
                }
                default: break;
            }
        }
        // Walls: one block per run of '#' along the row.
        for (int c = 0; c < level.width;) {
            if (row[static_cast<size_t>(c)] != '#') {
                ++c;
                continue;
            }
            int end = c;
            while (end < level.width && row[static_cast<size_t>(end)] == '#') ++end;
            // For '#' in columns 2 to 4, end is 5: the block is centred on column 3, midway
            // between the first and last cell, and is 3 cells wide. One block per run means fewer
            // pieces and no seams along a row.
            Vector2 a = level.CellCentre(c, r), b = level.CellCentre(end - 1, r);
            level.walls.push_back({(a + b) * 0.5f, {(end - c) * kCell, kCell}});
            // Carries on behind the run, so no wall cell lands in two blocks.
            c = end;
        }
    }
    if (flag) {
        // Door k needs both its spawn and its door: k = 0 looks for '1' and 'a', k = 5 for '6' and
        // 'f'.
        for (int k = 0; k < kDoors; ++k) {
            if (!doorSpawnLine[static_cast<size_t>(k)])
                return fail(gridSection->number, "no spawn '" + std::to_string(k + 1) + "' in the grid");
            if (!doorLine[static_cast<size_t>(k)])
                return fail(gridSection->number, std::string("no door '") + static_cast<char>('a' + k) + "' in the grid");
        }
        for (size_t k = 0; k < 2; ++k)
            if (!flagLine[k]) return fail(gridSection->number, std::string("no flag '") + (k ? 'B' : 'R') + "' in the grid");
        // The seats' first places are the doors' spawns: Red 0, Blue 3, Green 5, Yellow 2.
        level.spawns = {level.doorSpawns[0], level.doorSpawns[3], level.doorSpawns[5], level.doorSpawns[2]};
        // Leaves before the seat check below, which would fail here: seatLine is never filled in a
        // flag arena.
        return level;
    }
    for (int k = 0; k < 4; ++k)
        if (!seatLine[static_cast<size_t>(k)])
            return fail(gridSection->number, "no spawn '" + std::to_string(k + 1) + "' in the grid");
    if (deathmatch)
        for (int k = 0; k < 4; ++k)
            if (!lightLine[static_cast<size_t>(k)])
                return fail(gridSection->number, std::string("no spawn light '") + static_cast<char>('a' + k) +
                                                     "' in the grid");

    const Vector2 half = level.Size() * 0.5f;
    if (deathmatch) {
        if (planeSection) return fail(planeSection->number, "a deathmatch arena has no planes");
        return level;
    }

    if (!planeSection) return fail(1, "no [planes] section: a classic arena needs its two plane paths");
    if (planeSection->lines.size() != 2)
        return fail(planeSection->number, "[planes] needs exactly two lines, not " +
                                              std::to_string(planeSection->lines.size()));
    // Markers that at least one plane flies over. A set, because both planes may pass the same
    // marker.
    std::set<std::pair<int, int>> covered;
    for (const LevelLine& line : planeSection->lines) {
        if (line.words[0] != "from") return fail(line.number, "'" + line.words[0] + "' is not 'from'");
        if (!ExpectWords(file, line, 3, error)) return std::nullopt;
        const std::string& side = line.words[1];
        bool across = side == "left" || side == "right";  // flies along a row
        if (!across && side != "top" && side != "bottom")
            return fail(line.number, "'" + side + "' is not a side (left, right, top, bottom)");
        int n = 0;
        if (!ParseIntWord(line.words[2], n)) return fail(line.number, "'" + line.words[2] + "' is not a whole number");
        int limit = across ? level.height : level.width;
        // The number is counted from 1 and may not name the outer wall: with 12 rows, 2 to 11 are
        // allowed, which become indexes 1 to 10.
        if (n < 2 || n > limit - 1)
            return fail(line.number, std::string(across ? "row " : "column ") + std::to_string(n) +
                                         " is not inside the arena (2 to " + std::to_string(limit - 1) + ")");
        int index = n - 1;
        // Indexes grow to the right and downwards, so planes from the left and the top count up
        // and the other two count down.
        const int forward = side == "left" || side == "top" ? 1 : -1;
        const int along = across ? level.width : level.height;
        bool crosses = false;
        for (auto& cell : dropCells) {
            // Skips markers off this plane's line: a plane flying along a row compares rows, one
            // flying along a column compares columns.
            if ((across ? cell.second : cell.first) != index) continue;
            // The farthest cell the box can reach, which must lie inside the ring. In a grid 20
            // wide, a plane from the left may have its last marker at index 15, landing at 18;
            // index 16 would land at 19, in the wall. From the right the limit is index 4, landing
            // at 1.
            int landing = (across ? cell.first : cell.second) + forward * kDropReach;
            if (landing < 1 || landing > along - 2)
                return fail(rows[static_cast<size_t>(cell.second)].number,
                            "drop marker at column " + std::to_string(cell.first + 1) + ": the plane from the " + side +
                                " would drop its box outside the arena (leave " + std::to_string(kDropReach) +
                                " cells after it)");
            covered.insert(cell);
            crosses = true;
        }
        // Such a plane would cross the arena without ever dropping a box.
        if (!crosses)
            return fail(line.number, "the plane from the " + side + " passes no drop marker 'o'");
        // Only the coordinate across the flight is used from this point, so the 1 merely picks
        // some cell on the line.
        Vector2 onPath = across ? level.CellCentre(1, index) : level.CellCentre(index, 1);
        Flight f;
        // Each start lies outside the side it is named for, with the heading turned inwards: from
        // the top that is -90, straight down.
        if (side == "left") f = {{-half.x - kPlaneStartMargin, onPath.y}, 0};
        else if (side == "right") f = {{half.x + kPlaneStartMargin, onPath.y}, 180};
        else if (side == "top") f = {{onPath.x, half.y + kPlaneStartMargin}, -90};
        else f = {{onPath.x, -half.y - kPlaneStartMargin}, 90};
        level.planes.push_back(f);
    }
    // Every marker must be reached by a plane, or it would stand in the arena without effect. The
    // error names the marker's own row.
    for (size_t i = 0; i < dropCells.size(); ++i)
        if (!covered.count(dropCells[i]))
            return fail(rows[static_cast<size_t>(dropCells[i].second)].number,
                        "drop marker at column " + std::to_string(dropCells[i].first + 1) + " lies on no plane's path");

    const float fx = half.x + kFinishMargin, fy = half.y + kFinishMargin;
    // Long enough for the four strips to overlap at the corners and close the ring. With half
    // sizes 10 and 5 it is 38, so an upright strip reaches 19 up and down while the level ones lie
    // at 8, and a level strip reaches 19 sideways while the upright ones lie at 13.
    const float longSide = 2 * (half.x + half.y) + 2 * kFinishMargin + 2;
    level.finishes = {{{-fx, 0}, {kFinishThickness, longSide}},
                      {{fx, 0}, {kFinishThickness, longSide}},
                      {{0, fy}, {longSide, kFinishThickness}},
                      {{0, -fy}, {longSide, kFinishThickness}}};
    return level;
}

}  // namespace jv
