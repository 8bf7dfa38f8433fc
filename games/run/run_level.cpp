/*
 * Turns a parsed level file into a RunLevel, stopping at the first mistake with its file, line and
 * reason. ParseRunLevel walks the sections and hands each to a reader for the view, the pieces or
 * one mover; these check words through a shared Reader that writes into the caller's error string.
 * Sections may come in any order, so rules that span them, such as the finish lying beyond the
 * runners, are checked after the walk. A half-filled level is never returned: failure gives
 * nullopt.
 */
#include "games/run/run_level.h"

#include <cmath>

namespace jv {

namespace {

// Far beyond any course, near enough that the physics stays exact.
constexpr float kMaxCoordinate = 100000;
constexpr float kMaxSize = 10000;
constexpr float kMaxRadius = 50;
constexpr float kMaxSpeed = 100;
// This limit and the next two are also written out in the messages that report them, as 5000, 200
// and 64, so change both together.
constexpr size_t kMaxPieces = 5000;
constexpr size_t kMaxMovers = 200;
constexpr size_t kMaxPoints = 64;

// Holds references only, so it must not outlive the file or the error string. Its checks return
// false once error is set, which lets callers chain them with || and stop at the first failure.
struct Reader {
    const LevelFile& file;
    std::string& error;

    bool Fail(int line, const std::string& reason) {
        error = file.Error(line, reason);
        return false;
    }
    // The count includes the keyword: 'floor 60 -3.5 130 1' is 5 words. It has to come before
    // Number and the others, which index l.words without checking its length.
    bool Count(const LevelLine& l, size_t words) { return ExpectWords(file, l, words, error); }
    bool Number(const LevelLine& l, size_t i, const char* what, float lo, float hi, float& out) {
        if (!ParseFloatWord(l.words[i], out)) return Fail(l.number, "'" + l.words[i] + "' is not a number (" + what + ")");
        if (out < lo || out > hi)
            return Fail(l.number, std::string(what) + " " + l.words[i] + " is out of range");
        return true;
    }
    bool Coordinate(const LevelLine& l, size_t i, const char* what, float& out) {
        return Number(l, i, what, -kMaxCoordinate, kMaxCoordinate, out);
    }
    bool Point(const LevelLine& l, size_t i, Vector2& out) {
        return Coordinate(l, i, "x", out.x) && Coordinate(l, i + 1, "y", out.y);
    }
    bool Size(const LevelLine& l, size_t i, Vector2& out) {
        // Negative values pass the range here, so a width of -2 gets the clearer 'must be above 0'
        // below instead of 'out of range'.
        if (!Number(l, i, "width", -kMaxSize, kMaxSize, out.x) || !Number(l, i + 1, "height", -kMaxSize, kMaxSize, out.y))
            return false;
        // Written as !(x > 0) so that NaN, which compares false with everything, is refused along
        // with zero and negatives.
        if (!(out.x > 0) || !(out.y > 0)) return Fail(l.number, "width and height must be above 0");
        return true;
    }
    bool Positive(const LevelLine& l, size_t i, const char* what, float hi, float& out) {
        if (!Number(l, i, what, -hi, hi, out)) return false;
        if (!(out > 0)) return Fail(l.number, std::string(what) + " must be above 0");
        return true;
    }
};

struct PieceKeyword {
    const char* word;
    RunPiece::Kind kind;
};
// Three words share the plain Ground kind. 'saw' and 'finish' are absent because ReadPieces deals
// with them before it looks here: they take other values than a box.
constexpr PieceKeyword kBoxPieces[] = {
    {"floor", RunPiece::Kind::Ground},  {"ceiling", RunPiece::Kind::Ground}, {"block", RunPiece::Kind::Ground},
    {"ground2", RunPiece::Kind::Ground2}, {"ground3", RunPiece::Kind::Ground3}, {"spikes", RunPiece::Kind::Spikes},
    {"deadly", RunPiece::Kind::Deadly}, {"track", RunPiece::Kind::Track},    {"box", RunPiece::Kind::Box},
    {"hazard", RunPiece::Kind::Hazard}, {"boost", RunPiece::Kind::Boost},    {"hole", RunPiece::Kind::Hole},
};

bool ReadView(Reader& r, const LevelSection& s, RunLevel& level) {
    bool haveStart = false, haveEnd = false, haveSpeed = false, haveSpawn = false;
    for (const LevelLine& l : s.lines) {
        const std::string& key = l.words[0];
        // One lookup serves two checks: a null pointer means an unknown key, a flag already set
        // means a repeat. The same flags show afterwards which settings are missing.
        bool* seen = key == "start" ? &haveStart : key == "end" ? &haveEnd : key == "movespeed" ? &haveSpeed
                   : key == "spawn" ? &haveSpawn : nullptr;
        if (!seen) return r.Fail(l.number, "unknown view setting '" + key + "'");
        if (*seen) return r.Fail(l.number, "'" + key + "' given twice");
        *seen = true;
        if (key == "movespeed") {
            if (!r.Count(l, 2) || !r.Positive(l, 1, "movespeed", kMaxSpeed, level.movespeed)) return false;
        } else {
            Vector2& v = key == "start" ? level.start : key == "end" ? level.end : level.spawn;
            if (!r.Count(l, 3) || !r.Point(l, 1, v)) return false;
        }
    }
    if (!haveStart) return r.Fail(s.number, "[view] needs 'start'");
    if (!haveEnd) return r.Fail(s.number, "[view] needs 'end'");
    if (!haveSpeed) return r.Fail(s.number, "[view] needs 'movespeed'");
    if (!haveSpawn) return r.Fail(s.number, "[view] needs 'spawn'");
    if (!(level.end.x > level.start.x)) return r.Fail(s.number, "the view must end to the right of its start");
    return true;
}

// haveFinish belongs to the caller because a file may have several [pieces] sections, yet only one
// finish line among them all.
bool ReadPieces(Reader& r, const LevelSection& s, RunLevel& level, bool& haveFinish) {
    for (const LevelLine& l : s.lines) {
        const std::string& key = l.words[0];
        if (level.pieces.size() >= kMaxPieces) return r.Fail(l.number, "more than 5000 pieces");
        if (key == "finish") {
            if (haveFinish) return r.Fail(l.number, "a second finish line");
            if (!r.Count(l, 2) || !r.Coordinate(l, 1, "x", level.finishX)) return false;
            haveFinish = true;
            continue;
        }
        RunPiece piece;
        piece.line = l.number;
        if (key == "saw") {
            piece.kind = RunPiece::Kind::Saw;
            // Spin may be negative and borrows the coordinate limit; radius must be above 0. 'saw
            // 30 -2.4 0.6 240' gives centre (30, -2.4), radius 0.6 and 240 degrees a second.
            if (!r.Count(l, 5) || !r.Point(l, 1, piece.centre) || !r.Positive(l, 3, "radius", kMaxRadius, piece.radius) ||
                !r.Number(l, 4, "spin", -kMaxCoordinate, kMaxCoordinate, piece.spin))
                return false;
            level.pieces.push_back(piece);
            continue;
        }
        const PieceKeyword* kw = nullptr;
        for (const PieceKeyword& k : kBoxPieces)
            if (key == k.word) kw = &k;
        if (!kw) return r.Fail(l.number, "unknown piece '" + key + "'");
        piece.kind = kw->kind;
        if (!r.Count(l, 5) || !r.Point(l, 1, piece.centre) || !r.Size(l, 3, piece.size)) return false;
        level.pieces.push_back(piece);
    }
    return true;
}

// One section makes one mover. It is filled in a local and joins the level only once the body,
// speed, trigger and at least two points are there.
bool ReadMover(Reader& r, const LevelSection& s, RunLevel& level) {
    if (level.movers.size() >= kMaxMovers) return r.Fail(s.number, "more than 200 movers");
    RunMover m;
    m.line = s.number;
    bool haveBody = false, haveSpeed = false, haveTrigger = false;
    for (const LevelLine& l : s.lines) {
        const std::string& key = l.words[0];
        if (key == "body") {
            if (haveBody) return r.Fail(l.number, "'body' given twice");
            haveBody = true;
            // The length test guards words[1], since the line may hold 'body' alone; Count then
            // checks the full length for the chosen shape.
            if (l.words.size() >= 2 && l.words[1] == "saw") {
                m.saw = true;
                if (!r.Count(l, 4) || !r.Positive(l, 2, "radius", kMaxRadius, m.radius) ||
                    !r.Number(l, 3, "spin", -kMaxCoordinate, kMaxCoordinate, m.spin))
                    return false;
            } else if (l.words.size() >= 2 && l.words[1] == "block") {
                m.saw = false;
                if (!r.Count(l, 5) || !r.Size(l, 2, m.size)) return false;
                m.tag = l.words[4];
                if (!IsRunMoverTag(m.tag)) return r.Fail(l.number, "a mover cannot be tagged '" + m.tag + "'");
            } else {
                return r.Fail(l.number, "a mover's body is 'saw R SPIN' or 'block W H TAG'");
            }
        } else if (key == "speed") {
            if (haveSpeed) return r.Fail(l.number, "'speed' given twice");
            haveSpeed = true;
            if (!r.Count(l, 2) || !r.Positive(l, 1, "speed", kMaxSpeed, m.speed)) return false;
        } else if (key == "point") {
            if (m.points.size() >= kMaxPoints) return r.Fail(l.number, "more than 64 points on one path");
            Vector2 p;
            if (!r.Count(l, 3) || !r.Point(l, 1, p)) return false;
            // Order matters: the path keeps the points as listed, and the scene places the mover
            // at the first without testing for an empty list.
            m.points.push_back(p);
        } else if (key == "trigger") {
            if (haveTrigger) return r.Fail(l.number, "'trigger' given twice");
            haveTrigger = true;
            if (!r.Count(l, 5) || !r.Point(l, 1, m.triggerCentre) || !r.Size(l, 3, m.triggerSize)) return false;
        } else {
            return r.Fail(l.number, "unknown mover setting '" + key + "'");
        }
    }
    if (!haveBody) return r.Fail(s.number, "[mover] needs a 'body'");
    if (!haveSpeed) return r.Fail(s.number, "[mover] needs a 'speed'");
    if (m.points.size() < 2) return r.Fail(s.number, "[mover] needs at least two points");
    if (!haveTrigger) return r.Fail(s.number, "[mover] needs a 'trigger'");
    level.movers.push_back(std::move(m));
    return true;
}

}  // namespace

// The match is exact, so 'ground' is refused. Tags used elsewhere on the course, such as 'SpeedUp'
// and 'FinishLine', are not open to movers.
bool IsRunMoverTag(const std::string& tag) {
    for (const char* t : {"Finish", "Track1", "Ground", "Ground2", "Ground3", "Box", "Hazard"})
        if (tag == t) return true;
    return false;
}

std::optional<RunLevel> ParseRunLevel(const LevelFile& file, std::string& error) {
    Reader r{file, error};
    RunLevel level;
    bool haveView = false, haveFinish = false;
    for (const LevelSection& s : file.sections()) {
        if (s.name == "view") {
            if (haveView) {
                r.Fail(s.number, "a second [view]");
                return std::nullopt;
            }
            haveView = true;
            if (!ReadView(r, s, level)) return std::nullopt;
        } else if (s.name == "pieces") {
            // [pieces] and [mover] may repeat, each adding to the same level; only [view] is
            // limited to one. An [about] section is accepted and its lines are left unread.
            if (!ReadPieces(r, s, level, haveFinish)) return std::nullopt;
        } else if (s.name == "mover") {
            if (!ReadMover(r, s, level)) return std::nullopt;
        } else if (s.name != "about") {
            r.Fail(s.number, "unknown section [" + s.name + "]");
            return std::nullopt;
        }
    }
    int last = file.sections().empty() ? 1 : file.sections().back().number;
    if (!haveView) {
        r.Fail(last, "no [view] section");
        return std::nullopt;
    }
    if (!haveFinish) {
        r.Fail(last, "no finish line");
        return std::nullopt;
    }
    // Testing Red's x is enough, as the other runners start further left. With spawn at -3 a
    // finish at 128 passes and one at -3 does not.
    if (!(level.finishX > level.spawn.x)) {
        r.Fail(last, "the finish line must lie to the right of the runners");
        return std::nullopt;
    }
    return level;
}

std::optional<RunLevel> ParseRunLevel(const std::string& name, const std::string& text, std::string& error) {
    auto file = LevelFile::Parse(name, text, error);
    if (!file) return std::nullopt;
    return ParseRunLevel(*file, error);
}

std::optional<RunLevel> LoadRunLevel(const std::string& assetPath, std::string& error) {
    auto file = LevelFile::Load(assetPath, error);
    if (!file) return std::nullopt;
    return ParseRunLevel(*file, error);
}

}  // namespace jv
