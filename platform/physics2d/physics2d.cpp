/*
 * Runs 2D rigid bodies and colliders on a Box2D world and tells components which colliders touch.
 * Rigidbody2D makes its Box2D body in Awake and Collider2D builds fixtures in OnEnable, on the
 * body found for it or else on a static body of its own. PhysicsStep copies changed transforms in,
 * steps Box2D, writes moved bodies back and then sends Enter, Exit and Stay. Contact callbacks
 * only queue events, which Settle nets per collider pair before any game code runs. Transform
 * versions and built scales tell what changed since the last sync. Angles are degrees on this side
 * and radians inside Box2D.
 */
#include "platform/physics2d/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

#include "platform/engine/game_object.h"
#include "platform/engine/polygon.h"
#include "platform/engine/transform.h"

namespace jv {

namespace {

// Degrees per radian: multiply what comes out of Box2D, divide what goes in, so 90 / kDeg is about
// 1.571.
constexpr float kDeg = 180.0f / 3.14159265358979f;

b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
// Positive degrees turn counter-clockwise: (1, 0) by 90 gives (0, 1).
Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees / kDeg, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

Physics2DSystem& SystemHere() { return Physics2DSystem::Of(World::Current()); }
// For paths that may run while no world is current, such as detaching and destroying; callers must
// check for null.
Physics2DSystem* SystemIfAny() {
    return World::HasCurrent() ? World::Current().FindSystem<Physics2DSystem>() : nullptr;
}

// The user data holds the address Attach stored, so a fixture must be gone before its collider's
// memory is.
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Slots not named here, such as 3, stay empty, and NameToLayer never matches those.
std::array<std::string, 32> DefaultLayerNames() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

// One table for the whole process, built on first use; BeforeSceneUnload puts the defaults back.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = DefaultLayerNames();
    return names;
}

// Polygons Box2D accepts: 3 to 8 vertices with some area.
bool AddPolygon(b2Body* body, b2FixtureDef& def, const std::vector<b2Vec2>& pts, std::vector<b2Fixture*>& out) {
    if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) return false;
    // Box2D swaps a degenerate outline for a unit box; refuse it first.
    float area = 0;
    // The cross products add up to twice the signed area. Neighbouring corners closer than half of
    // b2_linearSlop (0.25 is that half squared) are refused because Box2D would weld them into
    // one, which could leave fewer than three.
    for (size_t i = 0; i < pts.size(); ++i) {
        const b2Vec2& u = pts[i];
        const b2Vec2& v = pts[(i + 1) % pts.size()];
        area += b2Cross(u, v);
        if (b2DistanceSquared(u, v) < 0.25f * b2_linearSlop * b2_linearSlop) return false;
    }
    // The sign only tells the winding, so the size alone is tested.
    if (std::fabs(area) < 1e-6f) return false;
    b2PolygonShape shape;
    shape.Set(pts.data(), static_cast<int32>(pts.size()));
    def.shape = &shape;
    out.push_back(body->CreateFixture(&def));
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

struct Physics2DSystem::Impl : b2ContactListener, b2ContactFilter {
    // Lets ShouldCollide reach the layer matrix and the ignored pairs; set by the system's
    // constructor.
    Physics2DSystem* owner = nullptr;
    struct BodyOne {
        Ref<Rigidbody2D> ref;
        Rigidbody2D* raw;  // good while no object has gone (see the statics)
    };
    std::vector<BodyOne> bodies;  // creation order
    // Colliders on their own static body, with their pointers for the steps
    // in which no object of the world has gone since the handles were read.
    struct StaticOne {
        Ref<Collider2D> ref;
        Collider2D* raw;
    };
    std::vector<StaticOne> staticOnes;
    // The table and its release count when the two lists' handles were last read.
    const ObjectTable* handlesTable = nullptr;
    // If this differs from the table's count, some object has gone and a raw pointer in the lists
    // may dangle, so the refs must be asked instead.
    std::uint64_t handlesReleases = 0;
    // Generations with the lower one first, the order that both Ignore and Collides build, so the
    // arguments may come either way round.
    std::set<std::pair<std::uint32_t, std::uint32_t>> ignoredPairs;

    // One begin or end of a contact between two fixtures, not two colliders. The contact data is
    // copied because the b2Contact may no longer exist when Settle reads it.
    struct Event {
        bool begin = true;
        bool trigger = false;
        Ref<Collider2D> a, b;
        std::vector<b2Vec2> points;
        b2Vec2 normal{0, 0};  // from a to b
        b2Vec2 relative{0, 0};  // velocity of b minus a at the contact
    };
    std::vector<Event> events;
    // Touching collider pairs, keyed by generations in ascending order so a
    // pair is one entry whichever fixture Box2D lists first.
    using Key = std::pair<std::uint32_t, std::uint32_t>;
    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower generation
        // A collider can own several fixtures (triangles, edge segments). If two triangles of one
        // polygon touch a wall this is 2, and Exit waits until both have ended.
        int count = 0;         // live fixture contacts between them
        bool trigger = false;
        // Set along with Enter and cleared by DeliverStays, so a pair's first Stay comes one step
        // after its Enter.
        bool enteredThisStep = false;
    };
    std::map<Key, Pair> pairs;
    enum class Kind { Enter, Stay, Exit };
    struct Notice {
        Ref<Collider2D> a, b;
        bool trigger;
        Kind kind;
        std::vector<b2Vec2> points;
        b2Vec2 normal, relative;
    };
    std::vector<Notice> notices;  // Enter/Exit waiting to be told, in order
    // True while Settle walks the notices; a nested Settle then adds to the queue and leaves the
    // telling to the outer one.
    bool dispatching = false;
    // Copies of the touching pairs, so callbacks may change the map during the walk; as a member
    // it keeps its capacity between steps.
    std::vector<Pair> stayScratch;

