// Plays every catalogued four-seat match scene and the capture-the-flag
// arenas headlessly over many seeds, with 1, 2 and 3 idle humans beside the
// bots and with bots only, and prints how long the matches took and who won.
// The winner is the one seat whose win banner shows at the end, whatever the
// game's end (last standing, first home, top score); several banners, as a
// shared top score, or none is a tie. In capture the flag it is a team. A
// match counts while a bot can still win it: one left to two or more idle
// humans cannot end and is listed apart (flag tanks always come back, so
// every flag match counts).
//
//   jv_sweep [--seeds N] [--jobs J] [--limit S] [--scenes A,B,...] [--humans 1,0]
//
// Runs are spread over J forked workers; each run is its own seeded session,
// so the table is the same on every machine.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/session.h"
#include "games/game_catalogue.h"
#include "games/tanks/flag_game_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/trace.h"
#include "shell/match_controller.h"
#include "shell/timed_match_controller.h"
#include "shell/seats.h"

namespace {

using namespace jv;

// Every built four-seat scene of the catalogue and the flag arenas, in its order.
std::vector<std::string> DefaultScenes() {
    std::vector<std::string> out;
    for (const CatalogueRow& row : GamesCatalogue())
        if (row.built && (row.seating == Seating::FourSeat || row.kind == SceneKind::TankFlag)) out.emplace_back(row.scene);
    return out;
}

// Idle humans per set-up; 0 is bots only (four bots, Red's piece one too).
std::vector<int> setupHumans = {1, 2, 3, 0};

// The seat whose win banner alone shows, or -1 (a tie, a shared top, none).
int BannerWinner(const MatchController& match) {
    int winner = -1, shown = 0;
    for (int k = 0; k < 4; ++k) {
        const GameObject* banner = match.WinObject[static_cast<size_t>(k)].get();
        if (banner && banner->activeSelf()) {
            winner = k;
            ++shown;
        }
    }
    return shown == 1 ? winner : -1;
}

enum Outcome : int { kEnded = 0, kHumansLeft = 1, kTimedOut = 2 };

struct Job {
    int scene = 0, setup = 0;
    unsigned seed = 0;
};

struct Result {
    int scene = 0, setup = 0;
    unsigned seed = 0;
    int outcome = kTimedOut;
    double seconds = 0;  // from the release to the end (or to the stop)
    int winner = -1;     // seat (in capture the flag: 0 red, 1 blue), or -1 for a tie or no end
    bool teams = false;  // a capture-the-flag match
    double clock = 0;    // a match on the clock (the deathmatch) runs this long by its rules; 0 for none
};

// A match on the clock is quick when it ends with its clock, not by 90 s.
double QuickBar(const Result& r) { return std::max(90.0, r.clock + 1); }
double LongBar(const Result& r) { return std::max(180.0, r.clock + 90); }

// What a set-up's figures must meet. Capture the flag ends at the first
// goal, which comes later than a last tank standing: most of its matches
// within 90 s, and no team ahead by more than two to one.
bool Met(bool teams, int counted, int within90, int within180, const std::array<int, 4>& wins, bool botsOnly) {
    if (within180 < counted) return false;
    if (teams ? within90 * 10 < counted * 9 : within90 * 100 < counted * 99) return false;
    if (botsOnly)
        for (int w : wins)
            if (teams ? w * 3 > counted * 2 : w * 2 > counted) return false;
    return true;
}

Result Play(const std::string& scene, const Job& job, double limit) {
    Result r;
    r.scene = job.scene;
    r.setup = job.setup;
    r.seed = job.seed;
    const int humans = setupHumans[static_cast<size_t>(job.setup)];
    RunOptions o;
    o.scene = scene;
    o.seconds = limit + 10;
    o.seed = job.seed;
    o.memoryStore = true;
    o.botsOnly = humans == 0;
    o.sets = {"PlayerNumers=" + std::to_string(humans == 0 ? 1 : humans), "NeedBot=1"};
    // Tracing on, as in `jollyvale sim`, so a run here replays there.
    struct Discard : TraceSink {
        void Emit(const TraceEvent&) override {}
    } discard;
    Trace::SetSink(&discard);
    Session session;
    std::string error;
    if (!session.Prepare(o, error) || !session.Start(error)) {
        std::fprintf(stderr, "jv_sweep: %s: %s\n", scene.c_str(), error.c_str());
        return r;
    }
    std::int64_t release = -1;
    while (!session.finished()) {
        session.Frame();
        auto* match = session.world().FindObjectOfType<MatchController>();
        if (!match) break;
        if (release < 0 && match->IsStart) release = session.world().frameCount();
        if (release < 0) continue;
        r.seconds = static_cast<double>(session.world().frameCount() - release) / 60.0;
        auto* flags = dynamic_cast<FlagGameController*>(match);
        r.teams = flags != nullptr;
        if (auto* timed = dynamic_cast<TimedMatchController*>(match)) r.clock = timed->matchSeconds;
        if (match->IsGameOver) {
            r.outcome = kEnded;
            if (flags) r.winner = flags->RedGoals > flags->BlueGoals ? 0 : flags->BlueGoals > flags->RedGoals ? 1 : -1;
            else r.winner = BannerWinner(*match);
            break;
        }
        if (flags) {
            if (r.seconds >= limit) break;
            continue;
        }
        int botsLeft = 0, humansLeft = 0;
        for (auto& p : match->ActivePlayers) {
            GameObject* g = p.get();
            if (!g || g->IsDestroying()) continue;
            (match->SeatOfObject(*g) < humans ? humansLeft : botsLeft) += 1;
        }
        if (botsLeft == 0 && humansLeft >= 2) {
            r.outcome = kHumansLeft;
            break;
        }
        if (r.seconds >= limit) break;
    }
    Trace::SetSink(nullptr);
    return r;
}

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) out.push_back(part);
    return out;
}

