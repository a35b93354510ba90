/*
 * Keeps the parent links and derives world values by walking up them, so nothing stored needs
 * refreshing when a parent moves. World setters convert into the parent's space and write the
 * public local fields. Because those fields can be written directly, changes are found by
 * comparison: comparePose() checks them against a stored copy, and compareWorld() combines that
 * result with the parent's world version.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* p, bool keepWorld) {
    if (p == parent_) return;
    // The walk starts at p, so parenting to itself is refused too. A cycle would keep root(),
    // position() and the other walks up the chain from ending.
    for (Transform* q = p; q; q = q->parent_)
        if (q == this) return;  // never parent an object under its own descendant
    // These must be read before the relinking, because they are derived through the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    GameObject::HierarchyChanged();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        // Dividing per axis takes out the new parent's scale: world scale 2 under a parent scale
        // of 4 gives 0.5. A parent axis of 0 cannot be divided out, so the world value is stored
        // as it is.
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    GameObject* go = gameObject();
    if (go->activeInHierarchy() != wasActive) Engine::instance().onActiveChanged(go, wasActive);
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->gameObject()->name == childName) return c;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::setPosition(Vector3 p) { localPosition = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::setRotation(Quaternion q) {
    localRotation = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale);
    return s;
}

void Transform::Translate(Vector3 v, Space space) {
    if (space == Space::World)
        setPosition(position() + v);
    else
        setPosition(position() + TransformDirection(v));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self)
        localRotation = (localRotation * q).normalized();
    else
        setRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space space) {
    if (space == Space::Self)
        localRotation = (localRotation * Quaternion::AngleAxis(angle, axis)).normalized();
    else
        setRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 v = localRotation * Vector3::Scale(p, localScale) + localPosition;
    return parent_ ? parent_->TransformPoint(v) : v;
}

// Undoes TransformPoint() from the outermost parent inwards. With localPosition.x 1, scale 2 and
// no rotation, x 3 maps to 7 and comes back as (7 - 1) / 2. An axis of scale 0 gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation) * (local - localPosition);
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
            localScale.z != 0 ? v.z / localScale.z : 0};
}

Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 r = localRotation * Vector3::Scale(v, localScale);
    return parent_ ? parent_->TransformVector(r) : r;
}

uint64_t Transform::comparePose() const {
    static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Quaternion) == 4 * sizeof(float));
    // Bytes are compared, so even 0 turning into -0 counts as a change. Version 0 means never
    // compared.
    if (poseVersion_ == 0 || std::memcmp(poseSeen_, &localPosition, sizeof(Vector3)) != 0 ||
        std::memcmp(poseSeen_ + 3, &localRotation, sizeof(Quaternion)) != 0 ||
        std::memcmp(poseSeen_ + 7, &localScale, sizeof(Vector3)) != 0) {
        std::memcpy(poseSeen_, &localPosition, sizeof(Vector3));
        std::memcpy(poseSeen_ + 3, &localRotation, sizeof(Quaternion));
        std::memcpy(poseSeen_ + 7, &localScale, sizeof(Vector3));
        poseVersion_ = ++poseVersions_;
    }
    // Scopes number from 1, so the 0 stored outside a scope never matches an open one and the next
    // read compares again.
    poseCheckedIn_ = poseScopeDepth_ > 0 ? poseScope_ : 0;
    return poseVersion_;
}

// Asks up the chain, so one call refreshes the ancestors as well. From a fresh counter, a child of
// a root gets pose 1, the root pose 2 and world 3, then the child world 4. If the root moves, it
// gets 5 and 6, and the child keeps pose 1 but gets world 7.
uint64_t Transform::compareWorld() const {
    const uint64_t pose = poseVersion();
    const uint64_t up = parent_ ? parent_->worldVersion() : 0;
    if (worldVersion_ == 0 || pose != worldSeenPose_ || up != worldSeenParent_ ||
        parent_ != worldSeenParentAt_) {
        worldSeenPose_ = pose;
        worldSeenParent_ = up;
        worldSeenParentAt_ = parent_;
        worldVersion_ = ++poseVersions_;
    }
    worldCheckedIn_ = poseScopeDepth_ > 0 ? poseScope_ : 0;
    return worldVersion_;
}
