#include "platform/physics3d/physics3d.h"

#include <LinearMath/btQuickprof.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/contact_pairs.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace jv {

namespace {

btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Both sides keep w last, so the components pass straight across.
btQuaternion B(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Scale is left out because a Bullet transform holds only rotation and origin here; scale reaches
// the shapes through setLocalScaling.
btTransform PoseOf(const Transform& t) { return btTransform(B(t.rotation()), B(t.position())); }

// Our drag takes v to v * exp(-drag * t); Bullet's damping d takes it to
// v * (1 - d)^t.
btScalar Damping(float drag) { return drag <= 0 ? 0 : 1 - std::exp(-drag); }

// Teardown and setters go through this one, since they may run with no current world or no system
// and then simply skip the world. SystemHere needs a current world.
Physics3DSystem* SystemIfAny() {
    return World::HasCurrent() ? World::Current().FindSystem<Physics3DSystem>() : nullptr;
}
Physics3DSystem& SystemHere() { return Physics3DSystem::Of(World::Current()); }

struct ContactInfo {
    std::vector<ContactPoint> points;  // normals from b towards a
    Vector3 relative;                  // velocity of b minus a
};
const ContactInfo kNoContactInfo;

// Whether two boxes overlap, as Bullet's box-box test decides it before it
// works out any contact point: the 15 axes of the separating-axis test, with
// the same small allowance on the edge-by-edge axes. Each box is its half
// extents (collision margin included) on its pose.
bool BoxesOverlap(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb) {
    const btMatrix3x3& ra = a.getBasis();
    const btMatrix3x3& rb = b.getBasis();
    const double A[3] = {ha.x(), ha.y(), ha.z()}, B[3] = {hb.x(), hb.y(), hb.z()};
    const btVector3 d = b.getOrigin() - a.getOrigin();
    // Either box's middle inside the other (a barrel afloat, most steps):
    // no axis can part them.
    double t[3], u[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = static_cast<double>(ra.getColumn(i).dot(d));
        u[i] = static_cast<double>(rb.getColumn(i).dot(d));
    }
    if (std::fabs(t[0]) < A[0] && std::fabs(t[1]) < A[1] && std::fabs(t[2]) < A[2]) return true;
    if (std::fabs(u[0]) < B[0] && std::fabs(u[1]) < B[1] && std::fabs(u[2]) < B[2]) return true;
    // b's axes in a's frame.
    double r[3][3], q[3][3];
    for (int i = 0; i < 3; ++i) {
        const btVector3 ai = ra.getColumn(i);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = static_cast<double>(ai.dot(rb.getColumn(j)));
            q[i][j] = std::fabs(r[i][j]);
        }
    }
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) - (A[i] + B[0] * q[i][0] + B[1] * q[i][1] + B[2] * q[i][2]) > 0) return false;
    for (int j = 0; j < 3; ++j) {
        const double tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) - (A[0] * q[0][j] + A[1] * q[1][j] + A[2] * q[2][j] + B[j]) > 0) return false;
    }
    // Near-parallel edges make a cross product of almost nothing: Bullet
    // widens these terms a little so that they never separate by rounding.
    constexpr double kFudge = 1e-5, kEpsilon = 1.1920928955078125e-07;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) q[i][j] += kFudge;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const double reach = A[i1] * q[i2][j] + A[i2] * q[i1][j] + B[j1] * q[i][j2] + B[j2] * q[i][j1];
            if (std::fabs(dist) - reach > kEpsilon) return false;
        }
    }
    return true;
}

}  // namespace

struct Collider::Shape {
    std::unique_ptr<btCollisionShape> child;
    std::unique_ptr<btCompoundShape> compound;  // only for a shape off the object's centre
    btCollisionShape* top() const { return compound ? static_cast<btCollisionShape*>(compound.get()) : child.get(); }
    std::unique_ptr<btCollisionObject> staticObject;  // a collider without a body stands on its own
    Vector3 builtScale;
    Vector3 builtSize, builtCenter;  // what the shape was made from
    bool builtTrigger = false;
    unsigned syncedVersion = ~0u;
    bool inWorld = false;
};

// The rigid body uses either the collider's compound or, while there is no collider, the empty
// one; Apply picks between them. Bullet does not own either shape.
struct Rigidbody::Body {
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> empty;  // until a collider comes
    Ref<Collider> collider;
    unsigned syncedVersion = ~0u;
    bool inWorld = false;
};

struct Joint::Constraint {
    std::unique_ptr<btTypedConstraint> c;
    // Both are filled by Frames on the first Make and kept while the joint stays between the same
    // two bodies, even if the constraint itself is dropped and made again.
    btTransform frameA, frameB;  // frameB in the world when there is no second body
    bool haveFrames = false;
    bool inWorld = false;
    Ref<Rigidbody> a, b;  // the bodies it was made on
    // Their addresses, to know them while they are being destroyed, when
    // their handles already test false.
    const Rigidbody* aPtr = nullptr;
    const Rigidbody* bPtr = nullptr;
    bool everJoined = false;  // connectedBody was set once
};

