#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/engine/object.h"

namespace jv {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Collider;
struct Collision;

// Behaviour attached to a game object. The world calls the lifecycle in the
// order of the frame clock: Awake when created (once the object is active),
// OnEnable/OnDisable, Start once before the first Update, then Update,
// FixedUpdate per physics step, LateUpdate, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Named operations: the same registry serves delayed calls, host messages,
    // UI buttons and the automation script.
    template <class C>
    void Operation(const std::string& opName, void (C::*fn)()) {
        ops_[opName] = Op{[this, fn](const std::string&) { (static_cast<C*>(this)->*fn)(); }, false};
    }
    template <class C>
    void Operation(const std::string& opName, void (C::*fn)(const std::string&)) {
        ops_[opName] = Op{[this, fn](const std::string& a) { (static_cast<C*>(this)->*fn)(a); }, true};
    }
    void Operation(const std::string& opName, std::function<void()> fn) {
        ops_[opName] = Op{[fn = std::move(fn)](const std::string&) { fn(); }, false};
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
    struct Op {
        std::function<void(const std::string&)> fn;
        bool takesArg = false;
    };
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    std::unordered_map<std::string, Op> ops_;
};

}  // namespace jv