    // Generations 7 and 3 give {3, 7} in either argument order.
    static Key KeyOf(const Ref<Collider2D>& a, const Ref<Collider2D>& b) {
        return a.generation() < b.generation() ? Key{a.generation(), b.generation()}
                                                : Key{b.generation(), a.generation()};
    }

    // Tells one side of a touch: the components on self's object, then those on its rigidbody's
    // object if that is another one. Callers run it twice with the sides swapped; selfIsA says
    // which way the event's vectors must be turned.
    static void Deliver(Collider2D* self, Collider2D* other, bool trigger, Kind kind, const Event* e, bool selfIsA) {
        if (!self || !other) return;
        Collision2D col;
        if (!trigger) {
            col.collider = other;
            col.otherCollider = self;
            col.rigidbody = other->attachedRigidbody();
            col.gameObject = &other->gameObject();
            if (e) {
                // The event's normal runs from a to b. Each side gets it pointing from the other
                // collider towards itself, so it is negated for a.
                b2Vec2 n = selfIsA ? -e->normal : e->normal;
                for (auto& p : e->points) col.contacts.push_back({V(p), V(n)});
                // Each side reads the other's velocity minus its own. With a at rest and b moving
                // at (0, -2), a reads (0, -2) and b reads (0, 2).
                col.relativeVelocity = V(selfIsA ? e->relative : -e->relative);
            }
        }
        Ref<Collider2D> otherRef(other);
        // Stay goes only to components that override it: the others' are empty.
        const unsigned stay = kind != Kind::Stay ? 0u : trigger ? kPhaseTriggerStay2D : kPhaseCollisionStay2D;
        GameObject* targets[2] = {&self->gameObject(), nullptr};
        // Skipped when the body sits on the collider's own object, whose components would
        // otherwise hear the touch twice.
        if (auto* rb = self->attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
        for (GameObject* target : targets) {
            // An object on its way out hears nothing (this also keeps the
            // world's own teardown from running game code).
            if (!target || target->IsDestroying()) continue;
            Ref<GameObject> targetRef(target);
            // By index: a callback may add components. Only a callback can
            // make the handles go stale, so they are looked at again only
            // after one ran.
            if (!targetRef) continue;
            bool called = false;
            for (size_t i = 0; i < target->components().size(); ++i) {
                if (called) {
                    // The callback destroyed the target, so its component list must not be read
                    // again.
                    if (!targetRef) break;
                    called = false;
                }
                Component* c = target->components()[i].get();
                if (stay && !(c->phases() & stay)) continue;
                if (!c->isActiveAndEnabled()) continue;
                // An earlier callback may have destroyed the other collider; col and *other would
                // then refer to a dead object, so nobody further is told.
                if (!otherRef) return;
                called = true;
                if (trigger) {
                    if (kind == Kind::Stay) c->OnTriggerStay2D(*other);
                    else if (kind == Kind::Enter) c->OnTriggerEnter2D(*other);
                    else c->OnTriggerExit2D(*other);
                } else {
                    if (kind == Kind::Stay) c->OnCollisionStay2D(col);
                    else if (kind == Kind::Enter) c->OnCollisionEnter2D(col);
                    else c->OnCollisionExit2D(col);
                }
            }
        }
    }

    // Applies the queued begin/end reports (all, or only those of `only`) and
    // sends one Enter or Exit per pair whose touching changed: a shape that
    // was rebuilt in place (a scale change) ends and begins again and sends
    // nothing.
    void Settle(const Collider2D* only) {
        // With `only` given, events of other colliders go back to the queue in their old order and
        // wait for a later Settle.
        std::vector<Event> mine;
        if (!only) {
            mine.swap(events);
        } else {
            std::vector<Event> rest;
            for (auto& e : events)
                (e.a == only || e.b == only ? mine : rest).push_back(std::move(e));
            events.swap(rest);
        }
        if (mine.empty()) return;
        // One entry per pair in this batch: `before` is the contact count ahead of the pair's
        // first event, and `last` its latest begin, which supplies Enter's contact data. The
        // pointer stays valid because `mine` is not resized from here on.
        struct Change {
            Key key;
            int before;
            const Event* last;
        };
        std::vector<Change> changes;
        for (auto& e : mine) {
            Key key = KeyOf(e.a, e.b);
            auto it = pairs.find(key);
            int before = it == pairs.end() ? 0 : it->second.count;
            auto ch = std::find_if(changes.begin(), changes.end(), [&](const Change& c) { return c.key == key; });
            if (ch == changes.end()) {
                changes.push_back({key, before, &e});
                ch = changes.end() - 1;
            }
            if (e.begin) {
                Pair& p = pairs[key];
                // A count rising from zero fills in the sides again, lower generation first. For a
                // shape rebuilt in place, the count goes 1, 0, 1: before and after are both above
                // zero, so no notice is made.
                if (p.count++ == 0) {
                    bool aFirst = e.a.generation() < e.b.generation();
                    p.a = aFirst ? e.a : e.b;
                    p.b = aFirst ? e.b : e.a;
                    p.trigger = e.trigger;
                }
                ch->last = &e;
            } else if (it != pairs.end() && it->second.count > 0) {
                // An end without a counted begin is dropped, so the count cannot go below zero.
                --it->second.count;
            }
        }
        // Settle every pair before anybody hears of it: a callback may
        // disable or destroy colliders, which settles them again from inside
        // the dispatch and erases pairs we would otherwise still be holding.
        for (const Change& ch : changes) {
            auto it = pairs.find(ch.key);
            int after = it == pairs.end() ? 0 : it->second.count;
            if (ch.before == 0 && after > 0) {
                it->second.enteredThisStep = true;
                // The sides come from the event and not from the pair, because the normal runs
                // from the event's a to its b, and the pair may hold them the other way round.
                notices.push_back({ch.last->a, ch.last->b, ch.last->trigger, Kind::Enter, ch.last->points, ch.last->normal,
                                   ch.last->relative});
            } else if (it != pairs.end() && after == 0) {
                // A touch that both began and ended within the batch has before 0 and after 0: its
                // entry is erased and nobody hears of it.
                if (ch.before > 0) notices.push_back({it->second.a, it->second.b, it->second.trigger, Kind::Exit, {}, {0, 0}, {0, 0}});
                pairs.erase(it);
            }
        }
        // A Settle from inside a callback only queues: its Exits come after
        // the Enters already queued, so both sides hear Enter before Exit.
        if (dispatching) return;
        dispatching = true;
        // The size is read again on each turn, so notices queued by callbacks are told by this
        // same loop.
        for (size_t i = 0; i < notices.size(); ++i) {
            Notice n = notices[i];  // by value: the queue may grow under us
            Event e;
            e.points = std::move(n.points);
            e.normal = n.normal;
            e.relative = n.relative;
            // Exit has no contact data; Deliver then leaves the contacts and the relative velocity
            // at their defaults.
            const Event* ev = n.kind == Kind::Enter ? &e : nullptr;
            Deliver(n.a.get(), n.b.get(), n.trigger, n.kind, ev, true);
            // The refs are resolved again here, since the first delivery may have destroyed either
            // collider; Deliver returns on null.
            Deliver(n.b.get(), n.a.get(), n.trigger, n.kind, ev, false);
        }
        notices.clear();
        dispatching = false;
    }

    // Whether a component Deliver would reach overrides the phase.
    static bool Listens(Collider2D& self, unsigned phase) {
        GameObject& go = self.gameObject();
        if (go.phases() & phase) return true;
        Rigidbody2D* rb = self.attachedRigidbody();
        return rb && (rb->gameObject().phases() & phase);
    }

    // Stay for every pair that was already touching before this step.
    void DeliverStays() {
        stayScratch.clear();
        for (auto it = pairs.begin(); it != pairs.end();) {
            Pair& p = it->second;
            if (!p.a || !p.b) {  // a side is gone: forget the pair quietly
                // No Exit is sent here: Deliver needs both colliders and one no longer exists.
                it = pairs.erase(it);
                continue;
            }
            // Copied before any callback runs, since a Settle inside one may erase entries of
            // `pairs`.
            if (!p.enteredThisStep) stayScratch.push_back(p);
            p.enteredThisStep = false;
            ++it;
        }
        for (const Pair& p : stayScratch) {
            // Most pairs (walls, floors, pieces) have nobody listening for Stay.
            const unsigned phase = p.trigger ? kPhaseTriggerStay2D : kPhaseCollisionStay2D;
            Collider2D* a = p.a.get();
            if (a && Listens(*a, phase)) Deliver(a, p.b.get(), p.trigger, Kind::Stay, nullptr, true);
            Collider2D* b = p.b.get();
            if (b && Listens(*b, phase)) Deliver(b, p.a.get(), p.trigger, Kind::Stay, nullptr, false);
        }
    }

    // Called by Box2D in the middle of a step or while a fixture or body is being destroyed. The
    // world may be locked then, so this only queues and runs no game code.
    void Record(b2Contact* c, bool begin) {
        Collider2D* a = ColliderOf(c->GetFixtureA());
        Collider2D* b = ColliderOf(c->GetFixtureB());
        if (!a || !b) return;
        Event e;
        e.begin = begin;
        // One sensor is enough to make the touch a trigger for both sides.
        e.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        e.a = Ref<Collider2D>(a);
        e.b = Ref<Collider2D>(b);
        // Sensor contacts have no manifold points and an end has none worth reading, so those
        // events keep empty points and zero vectors.
        if (begin && !e.trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            e.normal = wm.normal;
            int n = c->GetManifold()->pointCount;
            for (int i = 0; i < n; ++i) e.points.push_back(wm.points[i]);
            // The velocities are taken at the first contact point so that spin counts too; without
            // points, the position of the first fixture's body stands in.
            b2Vec2 at = n > 0 ? wm.points[0] : c->GetFixtureA()->GetBody()->GetPosition();
            e.relative = c->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                         c->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
        }
        events.push_back(std::move(e));
    }

    void BeginContact(b2Contact* c) override { Record(c, true); }
    // Box2D also calls this when a touching fixture is destroyed or its body disabled, which is
    // how Detach gets its ends queued outside a step.
    void EndContact(b2Contact* c) override { Record(c, false); }

    // Box2D's own category and mask test comes first, then the layer matrix and the ignored pairs.
    // A fixture without a collider passes the second part.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (!b2ContactFilter::ShouldCollide(fa, fb)) return false;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        return !a || !b || owner->Collides(*a, *b);
    }
};