struct Physics3DSystem::Impl {
    // Bullet's pools hold 4096 manifolds and 4096 pair algorithms, and
    // their memory is cleared whenever a world is made: megabytes for a
    // scene with a few 3D bodies. Past a smaller pool Bullet takes memory
    // from the heap, with the same results.
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    btDefaultCollisionConfiguration config{Pools()};
    // A trigger is told only whether it touches, never where: for a trigger
    // box against a box, the overlap test stands in for Bullet's contact
    // points, which cost most of a sea battle's 3D step (barrels afloat
    // in the water volume). The pair keeps its algorithm and empty manifold
    // as before, so the manifolds the solver sees, and their order, are the
    // same.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        std::vector<std::pair<const btPersistentManifold*, bool>> overlaps;  // this step's trigger boxes
        btManifoldArray scratch;
    };
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
        auto& d = static_cast<Dispatcher&>(base);
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        const btCollisionShape* s0 = o0->getCollisionShape();
        const btCollisionShape* s1 = o1->getCollisionShape();
        if (!trigger || s0->getShapeType() != BOX_SHAPE_PROXYTYPE || s1->getShapeType() != BOX_SHAPE_PROXYTYPE ||
            info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || !d.needsCollision(o0, o1)) {
            btCollisionDispatcher::defaultNearCallback(pair, base, info);
            return;
        }
        if (!pair.m_algorithm) {
            btCollisionObjectWrapper w0(nullptr, s0, o0, o0->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper w1(nullptr, s1, o1, o1->getWorldTransform(), -1, -1);
            pair.m_algorithm = d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (!pair.m_algorithm) return;
        d.scratch.resize(0);
        pair.m_algorithm->getAllContactManifolds(d.scratch);
        if (d.scratch.size() != 1) return;
        const bool overlap = BoxesOverlap(o0->getWorldTransform(), static_cast<const btBoxShape*>(s0)->getHalfExtentsWithMargin(),
                                          o1->getWorldTransform(), static_cast<const btBoxShape*>(s1)->getHalfExtentsWithMargin());
        d.overlaps.push_back({d.scratch[0], overlap});
    }
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<Ref<Rigidbody>> bodies;   // creation order
    std::vector<Ref<Collider>> statics;   // colliders on no body
    std::vector<Ref<Joint>> joints;       // creation order
    bool boundsStale = false;

    btCollisionWorld& Queried() {
        if (boundsStale) world.updateAabbs();
        boundsStale = false;
        return world;
    }
    ContactPairs<Collider, ContactInfo> pairs;

    // The user pointer is the Collider for static objects and for bodies with a collider. It is
    // null for a body without one, so callers must check.
    static Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

    // The flag makes a second call harmless, which matters because Awake, OnEnable and Apply can
    // all ask for the same object. Rigid bodies need addRigidBody, as that also gives them the
    // world's gravity and has them simulated.
    void Add(btCollisionObject& o, bool& inWorld) {
        if (inWorld) return;
        if (auto* rb = btRigidBody::upcast(&o)) world.addRigidBody(rb);
        else world.addCollisionObject(&o);
        inWorld = true;
    }
    void Remove(btCollisionObject& o, bool& inWorld) {
        if (!inWorld) return;
        if (auto* rb = btRigidBody::upcast(&o)) world.removeRigidBody(rb);
        else world.removeCollisionObject(&o);
        inWorld = false;
    }

    // The world holds a raw pointer to the constraint, so it is taken out before reset frees it.
    // The frames and body addresses stay, which lets SyncJoints make the same joint again.
    void RemoveJoint(Joint::Constraint& k) {
        if (k.inWorld && k.c) world.removeConstraint(k.c.get());
        k.inWorld = false;
        k.c.reset();
    }

    // A rag doll's chain of joints under strong pushes needs more passes
    // than the solver's default to hold together.
    static constexpr int kJointIterations = 20;

    // A body counts once Awake has made it and it is in the world; a disabled body fails on the
    // second point.
    static bool Ready(const Rigidbody* rb) { return rb && rb->body() && rb->body()->inWorld; }

    // Joints are made once both sides are in the world, and let go when
    // either side leaves it. A joint whose second body is gone stays gone:
    // it never falls back to holding on to the world.
    void SyncJoints() {
        for (auto& r : joints) {
            Joint* j = r.get();
            if (!j) continue;
            Joint::Constraint& k = *j->constraint_;
            Rigidbody* own = j->GetComponent<Rigidbody>();
            Rigidbody* other = j->connectedBody.get();
            if (other) k.everJoined = true;
            const bool wanted = j->isActiveAndEnabled() && Ready(own) && (other ? Ready(other) : !k.everJoined);
            const bool same = k.aPtr == own && k.bPtr == other;
            if (k.c && (!wanted || !same)) RemoveJoint(k);
            if (!k.c && wanted) {
                if (!same) k.haveFrames = false;
                k.a = own;
                k.b = other;
                k.aPtr = own;
                k.bPtr = other;
                j->Make();
                if (k.c) {
                    k.c->setOverrideNumSolverIterations(kJointIterations);
                    world.addConstraint(k.c.get(), true);
                    k.inWorld = true;
                }
            }
        }
    }

    // The pairs that touch after the step. Bullet keeps a manifold while
    // the boxes are near; only points at or inside the surface count.
    void FindTouching() {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            Collider* a = ColliderOf(m->getBody0());
            Collider* b = ColliderOf(m->getBody1());
            if (!a || !b) continue;
            if (a->isTrigger || b->isTrigger) {
                // A trigger is told only that the pair touches: no points, no velocities.
                bool touching = false;
                auto box = std::find_if(dispatcher.overlaps.begin(), dispatcher.overlaps.end(),
                                        [m](const auto& o) { return o.first == m; });
                if (box != dispatcher.overlaps.end()) touching = box->second;
                for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = !(m->getContactPoint(k).getDistance() > 0);
                if (touching) pairs.Touch(a, b, true, kNoContactInfo);
                continue;
            }
            ContactInfo info;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (p.getDistance() > 0) continue;
                info.points.push_back({V(p.getPositionWorldOnB()), V(p.m_normalWorldOnB)});
            }
            if (info.points.empty()) continue;
            auto velocityOf = [](const btCollisionObject* o) {
                const btRigidBody* rb = btRigidBody::upcast(o);
                return rb ? V(rb->getLinearVelocity()) : Vector3{};
            };
            info.relative = velocityOf(m->getBody1()) - velocityOf(m->getBody0());
            pairs.Touch(a, b, false, info);
        }
    }

    static void Deliver(Collider* self, Collider* other, bool trigger, ContactKind kind, const ContactInfo* info) {
        // Stay goes only to components that override it: the others' are
        // empty, and most pairs (floats in the water, walls) have none.
        const unsigned stay = kind != ContactKind::Stay ? 0u : trigger ? kPhaseTriggerStay : kPhaseCollisionStay;
        if (stay && !(self->gameObject().phases() & stay)) return;
        Collision col;
        if (!trigger) {
            col.collider = other;
            col.rigidbody = other->attachedRigidbody();
            col.gameObject = &other->gameObject();
            if (info) {
                // The ledger keeps the pair with the lower generation first;
                // the normals point from the second towards the first.
                bool selfFirst = self->Generation() < other->Generation();
                for (const ContactPoint& p : info->points)
                    col.contacts.push_back({p.point, selfFirst ? p.normal : p.normal * -1.0f});
                col.relativeVelocity = selfFirst ? info->relative : info->relative * -1.0f;
            }
        }
        Ref<Collider> otherRef(other);
        GameObject* target = &self->gameObject();
        if (target->IsDestroying()) return;
        Ref<GameObject> targetRef(target);
        // Only a callback can make the handles go stale, and only by letting
        // an object go: they are looked at again only once the world's
        // table has released something (or is another world's).
        const ObjectTable* table = &CurrentObjectTable();
        std::uint64_t releases = table->releases();
        bool targetThere = true, otherThere = true;
        // By index: a callback may add components.
        for (size_t i = 0;; ++i) {
            if (&CurrentObjectTable() != table || table->releases() != releases) {
                table = &CurrentObjectTable();
                releases = table->releases();
                targetThere = static_cast<bool>(targetRef);
                otherThere = static_cast<bool>(otherRef);
            }
            if (!targetThere || i >= target->components().size()) break;
            Component* c = target->components()[i].get();
            if (stay && !(c->phases() & stay)) continue;
            if (!c->isActiveAndEnabled()) continue;
            if (!otherThere) return;
            if (trigger) {
                if (kind == ContactKind::Enter) c->OnTriggerEnter(*other);
                else if (kind == ContactKind::Stay) c->OnTriggerStay(*other);
                else c->OnTriggerExit(*other);
            } else {
                if (kind == ContactKind::Enter) c->OnCollisionEnter(col);
                else if (kind == ContactKind::Stay) c->OnCollisionStay(col);
                else c->OnCollisionExit(col);
            }
        }
    }
};

