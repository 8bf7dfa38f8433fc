#include "platform/engine/transform.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace jv {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    Vector3 pos = position();
    Quaternion rot = rotation();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    }
    Touch();
    owner_.RefreshHierarchyActive();
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->owner_.name == name) return c;
    return nullptr;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).Normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
    Vector3 local = rotation().Inverse() * (world - position());
    return {local.x * inv(s.x), local.y * inv(s.y), local.z * inv(s.z)};
}

namespace {
unsigned gStamp = 0;
}

// A global stamp: any change anywhere above gives a number never seen before.
void Transform::Touch() { version_ = ++gStamp; }
unsigned Transform::version() const { return parent_ ? std::max(version_, parent_->version()) : version_; }

}  // namespace jv