// The gravity given here is only a starting value: each PhysicsStep sets it from the world's
// gravity2D.
Physics2DSystem::Physics2DSystem() : world_(std::make_unique<b2World>(b2Vec2{0, -9.81f})), impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    world_->SetContactListener(impl_.get());
    world_->SetContactFilter(impl_.get());
    world_->SetAllowSleeping(false);
}

// With body_ null, Rigidbody2D::OnDestroy returns early and Detach leaves the fixtures alone, so
// components that outlive the system don't reach into the freed b2World.
Physics2DSystem::~Physics2DSystem() {
    // Bodies die with the b2World; keep components from touching them later.
    for (auto& r : impl_->bodies)
        if (auto* rb = r.ref.get()) rb->body_ = nullptr;
    for (auto& r : impl_->staticOnes)
        if (auto* c = r.ref.get()) {
            c->ownStatic_ = nullptr;
            c->fixtures_.clear();
        }
    world_->SetContactListener(nullptr);
}

// Reading only a's row is enough while the matrix is symmetric, which IgnoreLayerCollision keeps
// it. Masking with 31 keeps the index and the shift in range: layer 33 counts as 1.
bool Physics2DSystem::Collides(const Collider2D& a, const Collider2D& b) const {
    int la = a.gameObject().layer & 31, lb = b.gameObject().layer & 31;
    if (ignoreMatrix[static_cast<size_t>(la)] & (1u << lb)) return false;
    auto key = a.Generation() < b.Generation() ? std::make_pair(a.Generation(), b.Generation())
                                                : std::make_pair(b.Generation(), a.Generation());
    return impl_->ignoredPairs.count(key) == 0;
}

