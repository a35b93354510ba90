#pragma once
// Position, rotation and scale relative to the parent; world values are derived on every read.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

enum class Space { World, Self };

class Transform : public Component {
public:
    // The local fields can be assigned directly, since no derived value has to be refreshed
    // afterwards.
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1, 1, 1};

    Transform* parent() const { return parent_; }
    Transform* root();
    // keepWorld: keep the world position, rotation and scale (the engine's default), else the local ones.
    void SetParent(Transform* p, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws std::out_of_range for an index outside 0 to childCount() - 1.
    Transform* GetChild(int i) const { return children_.at(i); }
    // A live reference: reparenting a child edits this vector, so copy it before a loop that calls
    // SetParent().
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(const std::string& childName) const;  // a direct child by name
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(Vector3 f) { setRotation(Quaternion::LookRotation(f)); }

    void Translate(Vector3 v, Space space = Space::Self);
    void Rotate(Vector3 euler, Space space = Space::Self);
    void Rotate(Vector3 axis, float angle, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    // Reads the target's position once and does not keep following it; target must not be null.
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) { LookAt(target->position(), worldUp); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    // Applies rotation only, so length is kept, whereas TransformVector() also applies scale.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;

    // ---- engine side: telling that a pose has not changed without comparing the whole chain
    // A number that changes whenever the local values differ from what they were when it was last
    // asked for; never the same number for two different poses, or for two transforms. Inside a
    // PoseScope each transform compares its values once: a scope is only opened around reads.
    uint64_t poseVersion() const {
        if (poseScopeDepth_ > 0 && poseCheckedIn_ == poseScope_) return poseVersion_;
        return comparePose();
    }
    // The same for the world pose: changes whenever this transform's or a parent's pose changes, or
    // the parent does. Inside a PoseScope, children of one parent share the parent's check.
    uint64_t worldVersion() const {
        if (poseScopeDepth_ > 0 && worldCheckedIn_ == poseScope_) return worldVersion_;
        return compareWorld();
    }

  private:
    uint64_t comparePose() const;
    uint64_t compareWorld() const;
    friend class GameObject;
    friend class Engine;
    friend class PoseScope;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable float poseSeen_[10] = {};
    mutable uint64_t poseVersion_ = 0;
    mutable uint64_t poseCheckedIn_ = 0;  // the scope in which poseSeen_ was last compared
    mutable uint64_t worldVersion_ = 0;
    mutable uint64_t worldCheckedIn_ = 0;
    mutable uint64_t worldSeenPose_ = 0, worldSeenParent_ = 0;  // the versions worldVersion_ stands for
    mutable const Transform* worldSeenParentAt_ = nullptr;
    static inline uint64_t poseVersions_ = 0;
    static inline uint64_t poseScope_ = 0;
    static inline int poseScopeDepth_ = 0;
};

// While one is open, pose checks are remembered (see Transform::poseVersion); nothing may move a
// transform meanwhile. Nests.
class PoseScope {
  public:
    PoseScope() {
        if (Transform::poseScopeDepth_++ == 0) ++Transform::poseScope_;
    }
    ~PoseScope() { --Transform::poseScopeDepth_; }
    PoseScope(const PoseScope&) = delete;
    PoseScope& operator=(const PoseScope&) = delete;
};