namespace {
// Bullet times every part of its step for its own profiler, which we never
// read: a clock call per zone was most of a small world's step.
void NoProfileZone(const char*) {}
void NoProfileZoneEnd() {}
}  // namespace

Physics3DSystem::Physics3DSystem() : impl_(std::make_unique<Impl>()) {
    impl_->dispatcher.setNearCallback(&Impl::NearCallback);
    btSetCustomEnterProfileZoneFunc(&NoProfileZone);
    btSetCustomLeaveProfileZoneFunc(&NoProfileZoneEnd);
}

Physics3DSystem::~Physics3DSystem() {
    // Take every object out before the world goes; components that outlive
    // the system keep their Bullet objects but no longer touch the world.
    auto& w = impl_->world;
    // Walks backwards because each removal shrinks the array being read.
    for (int i = w.getNumCollisionObjects() - 1; i >= 0; --i) w.removeCollisionObject(w.getCollisionObjectArray()[i]);
    // With the flag cleared, a later Remove for the same object returns at once and does not reach
    // for a world that is gone.
    for (auto& r : impl_->bodies)
        if (Rigidbody* rb = r.get(); rb && rb->body_) rb->body_->inWorld = false;
    for (auto& r : impl_->statics)
        if (Collider* c = r.get(); c && c->shape_) c->shape_->inWorld = false;
    for (int i = w.getNumConstraints() - 1; i >= 0; --i) w.removeConstraint(w.getConstraint(i));
    for (auto& r : impl_->joints)
        if (Joint* j = r.get(); j && j->constraint_) {
            j->constraint_->inWorld = false;
            j->constraint_->c.reset();
        }
}