// Does nothing if either side is null; the argument order doesn't matter.
void Physics2DSystem::Ignore(const Collider2D* a, const Collider2D* b, bool ignore) {
    if (!a || !b) return;
    auto key = a->Generation() < b->Generation() ? std::make_pair(a->Generation(), b->Generation())
                                                  : std::make_pair(b->Generation(), a->Generation());
    if (ignore) impl_->ignoredPairs.insert(key);
    else impl_->ignoredPairs.erase(key);
}

void Physics2DSystem::BeforeSceneUnload() {
    // Layer names and the matrix belong to the scene that set them.
    LayerNames() = DefaultLayerNames();
    // All bits clear means that every layer collides with every other.
    ignoreMatrix.fill(0);
    hitTriggers = true;
}

namespace {

// Moves the Box2D body only if its transform's version changed since the last sync. Writing an
// unchanged one would needlessly set the body's pose again.
void SyncIn(b2Body* body, Transform& t, unsigned& synced) {
    if (t.version() == synced) return;
    Vector3 p = t.position();
    body->SetTransform({p.x, p.y}, t.angle2D() / kDeg);
    body->SetAwake(true);
    synced = t.version();
}

}  // namespace

// The order matters: transforms and shapes go in, then move targets, the Box2D step, restored
// velocities, transforms out, and callbacks last, when Box2D is unlocked and both lists are done
// with. dt must be above zero when a kinematic body has a move target, as distances are divided by
// it.
void Physics2DSystem::PhysicsStep(float dt) {
    Impl& m = *impl_;
    World& w = World::Current();
    world_->SetGravity(B(w.gravity2D));

    // Scripts may have moved transforms or scaled them since the last step.
    // Each list drops its dead handles in the same pass that reads it: no
    // game code runs in these passes, so nothing dies halfway.
    struct Restore {
        // A kinematic body's own velocity, kept while a temporary one carries it to its move
        // target.
        Rigidbody2D* rb;
        b2Vec2 v;
        float w;
    };
    std::vector<Restore> restore;
    // Bodies and walls live all match long: when nothing was released since
    // their handles were last read, the kept pointers are the live ones.
    // Nothing in this step releases objects before the callbacks at its end.
    const ObjectTable& table = CurrentObjectTable();
    // Both must match: the same object table and no release since the last read. Otherwise each
    // handle is resolved and dead ones are dropped.
    const bool noneGone = m.handlesTable == &table && m.handlesReleases == table.releases();
    size_t kept = 0;
    for (size_t i = 0; i < m.bodies.size(); ++i) {
        Rigidbody2D* rb = noneGone ? m.bodies[i].raw : m.bodies[i].ref.get();
        if (!rb) continue;
        // Packs live entries to the front in their old order; kept never passes i, so no unread
        // entry is overwritten.
        m.bodies[kept++] = m.bodies[i];
        if (!rb->body_) continue;
        Transform& t = rb->transform();
        // Box2D shapes have no scale of their own: it is baked into their coordinates, so a
        // collider whose scale differs from the built one needs new fixtures.
        bool rescaled = false;
        for (auto& cr : rb->colliders_)
            if (Collider2D* c = cr.get(); c && !(c->transform().lossyScale() == c->builtScale_)) rescaled = true;
        if (rescaled) {
            // A copy, because Refresh takes the collider out of rb->colliders_ and appends it
            // again.
            auto colliders = rb->colliders_;
            for (auto& cr : colliders)
                if (Collider2D* c = cr.get(); c && !(c->transform().lossyScale() == c->builtScale_)) c->Refresh();
        }
        SyncIn(rb->body_, t, rb->syncedVersion_);
        if (rb->hasMoveTarget_ || rb->hasMoveRotation_) {
            b2Body* b = rb->body_;
            if (rb->type_ == RigidbodyType2D::Kinematic) {
                restore.push_back({rb, b->GetLinearVelocity(), b->GetAngularVelocity()});
                // The speed that closes the gap in exactly one step: 1 unit away with dt 0.02
                // gives 50 units per second. Moving by velocity lets the body push what it meets
                // on the way.
                if (rb->hasMoveTarget_) b->SetLinearVelocity(1.0f / dt * (B(rb->moveTarget_) - b->GetPosition()));
                if (rb->hasMoveRotation_) {
                    float delta = DeltaAngle(b->GetAngle() * kDeg, rb->moveRotation_);
                    // Degrees to radians per second: a delta of 90 over 0.02 s is 1.571 / 0.02,
                    // about 78.5.
                    b->SetAngularVelocity(delta / kDeg / dt);
                }
            } else {
                // Other body types jump straight to the target; whichever of position and angle
                // was not asked for keeps its present value.
                b->SetTransform(rb->hasMoveTarget_ ? B(rb->moveTarget_) : b->GetPosition(),
                                rb->hasMoveRotation_ ? rb->moveRotation_ / kDeg : b->GetAngle());
            }
            // A target lasts for one step; MovePosition must be called again for the next.
            rb->hasMoveTarget_ = rb->hasMoveRotation_ = false;
        }
    }
    m.bodies.resize(kept);
    // Brings one collider's own static body up to date. Colliders that have since joined a
    // rigidbody stay in the list but have no ownStatic_, so they are passed over.
    auto syncStatic = [](Collider2D* c) {
        if (!c->ownStatic_) return;
        // Unchanged since the last sync: neither moved nor scaled (walls).
        if (c->transform().version() == c->syncedVersion_) return;
        if (!(c->transform().lossyScale() == c->builtScale_)) c->Refresh();
        // Checked again because Refresh may just have put the collider on a rigidbody. If it got a
        // new static body, Attach already recorded the version and this does nothing.
        if (c->ownStatic_) SyncIn(c->ownStatic_, c->transform(), c->syncedVersion_);
    };
    if (noneGone) {
        // By index: a refreshed collider may join the list.
        for (size_t i = 0; i < m.staticOnes.size(); ++i) syncStatic(m.staticOnes[i].raw);
    } else {
        kept = 0;
        for (size_t i = 0; i < m.staticOnes.size(); ++i) {
            Collider2D* c = m.staticOnes[i].ref.get();
            if (!c) continue;
            m.staticOnes[kept++] = m.staticOnes[i];
            syncStatic(c);
        }
        m.staticOnes.resize(kept);
    }
    m.handlesTable = &table;
    // The new baseline: raw pointers hold for the next step as long as this count stays the same.
    m.handlesReleases = table.releases();

    auto t0 = std::chrono::steady_clock::now();
    // 8 velocity and 3 position iterations. Contact events queue up during this call and are
    // settled further down.
    world_->Step(dt, 8, 3);
    stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // Without this, a kinematic body would keep moving at the speed that took it to its target.
    for (auto& rs : restore) {
        if (!rs.rb->body_) continue;
        rs.rb->body_->SetLinearVelocity(rs.v);
        rs.rb->body_->SetAngularVelocity(rs.w);
    }
    // Bodies moved by physics write their transforms back.
    const bool stillNoneGone = m.handlesReleases == table.releases();
    for (auto& r : m.bodies) {
        Rigidbody2D* rb = stillNoneGone ? r.raw : r.ref.get();
        if (!rb || !rb->body_ || rb->type_ == RigidbodyType2D::Static) continue;
        Transform& t = rb->transform();
        b2Vec2 p = rb->body_->GetPosition();
        // Box2D knows no z, so the transform keeps its own.
        t.SetPosition({p.x, p.y, t.position().z});
        t.SetAngle2D(rb->body_->GetAngle() * kDeg);
        // Marks this write as already synced; otherwise the next step would take it for a script's
        // move and set the body's pose again.
        rb->syncedVersion_ = t.version();
    }

    // Callbacks run after the step, in the order Box2D reported the contacts.
    m.Settle(nullptr);
    // Must follow Settle, which marks the pairs that entered in this step so that they get no Stay
    // yet.
    m.DeliverStays();
}

