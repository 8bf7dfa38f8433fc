#include "app/session.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/scene_list.h"
#include "app/store_access.h"
#include "platform/engine/trace.h"
#include "platform/input/input.h"
#include "shell/seats.h"

namespace jv {

namespace {
// Far beyond any recording (a line per input event); stops a stray device file.
constexpr size_t kMaxScriptBytes = size_t{64} << 20;
}  // namespace

// --- the script driver ------------------------------------------------------------

void ScriptDriver::BeforeFrame(World& world) {
    // Runs script lines strictly in order, as many as are due in one frame. The first wait not yet
    // met, or line whose time has not come, ends the loop until the next frame.
    auto& input = world.System<InputSystem>();
    while (next_ < script_.actions.size()) {
        const ScriptAction& a = script_.actions[next_];
        if (a.kind == ScriptAction::Kind::WaitScene) {
            // Met by a load of that scene after the previous line ran.
            if (world.sceneLoadCount() > lastActionLoadCount_ && world.activeScene().name == a.name) {
                // Uses the load up: two waits in a row for the same scene need two loads.
                lastActionLoadCount_ = world.sceneLoadCount();
                ++next_;
                continue;
            }
            return;
        }
        // The frame about to run is this many frames after the scene loaded.
        double framesSinceLoad = static_cast<double>(world.frameCount() + 1 - world.sceneLoadFrame());
        // Recorded times carry four decimals; a hundredth of a frame absorbs the rounding.
        if (framesSinceLoad < a.t * 60.0 - 0.01) return;
        // A line at 0.1667 s comes to 10.002 frames. With the tolerance it needs 9.992 and so runs
        // with the 10th frame after the load; without it, it would slip to the 11th.
        switch (a.kind) {
            case ScriptAction::Kind::Press: input.Queue({InputEvent::Kind::Press, a.seat, {}, {}}); break;
            case ScriptAction::Kind::Release: input.Queue({InputEvent::Kind::Release, a.seat, {}, {}}); break;
            case ScriptAction::Kind::Tap: input.Queue({InputEvent::Kind::Tap, a.seat, {}, {}}); break;
            case ScriptAction::Kind::Stick:
                input.Queue({InputEvent::Kind::Stick, a.seat, {a.x, a.y}, {}});
                break;
            case ScriptAction::Kind::Click: input.Queue({InputEvent::Kind::Click, 0, {}, a.name}); break;
            case ScriptAction::Kind::Host: Host::Post(a.name, a.text); break;
            case ScriptAction::Kind::Key:
                // Both halves go into the same frame, so a scripted key is a tap and cannot be
                // held.
                input.Queue({InputEvent::Kind::KeyDown, 0, {}, a.name});
                input.Queue({InputEvent::Kind::KeyUp, 0, {}, a.name});
                break;
            case ScriptAction::Kind::WaitScene: break;
        }
        // A wait that follows is measured from here, so a load that this line's input brings about
        // can satisfy it.
        lastActionLoadCount_ = world.sceneLoadCount();
        ++next_;
    }
}

// Fills text with the raw bytes. After a false return text may hold part of the input, so use it
// only on success.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    // Plain C reads: a directory, a fifo that breaks or a file that vanishes
    // is one line of error, never an exception out of the stream library.
    const bool fromStdin = path == "-";
    // The error_code overload does not throw. A missing path counts as no directory and falls
    // through to fopen, whose errno words the message.
    std::error_code ec;
    if (!fromStdin && std::filesystem::is_directory(path, ec)) {
        error = path + ": is a directory, not a script file";
        return false;
    }
    std::FILE* f = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot read the script file (" + std::strerror(errno) + ")";
        return false;
    }
    text.clear();
    char buf[1 << 14];
    bool tooBig = false;
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        // Tested before the append, so text never grows past the limit; a script of exactly 64 MiB
        // still passes.
        if (text.size() + n > kMaxScriptBytes) {
            tooBig = true;
            break;
        }
        text.append(buf, n);
    }
    // errno is saved before fclose, which may overwrite it.
    const int readError = std::ferror(f) ? errno : 0;
    if (!fromStdin) std::fclose(f);
    const std::string name = fromStdin ? "stdin" : path;
    if (readError) {
        error = name + ": cannot read the script file (" + std::strerror(readError) + ")";
        return false;
    }
    if (tooBig) {
        error = name + ": script is larger than 64 MiB";
        return false;
    }
    return true;
}

// --- the session -------------------------------------------------------------------

Session::Session() = default;

// The Host holds a pointer to host_, so it is unhooked first. world_ is declared before host_ and
// would be destroyed after it; the explicit reset ends the world while host_ still exists.
Session::~Session() {
    Host::SetActivity(nullptr);
    Host::ClearExitRequest();
    world_.reset();
}

