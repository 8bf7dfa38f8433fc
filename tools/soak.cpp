// jv_soak: plays every registered scene with many seeds, player counts, bots
// on and off, single and cups mode, and random seat input, each run a
// `jollyvale sim` process of its own (normally the sanitizer build beside
// this tool), and tabulates what went wrong. Exits 1 on any crash, hang,
// sanitizer report or leak; matches that outlast their bound are counted
// but are no failure.
//
//   jv_soak --seeds 1-130 --budget 1800 --jobs 8
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/scene_list.h"
#include "platform/engine/world.h"

// Plans one Run per seed and scene, then keeps a limited number of child processes going until the
// plan or the time budget is used up. main fills the queue, Start writes a run's input script and
// spawns the game with its output sent to files, and the polling loop reaps finished or overdue
// children and passes their status to Judge, which reads those files back. Verdicts are summed per
// scene in a Tally and printed at the end. Settings and input derive from the seed and the scene
// index, so a printed command describes a repeatable run.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string seeds = "1-130";
    double budget = 3600;      // wall seconds; no new run starts after it
    double gameSeconds = 240;  // the bound a match must end within
    double runTimeout = 600;   // wall seconds before a run counts as hung
    int jobs = 0;
    std::string binary;
    std::string work;
    std::vector<std::string> scenes;
};

// One run of one scene: the hand-off keys and the input follow from the seed.
struct Run {
    std::string scene;
    int sceneIndex = 0;
    std::uint64_t seed = 0;
    int players = 1;
    int bots = 0;
    int cups = 0;
    std::string dir;  // script, trace and stderr
    std::vector<std::string> args;
    pid_t pid = -1;
    Clock::time_point started;
};

// A run gets a single verdict, so when several signs are present the order of the checks in Judge
// decides.
enum class Outcome { Clean, Crash, Hang, Report, Leak };

// runs splits into clean runs and the four failure counts, while matches and unended are side
// observations that failed() leaves out.
struct Tally {
    int runs = 0, crashes = 0, hangs = 0, reports = 0, leaks = 0, matches = 0, unended = 0;
    Tally& operator+=(const Tally& o) {
        runs += o.runs, crashes += o.crashes, hangs += o.hangs, reports += o.reports, leaks += o.leaks;
        matches += o.matches, unended += o.unended;
        return *this;
    }
    bool failed() const { return crashes + hangs + reports + leaks > 0; }
};

// A file that cannot be opened reads as an empty string, so in Judge a missing trace has no end
// event and cannot pass as clean.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Presses, releases, taps and stick moves on all four seats, most of them on
// the seats humans hold; times count from the most recent scene load.
std::string RandomSeatInput(const Run& r, double seconds) {
    // Mixing in the scene index gives scenes that share a seed different input, while the same
    // pair restarts the same generator sequence.
    std::mt19937_64 rng(r.seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(r.sceneIndex));
    std::uniform_real_distribution<double> gap(0.02, 0.6), axis(-1.0, 1.0), unit(0.0, 1.0);
    std::ostringstream out;
    out << "# soak " << r.scene << " seed " << r.seed << "\n";
    char line[96];
    for (double t = gap(rng); t < seconds; t += gap(rng)) {
        // The second branch can also land on a human seat: with one player, seat 0 gets about 0.8
        // + 0.2 / 4 = 85% of the lines.
        int seat = unit(rng) < 0.8 ? static_cast<int>(rng() % static_cast<unsigned>(r.players)) : static_cast<int>(rng() % 4);
        double pick = unit(rng);
        // The shares are 30% tap, 20% press, 20% release and 30% stick. Presses and releases are
        // drawn independently, so a seat may be pressed twice or released without a press.
        if (pick < 0.3) std::snprintf(line, sizeof line, "%.4f tap %d\n", t, seat);
        else if (pick < 0.5) std::snprintf(line, sizeof line, "%.4f press %d\n", t, seat);
        else if (pick < 0.7) std::snprintf(line, sizeof line, "%.4f release %d\n", t, seat);
        else std::snprintf(line, sizeof line, "%.4f stick %d %.4f %.4f\n", t, seat, axis(rng), axis(rng));
        out << line;
    }
    return out.str();
}

