/*
 * Carries named calls from the game to one installed activity and brings text replies back to a
 * game object. Calls are traced and forwarded at once, while replies wait in an inbox until
 * HostSystem::Input delivers them in posting order. This state is file-wide, so every World shares
 * it.
 */
#include "platform/host/host.h"

#include "platform/engine/trace.h"

namespace jv {

namespace {
HostActivity* gActivity = nullptr;
std::string gReceiver = "Main Camera";
std::deque<std::pair<std::string, std::string>> gInbox;
bool gExit = false;

void Forward(const std::string& method, const HostArg& arg, TraceValue traced) {
    Trace::Emit("host", {{"method", method}, {"arg", std::move(traced)}});
    // Needs no activity, so an exit request registers even when none is installed.
    if (method == "gameExit") gExit = true;
    if (gActivity) gActivity->Call(method, arg);
}
}  // namespace

namespace Host {
void Call(const std::string& method) { Forward(method, std::monostate{}, std::monostate{}); }
void Call(const std::string& method, int arg) { Forward(method, arg, static_cast<std::int64_t>(arg)); }
void Call(const std::string& method, const std::string& arg) { Forward(method, arg, arg); }
void SetActivity(HostActivity* activity) { gActivity = activity; }
HostActivity* Activity() { return gActivity; }
void Post(const std::string& message, const std::string& text) { gInbox.emplace_back(message, text); }
void SetReceiver(const std::string& objectName) { gReceiver = objectName; }
const std::string& Receiver() { return gReceiver; }
bool ExitRequested() { return gExit; }
void ClearExitRequest() {
    gExit = false;
    // Replies still waiting are dropped along with the flag.
    gInbox.clear();
}
}  // namespace Host

void HostSystem::Input() {
    // Ticking first lets a reply posted by the activity here go out this same frame.
    if (gActivity) gActivity->Tick();
    // Most frames bring nothing (moving the queue out costs an allocation).
    if (gInbox.empty()) return;
    // Messages posted while delivering wait for the next frame.
    auto inbox = std::move(gInbox);
    // A moved-from deque has unspecified contents, so empty it before handlers post again.
    gInbox.clear();
    for (auto& [message, text] : inbox) {
        // Looked up per message, since a handler may change the receiver; without a match the
        // message is dropped.
        if (GameObject* o = World::Current().Find(gReceiver)) o->SendMessage(message, text);
    }
}

void ScriptedHost::Call(const std::string& method, const HostArg& arg) {
    calls.push_back({method, arg});
    if (method == "get_Show_Video_Button") Host::Post("GetValueOfVideoCallback", std::to_string(videoFlag));
    else if (method == "get_UI_Type") Host::Post("GetUIType", std::to_string(uiType));
    else if (method == "get_Show_Cm_Button") Host::Post("GetValueOfCommentCallback", "0");
}

int ScriptedHost::Count(const std::string& method) const {
    int n = 0;
    for (auto& c : calls) n += c.method == method;
    return n;
}

}  // namespace jv
