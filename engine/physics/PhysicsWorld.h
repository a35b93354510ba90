#pragma once
// The live colliders and rigid bodies, and the fixed-step simulation.
//
// Each step, for every dynamic (non-kinematic) body on an active object:
//   1. gathered forces, gravity (when useGravity), then drag scale the velocities;
//   2. the body moves in sub-steps short enough not to pass through thin colliders; at each one its
//      contact sphere is pushed out of the colliders it overlaps, and the velocity into the surface is
//      reflected (bounciness; below Physics::bounceThreshold it is removed) while friction turns
//      sliding into rolling;
//   3. frozen axes keep their values; the rotation follows the angular velocity.
// Then dynamic bodies push each other apart (as spheres), and movers (bodies and character
// controllers) are tested against triggers.
//
// A body's contact shape is a sphere: its enabled SphereCollider, or else the sphere around its first
// enabled collider's bounds; a body without an enabled collider flies through everything.
// Callbacks run after the step, in the order the contacts were found: OnCollisionEnter once when
// two colliders start touching (again after they separated), OnCollisionExit when they separate,
// OnTriggerEnter/OnTriggerExit likewise; each goes to the enabled behaviours of both objects (and of
// the rigid body's object when the collider sits below it), describing the other one. Contacts
// whose collider went away (destroyed, disabled, inactive) end without an exit callback.
#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"

class Collider;
class Rigidbody;

class PhysicsWorld {
  public:
    static PhysicsWorld& instance();

    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addBody(Rigidbody* b);
    void removeBody(Rigidbody* b);
    // Character controllers are colliders too; kept apart as well, since each step looks for them.
    void addController(Collider* c) { controllers_.push_back(c); }
    void removeController(Collider* c) {
        controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), c), controllers_.end());
    }

    // Taking part colliders, in creation order.
    template <class F>
    void forEachCollider(F&& f) const {
        for (size_t i = 0; i < colliders_.size(); ++i)
            if (Collider* c = colliders_[i]) f(c);
    }
    enum class Kinds { All, Triggers, Solids };
    // Colliders of those kinds that take part, whose bounds overlap `area` and that pass `keep`.
    void gather(const Bounds& area, Kinds kinds, std::vector<Collider*>& out,
                const std::function<bool(const Collider*)>& keep) const;
    size_t colliderCount() const { return colliders_.size() - freeColliders_; }

    void step(float dt);
    void reset();  // forgets the contacts (the objects are gone already)

  private:
    PhysicsWorld() = default;
    struct Touch {
        ObjectRef<Collider> self, other;  // self: the moving side
        Vector3 point, normal;            // normal toward self
        Vector3 relativeVelocity;         // other's minus self's, at impact
    };
    using Key = std::pair<uint64_t, uint64_t>;
    struct Mover;
    void stepBody(Rigidbody* body, float dt, std::vector<Mover>& movers);
    void note(std::vector<Touch>& list, std::map<Key, size_t>& index, Collider* self, Collider* other,
              Vector3 point, Vector3 normal, Vector3 relVel);
    void dispatch(std::vector<Touch>& now, std::map<Key, Touch>& before, bool trigger);
    void compact();

    std::vector<Collider*> colliders_;
    size_t freeColliders_ = 0;
    std::vector<Collider*> controllers_;  // in creation order
    std::vector<Rigidbody*> bodies_;
    size_t freeBodies_ = 0;
    std::map<Key, Touch> collisions_, triggers_;
    std::vector<Touch> stepCollisions_, stepTriggers_;
    std::map<Key, size_t> collisionIndex_, triggerIndex_;
};