size_t Physics3DSystem::touchingPairs() const { return impl_->pairs.size(); }

void Physics3DSystem::BeforeSceneUnload() { impl_->pairs.Clear(); }

void Physics3DSystem::PhysicsStep(float dt) {
    Impl& m = *impl_;
    auto live = [](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& r) { return !r; }), list.end());
    };
    live(m.bodies);
    live(m.statics);
    live(m.joints);
    m.world.setGravity(B(World::Current().gravity3D));

    // A collider whose fields were set after it was made (outside a scene
    // builder's batch) is made again from them.
    for (size_t i = 0; i < m.statics.size(); ++i)
        if (Collider* c = m.statics[i].get(); c && c->Changed()) c->Refresh();
    for (auto& r : m.bodies)
        if (Rigidbody* rb = r.get(); rb && rb->body_)
            if (Collider* c = rb->body_->collider.get(); c && c->Changed()) c->Refresh();

    // Scripts may have moved or scaled things since the last step.
    for (auto& r : m.bodies) {
        Rigidbody* rb = r.get();
        if (!rb->body_ || !rb->body_->rb) continue;
        Rigidbody::Body& b = *rb->body_;
        if (Collider* c = b.collider.get(); c && c->shape_ && !(c->transform().lossyScale() == c->shape_->builtScale)) {
            c->shape_->top()->setLocalScaling(B(c->transform().lossyScale()));
            c->shape_->builtScale = c->transform().lossyScale();
            rb->Apply();
        }
        Transform& t = rb->transform();
        if (t.version() != b.syncedVersion) {
            b.rb->setWorldTransform(PoseOf(t));
            // A script's move of a kinematic body is its motion this step;
            // a dynamic body's is a jump.
            if (!rb->kinematic_) b.rb->setInterpolationWorldTransform(PoseOf(t));
            b.rb->activate(true);
            b.syncedVersion = t.version();
        }
        if (!rb->useGravity_) b.rb->setGravity({0, 0, 0});
    }
    for (auto& r : m.statics) {
        Collider* c = r.get();
        if (!c->shape_ || !c->shape_->staticObject) continue;
        if (!(c->transform().lossyScale() == c->shape_->builtScale)) {
            c->shape_->top()->setLocalScaling(B(c->transform().lossyScale()));
            c->shape_->builtScale = c->transform().lossyScale();
        }
        if (c->transform().version() != c->shape_->syncedVersion) {
            c->shape_->staticObject->setWorldTransform(PoseOf(c->transform()));
            c->shape_->syncedVersion = c->transform().version();
            if (c->shape_->inWorld) m.world.updateSingleAabb(c->shape_->staticObject.get());
        }
    }

    m.SyncJoints();

    // One step of exactly dt: the default arguments would step 1/60 s.
    m.dispatcher.overlaps.clear();
    m.world.stepSimulation(dt, 1, dt);
    // Bullet refreshes the bounds at the start of a step; the queries made
    // between steps need them where the bodies are now, once asked.
    m.boundsStale = true;

    for (auto& r : m.bodies) {
        Rigidbody* rb = r.get();
        if (!rb || !rb->body_ || !rb->body_->rb || !rb->body_->inWorld || rb->kinematic_) continue;
        const btTransform& pose = rb->body_->rb->getWorldTransform();
        Transform& t = rb->transform();
        t.SetPosition(V(pose.getOrigin()));
        t.SetRotation(Q(pose.getRotation()));
        rb->body_->syncedVersion = t.version();
    }

    // Callbacks run after the step, once per collider pair.
    m.FindTouching();
    m.pairs.Finish(&Impl::Deliver);
}

// --- Collider ------------------------------------------------------------------

// The world runs OnDestroy on every component before freeing it, and that
// takes the Bullet objects out of the world.
Collider::Collider() = default;
// Shape is complete only in this file, so the code that frees it has to be made here.
Collider::~Collider() = default;

Vector3 BoxCollider::HalfExtents() const { return Vector3::Scale(size * 0.5f, transform().lossyScale()); }
// The largest scale in size wins, whatever its sign: radius 0.5 with scale (1, -3, 2) gives 1.5 on
// every axis.
Vector3 SphereCollider::HalfExtents() const {
    Vector3 s = transform().lossyScale();
    float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return {r, r, r};
}

