#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/automation_script.h"
#include "app/store_access.h"
#include "platform/engine/world.h"
#include "platform/host/host.h"

namespace jv {

struct RunOptions {
    std::string scene;  // empty: the app's first scene
    double seconds = 60;
    bool secondsGiven = false;
    std::string untilScene;
    std::optional<std::uint64_t> seed;
    std::string dataDir;  // empty: in-memory store for sim, the pref path for the window
    bool memoryStore = false;
    std::vector<std::string> sets;  // KEY=VALUE
    int hostVideo = 0;
    int hostUiType = 1;
    std::string scriptPath;  // "-" for stdin
    int tracePlayers = 0;
    bool botsOnly = false;  // every occupied seat a bot, Red's too
};

// Drives a parsed automation script frame by frame.
class ScriptDriver {
public:
    explicit ScriptDriver(AutomationScript script) : script_(std::move(script)) {}
    // Queues the actions due in the frame about to run.
    void BeforeFrame(World& world);
    bool done() const { return next_ >= script_.actions.size(); }

private:
    AutomationScript script_;
    size_t next_ = 0;
    std::int64_t lastActionLoadCount_ = 0;
};

// Everything a run needs: world, scenes, store, host, input. Used by the
// headless runner, screenshots and the window.
class Session {
public:
    Session();
    ~Session();
    // Validates options and script; on error returns false with one line in error.
    bool Prepare(const RunOptions& options, std::string& error);
    // Opens the store, writes the --set values and loads the first scene.
    bool Start(std::string& error);
    void Frame();
    World& world() { return *world_; }
    ScriptedHost& scriptedHost() { return host_; }
    bool finished() const { return finished_; }
    const RunOptions& options() const { return options_; }
    std::uint64_t seed() const { return seed_; }
    const std::string& firstScene() const { return firstScene_; }

private:
    RunOptions options_;
    std::unique_ptr<World> world_;
    ScriptedHost host_;
    std::unique_ptr<ScriptDriver> driver_;
    std::vector<std::pair<std::string, StoredValue>> sets_;
    std::string firstScene_;
    std::uint64_t seed_ = 1;
    std::int64_t endFrame_ = 0;
    bool finished_ = false;
};

// Reads a whole script file ("-" = stdin).
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

// jollyvale sim: prints the trace as JSON lines to out. Returns the exit status.
int RunSim(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace jv
