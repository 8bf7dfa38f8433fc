#pragma once

// The 3D physics layer on Bullet, as little as the game needs so far:
// bodies with mass, drag, gravity, forces and torque; box and sphere
// colliders, solid or trigger volumes; Enter/Stay/Exit callbacks told after
// the step, once per collider pair. No Bullet type appears here.
//
//     auto* rb = o->AddComponent<Rigidbody>();
//     rb->SetMass(0.5f);
//     o->AddComponent<BoxCollider>()->size = {1, 0.6f, 1};
//     water->AddComponent<BoxCollider>()->isTrigger = true;   // OnTriggerEnter(Collider&) on both sides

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
    enum class Kind { Box, Sphere };
    virtual Kind kind() const = 0;
    void Build();
    void Drop();
    Vector3 Params() const;  // the box's size, or the sphere's radius thrice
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