// Stops at the first bad option. Scene names are checked last, since they need the registered
// scenes.
bool Session::Prepare(const RunOptions& options, std::string& error) {
    options_ = options;
    // Beyond 1e9 s (about thirty years of game time) the frame count overflows.
    if (!(options.seconds >= 0) || options.seconds > 1e9) {
        // The negated comparison also turns away NaN, which compares false with everything.
        error = "--seconds must be a number from 0 to 1e9";
        return false;
    }
    std::vector<std::pair<std::string, StoredValue>> sets;
    // The values are only parsed here and kept for Start, so one malformed assignment ends the run
    // before any is written.
    for (const std::string& kv : options.sets) {
        StoredValue v;
        std::string key, why;
        if (!ParsePrefAssignment(kv, key, v, why)) {
            error = "--set " + kv + ": " + why;
            return false;
        }
        sets.emplace_back(key, v);
    }
    if (!options.dataDir.empty()) {
        // A directory the user named and that cannot exist is a typo, not a
        // reason to play on defaults; a read-only database is (the store says so).
        std::error_code ec;
        if (std::filesystem::exists(options.dataDir, ec) && !std::filesystem::is_directory(options.dataDir, ec)) {
            error = "--data-dir " + options.dataDir + ": not a directory";
            return false;
        }
        if (!std::filesystem::exists(options.dataDir, ec) && !std::filesystem::create_directories(options.dataDir, ec)) {
            error = "--data-dir " + options.dataDir + ": cannot create it (" + ec.message() + ")";
            return false;
        }
    }
    AutomationScript script;
    if (!options.scriptPath.empty()) {
        std::string text;
        if (!ReadScriptFile(options.scriptPath, text, error)) return false;
        auto parsed = ParseAutomationScript(text, options.scriptPath == "-" ? "stdin" : options.scriptPath, error);
        if (!parsed) return false;
        script = std::move(*parsed);
    }

    world_ = std::make_unique<World>();
    RegisterGameScenes(*world_);
    if (world_->Scenes().empty()) {
        error = "no scenes are registered";
        return false;
    }
    firstScene_ = options.scene.empty() ? world_->Scenes().front().first : options.scene;
    if (world_->SceneIndex(firstScene_) < 0) {
        std::string known;
        for (auto& s : world_->Scenes()) known += (known.empty() ? "" : ", ") + s.first;
        error = "--scene " + firstScene_ + ": no such scene (known: " + known + ")";
        return false;
    }
    if (!options.untilScene.empty() && world_->SceneIndex(options.untilScene) < 0) {
        // Not an error: a scene that is not built yet is simply never reached.
    }

    // The option wins over the script's seed, and 1 stands in when neither is given: option 7 with
    // script seed 3 runs on 7.
    seed_ = options.seed ? *options.seed : (script.seed ? *script.seed : 1);
    world_->random().Seed(seed_);
    SetBotsOnly(options.botsOnly);
    if (!script.actions.empty()) driver_ = std::make_unique<ScriptDriver>(std::move(script));

    sets_ = std::move(sets);
    host_.videoFlag = options.hostVideo;
    host_.uiType = options.hostUiType;
    // The pointer stays registered until the destructor clears it.
    Host::SetActivity(&host_);
    Host::ClearExitRequest();
    world_->System<HostSystem>();
    world_->System<InputSystem>();
    // 2.5 s gives 150 frames. Rounding keeps a product just under a whole number from losing a
    // frame. With 0 s one frame still runs, because Frame tests the limit after the step.
    endFrame_ = static_cast<std::int64_t>(std::llround(options.seconds * 60.0));
    return true;
}

// The --set values go in after the store is opened and before the scene loads, so the scene
// already finds them when it starts.
bool Session::Start(std::string& error) {
    if (!OpenStoreFor(options_, error)) return false;
    for (auto& [key, v] : sets_) WriteStoredValue(key, v);
    world_->LoadSceneNow(firstScene_);
    // Frame looks only at loads made during its own step, so a first scene that is also the target
    // has to be caught here.
    if (!options_.untilScene.empty() && world_->activeScene().name == options_.untilScene) finished_ = true;
    return true;
}

