#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/engine/object.h"

namespace jv {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Collider;
struct Collision;

// The per-frame calls and per-step contact calls a component may take. The
// world keeps a list per phase of only the components that override it.
enum ComponentPhase : unsigned {
    kPhaseUpdate = 1u << 0,
    kPhaseFixedUpdate = 1u << 1,
    kPhaseLateUpdate = 1u << 2,
    kPhaseCollisionStay2D = 1u << 3,
    kPhaseTriggerStay2D = 1u << 4,
    kPhaseCollisionStay = 1u << 5,
    kPhaseTriggerStay = 1u << 6,
    kPhaseAll = ~0u,
};

// Behaviour attached to a game object. The world calls the lifecycle in the
// order of the frame clock: Awake when created (once the object is active),
// OnEnable/OnDisable, Start once before the first Update, then Update,
// FixedUpdate per physics step, LateUpdate, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    inline Transform& transform() const;  // defined with GameObject
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    inline bool isActiveAndEnabled() const;  // defined with GameObject
    // The per-frame phases this component's type overrides (all, for a type
    // not added through AddComponent).
    unsigned phases() const { return phases_; }

    template <class T>
    T* GetComponent() const;

    // Named operations: the same registry serves delayed calls, host messages,
    // UI buttons and the automation script.
    template <class C>
    void Operation(const std::string& opName, void (C::*fn)()) {
        ops_[opName] = Op{MakeOp([this, fn](const std::string&) { (static_cast<C*>(this)->*fn)(); }), false};
    }
    template <class C>
    void Operation(const std::string& opName, void (C::*fn)(const std::string&)) {
        ops_[opName] = Op{MakeOp([this, fn](const std::string& a) { (static_cast<C*>(this)->*fn)(a); }), true};
    }
    void Operation(const std::string& opName, std::function<void()> fn) {
        ops_[opName] = Op{MakeOp([fn = std::move(fn)](const std::string&) { fn(); }), false};
    }
    bool HasOperation(const std::string& opName) const { return ops_.count(opName) != 0; }
    // Runs the operation now; false if this component has none of that name.
    bool Call(const std::string& opName, const std::string& arg = {});

    void Invoke(const std::string& opName, float delaySeconds);
    void InvokeRepeating(const std::string& opName, float delaySeconds, float periodSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& opName);
    bool IsInvoking(const std::string& opName) const;
    bool IsInvoking() const;

    // UI widgets answer true: the runner traces their object's active flag.
    virtual bool TracesActive() const { return false; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class World;
    friend class GameObject;
    // Shared, so a call can keep its operation alive (it may re-register
    // itself or destroy this component) without copying it every time.
    using OpFn = std::shared_ptr<const std::function<void(const std::string&)>>;
    struct Op {
        OpFn fn;
        bool takesArg = false;
    };
    template <class F>
    static OpFn MakeOp(F&& f) {
        return std::make_shared<const std::function<void(const std::string&)>>(std::forward<F>(f));
    }
    GameObject* owner_ = nullptr;
    unsigned phases_ = kPhaseAll;  // set from the concrete type when added
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    std::unordered_map<std::string, Op> ops_;
};

// Which phases a component type overrides, read from its type when it is
// added: &T::Update names Component::Update unless some class on the way
// down to T declares its own. Anything this cannot see (a private or
// overloaded override) counts as overridden, so no override is ever skipped.
namespace phase_detail {
#define JV_PHASE_OVERRIDDEN(Name, Fn, Sig)                                         \
    template <class T>                                                              \
    constexpr bool Name() {                                                         \
        if constexpr (requires { &T::Fn; }) {                                       \
            return !std::is_same_v<decltype(&T::Fn), Sig>;                          \
        } else {                                                                    \
            return true;                                                            \
        }                                                                           \
    }
JV_PHASE_OVERRIDDEN(OverridesUpdate, Update, void (Component::*)())
JV_PHASE_OVERRIDDEN(OverridesFixedUpdate, FixedUpdate, void (Component::*)())
JV_PHASE_OVERRIDDEN(OverridesLateUpdate, LateUpdate, void (Component::*)())
JV_PHASE_OVERRIDDEN(OverridesCollisionStay2D, OnCollisionStay2D, void (Component::*)(const Collision2D&))
JV_PHASE_OVERRIDDEN(OverridesTriggerStay2D, OnTriggerStay2D, void (Component::*)(Collider2D&))
JV_PHASE_OVERRIDDEN(OverridesCollisionStay, OnCollisionStay, void (Component::*)(const Collision&))
JV_PHASE_OVERRIDDEN(OverridesTriggerStay, OnTriggerStay, void (Component::*)(Collider&))
#undef JV_PHASE_OVERRIDDEN
}  // namespace phase_detail

template <class T>
constexpr unsigned PhasesOf() {
    static_assert(std::is_base_of_v<Component, T>);
    using namespace phase_detail;
    return (OverridesUpdate<T>() ? kPhaseUpdate : 0u) | (OverridesFixedUpdate<T>() ? kPhaseFixedUpdate : 0u) |
           (OverridesLateUpdate<T>() ? kPhaseLateUpdate : 0u) |
           (OverridesCollisionStay2D<T>() ? kPhaseCollisionStay2D : 0u) |
           (OverridesTriggerStay2D<T>() ? kPhaseTriggerStay2D : 0u) |
           (OverridesCollisionStay<T>() ? kPhaseCollisionStay : 0u) | (OverridesTriggerStay<T>() ? kPhaseTriggerStay : 0u);
}

}  // namespace jv