// --- Rigidbody2D ---------------------------------------------------------------

namespace {
// Enabling or disabling makes Box2D create or drop the broad-phase proxies of the body's fixtures,
// hence the counter. Disabling also ends the body's contacts, which queues end events.
void EnableBody(b2Body* body, bool on) {
    if (Physics2DSystem* sys = SystemIfAny()) ++sys->proxiesRemade;
    body->SetEnabled(on);
}
}  // namespace

// The body is made even when the object is inactive and is then disabled, so settings and
// velocities have somewhere to go from here on.
void Rigidbody2D::Awake() {
    Physics2DSystem& sys = SystemHere();
    b2BodyDef def;
    def.type = type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                     : b2_staticBody;
    Vector3 p = transform().position();
    def.position = {p.x, p.y};
    def.angle = transform().angle2D() / kDeg;
    def.allowSleep = false;
    body_ = sys.world().CreateBody(&def);
    syncedVersion_ = transform().version();
    sys.impl().bodies.push_back({Ref<Rigidbody2D>(this), this});
    Apply();
    // Velocities set before the body existed were kept in the pending fields and are handed over
    // now.
    body_->SetLinearVelocity(B(pendingVelocity_));
    body_->SetAngularVelocity(pendingAngular_ / kDeg);
    EnableBody(body_, gameObject().activeInHierarchy() && enabled() && simulated_);
    // Colliders made before this body move onto it.
    for (auto* c : gameObject().GetComponentsInChildren<Collider2D>())
        if (c->fixtures_.size() || c->ownStatic_) c->Refresh();
}