// Writes every result of one worker's share of the jobs to fd.
void Worker(const std::vector<std::string>& scenes, const std::vector<Job>& jobs, size_t first, size_t step,
            double limit, int fd) {
    for (size_t i = first; i < jobs.size(); i += step) {
        Result r = Play(scenes[static_cast<size_t>(jobs[i].scene)], jobs[i], limit);
        const char* p = reinterpret_cast<const char*>(&r);
        size_t left = sizeof r;
        while (left > 0) {
            ssize_t n = write(fd, p, left);
            if (n <= 0) _exit(1);
            p += n;
            left -= static_cast<size_t>(n);
        }
    }
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.999999);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 50, jobsN = 6;
    double limit = 300;
    std::vector<std::string> scenes = DefaultScenes();
    for (int i = 1; i < argc; i += 2) {
        std::string a = argv[i];
        if (i + 1 >= argc) a.clear();  // an option without its value
        if (a == "--seeds") seeds = std::atoi(argv[i + 1]);
        else if (a == "--jobs") jobsN = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--limit") limit = std::atof(argv[i + 1]);
        else if (a == "--scenes") scenes = Split(argv[i + 1]);
        else if (a == "--humans") {
            setupHumans.clear();
            for (const std::string& h : Split(argv[i + 1])) setupHumans.push_back(std::clamp(std::atoi(h.c_str()), 0, 3));
        } else {
            std::fprintf(stderr, "usage: jv_sweep [--seeds N] [--jobs J] [--limit S] [--scenes A,B,...] [--humans 1,0]\n");
            return 2;
        }
    }

    std::vector<Job> jobs;
    for (size_t s = 0; s < scenes.size(); ++s)
        for (size_t u = 0; u < setupHumans.size(); ++u)
            for (int seed = 1; seed <= seeds; ++seed)
                jobs.push_back({static_cast<int>(s), static_cast<int>(u), static_cast<unsigned>(seed)});

    std::vector<Result> results;
    std::vector<std::pair<pid_t, int>> workers;
    for (int w = 0; w < jobsN; ++w) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Worker(scenes, jobs, static_cast<size_t>(w), static_cast<size_t>(jobsN), limit, fds[1]);
            close(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        workers.emplace_back(pid, fds[0]);
    }
    for (auto& [pid, fd] : workers) {
        Result r;
        char* p = reinterpret_cast<char*>(&r);
        size_t got = 0;
        for (ssize_t n; (n = read(fd, p + got, sizeof r - got)) > 0;) {
            got += static_cast<size_t>(n);
            if (got == sizeof r) {
                results.push_back(r);
                got = 0;
            }
        }
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
    }
    if (results.size() != jobs.size()) std::fprintf(stderr, "jv_sweep: %zu of %zu runs came back\n", results.size(), jobs.size());

    std::printf("%d seeds a set-up, %.0f s limit. counted: matches a bot can still win; "
                "humans-left: ended with only idle humans standing. wins: by seat, or red/blue team in capture the flag. "
                "A match on the clock (the deathmatch) counts as <=90s when it ends with its clock, and as <=180s "
                "within 90 s after it\n\n",
                seeds, limit);
    std::printf("%-15s %-9s %7s %7s %6s %6s %7s %7s %7s %7s  %s\n", "scene", "humans", "counted", "humLeft", "<=90s",
                "<=180s", "unended", "median", "p99", "max", "wins R/B/G/Y or red/blue (ties)");
    bool allGood = true;
    std::vector<Result> slow;  // counted matches past 90 s or unended, to replay
    int allCounted = 0, all90 = 0, all180 = 0;
    for (size_t s = 0; s < scenes.size(); ++s) {
        for (size_t u = 0; u < setupHumans.size(); ++u) {
            int counted = 0, humansLeft = 0, within90 = 0, within180 = 0, unended = 0, ties = 0;
            bool teams = false;
            std::array<int, 4> wins{};
            std::vector<double> times;
            for (const Result& r : results) {
                if (r.scene != static_cast<int>(s) || r.setup != static_cast<int>(u)) continue;
                teams = teams || r.teams;
                if (r.outcome == kHumansLeft) {
                    ++humansLeft;
                    continue;
                }
                ++counted;
                if (r.outcome == kTimedOut) {
                    slow.push_back(r);
                    ++unended;
                    times.push_back(limit);
                    continue;
                }
                times.push_back(r.seconds);
                if (r.seconds > QuickBar(r)) slow.push_back(r);
                within90 += r.seconds <= QuickBar(r);
                within180 += r.seconds <= LongBar(r);
                if (r.winner >= 0) ++wins[static_cast<size_t>(r.winner)];
                else ++ties;
            }
            const int humans = setupHumans[u];
            char label[16];
            std::snprintf(label, sizeof label, "%s", humans == 0 ? "bots-only" : std::to_string(humans).c_str());
            char winLabel[48];
            if (teams) std::snprintf(winLabel, sizeof winLabel, "red %d / blue %d (%d)", wins[0], wins[1], ties);
            else std::snprintf(winLabel, sizeof winLabel, "%d/%d/%d/%d (%d)", wins[0], wins[1], wins[2], wins[3], ties);
            std::printf("%-15s %-9s %7d %7d %6d %6d %7d %7.1f %7.1f %7.1f  %s\n", scenes[s].c_str(), label, counted,
                        humansLeft, within90, within180, unended, Quantile(times, 0.5), Quantile(times, 0.99),
                        times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()), winLabel);
            allCounted += counted;
            all90 += within90;
            all180 += within180;
            if (!Met(teams, counted, within90, within180, wins, humans == 0)) allGood = false;
        }
    }
    std::printf("\nall set-ups: %d counted, %d (%.1f%%) within 90 s, %d within 180 s\n", allCounted, all90,
                allCounted ? 100.0 * all90 / allCounted : 0.0, all180);
    if (!slow.empty()) {
        std::printf("\nslow or unended (scene/humans/seed/seconds):");
        for (const Result& r : slow)
            std::printf(" %s/%d/%u/%.0f", scenes[static_cast<size_t>(r.scene)].c_str(), setupHumans[static_cast<size_t>(r.setup)],
                        r.seed, r.seconds);
        std::printf("\n");
    }
    std::printf("\n%s\n", allGood ? "every counted match ended within 180 s, 99% of a set-up's within 90 s (90% in "
                                    "capture the flag), no seat won more than half of the bots-only matches (no team "
                                    "more than two thirds)"
                                  : "NOT MET: a counted match ran past 180 s, fewer than 99% of a set-up's ended within "
                                    "90 s (90% in capture the flag), or a seat won more than half of the bots-only "
                                    "matches (a team more than two thirds)");
    return allGood ? 0 : 1;
}