Vector3 CapsuleCollider::HalfExtents() const {
    Vector3 h{radius, radius, radius};
    // Height includes the round ends, so half of it cannot be less than the radius. Height 2 with
    // radius 0.5 gives 1; height 0.6 with the same radius gives 0.5, a plain sphere.
    const float half = std::max(height * 0.5f, radius);
    if (direction == 0) h.x = half;
    else if (direction == 2) h.z = half;
    else h.y = half;
    return Vector3::Scale(h, transform().lossyScale());
}

void Collider::Awake() { Build(); }

void Collider::Build() {
    Physics3DSystem& sys = SystemHere();
    Drop();
    shape_ = std::make_unique<Shape>();
    if (kind() == Kind::Box) {
        const Vector3 half = static_cast<BoxCollider*>(this)->size * 0.5f;
        shape_->child = std::make_unique<btBoxShape>(B(half));
    } else if (kind() == Kind::Sphere) {
        shape_->child = std::make_unique<btSphereShape>(static_cast<SphereCollider*>(this)->radius);
    } else {
        const auto* cap = static_cast<CapsuleCollider*>(this);
        const float r = std::max(cap->radius, 1e-3f);
        const float body = std::max(cap->height - 2 * r, 0.0f);
        if (cap->direction == 0) shape_->child = std::make_unique<btCapsuleShapeX>(r, body);
        else if (cap->direction == 2) shape_->child = std::make_unique<btCapsuleShapeZ>(r, body);
        else shape_->child = std::make_unique<btCapsuleShape>(r, body);
    }
    shape_->builtSize = Params();
    shape_->builtCenter = center;
    shape_->builtTrigger = isTrigger;
    // A centred shape goes to Bullet as it is: box against box is much
    // cheaper than compound against compound.
    if (!(center == Vector3{})) {
        shape_->compound = std::make_unique<btCompoundShape>();
        shape_->compound->addChildShape(btTransform(btQuaternion::getIdentity(), B(center)), shape_->child.get());
    }
    shape_->builtScale = transform().lossyScale();
    shape_->top()->setLocalScaling(B(shape_->builtScale));

    if (Rigidbody* rb = attachedRigidbody()) {
        // The body takes its first collider's shape.
        if (rb->body_ && (!rb->body_->collider || rb->body_->collider.get() == this)) {
            rb->body_->collider = this;
            rb->Apply();
        }
        return;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape_->top());
    o->setUserPointer(this);
    o->setWorldTransform(PoseOf(transform()));
    o->setFriction(friction);
    o->setRestitution(bounciness);
    if (isTrigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    shape_->staticObject = std::move(o);
    shape_->syncedVersion = transform().version();
    auto& statics = sys.impl().statics;
    if (std::find(statics.begin(), statics.end(), Ref<Collider>(this)) == statics.end()) statics.emplace_back(this);
    if (isActiveAndEnabled() && gameObject().activeInHierarchy())
        sys.impl().Add(*shape_->staticObject, shape_->inWorld);
}

// Undoes Build. If the body was using this shape, it lets go of the collider and Apply moves it to
// its empty shape, so it goes on moving but hits nothing.
void Collider::Drop() {
    if (!shape_) return;
    Physics3DSystem* sys = SystemIfAny();
    if (shape_->staticObject && sys) sys->impl().Remove(*shape_->staticObject, shape_->inWorld);
    if (Rigidbody* rb = attachedRigidbody(); rb && rb->body_ && rb->body_->collider.get() == this) {
        rb->body_->collider.reset();
        shape_.reset();
        rb->Apply();
        return;
    }
    shape_.reset();
}

void Collider::Refresh() {
    // Before Awake or after OnDestroy there is no shape, and nothing happens; Awake will read the
    // current fields anyway.
    if (shape_) Build();
}

// Packs the kind's dimensions into one vector so that Changed needs no case for each kind. A
// capsule with radius 0.5, height 2 and direction 1 gives (0.5, 2, 1).
Vector3 Collider::Params() const {
    if (kind() == Kind::Box) return static_cast<const BoxCollider*>(this)->size;
    if (kind() == Kind::Capsule) {
        const auto* cap = static_cast<const CapsuleCollider*>(this);
        return {cap->radius, cap->height, static_cast<float>(cap->direction)};
    }
    const float r = static_cast<const SphereCollider*>(this)->radius;
    return {r, r, r};
}

bool Collider::Changed() const {
    return shape_ && !(shape_->builtSize == Params() && shape_->builtCenter == center && shape_->builtTrigger == isTrigger);
}

// Covers colliders that stand on their own. One on a body has no staticObject and is in the world
// through the body.
void Collider::OnEnable() {
    if (Physics3DSystem* sys = SystemIfAny(); sys && shape_ && shape_->staticObject)
        sys->impl().Add(*shape_->staticObject, shape_->inWorld);
}

void Collider::OnDisable() {
    if (Physics3DSystem* sys = SystemIfAny(); sys && shape_ && shape_->staticObject)
        sys->impl().Remove(*shape_->staticObject, shape_->inWorld);
}

void Collider::OnDestroy() { Drop(); }

// --- Rigidbody -----------------------------------------------------------------

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// Makes the Bullet body and hands over what was set before it existed. Any collider already built
// is adopted first, so that Apply sees its shape when it works out the inertia.
void Rigidbody::Awake() {
    Physics3DSystem& sys = SystemHere();
    body_ = std::make_unique<Body>();
    body_->empty = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, body_->empty.get());
    body_->rb = std::make_unique<btRigidBody>(info);
    // Both poses: Bullet takes a kinematic body's speed from the step
    // between them, and the made-up one is at the origin.
    body_->rb->setWorldTransform(PoseOf(transform()));
    body_->rb->setInterpolationWorldTransform(PoseOf(transform()));
    // Bullet never puts this body to sleep, so one at rest still reacts when its surroundings
    // change.
    body_->rb->setActivationState(DISABLE_DEACTIVATION);
    body_->syncedVersion = transform().version();
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (c->shape_) {
            body_->collider = c;
            // A collider built before the body stood on its own until now.
            if (c->shape_->staticObject) {
                // Removed before it is freed, since the world holds a raw pointer. Left in place,
                // it would be a fixed obstacle inside the moving body.
                sys.impl().Remove(*c->shape_->staticObject, c->shape_->inWorld);
                c->shape_->staticObject.reset();
            }
            break;
        }
    sys.impl().bodies.emplace_back(this);
    Apply();
    // Before Awake, SetVelocity and SetAngularVelocity can do no more than store their values;
    // they reach Bullet here.
    body_->rb->setLinearVelocity(B(pendingVelocity_));
    body_->rb->setAngularVelocity(B(pendingAngular_));
    if (isActiveAndEnabled() && gameObject().activeInHierarchy()) sys.impl().Add(*body_->rb, body_->inWorld);
}