std::string Quoted(const std::vector<std::string>& args) {
    std::string s;
    for (auto& a : args) {
        if (!s.empty()) s += ' ';
        bool plain = a.find_first_of(" '\"\\$") == std::string::npos;
        s += plain ? a : "'" + a + "'";
    }
    return s;
}

bool Start(Run& r, const Options& o) {
    std::error_code ec;
    fs::remove_all(r.dir, ec);  // a failure kept from an earlier soak
    fs::create_directories(r.dir, ec);
    // The temporary stream closes at the end of this statement, so writing is finished before the
    // child can open the script.
    std::ofstream(r.dir + "/input.txt", std::ios::binary) << RandomSeatInput(r, o.gameSeconds);
    char secs[32];
    std::snprintf(secs, sizeof secs, "%g", o.gameSeconds);
    r.args = {o.binary, "sim", "--scene", r.scene, "--seed", std::to_string(r.seed), "--seconds", secs,
              "--set", "PlayerNumers=" + std::to_string(r.players), "--set", "NeedBot=" + std::to_string(r.bots),
              "--set", "IsCups=" + std::to_string(r.cups), "--script", r.dir + "/input.txt"};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (r.dir + "/trace.jsonl").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (r.dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv holds bare pointers into r.args, which must not change until the spawn returns; the
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : r.args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number rather than setting errno. The child gets environ, and
    // with it the sanitizer and SDL settings made in main.
    int rc = posix_spawn(&r.pid, o.binary.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    r.started = Clock::now();
    return rc == 0;
}

// What the run's exit status, its stderr and its trace say.
Outcome Judge(const Run& r, int status, bool hung, bool& match, bool& ended) {
    const std::string err = ReadAll(r.dir + "/stderr.txt");
    const std::string trace = ReadAll(r.dir + "/trace.jsonl");
    // The match controller's countdown object marks a match; every match end
    // asks the host for an interstitial.
    match = trace.find("\"object\":\"TimerAnimation\"") != std::string::npos;
    // Both flags are set ahead of the verdict, so a hung or crashed run still counts as a match if
    // its trace shows one.
    ended = trace.find("\"method\":\"show_Inter_Ad\"") != std::string::npos;
    // Has to come first: a hung run was killed with SIGKILL, which the status check below would
    // call a crash.
    if (hung) return Outcome::Hang;
    if (err.find("ERROR: LeakSanitizer") != std::string::npos) return Outcome::Leak;
    // AddressSanitizer reports an invalid memory access with both its ERROR heading and the word
    // SEGV, so this test must precede the next one or the crash would be filed as a report.
    if (err.find("deadly signal") != std::string::npos || err.find("SEGV") != std::string::npos) return Outcome::Crash;
    // With halt_on_error=0 a run can print a runtime error and still exit with 0, so the text has
    // to be searched as well as the status.
    if (err.find("ERROR: AddressSanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos)
        return Outcome::Report;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Outcome::Crash;
    // A clean exit always ends its trace with the end event.
    if (trace.find("\"event\":\"end\"") == std::string::npos) return Outcome::Crash;
    return Outcome::Clean;
}

// Accepts a range or a single seed: 1-130 gives 1 and 130, and 7 gives 7 and 7. A missing number,
// as in 5- or -5, makes stoull throw and returns false, as does a reversed range such as 130-1.
bool ParseSeeds(const std::string& text, std::uint64_t& first, std::uint64_t& last) {
    size_t dash = text.find('-');
    try {
        first = std::stoull(text.substr(0, dash));
        last = dash == std::string::npos ? first : std::stoull(text.substr(dash + 1));
    } catch (const std::exception&) {
        return false;
    }
    return first <= last;
}

const char* Name(Outcome o) {
    switch (o) {
        case Outcome::Crash: return "crash";
        case Outcome::Hang: return "hang";
        case Outcome::Report: return "sanitizer report";
        case Outcome::Leak: return "leak";
        case Outcome::Clean: break;
    }
    return "clean";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Plays every scene with many seeds and random seat input under the sanitizers"};
    app.add_option("--seeds", o.seeds, "seed range A-B (default 1-130)");
    app.add_option("--budget", o.budget, "wall-clock seconds; no run starts after them (default 3600)");
    app.add_option("--game-seconds", o.gameSeconds, "game seconds per run; a match must end within them (default 240)");
    app.add_option("--run-timeout", o.runTimeout, "wall seconds before a run counts as hung (default 600)");
    app.add_option("--jobs", o.jobs, "runs at once (default: the cores)");
    app.add_option("--jollyvale", o.binary, "the game binary (default: the one beside this tool's folder)");
    app.add_option("--work", o.work, "where runs write (default: soak-runs beside the binary)");
    app.add_option("--scene", o.scenes, "only these scenes (default: every registered scene)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 raises --help as a parse exception whose exit code is 0; real errors become 2,
        // which keeps 1 for a soak that found failures.
        return app.exit(e) == 0 ? 0 : 2;
    }
    std::uint64_t first = 0, last = 0;
    if (!ParseSeeds(o.seeds, first, last)) {
        std::cerr << "jv_soak: --seeds must be A-B, for example 1-130\n";
        return 2;
    }
    if (o.binary.empty()) o.binary = (fs::path(argv[0]).parent_path() / ".." / "jollyvale").lexically_normal().string();
    if (::access(o.binary.c_str(), X_OK) != 0) {
        std::cerr << "jv_soak: " << o.binary << ": not an executable game binary\n";
        return 2;
    }
    if (o.work.empty()) o.work = (fs::path(o.binary).parent_path() / "soak-runs").string();
    // hardware_concurrency may return 0 when the count is unknown, and with 0 jobs the loop below
    // would never start a run.
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::vector<std::string> known;
    {
        jv::World world;
        jv::RegisterGameScenes(world);
        for (auto& [name, build] : world.Scenes()) known.push_back(name);
    }
    std::vector<std::string> scenes = o.scenes.empty() ? known : o.scenes;
    for (auto& s : scenes)
        if (std::find(known.begin(), known.end(), s) == known.end()) {
            std::cerr << "jv_soak: --scene " << s << ": no such scene\n";
            return 2;
        }

    // Seed-major order, so a short budget still visits every scene.
    std::deque<Run> pending;
    for (std::uint64_t seed = first; seed <= last; ++seed)
        for (size_t i = 0; i < scenes.size(); ++i) {
            Run r;
            r.scene = scenes[i];
            // Looked up in known, not in the selection, so narrowing a soak with --scene leaves a
            // seed's input and mix as they were in the full soak.
            r.sceneIndex = static_cast<int>(std::find(known.begin(), known.end(), scenes[i]) - known.begin());
            r.seed = seed;
            // Sixteen mixes of 1 to 4 players, bots and cups; shifted per scene
            // so a few seeds still cover them across the scenes.
            unsigned mix = static_cast<unsigned>((seed + static_cast<std::uint64_t>(r.sceneIndex) * 5) % 16);
            // Seed 9 with scene index 1 gives mix 14: 1 + 14 % 4 = 3 players, 14 / 4 % 2 = 1 for
            // bots and 14 / 8 % 2 = 1 for cups. Sixteen seeds in a row take a scene through each
            // mix once.
            r.players = 1 + static_cast<int>(mix % 4);
            r.bots = static_cast<int>((mix / 4) % 2);
            r.cups = static_cast<int>((mix / 8) % 2);
            r.dir = o.work + "/" + r.scene + "-" + std::to_string(seed);
            pending.push_back(r);
        }
    const size_t planned = pending.size();

    // Sanitizer reports go to the run's stderr; keep running after a UB report
    // so one run can show several, and make leaks count.
    setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:print_summary=1", 0);
    setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=0", 0);
    // The dummy drivers spare the runs a display and a sound device. The final 0 in these setenv
    // calls keeps a value the caller has already exported.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    fs::create_directories(o.work, ec);

    const auto began = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    std::map<std::string, Tally> tallies;
    std::vector<std::string> failures;
    std::vector<Run> running;
    while (!pending.empty() || !running.empty()) {
        // The budget only stops new starts; runs already going are still awaited, so with the
        // defaults a soak can last about 3600 + 600 s.
        while (!pending.empty() && static_cast<int>(running.size()) < o.jobs && elapsed() < o.budget) {
            Run r = pending.front();
            pending.pop_front();
            if (!Start(r, o)) {
                std::cerr << "jv_soak: cannot start " << o.binary << "\n";
                return 2;
            }
            running.push_back(std::move(r));
        }
        // Runs still pending when the budget is spent would keep the loop condition true for ever
        // without this exit.
        if (elapsed() >= o.budget && running.empty()) break;
        bool reaped = false;
        for (size_t i = 0; i < running.size();) {
            Run& r = running[i];
            int status = 0;
            bool hung = false;
            // WNOHANG returns 0 for a child that is still running, so one slow run does not hold
            // up the others.
            pid_t done = waitpid(r.pid, &status, WNOHANG);
            if (done == 0 && std::chrono::duration<double>(Clock::now() - r.started).count() > o.runTimeout) {
                kill(r.pid, SIGKILL);
                // Waits for the killed child to be reaped, so it leaves no zombie and has stopped
                // writing before Judge reads its files.
                waitpid(r.pid, &status, 0);
                hung = true;
                done = r.pid;
            }
            if (done != r.pid) {
                ++i;
                continue;
            }
            bool match = false, ended = false;
            Outcome out = Judge(r, status, hung, match, ended);
            Tally& t = tallies[r.scene];
            ++t.runs;
            t.crashes += out == Outcome::Crash;
            t.hangs += out == Outcome::Hang;
            t.reports += out == Outcome::Report;
            t.leaks += out == Outcome::Leak;
            t.matches += match;
            // Limited to clean runs, since one cut short by a crash or a hang says nothing about
            // how long its match would last.
            t.unended += match && !ended && out == Outcome::Clean;
            if (out != Outcome::Clean) {
                // The command names input.txt in the run's folder, so replaying it depends on that
                // folder being kept.
                failures.push_back(std::string(Name(out)) + ": " + Quoted(r.args) + "  (stderr: " + r.dir +
                                   "/stderr.txt)");
            } else {
                fs::remove_all(r.dir, ec);  // only failures keep their files
            }
            // erase shifts the next run into index i, so i is not advanced, and r no longer refers
            // to the judged run after this.
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            reaped = true;
        }
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    Tally total;
    std::printf("%-18s %6s %8s %6s %8s %6s %8s %8s\n", "scene", "runs", "crashes", "hangs", "reports", "leaks",
                "matches", "unended");
    // Walks the scene list rather than the map to keep its order; a scene the budget never reached
    // gets a row of zeros.
    for (auto& s : scenes) {
        const Tally& t = tallies[s];
        total += t;
        std::printf("%-18s %6d %8d %6d %8d %6d %8d %8d\n", s.c_str(), t.runs, t.crashes, t.hangs, t.reports, t.leaks,
                    t.matches, t.unended);
    }
    std::printf("%-18s %6d %8d %6d %8d %6d %8d %8d\n", "total", total.runs, total.crashes, total.hangs, total.reports,
                total.leaks, total.matches, total.unended);
    std::printf("seeds %s, %zu of %zu runs in %.0f s with %d jobs; a match is unended when it showed no end within %g "
                "game seconds\n",
                o.seeds.c_str(), static_cast<size_t>(total.runs), planned, elapsed(), o.jobs, o.gameSeconds);
    for (auto& f : failures) std::printf("%s\n", f.c_str());
    if (static_cast<size_t>(total.runs) < planned) std::printf("budget spent before every run started\n");
    return total.failed() ? 1 : 0;
}
