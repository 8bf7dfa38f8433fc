#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace jv {

// dynamic_cast<T*> on a component, remembered per concrete type: whether a
// type converts to T, and by what offset, is the same for every object of
// that type. Scripts look components up every frame, and the cast itself
// walks the type's whole base list each time.
template <class T>
T* ComponentAs(Component* c) {
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type;  // null: free
        std::ptrdiff_t offset;       // -1: not a T
    };
    // A small open-addressed table per T: a T meets a handful of types.
    static constexpr std::size_t kEntries = 16;
    static thread_local Entry cache[kEntries];
    const std::type_info* type = &typeid(*c);
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    std::size_t i = ((bits >> 3) ^ (bits >> 9)) & (kEntries - 1);
    for (std::size_t probe = 0; probe < kEntries; ++probe, i = (i + 1) & (kEntries - 1)) {
        Entry& e = cache[i];
        if (e.type == type)
            return e.offset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        if (!e.type) {
            T* t = dynamic_cast<T*>(c);
            e = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : std::ptrdiff_t{-1}};
            return t;
        }
    }
    return dynamic_cast<T*>(c);  // the table is full: ask the long way
}

class GameObject : public Object {
public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }

    // Objects whose active flag the runner reports even though they are not
    // UI widgets (the contract's panels and banners).
    bool traced = false;
    bool IsTraced() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        static_cast<Component*>(raw)->phases_ = PhasesOf<T>();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o;
             o = o->transform_.parent() ? &o->transform_.parent()->gameObject() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs the named operation on every component that has it (host
    // messages, buttons). Returns whether any component had it.
    bool SendMessage(const std::string& opName, const std::string& arg = {});

    bool persistent() const { return persistent_; }
    // The phases some component here overrides (contact code skips objects
    // where nobody listens).
    unsigned phases() const { return phases_; }

private:
    friend class World;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void RefreshHierarchyActive();
    void RefreshPhases();

    Transform transform_;
    bool activeSelf_ = true;
    // Cached result of the own flag combined with the parent's. RefreshHierarchyActive has to run
    // after a change of parent, or this goes stale.
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool registered_ = false;
    // Union of the components' masks: one overriding Update (1) and one overriding LateUpdate (4)
    // give 5.
    unsigned phases_ = 0;
    // Declared last, so components are destroyed first, while the name and transform still exist.
    std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return owner_->transform(); }
// False, not a crash, for a component without an owner.
inline bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace jv
