/*
 * Keeps a game object's active state and its component list, and passes changes on to the current
 * world. SetActive flips the object's own flag, then RefreshHierarchyActive carries the effect
 * down the transform tree. The world is notified only while registered_ is set.
 */
#include "platform/engine/game_object.h"

#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace jv {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::IsTraced() const {
    if (traced) return true;
    for (auto& c : components_)
        if (c->TracesActive()) return true;
    return false;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (IsTraced()) Trace::Emit("ui", {{"object", name}, {"active", on}});
    RefreshHierarchyActive();
}

// An object whose own flag is on still counts as inactive under an inactive parent. The new value
// is stored before the recursion because children read their parent's activeInHierarchy_.
void GameObject::RefreshHierarchyActive() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (registered_) World::Current().OnActiveChanged(*this, now);
    }
    for (Transform* c : transform_.children()) c->gameObject().RefreshHierarchyActive();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    phases_ |= c->phases_;
    components_.push_back(std::move(c));
    if (registered_) World::Current().OnComponentAttached(ref);
}

// Rebuilds the mask from zero, since Attach only adds bits and cannot drop those of a component
// that has gone.
void GameObject::RefreshPhases() {
    phases_ = 0;
    for (auto& c : components_) phases_ |= c->phases_;
}

bool GameObject::SendMessage(const std::string& opName, const std::string& arg) {
    bool any = false;
    // Index loop: an operation may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->HasOperation(opName)) {
            any = true;
            c->Call(opName, arg);
        }
    }
    return any;
}

}  // namespace jv
