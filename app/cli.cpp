/*
 * Turns the command line into one run of the program: the window when no command is given,
 * otherwise sim, shot, settings or lobby. RunCommandLine is the outer guard that turns exceptions
 * into an exit status, and RunChosenMode inside it declares the options, parses them and calls the
 * chosen mode. Options are bound by reference to local structs, so nothing in those structs is
 * final until the parse has returned; checks that the parser cannot express follow it. Status 2
 * means bad input throughout, while a lobby that cannot listen gives 1.
 */
#include "app/cli.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>

#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "app/desktop.h"
#include "app/session.h"
#include "app/settings_command.h"
#include "platform/shooter/net/lobby_server.h"

namespace jv {

namespace {

// Shared by the window, sim and shot, each with its own struct and seed text. Both references are
// kept by the parser and written during the parse, so they must outlive it. The seed stays text
// here and goes through ApplySeed afterwards.
void AddRunOptions(CLI::App& cmd, RunOptions& o, std::string& seedText) {
    cmd.add_option("--scene", o.scene, "first scene (default: the app's first scene)");
    // The flag tells a typed 60 from the default 60: without it RunWindow runs practically without
    // end and RunShot stops at the moment of the picture.
    cmd.add_option("--seconds", o.seconds, "stop after this many game seconds (default 60)")
        ->each([&o](const std::string&) { o.secondsGiven = true; });
    cmd.add_option("--until-scene", o.untilScene, "stop when this scene loads");
    cmd.add_option("--seed", seedText, "seed of the game's random generator (default 1, or the script's '# seed N')");
    cmd.add_option("--data-dir", o.dataDir,
                   "directory of the settings database (sim and shot: in memory unless given)");
    // Only collected here; Session::Prepare splits and checks each assignment, so a malformed one
    // is reported from there.
    cmd.add_option("--set", o.sets,
                   "store KEY=VALUE before the first scene (i:5, f:0.5, s:text; plain integer = int, "
                   "plain decimal = float, else string)");
    cmd.add_option("--host-video", o.hostVideo, "host answer to the rewarded-video flag (0 or 1)")
        ->check(CLI::Range(0, 1));
    cmd.add_option("--host-ui-type", o.hostUiType, "host answer to the interface type (0 or 1)")
        ->check(CLI::Range(0, 1));
    cmd.add_option("--script", o.scriptPath, "automation script file, or - for stdin");
    // 0 turns the trace off: Session::Frame tests for a positive N before it takes the frame count
    // modulo N.
    cmd.add_option("--trace-players", o.tracePlayers, "print every Player-tagged object every N frames")
        ->check(CLI::NonNegativeNumber);
    cmd.add_flag("--bots-only", o.botsOnly, "every seat the player count occupies is a bot, Red's too");
}

// Empty text leaves o.seed unset, which lets Session::Prepare fall back to the script's seed and
// then to 1. Otherwise the whole text must be one decimal number that fits 64 bits: "12x" stops at
// the x and fails, and 18446744073709551616 is out of range.
bool ApplySeed(const std::string& text, RunOptions& o) {
    if (text.empty()) return true;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;  // also rejects a sign
    o.seed = v;
    return true;
}

// A signal handler may safely write little more than this type, so StopLobby only sets the flag
// and the loop in RunLobby does the actual stopping.
volatile std::sig_atomic_t lobbyStop = 0;
extern "C" void StopLobby(int) { lobbyStop = 1; }

// The online lobby until SIGINT or SIGTERM: one line when listening, one
// per game listed or gone.
int RunLobby(int port, const std::string& bind) {
    // Filled only to test the text; the server receives the original string. A host name such as
    // "localhost" fails here with status 2, before any socket work.
    in_addr probe{};
    if (!bind.empty() && inet_pton(AF_INET, bind.c_str(), &probe) != 1) {
        std::cerr << "jollyvale lobby: --bind " << bind << ": not an IPv4 address\n";
        return 2;
    }
    shooter::net::LobbySettings settings;
    // The cast loses nothing, because the option accepts only 1 to 65535.
    settings.port = static_cast<std::uint16_t>(port);
    settings.bindAddress = bind;
    shooter::net::LobbyServer server(settings);
    if (!server.Listen()) {
        std::cerr << "jollyvale lobby: cannot listen on " << (bind.empty() ? "*" : bind) << ":" << port << '\n';
        return 1;
    }
    server.log = [](const std::string& line) { std::cout << "jollyvale lobby: " << line << std::endl; };
    // Cleared before the handlers go in, so a signal that arrives right after cannot be wiped out.
    lobbyStop = 0;
    std::signal(SIGINT, StopLobby);
    std::signal(SIGTERM, StopLobby);
    std::cout << "jollyvale lobby: listening on " << (bind.empty() ? "*" : bind) << ":" << server.port() << std::endl;
    // A steady clock keeps the seconds handed to Service from jumping when the system time is
    // changed.
    const auto start = std::chrono::steady_clock::now();
    while (!lobbyStop) {
        server.Wait(100);
        server.Service(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return 0;
}

int RunChosenMode(int argc, char** argv) {
    CLI::App app{"Jollyvale: a party of fourteen local-multiplayer mini-games and a 3D battleground.\n"
                 "With no command it opens the game window."};
    app.set_version_flag("--version", "jollyvale 0.1");
    // At most one command, so the order of the tests after the parse does not matter; none at all
    // falls through to the window.
    app.require_subcommand(0, 1);
    // One line per bad argument, like every other input error.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        std::string what = e.what();
        std::replace(what.begin(), what.end(), '\n', ' ');
        return "jollyvale: " + what + " (see --help)\n";
    });

    WindowOptions window;
    std::string windowSeed;
    AddRunOptions(app, window.run, windowSeed);
    app.add_option("--record", window.recordPath, "write every seat input of this session as an automation script");
    app.add_option("--replay", window.replayPath, "play an automation script in the window");
    app.add_option("--size", window.width, "window width (height follows 16:9)");
    app.add_flag("--fullscreen", window.fullscreen, "open full screen");

    RunOptions sim;
    std::string simSeed;
    auto* simCmd = app.add_subcommand("sim", "run without a window, audio or host; print the trace as JSON lines");
    AddRunOptions(*simCmd, sim, simSeed);

    ShotOptions shot;
    std::string shotSeed, shotSize;
    auto* shotCmd = app.add_subcommand("shot", "render the frame at game time S off-screen to a PNG");
    AddRunOptions(*shotCmd, shot.run, shotSeed);
    shotCmd->add_option("--out", shot.out, "PNG file to write")->required();
    shotCmd->add_option("--at", shot.at, "game time in seconds (default 0)")->check(CLI::NonNegativeNumber);
    shotCmd->add_option("--size", shotSize, "WxH (default 1280x720)");

    std::string settingsDir;
    std::vector<std::string> settingsArgs;
    auto* settingsCmd = app.add_subcommand("settings", "read and write the stored settings");
    settingsCmd->add_option("--data-dir", settingsDir, "directory of the settings database");
    settingsCmd->add_option("args", settingsArgs, "list | get KEY | set KEY VALUE | delete KEY");
    settingsCmd->allow_extras(false);

    int lobbyPort = 0;
    std::string lobbyBind;
    auto* lobbyCmd = app.add_subcommand("lobby", "run the online lobby server that games register with and list");
    lobbyCmd->add_option("--port", lobbyPort, "UDP port to listen on")->required()->check(CLI::Range(1, 65535));
    lobbyCmd->add_option("--bind", lobbyBind, "IPv4 address to listen on (default: every interface)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive here as exceptions, and exit prints their text and
        // returns 0. The parser's various error codes all become 2.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (*simCmd) {
        if (!ApplySeed(simSeed, sim)) {
            std::cerr << "jollyvale sim: --seed must be a non-negative integer\n";
            return 2;
        }
        sim.memoryStore = true;
        return RunSim(sim, std::cout, std::cerr);
    }
    if (*shotCmd) {
        if (!ApplySeed(shotSeed, shot.run)) {
            std::cerr << "jollyvale shot: --seed must be a non-negative integer\n";
            return 2;
        }
        if (!shotSize.empty()) {
            int w = 0, h = 0;
            char x = 0;
            std::istringstream in(shotSize);
            // "1280x720" reads as 1280, 'x', 720. A missing number, another separator or a side
            // outside 16 to 8192 is refused; without --size the defaults in ShotOptions stay.
            if (!(in >> w >> x >> h) || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192) {
                std::cerr << "jollyvale shot: --size must be WxH, for example 1280x720\n";
                return 2;
            }
            shot.width = w;
            shot.height = h;
        }
        // Found out before the frames are played, not after.
        std::error_code ec;
        const std::filesystem::path out(shot.out);
        // A bare "shot.png" has no parent path, so the current directory is checked instead.
        const std::filesystem::path parent = out.has_parent_path() ? out.parent_path() : ".";
        if (std::filesystem::is_directory(out, ec) || !std::filesystem::is_directory(parent, ec)) {
            std::cerr << "jollyvale shot: --out " << shot.out << ": not a file in an existing directory\n";
            return 2;
        }
        shot.run.memoryStore = true;
        return RunShot(shot);
    }
    if (*lobbyCmd) return RunLobby(lobbyPort, lobbyBind);
    if (*settingsCmd) return RunSettingsCommand(settingsDir, settingsArgs, std::cout, std::cerr);

    if (!ApplySeed(windowSeed, window.run)) {
        std::cerr << "jollyvale: --seed must be a non-negative integer\n";
        return 2;
    }
    // Multiplying before dividing keeps the integer result close: 1280 gives 720, 1000 gives 562.
    // RunWindow then clamps width and height separately.
    window.height = window.width * 9 / 16;
    return RunWindow(window);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    // Whatever a bad file or argument provokes deep inside ends as one line
    // and status 2, never as an abort.
    try {
        return RunChosenMode(argc, argv);
    } catch (const std::exception& e) {
        std::string what = e.what();
        std::replace(what.begin(), what.end(), '\n', ' ');
        std::cerr << "jollyvale: " << what << '\n';
    } catch (...) {
        std::cerr << "jollyvale: stopped by an unknown error\n";
    }
    // Reached only after one of the handlers above; a normal run returns its own status from
    // inside the try.
    return 2;
}

}  // namespace jv
