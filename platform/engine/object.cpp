#include "platform/engine/object.h"

#include "platform/engine/world.h"

namespace jv {

namespace {
// Generations are unique across every world of the process, so a handle kept
// in a static from an earlier world (a test, a restarted session) never
// resolves to an object of a later one.
std::uint32_t gNextGeneration = 1;
}  // namespace

void ObjectTable::Register(Object& o) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& s = slots_[index];
    s.ptr = &o;
    s.generation = ++gNextGeneration;
    o.slot_ = index;
    o.generation_ = s.generation;
}

void ObjectTable::Release(Object& o) {
    if (o.slot_ == 0 || o.slot_ >= slots_.size()) return;
    Slot& s = slots_[o.slot_];
    if (s.ptr != &o) return;
    s.ptr = nullptr;
    s.generation = 0;
    ++releases_;
    freedThisFrame_.push_back(o.slot_);
    o.slot_ = 0;
}

void ObjectTable::EndFrame() {
    free_.insert(free_.end(), freedThisFrame_.begin(), freedThisFrame_.end());
    freedThisFrame_.clear();
}

namespace detail {
ObjectTable* gCurrentTable = nullptr;
ObjectTable& EmptyTable() {
    // With no world every handle is stale.
    static ObjectTable empty;
    return empty;
}
}  // namespace detail

}  // namespace jv