// Does nothing once finished, so an extra call does not step the world.
void Session::Frame() {
    if (finished_) return;
    if (driver_) driver_->BeforeFrame(*world_);
    // Taken before the step, so that a load inside it shows as a changed count.
    std::int64_t loads = world_->sceneLoadCount();
    world_->Frame();
    // tracePlayers is a period in frames: 30 reports at frames 30, 60 and 90. The test for > 0
    // must come first, as it guards the modulo against zero.
    if (options_.tracePlayers > 0 && world_->frameCount() % options_.tracePlayers == 0 && Trace::Enabled()) {
        for (auto& o : world_->objects()) {
            if (o->tag != "Player" || o->IsDestroying()) continue;
            Vector3 p = o->transform().position();
            Trace::Emit("player", {{"object", o->name},
                                   {"x", static_cast<double>(p.x)},
                                   {"y", static_cast<double>(p.y)},
                                   {"z", static_cast<double>(p.z)},
                                   {"angle", static_cast<double>(o->transform().angle2D())},
                                   {"active", o->activeInHierarchy()}});
        }
    }
    if (!options_.untilScene.empty() && world_->sceneLoadCount() != loads &&
        world_->activeScene().name == options_.untilScene)
        finished_ = true;
    if (world_->frameCount() >= endFrame_) finished_ = true;
    if (Host::ExitRequested()) finished_ = true;
}

// --- jollyvale sim ---------------------------------------------------------------------

namespace {

// Integers and doubles stay apart, so 3 prints as 3 and 3.0 as 3.0; the empty alternative becomes
// null.
nlohmann::ordered_json ToJson(const TraceValue& v) {
    struct {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(bool b) const { return b; }
        nlohmann::ordered_json operator()(std::int64_t i) const { return i; }
        nlohmann::ordered_json operator()(double d) const { return d; }
        nlohmann::ordered_json operator()(const std::string& s) const { return s; }
    } visit;
    return std::visit(visit, v);
}

// The line nlohmann's dump(-1) would print for the event, written straight
// into a buffer: a traced run prints a line per player per frame, and
// building a JSON object for each was most of such a run. Anything the
// plain writer does not cover (a repeated key, a text with escapes or
// non-ASCII bytes) goes through nlohmann itself, so the bytes never differ.
class JsonLinesTrace : public TraceSink {
public:
    explicit JsonLinesTrace(std::ostream& out) : out_(out) {}
    void Emit(const TraceEvent& e) override {
        if (RepeatsAKey(e)) {
            nlohmann::ordered_json j;
            j["t"] = e.t;
            j["event"] = e.event;
            for (auto& [k, v] : e.fields) j[k] = ToJson(v);
            // Replace bad UTF-8 instead of throwing: object names may come from outside.
            out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            return;
        }
        line_.clear();
        line_ += "{\"t\":";
        Number(e.t);
        line_ += ",\"event\":";
        Text(e.event);
        for (auto& [k, v] : e.fields) {
            line_ += ',';
            Text(k);
            line_ += ':';
            Value(v);
        }
        line_ += "}\n";
        out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    }

private:
    static bool RepeatsAKey(const TraceEvent& e) {
        for (size_t i = 0; i < e.fields.size(); ++i) {
            const std::string& k = e.fields[i].first;
            if (k == "t" || k == "event") return true;
            for (size_t j = 0; j < i; ++j)
                if (e.fields[j].first == k) return true;
        }
        return false;
    }
    void Number(double d) {
        if (!std::isfinite(d)) {
            line_ += "null";
            return;
        }
        char buf[64];
        char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
        line_.append(buf, static_cast<size_t>(end - buf));
    }
    void Text(const std::string& s) {
        bool plain = true;
        for (unsigned char ch : s) plain = plain && ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\';
        if (!plain) {
            line_ += nlohmann::ordered_json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
        line_ += '"';
        line_ += s;
        line_ += '"';
    }
    void Value(const TraceValue& v) {
        switch (v.index()) {
            case 0: line_ += "null"; break;
            case 1: line_ += std::get<bool>(v) ? "true" : "false"; break;
            case 2: line_ += std::to_string(std::get<std::int64_t>(v)); break;
            case 3: Number(std::get<double>(v)); break;
            default: Text(std::get<std::string>(v)); break;
        }
    }
    std::ostream& out_;
    std::string line_;
};

}  // namespace

int RunSim(const RunOptions& options, std::ostream& out, std::ostream& err) {
    JsonLinesTrace trace(out);
    Session session;
    std::string error;
    // Nothing is traced until the options and the script have been checked.
    if (!session.Prepare(options, error)) {
        err << "jollyvale sim: " << error << '\n';
        return 2;
    }
    Trace::SetSink(&trace);
    if (!session.Start(error)) {
        // The sink is a local object, so it has to be taken out before any return that follows its
        // installation.
        Trace::SetSink(nullptr);
        err << "jollyvale sim: " << error << '\n';
        return 2;
    }
    while (!session.finished()) session.Frame();
    nlohmann::ordered_json end;
    end["t"] = session.world().unscaledTime();
    end["event"] = "end";
    end["scene"] = session.world().activeScene().name;
    end["prefs"] = StoredValuesAsJson();
    // Removed before the end line is written, so that tearing down the session on return cannot
    // add events after it.
    Trace::SetSink(nullptr);
    out << end.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    return 0;
}

}  // namespace jv
