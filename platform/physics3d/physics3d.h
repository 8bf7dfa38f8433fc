#pragma once

// The 3D physics layer on Bullet: bodies with mass, drag, gravity (on or off
// per body, the vector per scene), forces and torque; box, sphere and capsule
// colliders, solid or trigger volumes; hinge and cone-twist joints; ray casts
// and sphere overlaps on layer masks; Enter/Stay/Exit callbacks with contact
// points and normals, told after the step, once per collider pair. No Bullet
// type appears here.
//
//     auto* rb = o->AddComponent<Rigidbody>();
//     rb->SetMass(0.5f);
//     o->AddComponent<BoxCollider>()->size = {1, 0.6f, 1};
//     water->AddComponent<BoxCollider>()->isTrigger = true;   // OnTriggerEnter(Collider&) on both sides
//     auto* knee = shin->AddComponent<HingeJoint>();           // joins shin's body to thigh's
//     knee->connectedBody = thigh->GetComponent<Rigidbody>();
//     knee->anchor = {0, 0.4f, 0}; knee->axis = {0, 0, 1}; knee->SetLimits(-90, 0);
//     RaycastHit hit = Physics::Raycast(eye, forward, 100, mask);
//     for (Collider* c : Physics::OverlapSphere(at, 3, mask)) ...

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace jv {

class Collider;
class Physics3DSystem;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool k);
    // A body of a 2D scene: it moves in the x-y plane and turns about z only.
    bool inPlane() const { return inPlane_; }
    void SetInPlane(bool p);

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;
    // Continuous forces last for the next step; impulses act at once.
    void AddForce(Vector3 f, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 t, ForceMode mode = ForceMode::Force);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Body;
    Body* body() const { return body_.get(); }

private:
    friend class Physics3DSystem;
    friend class Collider;
    void Apply();
    void DropJoints();
    float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f;
    bool useGravity_ = true, kinematic_ = false, inPlane_ = false;
    Vector3 pendingVelocity_, pendingAngular_;
    std::unique_ptr<Body> body_;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    Vector3 center;
    bool isTrigger = false;
    float friction = 0.5f;
    float bounciness = 0;

    Rigidbody* attachedRigidbody() const { return GetComponent<Rigidbody>(); }
    // Re-creates the shape after its fields changed at run time.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Shape;
    Shape* shape() const { return shape_.get(); }
    // The half extents of the shape in world units, before rotation.
    virtual Vector3 HalfExtents() const = 0;

protected:
    friend class Physics3DSystem;
    friend class Rigidbody;
    enum class Kind { Box, Sphere, Capsule };
    virtual Kind kind() const = 0;
    void Build();
    void Drop();
    Vector3 Params() const;  // the box's size, the sphere's radius thrice, the capsule's radius, height, axis
    bool Changed() const;    // the fields differ from what the shape was made of
    std::unique_ptr<Shape> shape_;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    Vector3 HalfExtents() const override;

protected:
    Kind kind() const override { return Kind::Box; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vector3 HalfExtents() const override;

protected:
    Kind kind() const override { return Kind::Sphere; }
};

// A capsule along one local axis (0 x, 1 y, 2 z); `height` is the whole
// length, caps included, and is never less than the diameter.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    Vector3 HalfExtents() const override;

protected:
    Kind kind() const override { return Kind::Capsule; }
};

// Joins this object's body to `connectedBody` (none: to the world) at
// `anchor`, a point in this object's local frame. The joint takes the two
// bodies' poses when it is first made as its rest pose; the joined bodies
// do not collide with each other. It is made on the first step both
// bodies are in the world and goes when either side goes.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};  // local to this object

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The distance between the joint's two anchor points in world units
    // (0 for a joint that holds): how far the solver lets it come apart.
    float Separation() const;
    bool isBuilt() const;

    struct Constraint;

protected:
    friend class Physics3DSystem;
    friend class Rigidbody;
    virtual void Make() = 0;  // builds constraint_->c from the frames
    void Drop();
    std::unique_ptr<Constraint> constraint_;
};

// Turns about `axis` only, between `min` and `max` degrees from the rest pose.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float min = 0, max = 0;
    void SetLimits(float minDegrees, float maxDegrees) {
        useLimits = true;
        min = minDegrees;
        max = maxDegrees;
    }

protected:
    void Make() override;
};

// A ball joint whose twist about `axis` is limited to `twistSpan` degrees
// either way and whose swing away from it to `swingSpan1` (about the
// frame's y) and `swingSpan2` (about its z): a shoulder or a hip.
class ConeTwistJoint : public Joint {
public:
    float swingSpan1 = 45, swingSpan2 = 45, twistSpan = 30;

protected:
    void Make() override;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // from the other collider towards this one
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other's body, if any
    GameObject* gameObject = nullptr;  // the other object
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

// Queries of the current scene's 3D world. A collider counts when its
// object's layer is in `layerMask`; triggers count unless `hitTriggers` is
// off. Results come in a fixed order for a fixed world (nearest first for
// the ray casts, the broadphase's order for the overlaps).
namespace Physics {
RaycastHit Raycast(Vector3 origin, Vector3 direction, float distance = 1e6f, int layerMask = ~0,
                   bool hitTriggers = true);
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float distance = 1e6f, int layerMask = ~0,
                                   bool hitTriggers = true);
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = ~0, bool hitTriggers = true);
}  // namespace Physics

// The world's 3D physics: made on first use, stepped after the 2D layer
// with the engine's fixed step and the world's 3D gravity.
class Physics3DSystem : public WorldSystem {
public:
    Physics3DSystem();
    ~Physics3DSystem() override;
    int PhysicsOrder() const override { return 1; }
    void PhysicsStep(float dt) override;
    void BeforeSceneUnload() override;

    static Physics3DSystem& Of(World& w) { return w.System<Physics3DSystem>(); }
    // Collider pairs touching after the last step (tests).
    size_t touchingPairs() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace jv
