#pragma once

// Which collider pairs touch, step by step, and what each side is told:
// Enter once when a pair starts touching, Stay on every later step it still
// touches, Exit once when it stops. A physics layer reports the pairs it
// finds touching after its world step (Touch), then Finish settles every
// pair before anybody hears of it, since a callback may disable or destroy
// colliders, and tells each side through `deliver` after the step, never
// inside it.
//
//     ledger.Touch(a, b, isTrigger, firstContact);   // for every touching pair
//     ledger.Finish([](C* self, C* other, bool trigger, ContactKind kind, const Info* info) { ... });
//
// A pair whose side was destroyed is forgotten without an Exit.

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/object.h"

namespace jv {

enum class ContactKind { Enter, Stay, Exit };

template <class C, class Info>
class ContactPairs {
public:
    void Touch(C* a, C* b, bool trigger, const Info& info) {
        if (!a || !b || a == b) return;
        Key key = KeyOf(*a, *b);
        auto [it, fresh] = now_.try_emplace(key);
        if (!fresh) return;  // one entry per pair, whichever side came first
        bool aFirst = a->Generation() < b->Generation();
        it->second = {Ref<C>(aFirst ? a : b), Ref<C>(aFirst ? b : a), trigger, info, order_++};
    }

    template <class Deliver>
    void Finish(Deliver&& deliver) {
        struct Notice {
            Pair pair;
            ContactKind kind;
        };
        std::vector<Notice> notices;
        std::vector<const Pair*> entered;
        for (auto& [key, p] : now_)
            if (!was_.count(key)) entered.push_back(&p);
        // Enters in the order the pairs were found, then the pairs that
        // went away, then the ones that keep touching.
        std::sort(entered.begin(), entered.end(), [](const Pair* x, const Pair* y) { return x->order < y->order; });
        for (const Pair* p : entered) notices.push_back({*p, ContactKind::Enter});
        for (auto& [key, p] : was_)
            if (!now_.count(key) && p.a && p.b) notices.push_back({p, ContactKind::Exit});
        for (auto& [key, p] : now_)
            if (was_.count(key)) notices.push_back({p, ContactKind::Stay});
        was_.swap(now_);
        now_.clear();
        order_ = 0;
        for (const Notice& n : notices) {
            const Info* info = n.kind == ContactKind::Exit ? nullptr : &n.pair.info;
            if (C* a = n.pair.a.get(); a && n.pair.b) deliver(a, n.pair.b.get(), n.pair.trigger, n.kind, info);
            if (C* b = n.pair.b.get(); b && n.pair.a) deliver(b, n.pair.a.get(), n.pair.trigger, n.kind, info);
        }
    }

    // Pairs touching after the last step.
    size_t size() const { return was_.size(); }
    void Clear() {
        was_.clear();
        now_.clear();
    }

private:
    using Key = std::pair<std::uint32_t, std::uint32_t>;
    struct Pair {
        Ref<C> a, b;  // a has the lower generation
        bool trigger = false;
        Info info{};
        std::uint64_t order = 0;
    };
    static Key KeyOf(const C& a, const C& b) {
        return a.Generation() < b.Generation() ? Key{a.Generation(), b.Generation()} : Key{b.Generation(), a.Generation()};
    }
    std::map<Key, Pair> was_, now_;
    std::uint64_t order_ = 0;
};

}  // namespace jv
