/*
 * Turns the text of a race track into a RaceLevel and answers geometric questions about the
 * result. Both other ways in, from an asset path or from text in memory, end in the Parse that
 * takes a LevelFile. It first sorts the sections by name, then reads them in a fixed order,
 * because the path check needs the finished gates. The first problem found ends the work with one
 * message in error, so a caller gets a complete track or none. Waypoints and PathLength then work
 * on the parsed path, treating it as a closed loop.
 */
#include "games/race/race_level.h"

#include <algorithm>
#include <cmath>

namespace jv {

namespace {

// The position of a tag here is its index in Parse's gate arrays, so this order decides the order
// of RaceLevel::gates and which gate comes last.
constexpr const char* kGateTags[] = {"Track1", "Track2", "Track3", "Finish"};
constexpr float kMinGateLength = 0.5f;
constexpr float kMinPointGap = 0.01f;  // two equal points in a row make a zero-length segment

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// Solves p + t*r = q + u*s; the segments meet when t and u both lie in 0 to 1, so touching at an
// end point counts. For (0,0)-(2,0) and (1,-1)-(1,1), d is 4 and both t and u are 0.5.
bool SegmentsCross(Vector2 p, Vector2 p2, Vector2 q, Vector2 q2) {
    Vector2 r = p2 - p, s = q2 - q;
    float d = Cross(r, s);
    // Parallel segments have no single solution and would divide by zero; they count as not
    // crossing, even when they overlap.
    if (std::fabs(d) < 1e-9f) return false;
    float t = Cross(q - p, s) / d, u = Cross(q - p, r) / d;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

}  // namespace

// atan2 also copes with an upright gate: from (0,0) to (0,2) gives 90. Swapping a and b turns the
// result by 180 degrees.
float RaceLevel::Gate::Angle() const { return std::atan2(b.y - a.y, b.x - a.x) * kRad2Deg; }

const RaceLevel::Gate& RaceLevel::GateOf(const std::string& tag) const {
    for (const Gate& g : gates)
        if (g.tag == tag) return g;
    // An unknown tag gets the last gate, which is Finish in a parsed level. The list must not be
    // empty, and the reference lives only as long as the level's gates.
    return gates.back();
}

float RaceLevel::PathLength() const {
    float length = 0;
    // The modulo joins the last point back to the first, so the closing leg is counted.
    for (size_t i = 0; i < path.size(); ++i) length += Vector2::Distance(path[i], path[(i + 1) % path.size()]);
    return length;
}

std::vector<Vector2> RaceLevel::Waypoints(float spacing) const {
    const float length = PathLength();
    // Written as !(x > 0) so that NaN is caught along with zero and negative values; the path then
    // comes back unchanged.
    if (path.size() < 2 || !(spacing > 0) || !(length > 0)) return path;
    // Each waypoint becomes an object: a silly spacing must not make millions.
    const float wanted = std::min(length / spacing, static_cast<float>(kMaxWaypoints));
    // The cap is applied before rounding so the conversion to int stays in range. A length of 10
    // at spacing 1.2 wants 8.33, so it gets 8 points with a step of 1.25.
    const int count = std::max(3, static_cast<int>(std::lround(wanted)));
    const float step = length / static_cast<float>(count);
    std::vector<Vector2> out;
    size_t leg = 0;
    float legStart = 0;  // path length before leg `leg`
    // k stops short of count, because the point at the full length would be the first one again.
    for (int k = 0; k < count; ++k) {
        float s = step * static_cast<float>(k);
        Vector2 a = path[leg], b = path[(leg + 1) % path.size()];
        float legLength = Vector2::Distance(a, b);
        // s only grows, so leg and legStart carry over between waypoints and the path is walked
        // once. The bound on leg keeps a rounding excess in s on the closing leg, where Clamp01
        // holds it at the end.
        while (s > legStart + legLength && leg + 1 < path.size()) {
            legStart += legLength;
            ++leg;
            a = path[leg];
            b = path[(leg + 1) % path.size()];
            legLength = Vector2::Distance(a, b);
        }
        // The closing leg can have no length, since chain compares a point only with the one
        // before it.
        float t = legLength > 0 ? (s - legStart) / legLength : 0;
        out.push_back(Vector2::Lerp(a, b, Clamp01(t)));
    }
    return out;
}

std::optional<RaceLevel> RaceLevel::Load(const std::string& assetPath, std::string& error) {
    auto file = LevelFile::Load(assetPath, error);
    if (!file) return std::nullopt;
    return Parse(*file, error);
}

std::optional<RaceLevel> RaceLevel::Parse(const std::string& name, const std::string& text, std::string& error) {
    auto file = LevelFile::Parse(name, text, error);
    if (!file) return std::nullopt;
    return Parse(*file, error);
}

std::optional<RaceLevel> RaceLevel::Parse(const LevelFile& file, std::string& error) {
    // The helpers below write error themselves and return false, so their callers return nullopt
    // directly instead of going through fail.
    auto fail = [&](int line, const std::string& reason) {
        error = file.Error(line, reason);
        return std::nullopt;
    };
    RaceLevel level;

    // A point of a [road], [wall] or [path] line, or of a gate, inside the
    // sane range.
    auto point = [&](const LevelLine& line, size_t first, Vector2& out) {
        if (!ReadVector2(file, line, first, out, error)) return false;
        if (std::fabs(out.x) > kMaxCoordinate || std::fabs(out.y) > kMaxCoordinate) {
            // The range in this text is typed by hand and has to follow kMaxCoordinate.
            error = file.Error(line.number, "point " + line.words[first] + " " + line.words[first + 1] +
                                                " lies outside the track's range (-20 to 20)");
            return false;
        }
        return true;
    };
    // Reads the word without checking that it exists, so ExpectWords has to come first.
    auto angle = [&](const LevelLine& line, size_t at, float& out) {
        if (ParseFloatWord(line.words[at], out)) return true;
        error = file.Error(line.number, "'" + line.words[at] + "' is not an angle in degrees");
        return false;
    };
    // "point x y" lines: a closed chain of at least three points.
    auto chain = [&](const LevelSection& s, const std::string& what, std::vector<Vector2>& out) {
        for (const LevelLine& line : s.lines) {
            if (line.words[0] != "point") {
                error = file.Error(line.number, "'" + line.words[0] + "' is not 'point' (a " + what + " is a list of points)");
                return false;
            }
            if (!ExpectWords(file, line, 3, error)) return false;
            Vector2 p;
            if (!point(line, 1, p)) return false;
            if (!out.empty() && Vector2::Distance(out.back(), p) < kMinPointGap) {
                error = file.Error(line.number, "this point repeats the one before it");
                return false;
            }
            out.push_back(p);
        }
        if (out.size() < 3) {
            error = file.Error(s.number, "a " + what + " needs at least 3 points, not " + std::to_string(out.size()));
            return false;
        }
        return true;
    };

    const LevelSection *road = nullptr, *areas = nullptr, *boosts = nullptr, *path = nullptr, *starts = nullptr;
    for (const LevelSection& s : file.sections()) {
        // Walls may repeat, so they are read at once and bypass the one-per-name check below.
        if (s.name == "wall") {
            std::vector<Vector2> wall;
            if (!chain(s, "wall", wall)) return std::nullopt;
            level.walls.push_back(std::move(wall));
            continue;
        }
        // Pointing at the variable itself lets one test reject unknown names and another reject
        // duplicates for all five sections.
        const LevelSection** slot = s.name == "road"     ? &road
                                    : s.name == "areas"  ? &areas
                                    : s.name == "boosts" ? &boosts
                                    : s.name == "path"   ? &path
                                    : s.name == "starts" ? &starts
                                                         : nullptr;
        if (!slot)
            return fail(s.number, "unknown section [" + s.name + "] (a track has [road], [wall], [areas], [boosts], "
                                  "[path] and [starts])");
        if (*slot) return fail(s.number, "a second [" + s.name + "] section (the first is on line " +
                                             std::to_string((*slot)->number) + ")");
        *slot = &s;
    }
    // boosts is left out because a track may have no pads.
    for (auto [section, name] : {std::pair{road, "road"}, {areas, "areas"}, {path, "path"}, {starts, "starts"}})
        if (!section) return fail(1, std::string("no [") + name + "] section");
    if (level.walls.empty()) return fail(1, "no [wall] section: cars would drive off the screen");

    // [road]: a width and the centre line.
    LevelSection roadPoints{road->name, road->number, {}};
    // Zero means no width seen yet; otherwise it holds the line to quote when a second one turns
    // up.
    int widthLine = 0;
    for (const LevelLine& line : road->lines) {
        if (line.words[0] != "width") {
            // chain accepts nothing but points, so the other lines are set aside for it. The width
            // line may therefore stand anywhere in the section.
            roadPoints.lines.push_back(line);
            continue;
        }
        if (widthLine) return fail(line.number, "a second road width (the first is on line " + std::to_string(widthLine) + ")");
        widthLine = line.number;
        if (!ExpectWords(file, line, 2, error)) return std::nullopt;
        if (!ParseFloatWord(line.words[1], level.roadWidth))
            return fail(line.number, "'" + line.words[1] + "' is not a width");
        if (level.roadWidth < kMinRoadWidth || level.roadWidth > kMaxRoadWidth)
            return fail(line.number, "a road " + line.words[1] + " wide is not drivable (0.8 to 6)");
    }
    if (!widthLine) return fail(road->number, "the road has no width line");
    if (!chain(roadPoints, "road", level.road)) return std::nullopt;

    // [areas]: the four gates.
    std::array<int, 4> gateLine{};
    // Filled by tag index, not file order, so the gates may be listed in any order.
    std::array<Gate, 4> gates;
    for (const LevelLine& line : areas->lines) {
        if (line.words[0] != "gate") return fail(line.number, "'" + line.words[0] + "' is not 'gate'");
        if (!ExpectWords(file, line, 6, error)) return std::nullopt;
        int index = -1;
        for (int k = 0; k < 4; ++k)
            if (line.words[1] == kGateTags[k]) index = k;
        if (index < 0) return fail(line.number, "'" + line.words[1] + "' is not a gate (Track1, Track2, Track3, Finish)");
        size_t k = static_cast<size_t>(index);
        if (gateLine[k]) return fail(line.number, "a second gate " + line.words[1] + " (the first is on line " +
                                                      std::to_string(gateLine[k]) + ")");
        gateLine[k] = line.number;
        Gate g;
        g.tag = line.words[1];
        if (!point(line, 2, g.a) || !point(line, 4, g.b)) return std::nullopt;
        if (g.Length() < kMinGateLength)
            return fail(line.number, "gate " + g.tag + " is too short to span the road");
        gates[k] = g;
    }
    for (int k = 0; k < 4; ++k)
        if (!gateLine[static_cast<size_t>(k)]) return fail(areas->number, std::string("no gate ") + kGateTags[k]);
    level.gates.assign(gates.begin(), gates.end());

    // [boosts]: optional pads.
    if (boosts)
        for (const LevelLine& line : boosts->lines) {
            if (line.words[0] != "pad") return fail(line.number, "'" + line.words[0] + "' is not 'pad'");
            if (!ExpectWords(file, line, 4, error)) return std::nullopt;
            Placed pad;
            if (!point(line, 1, pad.at) || !angle(line, 3, pad.angle)) return std::nullopt;
            level.pads.push_back(pad);
        }

    // [path]: the bots' line, which must take them through every gate.
    if (!chain(*path, "path", level.path)) return std::nullopt;
    // Each gate is tested against every leg, the closing one included, until one crosses. A
    // failure quotes the gate's line rather than the path's.
    for (size_t k = 0; k < 4; ++k) {
        bool crossed = false;
        for (size_t i = 0; i < level.path.size() && !crossed; ++i)
            crossed = SegmentsCross(level.path[i], level.path[(i + 1) % level.path.size()], gates[k].a, gates[k].b);
        if (!crossed) return fail(gateLine[k], "the path never crosses gate " + gates[k].tag + ": bots could not finish a lap");
    }

    // [starts]: one slot per seat.
    if (starts->lines.size() != 4)
        return fail(starts->number, "[starts] needs exactly 4 slots (one per seat), not " +
                                        std::to_string(starts->lines.size()));
    // The order of the lines is the seat order; the count check above keeps the index in range.
    for (size_t k = 0; k < 4; ++k) {
        const LevelLine& line = starts->lines[k];
        if (line.words[0] != "slot") return fail(line.number, "'" + line.words[0] + "' is not 'slot'");
        if (!ExpectWords(file, line, 4, error)) return std::nullopt;
        if (!point(line, 1, level.starts[k].at) || !angle(line, 3, level.starts[k].angle)) return std::nullopt;
    }
    return level;
}

}  // namespace jv