void Rigidbody2D::OnEnable() {
    // A body with simulated_ off stays disabled even when its component is enabled.
    if (body_) EnableBody(body_, simulated_);
}
void Rigidbody2D::OnDisable() {
    if (body_) EnableBody(body_, false);
}

void Rigidbody2D::OnDestroy() {
    Physics2DSystem* sys = SystemIfAny();
    if (!body_ || !sys) return;
    // A copy, because colliders_ is emptied before the last loop still needs it.
    auto colliders = colliders_;
    for (auto& cr : colliders)
        if (Collider2D* c = cr.get()) {
            c->fixtures_.clear();  // the body takes its fixtures with it
            c->body_.reset();
        }
    colliders_.clear();
    // Destroying the body ends its contacts, and Record reads the collider pointers from the
    // fixtures during this call. The ends stay queued until the loop below settles them.
    sys->world().DestroyBody(body_);
    body_ = nullptr;
    // Exits go out only after body_ is null, so callbacks never find a freed body; the handles are
    // resolved again because a callback may destroy more colliders.
    for (auto& cr : colliders)
        if (Collider2D* c = cr.get()) sys->impl().Settle(c);
}

// Pushes all stored settings into the Box2D body. It runs after each setter and also after
// fixtures come or go, because Box2D then works out the mass from density again and the chosen
// mass_ has to be put back.
void Rigidbody2D::Apply() {
    if (!body_) return;
    body_->SetType(type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                         : b2_staticBody);
    body_->SetLinearDamping(drag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetGravityScale(gravityScale_);
    body_->SetFixedRotation(freezeRotation_);
    body_->SetBullet(continuous_);
    body_->SetSleepingAllowed(false);
    if (type_ == RigidbodyType2D::Dynamic) {
        // The mass is set, not derived from density; inertia keeps the shape's.
        body_->ResetMassData();
        b2MassData md;
        body_->GetMassData(&md);
        float derived = md.mass;
        float scale = derived > 0 ? mass_ / derived : 1;
        // Box2D gives the inertia about the body's origin, so the centre's share is removed, the
        // rest scaled, and the share added back for the new mass. With derived mass 2, inertia 5,
        // centre 1 unit away and mass_ 4: (5 - 2) * 2 + 4 = 10. Without any shape mass, a small
        // fixed share of mass_ is used.
        md.I = derived > 0 ? (md.I - derived * b2Dot(md.center, md.center)) * scale + mass_ * b2Dot(md.center, md.center)
                           : mass_ * 0.05f;
        md.mass = mass_;
        if (freezeRotation_) md.I = 0;
        body_->SetMassData(&md);
    }
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    type_ = t;
    Apply();
}
void Rigidbody2D::SetMass(float m) {
    // Kept above zero because Box2D replaces a mass of zero or less with 1; a request for 0
    // becomes 0.0001.
    mass_ = std::max(m, 1e-4f);
    Apply();
}
void Rigidbody2D::SetDrag(float d) {
    // Negative damping would speed the body up, so -1 becomes 0.
    drag_ = std::max(d, 0.0f);
    Apply();
}
void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    Apply();
}
void Rigidbody2D::SetGravityScale(float g) {
    gravityScale_ = g;
    Apply();
}
void Rigidbody2D::SetFreezeRotation(bool f) {
    freezeRotation_ = f;
    Apply();
}
void Rigidbody2D::SetContinuous(bool c) {
    continuous_ = c;
    Apply();
}
void Rigidbody2D::SetSimulated(bool s) {
    // Remembered even without a body; Awake and OnEnable read it later.
    simulated_ = s;
    if (body_) EnableBody(body_, s && isActiveAndEnabled());
}

