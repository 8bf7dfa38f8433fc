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
    MarkStale();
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

// The same arithmetic as deriving each value from the parent's on every
// read, so a cached value is bit for bit the one the chain would give.
void Transform::Refresh() const {
    if (parent_) {
        const WorldValues& p = parent_->Cached();
        world_.position = p.position + p.rotation * Vector3::Scale(p.scale, localPosition_);
        world_.rotation = (p.rotation * localRotation_).Normalized();
        world_.scale = Vector3::Scale(p.scale, localScale_);
        world_.version = std::max(version_, p.version);
    } else {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
        world_.version = version_;
    }
    world_.inverseRotation = world_.rotation.Inverse();
    stale_ = false;
}

// A stale transform has a stale subtree, so the walk stops at one.
void Transform::MarkStale() {
    if (stale_) return;
    stale_ = true;
    for (Transform* c : children_) c->MarkStale();
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const WorldValues& w = Cached();
    return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const WorldValues& w = Cached();
    Vector3 s = w.scale;
    auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
    Vector3 local = w.inverseRotation * (world - w.position);
    return {local.x * inv(s.x), local.y * inv(s.y), local.z * inv(s.z)};
}

namespace {
unsigned gStamp = 0;
}

// A global stamp: any change anywhere above gives a number never seen before.
void Transform::Touch() {
    version_ = ++gStamp;
    MarkStale();
}

}  // namespace jv
