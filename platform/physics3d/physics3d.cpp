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
btQuaternion B(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform PoseOf(const Transform& t) { return btTransform(B(t.rotation()), B(t.position())); }

// Our drag takes v to v * exp(-drag * t); Bullet's damping d takes it to
// v * (1 - d)^t.
btScalar Damping(float drag) { return drag <= 0 ? 0 : 1 - std::exp(-drag); }

Physics3DSystem* SystemIfAny() {
    return World::HasCurrent() ? World::Current().FindSystem<Physics3DSystem>() : nullptr;
}
Physics3DSystem& SystemHere() { return Physics3DSystem::Of(World::Current()); }

struct ContactInfo {
    std::vector<ContactPoint> points;  // normals from b towards a
    Vector3 relative;                  // velocity of b minus a
};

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

struct Rigidbody::Body {
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> empty;  // until a collider comes
    Ref<Collider> collider;
    unsigned syncedVersion = ~0u;
    bool inWorld = false;
};

struct Physics3DSystem::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<Ref<Rigidbody>> bodies;   // creation order
    std::vector<Ref<Collider>> statics;   // colliders on no body
    ContactPairs<Collider, ContactInfo> pairs;

    static Collider* ColliderOf(const btCollisionObject* o) { return static_cast<Collider*>(o->getUserPointer()); }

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

    // The pairs that touch after the step. Bullet keeps a manifold while
    // the boxes are near; only points at or inside the surface count.
    void FindTouching() {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            Collider* a = ColliderOf(m->getBody0());
            Collider* b = ColliderOf(m->getBody1());
            if (!a || !b) continue;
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
            pairs.Touch(a, b, a->isTrigger || b->isTrigger, info);
        }
    }

    static void Deliver(Collider* self, Collider* other, bool trigger, ContactKind kind, const ContactInfo* info) {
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
        // By index: a callback may add components.
        for (size_t i = 0; targetRef && i < target->components().size(); ++i) {
            Component* c = target->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (!otherRef) return;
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
    btSetCustomEnterProfileZoneFunc(&NoProfileZone);
    btSetCustomLeaveProfileZoneFunc(&NoProfileZoneEnd);
}

Physics3DSystem::~Physics3DSystem() {
    // Take every object out before the world goes; components that outlive
    // the system keep their Bullet objects but no longer touch the world.
    auto& w = impl_->world;
    for (int i = w.getNumCollisionObjects() - 1; i >= 0; --i) w.removeCollisionObject(w.getCollisionObjectArray()[i]);
    for (auto& r : impl_->bodies)
        if (Rigidbody* rb = r.get(); rb && rb->body_) rb->body_->inWorld = false;
    for (auto& r : impl_->statics)
        if (Collider* c = r.get(); c && c->shape_) c->shape_->inWorld = false;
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

    // One step of exactly dt: the default arguments would step 1/60 s.
    m.world.stepSimulation(dt, 1, dt);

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
Collider::~Collider() = default;

Vector3 BoxCollider::HalfExtents() const { return Vector3::Scale(size * 0.5f, transform().lossyScale()); }
Vector3 SphereCollider::HalfExtents() const {
    Vector3 s = transform().lossyScale();
    float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return {r, r, r};
}

void Collider::Awake() { Build(); }

void Collider::Build() {
    Physics3DSystem& sys = SystemHere();
    Drop();
    shape_ = std::make_unique<Shape>();
    if (kind() == Kind::Box) {
        const Vector3 half = static_cast<BoxCollider*>(this)->size * 0.5f;
        shape_->child = std::make_unique<btBoxShape>(B(half));
    } else {
        shape_->child = std::make_unique<btSphereShape>(static_cast<SphereCollider*>(this)->radius);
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
    if (shape_) Build();
}

Vector3 Collider::Params() const {
    if (kind() == Kind::Box) return static_cast<const BoxCollider*>(this)->size;
    const float r = static_cast<const SphereCollider*>(this)->radius;
    return {r, r, r};
}

bool Collider::Changed() const {
    return shape_ && !(shape_->builtSize == Params() && shape_->builtCenter == center && shape_->builtTrigger == isTrigger);
}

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

void Rigidbody::Awake() {
    Physics3DSystem& sys = SystemHere();
    body_ = std::make_unique<Body>();
    body_->empty = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, body_->empty.get());
    body_->rb = std::make_unique<btRigidBody>(info);
    body_->rb->setWorldTransform(PoseOf(transform()));
    body_->rb->setActivationState(DISABLE_DEACTIVATION);
    body_->syncedVersion = transform().version();
    for (Collider* c : gameObject().GetComponents<Collider>())
        if (c->shape_) {
            body_->collider = c;
            // A collider built before the body stood on its own until now.
            if (c->shape_->staticObject) {
                sys.impl().Remove(*c->shape_->staticObject, c->shape_->inWorld);
                c->shape_->staticObject.reset();
            }
            break;
        }
    sys.impl().bodies.emplace_back(this);
    Apply();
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

void Rigidbody::OnDisable() {
    if (Physics3DSystem* sys = SystemIfAny(); sys && body_) sys->impl().Remove(*body_->rb, body_->inWorld);
}

void Rigidbody::OnDestroy() {
    if (Physics3DSystem* sys = SystemIfAny(); sys && body_) sys->impl().Remove(*body_->rb, body_->inWorld);
    body_.reset();
}

void Rigidbody::SetMass(float m) {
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

}  // namespace jv