// Before Awake and after OnDestroy this returns the value last set, not a simulated one.
Vector2 Rigidbody2D::velocity() const { return body_ ? V(body_->GetLinearVelocity()) : pendingVelocity_; }
void Rigidbody2D::SetVelocity(Vector2 v) {
    pendingVelocity_ = v;
    if (body_) body_->SetLinearVelocity(B(v));
}
float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDeg : pendingAngular_; }
void Rigidbody2D::SetAngularVelocity(float d) {
    pendingAngular_ = d;
    if (body_) body_->SetAngularVelocity(d / kDeg);
}
// Reads the Box2D body, so a transform moved by a script shows here only after the next step has
// synced it.
Vector2 Rigidbody2D::position() const { return body_ ? V(body_->GetPosition()) : transform().position2D(); }
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kDeg : transform().angle2D(); }

// A force builds up until the next step, while an impulse changes the velocity at once: on mass 2,
// an impulse of 6 adds 3 units per second, but a force of 6 over 0.02 s adds 0.06. Static and
// kinematic bodies ignore both.
void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force) body_->ApplyForceToCenter(B(f), true);
    else body_->ApplyLinearImpulseToCenter(B(f), true);
}
// f is in the body's own axes and is turned into world axes; AddForce then checks the body type.
void Rigidbody2D::AddRelativeForce(Vector2 f, ForceMode2D mode) {
    if (!body_) return;
    AddForce(V(body_->GetWorldVector(B(f))), mode);
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Force) body_->ApplyTorque(torque, true);
    else body_->ApplyAngularImpulse(torque, true);
}
// Only stores the target: PhysicsStep carries it out, and the last call before the step wins.
void Rigidbody2D::MovePosition(Vector2 p) {
    moveTarget_ = p;
    hasMoveTarget_ = true;
}
void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation_ = degrees;
    hasMoveRotation_ = true;
}

// --- colliders -----------------------------------------------------------------

void Collider2D::Awake() {}
void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }
// Harmless after OnDisable: the first Detach leaves no fixtures, body or static body for a second
// one to destroy.
void Collider2D::OnDestroy() { Detach(); }

// Rebuilds the fixtures from the current fields and scale. A disabled collider needs nothing, as
// Attach reads them afresh when it is enabled.
void Collider2D::Refresh() {
    if (!isActiveAndEnabled()) return;
    // The ends this reports settle with the begins of the next step.
    Detach(false);
    Attach();
}

// Undoes Attach. With sendExits false the queued ends wait for the next Settle, where new begins
// can cancel them out.
void Collider2D::Detach(bool sendExits) {
    Physics2DSystem* sys = SystemIfAny();
    if (!sys) return;
    if (Rigidbody2D* rb = body_.get()) {
        auto& list = rb->colliders_;
        // Drops dead handles from the body's list along with this collider.
        list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Collider2D>& r) { return r.get() == this || !r; }),
                   list.end());
    }
    if (ownStatic_) {
        // The static body takes its fixtures with it; on a shared rigidbody they must be destroyed
        // one by one, so that other colliders keep theirs.
        sys->world().DestroyBody(ownStatic_);
        ownStatic_ = nullptr;
    } else if (Rigidbody2D* rb = body_.get(); rb && rb->body_) {
        for (b2Fixture* f : fixtures_) rb->body_->DestroyFixture(f);
        // Removing fixtures made Box2D recompute the mass, so the body's own settings are applied
        // again.
        if (!fixtures_.empty()) rb->Apply();
    }
    fixtures_.clear();
    body_.reset();
    // Disabled or destroyed: the others hear Exit now, while this collider
    // can still be named.
    if (sendExits) sys->impl().Settle(this);
}

