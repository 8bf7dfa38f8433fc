#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jv {

class World;

// Base of everything a handle can point at. The slot and generation are
// handed out by the world; a stale handle finds a newer generation and tests
// false instead of dangling.
class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t SlotIndex() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }
    // True from the Destroy call until the object goes away at the end of the frame.
    bool IsDestroying() const { return destroying_; }

private:
    friend class World;
    friend class ObjectTable;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    bool destroying_ = false;
};

// Slot table shared by objects and components of one world.
class ObjectTable {
public:
    void Register(Object& o);
    void Release(Object& o);
    Object* Resolve(std::uint32_t slot, std::uint32_t generation) const {
        if (slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.generation == generation && generation != 0 ? s.ptr : nullptr;
    }
    // Slots freed this frame become reusable only after the frame ends.
    void EndFrame();
    // Counts every release: a holder of raw pointers whose handles resolved
    // when this read the same number knows they all still do.
    std::uint64_t releases() const { return releases_; }

private:
    struct Slot {
        Object* ptr = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_{Slot{}};  // slot 0 is never used: a null handle
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> freedThisFrame_;
    std::uint64_t releases_ = 0;
    friend class World;
};

namespace detail {
extern ObjectTable* gCurrentTable;  // the current world's, kept by World
ObjectTable& EmptyTable();
}  // namespace detail

// Every handle resolves through this, so it stays inline.
inline ObjectTable& CurrentObjectTable() {
    return detail::gCurrentTable ? *detail::gCurrentTable : detail::EmptyTable();
}

// Handle to an object or component. Keep these across frames, never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) {  // NOLINT: handles are made from fresh pointers everywhere
        if (p) {
            slot_ = p->SlotIndex();
            generation_ = p->Generation();
        }
    }
    template <class U>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

    T* get() const {
        if (!slot_) return nullptr;
        return static_cast<T*>(CurrentObjectTable().Resolve(slot_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { slot_ = generation_ = 0; }
    // Unique for the life of the process: a stable key for maps and ordering.
    std::uint32_t generation() const { return generation_; }

private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace jv
