/*
 * Advances a game in frames of 1/60 s and runs the life of its objects. A component is registered
 * when attached, then woken, enabled and started, and after that called from the phase lists it
 * signed up for. Destroy and LoadScene only record a request; Frame carries it out after the
 * callbacks, which is what keeps the raw pointers in those lists valid while they are being
 * walked. Delayed calls are measured on a clock of scaled frames, so a time scale of zero halts
 * them together with the physics steps. The free functions at the end forward to whichever world
 * is current.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/trace.h"

namespace jv {

namespace detail {
// Changed through MakeCurrent, which moves the handle table pointer along with it.
World* gCurrentWorld = nullptr;
}  // namespace detail

namespace {
World*& gCurrent = detail::gCurrentWorld;

// Delays arrive as float seconds (1.2f, 0.01667f). A frame is the clock's
// grain, so a delay within a hundredth of a frame of a whole frame count is
// that frame count: 1.2 s fires on frame 72 and 0.01667 s repeats once per frame.
double ToFrames(float seconds) {
    // A delay that is not near a whole frame keeps its fraction: 0.025 s is 1.5 frames, so
    // scheduled at clock 10 it is due at 11.5 and fires on frame 12 at normal speed.
    double frames = static_cast<double>(seconds) * 60.0;
    double whole = std::round(frames);
    return std::fabs(frames - whole) < 0.01 ? whole : frames;
}

// Whole units keep the accumulator exact at normal speed. It reads 5 after the first frame (no
// step), then 10, 9, 8, 7 and 6 on the next five, each taking one step of 6, so six frames give
// five steps and end at 0.
constexpr double kFrameUnits = 5.0;  // a frame is 1/60 s = 5/300 s
constexpr double kStepUnits = 6.0;   // a physics step is 0.02 s = 6/300 s
}  // namespace

// The two globals must change together: handles resolve through the table pointer alone, and a
// null table makes every handle stale.
void World::MakeCurrent(World* w) {
    gCurrent = w;
    detail::gCurrentTable = w ? &w->table_ : nullptr;
}

// Remembers the world it displaces, so worlds can nest and the outer one returns when the inner
// one ends.
World::World() : previous_(gCurrent) { MakeCurrent(this); }

World::~World() {
    // Teardown runs with this world current, because the OnDestroy callbacks and the handles they
    // use resolve through the current table.
    World* saved = gCurrent;
    MakeCurrent(this);
    // Objects first: their components release physics bodies held by the systems.
    for (auto& o : objects_) o->destroying_ = true;
    // The handles are released only after this loop, so an OnDestroy can still reach other
    // objects. A component that never woke gets no call.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
    timers_.clear();
    // Handles held by systems must test false before the objects are freed.
    for (auto& o : objects_) {
        for (auto& c : o->components_) table_.Release(*c);
        table_.Release(*o);
    }
    // The lists cleared below hold raw pointers into what this line frees, so nothing may walk
    // them from here on.
    objects_.clear();
    components_.clear();
    fixedUpdates_.clear();
    updates_.clear();
    lateUpdates_.clear();
    startQueue_.clear();
    typeSlots_.clear();
    typeLists_.clear();
    typeIndex_.clear();
    systemOrder_.clear();
    systemSlots_.clear();
    // If another world was current when teardown began, it stays current; only the current world
    // hands over to its predecessor.
    MakeCurrent((saved == this) ? previous_ : saved);
}

void World::NoWorld() {
    std::fprintf(stderr, "jollyvale: no world is running\n");
    std::abort();
}

// The counter is shared by the whole process, so a slot number means the same in every world.
std::size_t World::NextSystemSlot() {
    static std::size_t next = 0;
    return next++;
}

// Atomic, so two threads asking at once still get different numbers.
std::size_t World::NextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// --- scenes -------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    // Registering a known name swaps the builder in place. Its position, which is the build index,
    // stays the same, so the indices of other scenes do not shift.
    for (auto& s : scenes_)
        if (s.first == name) {
            s.second = std::move(builder);
            return;
        }
    scenes_.emplace_back(name, std::move(builder));
}

int World::SceneIndex(const std::string& name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].first == name) return static_cast<int>(i);
    return -1;
}

// Only notes the request; Frame performs it as its last big step. If several valid requests arrive
// in one frame the last one wins, and a missing name leaves an earlier request standing.
void World::LoadScene(const std::string& name) {
    int index = SceneIndex(name);
    if (index < 0) {
        std::fprintf(stderr, "scene-missing: no scene named \"%s\"; staying in \"%s\"\n", name.c_str(),
                     active_.name.c_str());
        Trace::Emit("scene-missing", {{"name", name}});
        if (onSceneMissing) onSceneMissing(name);
        return;
    }
    pendingLoad_ = index;
}

void World::LoadScene(int buildIndex) {
    // With three scenes registered, 0 to 2 are accepted; -1 and 3 are reported and change nothing.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        std::fprintf(stderr, "scene-missing: no scene with build index %d\n", buildIndex);
        Trace::Emit("scene-missing", {{"name", std::to_string(buildIndex)}});
        if (onSceneMissing) onSceneMissing(std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = buildIndex;
}

// Loads on the spot instead of at the end of a frame, and reports an unknown name only through the
// return value. Call it from outside component callbacks, since the old scene's components are
// freed before it returns.
bool World::LoadSceneNow(const std::string& name) {
    int index = SceneIndex(name);
    if (index < 0) return false;
    DoSceneLoad(index);
    // No Frame is there to end, so the slots freed by the unload are made reusable here.
    table_.EndFrame();
    return true;
}

void World::DoSceneLoad(int index) {
    // Cleared first, so a LoadScene call made by a hook or by the builder survives as a request
    // for the end of a later frame.
    pendingLoad_ = -1;
    for (WorldSystem* s : systemOrder_) s->BeforeSceneUnload();
    // OnDisable/OnDestroy may create objects of the old scene; they go too.
    for (int round = 0; round < 16; ++round) {
        // The number of rounds is capped so that objects which keep recreating themselves in
        // OnDestroy cannot hold the load up forever.
        bool any = false;
        for (auto& o : objects_)
            if (!o->persistent_ && !o->destroying_) {
                // Marking runs no callbacks, so objects_ cannot change under this loop; the
                // callbacks wait for DestroyPending.
                MarkDestroy(*o);
                any = true;
            }
        if (!any) break;
        DestroyPending();
    }
    // Set before the builder runs, so code in the builder that asks for the active scene already
    // gets the new one.
    active_ = {scenes_[static_cast<size_t>(index)].first, index};
    ++sceneLoads_;
    sceneLoadFrame_ = frameCount_;
    // Each scene begins at the same physics phase: at normal speed its first frame takes no step
    // and its second takes one.
    fixedAccumulator_ = 0;
    Trace::Emit("scene", {{"name", active_.name}});
    {
        // Components attached while the batch is open are queued instead of woken, so an Awake can
        // find objects the builder made after its own. The scope closes before the AfterSceneLoad
        // hooks.
        BuildBatch batch(*this);
        scenes_[static_cast<size_t>(index)].second();
    }
    for (WorldSystem* s : systemOrder_) s->AfterSceneLoad();
    if (onSceneLoaded) onSceneLoaded();
}

// --- objects ------------------------------------------------------------------

void World::Register(Object& o) { table_.Register(o); }

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* o = owned.get();
    Register(*o);
    objects_.push_back(std::move(owned));
    o->registered_ = true;
    // The local values are kept, not the world ones, so a new child starts at its parent's
    // position rather than at the world origin.
    if (parent) o->transform_.SetParent(&parent->transform_, false);
    return o;
}

GameObject* World::Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent,
                               const std::string& name) {
    GameObject* o;
    {
        BuildBatch batch(*this);
        o = CreateObject(name.empty() ? "Clone" : name, parent);
        if (t) t(*o);
        // These are world values, applied after parenting and after the template, so they override
        // whatever the template set on the root. The batch is still open, so Awake sees the final
        // place. An empty template simply yields a bare object.
        o->transform_.SetPosition(position);
        o->transform_.SetRotation(rotation);
    }
    return o;
}

void World::OnComponentAttached(Component& c) {
    // Must come first: the ordering below compares generations, and registration is what assigns
    // them.
    Register(c);
    components_.push_back(&c);
    if (c.phases_ & kPhaseFixedUpdate) fixedUpdates_.push_back(&c);
    if (c.phases_ & kPhaseUpdate) updates_.push_back(&c);
    if (c.phases_ & kPhaseLateUpdate) lateUpdates_.push_back(&c);
    startQueue_.push_back(&c);
    startDirty_ = true;
    // Keyed like a scan: the owner's creation, then the component's.
    auto before = [](const Component* x, const Component* y) {
        // Example: A has generation 2, B has 3 and B's component 4. A component now added to A
        // gets 5 but sorts before B's, because 2 < 3 decides before the components are compared.
        return x->owner_->Generation() != y->owner_->Generation() ? x->owner_->Generation() < y->owner_->Generation()
                                                                  : x->Generation() < y->Generation();
    };
    // Inserting in place keeps each list equal to what the full scan in TypeIndex would produce
    // now.
    for (TypeList* t : typeLists_)
        if (t->test(&c)) t->list.insert(std::upper_bound(t->list.begin(), t->list.end(), &c, before), &c);
    // Outside a batch an active owner wakes the component at once. On an inactive owner it stays
    // asleep until OnActiveChanged reaches it.
    if (buildDepth_ > 0) {
        awakeQueue_.push_back(&c);
    } else if (c.owner_->activeInHierarchy()) {
        AwakeAndEnable(c);
    }
}

void World::AwakeAndEnable(Component& c) {
    if (c.destroying_) return;
    if (!c.awoken_) {
        // Set before the call, so an Awake that toggles its own object does not run a second time.
        // A disabled component is woken too; only OnEnable depends on enabled_.
        c.awoken_ = true;
        startDirty_ = true;
        c.Awake();
    }
    // All conditions are tested after Awake, which may have disabled, deactivated or destroyed the
    // component. enabledCalled_ pairs the calls: OnDisable runs only after an OnEnable, and
    // neither runs twice in a row.
    if (c.enabled_ && !c.enabledCalled_ && c.owner_->activeInHierarchy() && !c.destroying_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void World::FlushAwake() {
    // Take this batch's share first: an Awake that instantiates runs its own
    // batch to the end before the next of ours wakes.
    std::vector<Component*> mine = std::move(awakeQueue_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before new
    // components are queued.
    awakeQueue_.clear();
    // Components on inactive objects drop out of the queue here. Their awoken_ flag is still
    // false, so a later activation wakes them.
    for (Component* c : mine)
        if (!c->destroying_ && c->owner_->activeInHierarchy()) AwakeAndEnable(*c);
}

void World::OnActiveChanged(GameObject& o, bool nowActive) {
    if (nowActive) startDirty_ = true;
    // Walks by index and rereads the size, because a callback may add components to this object
    // and move the vector.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (nowActive) {
            if (!c.awoken_ && buildDepth_ > 0) continue;  // the batch will wake it
            AwakeAndEnable(c);
        } else if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
    }
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c.enabled_) {
        startDirty_ = true;
        // A component that has not woken yet is left alone; AwakeAndEnable reads enabled_ when its
        // turn comes.
        if (c.awoken_ && c.owner_->activeInHierarchy()) AwakeAndEnable(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void World::MarkDestroy(GameObject& o) {
    // Guarantees that an object is queued once. Parents enter the queue ahead of their children,
    // and children are taken whether or not they are persistent.
    if (o.destroying_) return;
    o.destroying_ = true;
    destroyQueue_.push_back(&o);
    for (Transform* ch : o.transform_.children()) MarkDestroy(ch->gameObject());
}

void World::Destroy(GameObject* obj) {
    if (obj) MarkDestroy(*obj);
}

void World::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj) return;
    // A zero or negative delay means the end of the current frame, without a timer.
    if (delaySeconds <= 0) {
        Destroy(obj);
        return;
    }
    Timer t;
    // Held as a handle, so if the object goes earlier by another route the timer finds nothing and
    // is dropped.
    t.destroyTarget = obj;
    t.due = scaledFrames_ + ToFrames(delaySeconds);
    t.seq = ++timerSeq_;
    // Every new timer has to lower this bound, or RunTimers would return early and miss it.
    earliestDue_ = std::min(earliestDue_, t.due);
    timers_.push_back(std::move(t));
}

void World::Destroy(Component* c) {
    if (!c || c->destroying_) return;
    c->destroying_ = true;
    componentDestroyQueue_.push_back(c);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Persistence belongs to the root, as in every engine: take the whole tree.
    GameObject* root = obj;
    while (root->transform_.parent()) root = &root->transform_.parent()->gameObject();
    // Marks the tree as it stands now; an object attached later keeps its own flag.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
}

// Runs the callbacks and releases the handles but frees no memory. All OnDisable calls come before
// the first OnDestroy, and handles are released last, so components of one object can still reach
// each other throughout.
void World::DestroyNow(GameObject& o) {
    for (auto& c : o.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : o.components_)
        if (c->awoken_) c->OnDestroy();
    for (auto& c : o.components_) {
        c->destroying_ = true;
        table_.Release(*c);
    }
    table_.Release(o);
}

void World::DestroyPending() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    // OnDestroy may destroy more; loop until the queues settle.
    std::vector<GameObject*> gone;
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is taken whole, so whatever the callbacks destroy lands in a fresh queue and
        // is handled by the next round.
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs) {
            // Children attached after the Destroy call (or during OnDestroy)
            // go with their parent; none may outlive it.
            auto markChildren = [&] {
                std::vector<Transform*> kids = o->transform_.children();
                for (Transform* ch : kids) MarkDestroy(ch->gameObject());
            };
            markChildren();
            DestroyNow(*o);
            markChildren();
            gone.push_back(o);
        }
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            // Reading the owner is valid even if it was handled above, since objects are freed
            // only at the very end.
            if (owner->destroying_) continue;  // went with its object
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            table_.Release(*c);
            // Every raw pointer to the component must be gone before the owner's list erases it
            // below, as that erase frees it.
            for (auto* v : {&components_, &fixedUpdates_, &updates_, &lateUpdates_, &startQueue_, &awakeQueue_})
                v->erase(std::remove(v->begin(), v->end(), c), v->end());
            for (TypeList* t : typeLists_) t->list.erase(std::remove(t->list.begin(), t->list.end(), c), t->list.end());
            auto& list = owner->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
            owner->RefreshPhases();
        }
    }
    if (gone.empty()) return;
    // The test reads the owner's flag, so it has to run while the objects still exist. Both queues
    // are empty by now, so each marked object has had its callbacks.
    for (auto* v : {&components_, &fixedUpdates_, &updates_, &lateUpdates_, &startQueue_, &awakeQueue_})
        v->erase(std::remove_if(v->begin(), v->end(), [](Component* c) { return c->owner_->destroying_; }),
                 v->end());
    for (TypeList* t : typeLists_)
        t->list.erase(std::remove_if(t->list.begin(), t->list.end(), [](Component* c) { return c->owner_->destroying_; }),
                      t->list.end());
    // Unhook surviving parents from dying children before anything is freed.
    for (GameObject* o : gone) {
        Transform* p = o->transform_.parent();
        // Only the top of a destroyed subtree has a surviving parent; links between dying objects
        // can be left, as both ends are freed together.
        if (p && !p->gameObject().destroying_) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &o->transform_), sib.end());
        }
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroying_; }),
                   objects_.end());
}

// The first query for a type scans all objects; from then on attaching and destroying components
// keep the list up to date. The result is the live list, so it can change under a caller that
// attaches components while iterating.
const std::vector<Component*>& World::TypeIndex(std::type_index type, TypeTest test) const {
    auto it = typeIndex_.find(type);
    if (it != typeIndex_.end()) return it->second->list;
    auto owned = std::make_unique<TypeList>();
    owned->test = test;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (test(c.get())) owned->list.push_back(c.get());
    // The list lives on the heap, so this pointer stays valid when the map grows.
    TypeList* raw = owned.get();
    typeLists_.push_back(raw);
    typeIndex_.emplace(type, std::move(owned));
    return raw->list;
}

GameObject* World::Find(const std::string& name) const {
    // objects_ is in creation order, so among active objects sharing a name the oldest is
    // returned.
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

// --- delayed calls --------------------------------------------------------------

void World::Schedule(Component& c, const std::string& op, float delay, float period, bool repeating) {
    Timer t;
    t.target = &c;
    t.op = op;
    // A negative delay counts as zero. Such a timer is due at once: it fires this frame if
    // RunTimers has yet to run, otherwise in the next.
    t.due = scaledFrames_ + std::max(0.0, ToFrames(delay));
    // A period under one frame would fire many times in one frame; the clock
    // has no finer grain, so it repeats every frame instead.
    t.period = repeating ? std::max(1.0, ToFrames(period)) : 0.0;
    t.seq = ++timerSeq_;
    earliestDue_ = std::min(earliestDue_, t.due);
    timers_.push_back(std::move(t));
}

// Only marks timers dead, because a call fired by RunTimers may cancel while that loop is using
// the vector. A null op matches every operation of the component; delayed destroys have no target
// and are never matched.
void World::Cancel(Component& c, const std::string* op) {
    for (auto& t : timers_)
        if (!t.dead && t.target.get() == &c && (!op || t.op == *op)) t.dead = true;
}

bool World::HasScheduled(const Component& c, const std::string* op) const {
    for (auto& t : timers_)
        if (!t.dead && t.target.get() == &c && (!op || t.op == *op)) return true;
    return false;
}

void World::RunTimers() {
    // The small margin lets a timer fire when summing fractional time scales leaves the clock a
    // hair short of its due time.
    const double now = scaledFrames_ + 1e-6;
    // Nothing can be due before the earliest due time ever scheduled since
    // the last look (a lower bound: cancelled timers only raise the truth).
    if (now < earliestDue_) return;
    // Each timer fires at most once a frame; a late repeating call catches
    // up one frame at a time instead of firing in a burst.
    std::vector<std::uint64_t>& fired = firedScratch_;
    fired.clear();
    // A call may schedule another with no delay, which then runs in the next pass of the same
    // frame. The cap ends an endless chain; what is left stays due for the following frame.
    for (int pass = 0; pass < 64; ++pass) {
        std::vector<std::pair<double, std::uint64_t>>& due = dueScratch_;
        due.clear();
        for (auto& t : timers_)
            if (!t.dead && t.due <= now && std::find(fired.begin(), fired.end(), t.seq) == fired.end())
                due.emplace_back(t.due, t.seq);
        if (due.empty()) {
            // Nothing due in the first pass means the bound was out of date, for instance after a
            // cancel, so it is recomputed and the rest is skipped.
            if (pass > 0) break;
            RefreshEarliestDue();
            return;
        }
        // A later pass can only find timers made by this one's calls: the
        // rest were due and fired (or died), or are still not due.
        const std::uint64_t seqBefore = timerSeq_;
        // Orders by due time, then by sequence, so timers due together fire in the order they were
        // scheduled.
        std::sort(due.begin(), due.end());
        for (size_t k = 0; k < due.size(); ++k) {
            const std::uint64_t seq = due[k].second;
            // Find again by sequence: firing may append timers and move the
            // vector. Timers are kept in sequence order.
            auto it = std::lower_bound(timers_.begin(), timers_.end(), seq,
                                       [](const Timer& t, std::uint64_t s) { return t.seq < s; });
            // An earlier call in this same pass may have cancelled the timer.
            if (it == timers_.end() || it->seq != seq || it->dead) continue;
            fired.push_back(seq);
            if (it->destroyTarget) {
                GameObject* o = it->destroyTarget.get();
                it->dead = true;
                // Only queues the object; it goes in the destroy step that follows in this frame.
                if (o) Destroy(o);
                continue;
            }
            Component* c = it->target.get();
            if (!c) {
                it->dead = true;
                continue;
            }
            // The name is copied and the timer updated before the call, because the call may
            // append timers and invalidate the iterator.
            std::string op = it->op;
            if (it->period > 0) {
                // Adding to the old due time, not to now, avoids drift: with a period of 1.5 and a
                // first due time of 10, the next are 11.5, 13 and 14.5, firing on frames 12, 13
                // and 15 at normal speed.
                it->due += it->period;
            } else {
                it->dead = true;
            }
            c->Call(op);
        }
        if (timerSeq_ == seqBefore) break;
    }
    // Also drops timers whose target has gone. The survivors keep their order, which the binary
    // search by sequence relies on.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const Timer& t) {
                                     return t.dead || (!t.target && !t.destroyTarget);
                                 }),
                  timers_.end());
    RefreshEarliestDue();
}

void World::RefreshEarliestDue() {
    // With no live timers the bound stays infinite, and RunTimers returns at its first check.
    earliestDue_ = std::numeric_limits<double>::infinity();
    for (auto& t : timers_)
        if (!t.dead) earliestDue_ = std::min(earliestDue_, t.due);
}

// --- the frame ------------------------------------------------------------------

void World::SortSystems() {
    // Systems with equal order keep their relative positions. The same order also serves input and
    // the scene hooks.
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](WorldSystem* a, WorldSystem* b) { return a->PhysicsOrder() < b->PhysicsOrder(); });
}

// Start runs before a component's first FixedUpdate as well as before its
// first Update, so a body fetched in Start is there for the first step.
// Components made by a Start wait for the next pass, as they would at the
// end of a creation-order scan.
void World::StartPending() {
    if (!startDirty_) return;
    // Cleared before the loop, so a Start that attaches or enables something raises it again for
    // the next pass.
    startDirty_ = false;
    const size_t n = startQueue_.size();
    bool started = false;
    for (size_t i = 0; i < n && i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // A component that is inactive or disabled stays queued, and activating or enabling it
        // sets startDirty_ again.
        if (!c->started_ && c->awoken_ && c->isActiveAndEnabled() && !c->IsDestroying()) {
            c->started_ = true;
            started = true;
            c->Start();
        }
    }
    if (started)
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                         [](Component* c) { return c->started_; }),
                          startQueue_.end());
}

// Those made during the pass wait for the next one.
void World::RunPhase(std::vector<Component*>& list, void (Component::*call)()) {
    const size_t n = list.size();
    // The count is fixed up front, and indexing survives the list growing during a call. Destroyed
    // components are still in memory here, since removal waits for DestroyPending.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->started_ && c->isActiveAndEnabled()) (c->*call)();
    }
}

void World::Frame() {
    ++frameCount_;
    // This sum is the clock for timers. At a scale of 0.5 a 60-frame delay takes 120 frames; at 0
    // it stands still while Update and LateUpdate go on running.
    scaledFrames_ += static_cast<double>(timeScale);

    // 1. input
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->Input();

    // 2. physics steps due
    fixedAccumulator_ += kFrameUnits * static_cast<double>(timeScale);
    // The margin keeps rounding from postponing a step that is due. A high time scale takes
    // several steps in one frame.
    while (fixedAccumulator_ >= kStepUnits - 1e-9) {
        fixedAccumulator_ -= kStepUnits;
        inFixedStep_ = true;
        StartPending();
        RunPhase(fixedUpdates_, &Component::FixedUpdate);
        for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->PhysicsStep(0.02f);
        inFixedStep_ = false;
    }

    // 3. Start, then Update
    StartPending();
    RunPhase(updates_, &Component::Update);

    // 4. delayed and repeating calls
    RunTimers();

    // 5. LateUpdate
    RunPhase(lateUpdates_, &Component::LateUpdate);

    // 6. destroyed objects go away
    DestroyPending();

    // 7. a requested scene load
    if (pendingLoad_ >= 0) DoSceneLoad(pendingLoad_);

    // Comes after the scene load, so slots freed by either kind of destruction are not handed out
    // again within this frame.
    table_.EndFrame();
}

void World::RunSeconds(double seconds) {
    // Rounds to the nearest frame: 0.01 s is 0.6 frames and runs one, 0.008 s is 0.48 and runs
    // none.
    auto frames = static_cast<std::int64_t>(std::llround(seconds * 60.0));
    for (std::int64_t i = 0; i < frames; ++i) Frame();
}

// --- free functions ---------------------------------------------------------------

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation, GameObject* parent) {
    return World::Current().Instantiate(t, position, rotation, parent);
}
void Destroy(GameObject* obj) { World::Current().Destroy(obj); }
void Destroy(GameObject* obj, float delaySeconds) { World::Current().Destroy(obj, delaySeconds); }
void DontDestroyOnLoad(GameObject* obj) { World::Current().DontDestroyOnLoad(obj); }
GameObject* Find(const std::string& name) { return World::Current().Find(name); }
GameObject* FindWithTag(const std::string& tag) { return World::Current().FindWithTag(tag); }
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
    return World::Current().FindGameObjectsWithTag(tag);
}
GameObject* CreateObject(const std::string& name, GameObject* parent) {
    return World::Current().CreateObject(name, parent);
}

namespace Time {
// A constant, because a frame stands for 1/60 s however long it really takes.
float unscaledDeltaTime() { return 1.0f / 60.0f; }
float time() { return static_cast<float>(World::Current().time()); }
double timeAsDouble() { return World::Current().time(); }
float timeScale() { return World::Current().timeScale; }
// Negative values become 0, so the clock can be paused through here but not run backwards.
void SetTimeScale(float s) { World::Current().timeScale = std::max(0.0f, s); }
std::int64_t frameCount() { return World::Current().frameCount(); }
}  // namespace Time

namespace SceneManager {
void LoadScene(const std::string& name) { World::Current().LoadScene(name); }
void LoadScene(int buildIndex) { World::Current().LoadScene(buildIndex); }
std::string ActiveSceneName() { return World::Current().activeScene().name; }
int ActiveSceneBuildIndex() { return World::Current().activeScene().buildIndex; }
}  // namespace SceneManager

namespace Random {
float Range(float a, float b) { return World::Current().random().Range(a, b); }
int Range(int a, int b) { return World::Current().random().Range(a, b); }
float value() { return World::Current().random().Value(); }
// Reseeding restarts the one generator that every call above draws from, so it affects all later
// draws in this world.
void InitState(std::uint64_t seed) { World::Current().random().Seed(seed); }
}  // namespace Random

namespace Physics {
Vector3 gravity() { return World::Current().gravity3D; }
void SetGravity(Vector3 g) { World::Current().gravity3D = g; }
}  // namespace Physics

}  // namespace jv