void Rigidbody::Apply() {
    if (!body_ || !body_->rb) return;
    Physics3DSystem* sys = SystemIfAny();
    btRigidBody& rb = *body_->rb;
    const bool wasIn = body_->inWorld;
    // Bullet reads shape, mass and flags when the body joins the world.
    if (sys && wasIn) sys->impl().Remove(rb, body_->inWorld);
    Collider* c = body_->collider.get();
    btCollisionShape* shape = c && c->shape_ ? c->shape_->top()
                                             : body_->empty.get();
    rb.setCollisionShape(shape);
    rb.setUserPointer(c);
    btVector3 inertia(0, 0, 0);
    const float m = kinematic_ ? 0 : mass_;
    if (m > 0 && c) shape->calculateLocalInertia(m, inertia);
    rb.setMassProps(m, inertia);
    rb.updateInertiaTensor();
    rb.setDamping(Damping(drag_), Damping(angularDrag_));
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                            btCollisionObject::CF_KINEMATIC_OBJECT);
    if (c && c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    if (c) {
        rb.setFriction(c->friction);
        rb.setRestitution(c->bounciness);
    }
    rb.setFlags(useGravity_ ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setLinearFactor(inPlane_ ? btVector3(1, 1, 0) : btVector3(1, 1, 1));
    rb.setAngularFactor(inPlane_ ? btVector3(0, 0, 1) : btVector3(1, 1, 1));
    if (sys && wasIn) sys->impl().Add(rb, body_->inWorld);
    if (!useGravity_) rb.setGravity({0, 0, 0});
}

void Rigidbody::OnEnable() {
    if (Physics3DSystem* sys = SystemIfAny(); sys && body_) sys->impl().Add(*body_->rb, body_->inWorld);
}

// Bullet must not step a joint whose body has left the world.
void Rigidbody::DropJoints() {
    Physics3DSystem* sys = SystemIfAny();
    if (!sys) return;
    for (auto& r : sys->impl().joints)
        if (Joint* j = r.get(); j && j->constraint_ && j->constraint_->c &&
                                (j->constraint_->aPtr == this || j->constraint_->bPtr == this))
            sys->impl().RemoveJoint(*j->constraint_);
}

// Joints go first, while both of their bodies are still there. SyncJoints makes them again once
// the body is back in the world.
void Rigidbody::OnDisable() {
    DropJoints();
    if (Physics3DSystem* sys = SystemIfAny(); sys && body_) sys->impl().Remove(*body_->rb, body_->inWorld);
}

void Rigidbody::OnDestroy() {
    DropJoints();
    if (Physics3DSystem* sys = SystemIfAny(); sys && body_) sys->impl().Remove(*body_->rb, body_->inWorld);
    body_.reset();
}

void Rigidbody::SetMass(float m) {
    // Zero would make the body immovable in Bullet, so SetMass(0) gives 0.0001 instead.
    mass_ = std::max(m, 1e-4f);
    Apply();
}
void Rigidbody::SetDrag(float d) {
    drag_ = std::max(d, 0.0f);
    Apply();
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    Apply();
}
void Rigidbody::SetUseGravity(bool g) {
    useGravity_ = g;
    Apply();
}
void Rigidbody::SetKinematic(bool k) {
    kinematic_ = k;
    Apply();
}
void Rigidbody::SetInPlane(bool p) {
    inPlane_ = p;
    Apply();
}

// Reads the live value once there is a body, and before that the one waiting for Awake.
Vector3 Rigidbody::velocity() const { return body_ ? V(body_->rb->getLinearVelocity()) : pendingVelocity_; }
void Rigidbody::SetVelocity(Vector3 v) {
    pendingVelocity_ = v;
    if (body_) {
        body_->rb->setLinearVelocity(B(v));
        body_->rb->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const { return body_ ? V(body_->rb->getAngularVelocity()) : pendingAngular_; }
void Rigidbody::SetAngularVelocity(Vector3 w) {
    pendingAngular_ = w;
    if (body_) body_->rb->setAngularVelocity(B(w));
}
Vector3 Rigidbody::position() const { return transform().position(); }

// For mass 2 and f = 10, Force accelerates by 5 and Acceleration by 10, both spread over the step;
// Impulse changes the speed at once by 5 and VelocityChange by 10. Unlike SetVelocity, a call
// before Awake is lost, not kept.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (!body_ || kinematic_) return;
    btRigidBody& rb = *body_->rb;
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(B(f)); break;
        case ForceMode::Acceleration: rb.applyCentralForce(B(f * mass_)); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(B(f)); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(B(f * mass_)); break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (!body_ || kinematic_) return;
    btRigidBody& rb = *body_->rb;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb.applyTorque(B(t));
    else rb.applyTorqueImpulse(B(t));
    rb.activate(true);
}

// --- Joints --------------------------------------------------------------------

Joint::Joint() : constraint_(std::make_unique<Constraint>()) {}
Joint::~Joint() = default;

// Only lists the joint; the constraint is made by SyncJoints in a later step, when both bodies are
// ready. The search avoids a second entry when a joint is enabled again.
void Joint::OnEnable() {
    Physics3DSystem& sys = SystemHere();
    auto& joints = sys.impl().joints;
    if (std::find(joints.begin(), joints.end(), Ref<Joint>(this)) == joints.end()) joints.emplace_back(this);
}
void Joint::OnDisable() { Drop(); }
void Joint::OnDestroy() { Drop(); }

// RemoveJoint does all the work while there is a system. The two lines after it free the
// constraint when there is none.
void Joint::Drop() {
    if (Physics3DSystem* sys = SystemIfAny()) sys->impl().RemoveJoint(*constraint_);
    constraint_->c.reset();
    constraint_->inWorld = false;
}

// Stays false between OnEnable and the next step, since that is when the constraint is made.
bool Joint::isBuilt() const { return constraint_->c && constraint_->inWorld; }

// The distance in world units between the anchor as seen from each side: 0 when the joint holds
// exactly, growing as it is pulled apart. It is also 0 when no constraint exists, so check isBuilt
// first.
float Joint::Separation() const {
    const Constraint& k = *constraint_;
    if (!k.c || !k.a || !k.a->body()) return 0;
    const btVector3 pa = k.a->body()->rb->getWorldTransform() * k.frameA.getOrigin();
    const btVector3 pb = k.b && k.b->body() ? k.b->body()->rb->getWorldTransform() * k.frameB.getOrigin()
                                            : k.frameB.getOrigin();
    return (pa - pb).length();
}

namespace {

// The frames of a joint at `anchor` with `axis` turned onto the constraint's
// own axis (`along`), the second body's frame taken from the pose now.
void Frames(Joint& j, Joint::Constraint& k, Vector3 anchor, Vector3 axis, const btVector3& along) {
    // The first pose is the rest pose. Taking frames again on a rebuild would accept whatever
    // drift had built up since.
    if (k.haveFrames) return;
    btVector3 ax = B(axis);
    // A zero axis cannot be normalized, so the constraint's own axis stands in and no turn is
    // applied.
    if (ax.length2() < 1e-12f) ax = along;
    ax.normalize();
    // Bullet bodies carry no scale, so the anchor is scaled here: (0, 1, 0) on an object of scale
    // 2 lies 2 units up.
    const btVector3 local = B(Vector3::Scale(anchor, j.transform().lossyScale()));
    k.frameA = btTransform(shortestArcQuat(along, ax), local);
    const btTransform worldA = k.a->body()->rb->getWorldTransform() * k.frameA;
    // Both frames meet at the same world pose when taken. With unturned bodies at x = 0 and x = 3
    // and the anchor at x = 1, frameB gets x = -2.
    k.frameB = k.b ? k.b->body()->rb->getWorldTransform().inverse() * worldA : worldA;
    k.haveFrames = true;
}

}  // namespace

void HingeJoint::Make() {
    Constraint& k = *constraint_;
    Frames(*this, k, anchor, axis, btVector3(0, 0, 1));  // a hinge turns about its frame's z
    btRigidBody& a = *k.a->body()->rb;
    std::unique_ptr<btHingeConstraint> h =
        k.b ? std::make_unique<btHingeConstraint>(a, *k.b->body()->rb, k.frameA, k.frameB)
            : std::make_unique<btHingeConstraint>(a, k.frameA);
    // The limits are fields in degrees and Bullet wants radians: 90 becomes about 1.571. They are
    // read when the constraint is made, so a change shows at the next Make.
    if (useLimits) h->setLimit(min * SIMD_RADS_PER_DEG, max * SIMD_RADS_PER_DEG);
    k.c = std::move(h);
}

void ConeTwistJoint::Make() {
    Constraint& k = *constraint_;
    Frames(*this, k, anchor, axis, btVector3(1, 0, 0));  // a cone twists about its frame's x
    btRigidBody& a = *k.a->body()->rb;
    std::unique_ptr<btConeTwistConstraint> c =
        k.b ? std::make_unique<btConeTwistConstraint>(a, *k.b->body()->rb, k.frameA, k.frameB)
            : std::make_unique<btConeTwistConstraint>(a, k.frameA);
    c->setLimit(swingSpan1 * SIMD_RADS_PER_DEG, swingSpan2 * SIMD_RADS_PER_DEG, twistSpan * SIMD_RADS_PER_DEG);
    k.c = std::move(c);
}

// --- Queries -------------------------------------------------------------------

namespace {

// The one filter shared by rays and overlaps. Layer 3 needs bit 8 in the mask, and a layer outside
// 0 to 31 matches nothing, which also keeps the shift in range.
bool Counts(const btCollisionObject* o, int layerMask, bool hitTriggers) {
    const Collider* c = static_cast<const Collider*>(o->getUserPointer());
    if (!c) return false;
    if (!hitTriggers && c->isTrigger) return false;
    const int layer = c->gameObject().layer;
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

struct RayHits : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    int mask;
    bool triggers;
    std::vector<std::pair<btScalar, RaycastHit>> hits;
    RayHits(btVector3 f, btVector3 t, int m, bool tr) : from(f), to(t), mask(m), triggers(tr) {}
    // Runs before the exact test, so objects on other layers cost little and do not hide what is
    // behind them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Counts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        RaycastHit hit;
        hit.collider = static_cast<Collider*>(o->getUserPointer());
        // Bullet may give the normal in the object's own space; the object's rotation then turns
        // it to the world's.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.normal = V(n.normalized());
        hit.point = V(from.lerp(to, r.m_hitFraction));
        // The fraction runs from 0 at from to 1 at to: 0.25 on a ray 20 long is a distance of 5.
        hit.distance = static_cast<float>(r.m_hitFraction * (to - from).length());
        // Keeps one hit per collider, the nearest, even if Bullet reports several.
        for (auto& [f, h] : hits)
            if (h.collider == hit.collider) {
                if (r.m_hitFraction < f) {
                    f = r.m_hitFraction;
                    h = hit;
                }
                return m_closestHitFraction;
            }
        hits.emplace_back(r.m_hitFraction, hit);
        return m_closestHitFraction;  // keep looking: we want them all
    }
};

struct SphereHits : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    int mask;
    bool triggers;
    std::vector<Collider*> found;
    SphereHits(const btCollisionObject* s, int m, bool t) : self(s), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Counts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // The probe can come as either side of the contact, so the other side is the one found.
        const btCollisionObject* o = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        auto* c = static_cast<Collider*>(o->getUserPointer());
        // One collider may touch at several points but is listed once.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

namespace Physics {

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float distance, int layerMask,
                                   bool hitTriggers) {
    if (!World::HasCurrent() || direction.magnitude() <= 0 || !(distance > 0)) return {};
    Physics3DSystem& sys = SystemHere();
    const btVector3 from = B(origin);
    const btVector3 to = from + B(direction.normalized()) * std::min(distance, 1e6f);
    RayHits cb(from, to, layerMask, hitTriggers);
    sys.impl().Queried().rayTest(from, to, cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (auto& [f, h] : cb.hits) out.push_back(h);
    return out;
}

// Gathers every hit and takes the first of the sorted list. A miss gives a RaycastHit with default
// fields.
RaycastHit Raycast(Vector3 origin, Vector3 direction, float distance, int layerMask, bool hitTriggers) {
    auto all = RaycastAll(origin, direction, distance, layerMask, hitTriggers);
    return all.empty() ? RaycastHit{} : all.front();
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
    if (!World::HasCurrent() || !(radius >= 0)) return {};
    Physics3DSystem& sys = SystemHere();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), B(center)));
    SphereHits cb(&probe, layerMask, hitTriggers);
    sys.impl().Queried().contactTest(&probe, cb);
    return cb.found;
}

}  // namespace Physics

}  // namespace jv
