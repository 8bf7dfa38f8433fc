#pragma once

#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace jv {

class GameObject;

// Position, rotation and scale relative to the parent. World values are
// computed on first use and kept until this transform or one above it
// changes: a change marks the whole subtree stale, so a read never walks the
// parent chain more than once per change.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    // A direct child by name, active or not.
    Transform* Find(const std::string& name) const;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); Touch(); }
    void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }

    Vector3 position() const { return Cached().position; }
    Quaternion rotation() const { return Cached().rotation; }
    Vector3 lossyScale() const { return Cached().scale; }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);

    // 2D helpers: rotation about z in degrees, facing along local up.
    float angle2D() const { return rotation().AngleZ(); }
    void SetAngle2D(float degrees) { SetRotation(Quaternion::Z(degrees)); }
    Vector2 position2D() const { return position().xy(); }
    void SetPosition2D(Vector2 p) { SetPosition({p.x, p.y, position().z}); }

    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    // Rotation in the object's own axes, degrees.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    // Turning by nothing (a paused frame) leaves the rotation bit for bit as it is.
    void RotateZ(float degrees) {
        if (degrees != 0) SetLocalRotation(localRotation_ * Quaternion::Z(degrees));
    }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

    // Bumped on every change here or in a parent; physics uses it to notice
    // that a script moved a body.
    unsigned version() const { return Cached().version; }

private:
    friend class World;
    struct WorldValues {
        Vector3 position;
        Quaternion rotation;
        Quaternion inverseRotation;
        Vector3 scale{1, 1, 1};
        unsigned version = 0;
    };
    const WorldValues& Cached() const {
        if (stale_) Refresh();
        return world_;
    }
    void Refresh() const;
    void MarkStale();
    void Touch();
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    unsigned version_ = 0;
    mutable WorldValues world_;
    mutable bool stale_ = true;
};

}  // namespace jv