// Builds the fixtures in the space of the body that will carry them. Expects nothing to be
// attached yet, which is why Refresh detaches first.
void Collider2D::Attach() {
    Physics2DSystem& sys = SystemHere();
    ++sys.proxiesRemade;
    Rigidbody2D* rb = gameObject().GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->body_) rb = nullptr;  // not awake yet: it picks us up when it is
    Transform& self = transform();
    b2Body* body = nullptr;
    Vector3 bodyPos;
    float bodyAngle = 0;
    if (rb) {
        body = rb->body_;
        body_ = Ref<Rigidbody2D>(rb);
        rb->colliders_.emplace_back(this);
        // Taken from the transform and not from the Box2D body, which may lag behind until the
        // next sync; the fixtures then sit right once the body catches up.
        bodyPos = rb->transform().position();
        bodyAngle = rb->transform().angle2D();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        bodyPos = self.position();
        bodyAngle = self.angle2D();
        def.position = {bodyPos.x, bodyPos.y};
        def.angle = bodyAngle / kDeg;
        ownStatic_ = sys.world().CreateBody(&def);
        body = ownStatic_;
        syncedVersion_ = self.version();
        bool known = false;
        // A collider rebuilt in place is already listed; a second entry would sync it twice per
        // step.
        for (auto& r : sys.impl().staticOnes) known = known || r.ref.get() == this;
        if (!known) sys.impl().staticOnes.push_back({Ref<Collider2D>(this), this});
    }
    // PhysicsStep compares this with the present scale to notice that the shapes need rebuilding.
    builtScale_ = self.lossyScale();
    Vector2 scale{builtScale_.x, builtScale_.y};
    Vector3 selfPos = self.position();
    float selfAngle = self.angle2D();
    // Collider space -> body space.
    auto toBody = [&](Vector2 q) {
        Vector2 s{(q.x + offset.x) * scale.x, (q.y + offset.y) * scale.y};
        Vector2 world = Vector2{selfPos.x, selfPos.y} + Rotate(s, selfAngle);
        return B(Rotate(world - Vector2{bodyPos.x, bodyPos.y}, -bodyAngle));
    };

    b2FixtureDef def;
    // Set once: a changed isTrigger takes a Refresh, hence new fixtures (the
    // ray casts keep each fixture's trigger flag).
    def.isSensor = isTrigger;
    def.friction = friction;
    def.restitution = bounciness;
    def.density = density;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);

    // Adds an outline as one fixture if it is convex and within Box2D's vertex limit, else as
    // triangles. Works on its own copy of the points, so the collider's list keeps its order.
    auto polygon = [&](std::vector<Vector2> pts) {
        if (pts.size() < 3) return;
        // A negative scale on just one axis flips the winding, so the points are put the opposite
        // way round first and come out with positive area in body space.
        bool mirrored = (scale.x < 0) != (scale.y < 0);
        if ((SignedArea(pts) < 0) != mirrored) std::reverse(pts.begin(), pts.end());
        std::vector<b2Vec2> b;
        for (auto& p : pts) b.push_back(toBody(p));
        if (pts.size() <= b2_maxPolygonVertices && IsConvex(pts) && AddPolygon(body, def, b, fixtures_)) return;
        // Back to positive area in the collider's own space, which is where the outline is
        // triangulated. Triangles of a mirrored shape may then reach AddPolygon clockwise; it
        // tests the absolute area, and Box2D orders the vertices itself.
        if (mirrored) std::reverse(pts.begin(), pts.end());
        if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        for (auto& tri : Triangulate(pts)) AddPolygon(body, def, {toBody(tri[0]), toBody(tri[1]), toBody(tri[2])}, fixtures_);
    };

    switch (kind()) {
        case Kind::Box: {
            Vector2 h = static_cast<BoxCollider2D*>(this)->size * 0.5f;
            polygon({{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}});
            break;
        }
        case Kind::Circle: {
            b2CircleShape shape;
            shape.m_p = toBody({0, 0});
            // A Box2D circle cannot become an ellipse, so the larger scale wins: radius 0.5 with
            // scale (2, -3) gives 1.5.
            shape.m_radius = static_cast<CircleCollider2D*>(this)->radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            if (shape.m_radius <= 0) break;
            def.shape = &shape;
            fixtures_.push_back(body->CreateFixture(&def));
            break;
        }
        case Kind::Polygon:
            polygon(static_cast<PolygonCollider2D*>(this)->points);
            break;
        case Kind::Edge: {
            auto* e = static_cast<EdgeCollider2D*>(this);
            size_t n = e->points.size();
            // Four points make 3 segments, or 4 when looped. Two points make 1 even with loop set,
            // as closing them would double the same segment, and one point or none makes 0.
            size_t segments = e->loop && n > 2 ? n : (n > 0 ? n - 1 : 0);
            for (size_t i = 0; i < segments; ++i) {
                b2Vec2 a = toBody(e->points[i]), b = toBody(e->points[(i + 1) % n]);
                // Segments shorter than b2_linearSlop are left out; the others still get their own
                // fixtures.
                if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
                b2EdgeShape shape;
                shape.SetTwoSided(a, b);
                def.shape = &shape;
                fixtures_.push_back(body->CreateFixture(&def));
            }
            break;
        }
    }
    // Each new fixture with density made Box2D derive the mass again.
    if (rb) rb->Apply();  // the mass stays what the body says
}

// False for a detached collider, which has no fixtures, and for edges, since Box2D's edge shape
// contains no points.
bool Collider2D::OverlapPoint(Vector2 p) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(B(p))) return true;
    return false;
}

Transform& Collision2D::transform() const { return gameObject->transform(); }
const std::string& Collision2D::tag() const { return gameObject->tag; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

// --- layers and queries ----------------------------------------------------------

namespace LayerMask {
// The lowest matching index wins. An empty name is refused, or it would match the first unnamed
// slot.
int NameToLayer(const std::string& name) {
    auto& names = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && names[static_cast<size_t>(i)] == name) return i;
    return -1;
}
std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? LayerNames()[static_cast<size_t>(layer)] : ""; }
void SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) LayerNames()[static_cast<size_t>(layer)] = name;
}
// Unknown names are skipped: "Default" and "Water" give 1 | 16 = 17.
int GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}
}  // namespace LayerMask

namespace Physics2D {

// Writes both rows so that Collides may read either. Ignoring layers 1 and 3 sets bit 3 in row 1
// and bit 1 in row 3; a layer outside 0 to 31 changes nothing.
void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = SystemHere().ignoreMatrix;
    if (ignore) {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    } else {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    }
}
bool GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (SystemHere().ignoreMatrix[static_cast<size_t>(a)] >> b) & 1u;
}
void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) { SystemHere().Ignore(a, b, ignore); }
bool queriesHitTriggers() { return SystemHere().hitTriggers; }
void SetQueriesHitTriggers(bool on) { SystemHere().hitTriggers = on; }

}  // namespace Physics2D

}  // namespace jv
