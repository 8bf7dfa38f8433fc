#pragma once

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/world.h"

namespace jv {

using HostArg = std::variant<std::monostate, int, std::string>;

// The publisher's host activity: the game calls methods by name and the
// host answers later with named messages (one text argument) to an object.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void Call(const std::string& method, const HostArg& arg) = 0;
    // Called once per frame on the main loop (overlays, timed answers).
    virtual void Tick() {}
};

namespace Host {
// Every call goes through here: traced, then passed to the installed activity.
void Call(const std::string& method);
void Call(const std::string& method, int arg);
void Call(const std::string& method, const std::string& arg);
void SetActivity(HostActivity* activity);  // nullptr: calls go nowhere
HostActivity* Activity();

// Messages from the host are queued and delivered on the main loop, at the
// start of the next frame, to the object the bridge named.
void Post(const std::string& message, const std::string& text = {});
void SetReceiver(const std::string& objectName);
const std::string& Receiver();
// "gameExit" asks the app to close; the window loop and the runner watch this.
bool ExitRequested();
void ClearExitRequest();
}  // namespace Host

class HostSystem : public WorldSystem {
public:
    void Input() override;
    int PhysicsOrder() const override { return -10; }
};

// Stand-in for tests and the headless runner: records every call and answers
// the flag queries from its settings. A rewarded video answers only when the
// script says so (host GetVideoCallback true|false).
class ScriptedHost : public HostActivity {
public:
    int videoFlag = 0;   // answer to get_Show_Video_Button
    int uiType = 1;      // answer to get_UI_Type
    void Call(const std::string& method, const HostArg& arg) override;
    struct Record {
        std::string method;
        HostArg arg;
    };
    std::vector<Record> calls;
    int Count(const std::string& method) const;
};

}  // namespace jv
