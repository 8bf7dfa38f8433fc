#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

class b2Body;
class b2Fixture;
class b2World;

namespace jv {

class Rigidbody2D;
class Physics2DSystem;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// Bodies are Box2D bodies; the component keeps the settings so they can be
// set before the body exists (in a scene builder) and read back afterwards.
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D t);
    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float g);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool f);
    // Fast movers (bullets) are swept so they do not tunnel through walls.
    bool continuous() const { return continuous_; }
    void SetContinuous(bool c);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool s);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 position() const;
    float rotation() const;  // degrees
    void AddForce(Vector2 f, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 f, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Teleports a dynamic body; a kinematic body travels there during the
    // next step so it pushes what is in the way.
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    b2Body* body() const { return body_; }

private:
    friend class Physics2DSystem;
    friend class Collider2D;
    void Apply();
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1, drag_ = 0, angularDrag_ = 0.05f, gravityScale_ = 1;
    bool freezeRotation_ = false, continuous_ = false, simulated_ = true;
    Vector2 pendingVelocity_;
    float pendingAngular_ = 0;
    bool hasMoveTarget_ = false, hasMoveRotation_ = false;
    Vector2 moveTarget_;
    float moveRotation_ = 0;
    b2Body* body_ = nullptr;
    unsigned syncedVersion_ = 0;
    std::vector<Ref<Collider2D>> colliders_;  // attached to this body
};

class Collider2D : public Component {
public:
    Vector2 offset;
    bool isTrigger = false;
    float friction = 0.4f;
    float bounciness = 0;
    // Ignored unless the body has several colliders: mass is the body's.
    float density = 1;

    Rigidbody2D* attachedRigidbody() const { return body_.get(); }
    bool OverlapPoint(Vector2 worldPoint) const;
    // Re-creates the shape after its fields changed at run time.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shape in the collider's own object space (before its transform).
    enum class Kind { Box, Circle, Polygon, Edge };
    virtual Kind kind() const = 0;

protected:
    friend class Physics2DSystem;
    friend class Rigidbody2D;
    void Attach();
    void Detach(bool sendExits = true);
    Ref<Rigidbody2D> body_;
    b2Body* ownStatic_ = nullptr;  // colliders without a body sit on their own static body
    std::vector<b2Fixture*> fixtures_;
    Vector3 builtScale_;
    unsigned syncedVersion_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    Kind kind() const override { return Kind::Box; }
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    Kind kind() const override { return Kind::Circle; }
};

// Convex or not: a concave outline is split into triangles.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;
    Kind kind() const override { return Kind::Polygon; }
};

// A chain of line segments; `loop` closes it.
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points;
    bool loop = false;
    Kind kind() const override { return Kind::Edge; }
};

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;  // from the other collider towards this one
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this object's collider
    Rigidbody2D* rigidbody = nullptr;     // the other's body, if any
    GameObject* gameObject = nullptr;     // the other object
    std::vector<ContactPoint2D> contacts;
    Vector2 relativeVelocity;
    Transform& transform() const;
    const std::string& tag() const;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const;
};

namespace LayerMask {
constexpr int kAll = ~0;
// Layers 0 to 31; names are set by scene builders ("Default" is layer 0).
int NameToLayer(const std::string& name);
std::string LayerToName(int layer);
void SetLayerName(int layer, const std::string& name);
int GetMask(std::initializer_list<const char*> names);
}  // namespace LayerMask

namespace Physics2D {
// The collision matrix is per scene: it is reset when a scene loads.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
// Whether ray casts and overlaps report triggers (scene setting, default on).
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool on);

RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e6f, int layerMask = LayerMask::kAll);
std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = 1e6f,
                                     int layerMask = LayerMask::kAll);
RaycastHit2D Linecast(Vector2 from, Vector2 to, int layerMask = LayerMask::kAll);
std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = LayerMask::kAll);
Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = LayerMask::kAll);
Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kAll);
std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::kAll);
}  // namespace Physics2D

// The world's 2D physics: created on first use, stepped after FixedUpdate.
class Physics2DSystem : public WorldSystem {
public:
    Physics2DSystem();
    ~Physics2DSystem() override;
    int PhysicsOrder() const override { return 0; }
    void PhysicsStep(float dt) override;
    void BeforeSceneUnload() override;

    b2World& world() { return *world_; }
    static Physics2DSystem& Of(World& w) { return w.System<Physics2DSystem>(); }
    // CPU seconds spent inside b2World::Step since creation (benchmarks).
    double stepSeconds() const { return stepSeconds_; }

    std::array<unsigned, 32> ignoreMatrix{};  // bit b of row a: a and b do not collide
    bool hitTriggers = true;
    bool Collides(const Collider2D& a, const Collider2D& b) const;
    void Ignore(const Collider2D* a, const Collider2D* b, bool ignore);
    // The broad-phase tree's leaves as the nearest-hit ray casts last read
    // them: their nodes and boxes, and the tree's counts they were read at.
    // Bumped when fixtures are made or bodies switched on: a leaf's node may
    // then hold another fixture, trigger or not.
    unsigned proxiesRemade = 0;
    struct RayLeaves {
        const void* nodes = nullptr;
        int insertions = -1, proxies = -1;
        unsigned remade = ~0u;
        std::vector<int> ids;  // the triggers' after the others'
        size_t solid = 0;      // how many are not triggers
        std::vector<float> lowerX, lowerY, upperX, upperY;
    };
    RayLeaves rayLeaves;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Impl> impl_;
    double stepSeconds_ = 0;
};

}  // namespace jv
