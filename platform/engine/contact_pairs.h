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
        bool aFirst = a->Generation() < b->Generation();
        C* first = aFirst ? a : b;
        C* second = aFirst ? b : a;
        // Repeats are weeded out in Finish: the first report of a pair wins.
        now_.push_back({KeyOf(first->Generation(), second->Generation()), Ref<C>(first), Ref<C>(second), trigger, info,
                        order_++});
    }

    template <class Deliver>
    void Finish(Deliver&& deliver) {
        // Both sets are kept sorted by key, so this step's pairs meet the last
        // step's in a merge walk, with no tree rebuilt node by node per step.
        std::sort(now_.begin(), now_.end(),
                  [](const Pair& x, const Pair& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
        now_.erase(std::unique(now_.begin(), now_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   now_.end());
        // The sets are held here while the sides hear of them: a callback
        // may clear the ledger (a scene going away).
        std::vector<Pair> now = std::move(now_), was = std::move(was_);
        now_.clear();
        was_.clear();
        order_ = 0;
        const std::uint64_t clears = clears_;
        std::vector<Notice> notices = std::move(notices_);
        notices.clear();
        // Enters in the order the pairs were found, then the pairs that
        // went away, then the ones that keep touching.
        for (size_t i = 0, j = 0; i < now.size(); ++i) {
            while (j < was.size() && was[j].key < now[i].key) ++j;
            if (j == was.size() || was[j].key != now[i].key) notices.push_back({&now[i], ContactKind::Enter});
        }
        std::sort(notices.begin(), notices.end(),
                  [](const Notice& x, const Notice& y) { return x.pair->order < y.pair->order; });
        for (size_t i = 0, j = 0; j < was.size(); ++j) {
            while (i < now.size() && now[i].key < was[j].key) ++i;
            if (i < now.size() && now[i].key == was[j].key) continue;
            if (was[j].a && was[j].b) notices.push_back({&was[j], ContactKind::Exit});
        }
        for (size_t i = 0, j = 0; i < now.size(); ++i) {
            while (j < was.size() && was[j].key < now[i].key) ++j;
            if (j < was.size() && was[j].key == now[i].key) notices.push_back({&now[i], ContactKind::Stay});
        }
        for (const Notice& n : notices) {
            const Info* info = n.kind == ContactKind::Exit ? nullptr : &n.pair->info;
            if (C* a = n.pair->a.get(); a && n.pair->b) deliver(a, n.pair->b.get(), n.pair->trigger, n.kind, info);
            if (C* b = n.pair->b.get(); b && n.pair->a) deliver(b, n.pair->a.get(), n.pair->trigger, n.kind, info);
        }
        // Buffers are kept for the next step.
        if (clears_ == clears) was_ = std::move(now);
        was.clear();
        if (now_.empty()) now_ = std::move(was);
        notices.clear();
        notices_ = std::move(notices);
    }

    // Pairs touching after the last step.
    size_t size() const { return was_.size(); }
    void Clear() {
        was_.clear();
        now_.clear();
        ++clears_;
    }

private:
    // The two generations, lower first, in one number: it orders as the pair would.
    using Key = std::uint64_t;
    static Key KeyOf(std::uint32_t lower, std::uint32_t higher) { return (Key{lower} << 32) | higher; }
    struct Pair {
        Key key;
        Ref<C> a, b;  // a has the lower generation
        bool trigger = false;
        Info info{};
        std::uint64_t order = 0;
    };
    struct Notice {
        const Pair* pair;
        ContactKind kind;
    };
    std::vector<Pair> was_, now_;  // by key, one entry per pair
    std::vector<Notice> notices_;
    std::uint64_t order_ = 0;
    std::uint64_t clears_ = 0;
};

}  // namespace jv
