/*
 * Ties a component to its owner and to the current world. Named operations sit in ops_: Call runs
 * one at once, while Invoke and InvokeRepeating only check the name here and hand the timing to
 * World. The name and tag lookups read owner_ without a check, so the component must be attached
 * to a game object first.
 */
#include "platform/engine/component.h"

#include <cstdio>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace jv {

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_->tag == t; }

// Setting the value it already has does nothing, so the world hears only real changes. Without an
// owner just the flag changes.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) World::Current().OnComponentEnabledChanged(*this);
}


bool Component::Call(const std::string& opName, const std::string& arg) {
    auto it = ops_.find(opName);
    if (it == ops_.end()) return false;
    // Hold a share: the operation may re-register itself or destroy this component.
    OpFn fn = it->second.fn;
    (*fn)(arg);
    return true;
}

void Component::Invoke(const std::string& opName, float delaySeconds) {
    if (!HasOperation(opName)) {
        // An unknown name is reported and dropped, so nothing gets scheduled.
        std::fprintf(stderr, "Invoke: %s has no operation %s\n", owner_->name.c_str(), opName.c_str());
        return;
    }
    World::Current().Schedule(*this, opName, delaySeconds, 0, false);
}

void Component::InvokeRepeating(const std::string& opName, float delaySeconds, float periodSeconds) {
    if (!HasOperation(opName)) {
        std::fprintf(stderr, "InvokeRepeating: %s has no operation %s\n", owner_->name.c_str(),
                     opName.c_str());
        return;
    }
    World::Current().Schedule(*this, opName, delaySeconds, periodSeconds, true);
}

// The null pointer marks the overload that takes no name; IsInvoking uses the same convention.
void Component::CancelInvoke() { World::Current().Cancel(*this, nullptr); }
void Component::CancelInvoke(const std::string& opName) { World::Current().Cancel(*this, &opName); }
bool Component::IsInvoking(const std::string& opName) const {
    return World::Current().HasScheduled(*this, &opName);
}
bool Component::IsInvoking() const { return World::Current().HasScheduled(*this, nullptr); }

}  // namespace jv
