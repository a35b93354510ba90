/*
 * Moves an upright capsule through the world and keeps it out of solid colliders. A move gathers
 * the nearby solids once, cuts the motion into short steps, and after each step pushes the capsule
 * out of what it overlaps while collecting touch flags. The flags of the last completed move
 * decide whether the next may climb steps. The position is worked out in a local variable and
 * written to the transform at the end, so the shape queries, which read the transform, see the
 * start position until then.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
constexpr float kTouch = 1e-3f;  // contacts this close count as touching (for the flags)
constexpr int kMaxSubsteps = 256;
}  // namespace

void CharacterController::worldCapsule(Vector3 position, Vector3& p0, Vector3& p1, float& R) const {
    Vector3 s = transform()->lossyScale();
    R = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
    float h = std::fabs(height) * std::fabs(s.y);
    // A capsule shorter than its own width becomes a sphere: height 2 and radius 0.5 give half
    // 0.5, but an x scale of 2 makes R 1 and half 0. As half is never negative, p0 is the lower
    // end, which resolve relies on for the feet.
    float half = std::max(0.0f, h * 0.5f - R);
    Vector3 c = position + Vector3::Scale(center, s);
    p0 = c - Vector3{0, half, 0};
    p1 = c + Vector3{0, half, 0};
}

bool CharacterController::contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const {
    Vector3 p0, p1;
    float R;
    worldCapsule(transform()->position(), p0, p1, R);
    return capsuleContact(p0, p1, R, a, b, r, margin, out);
}

bool CharacterController::raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    Vector3 p0, p1;
    float R;
    worldCapsule(transform()->position(), p0, p1, R);
    return capsuleRaycast(p0, p1, R, ray, maxDistance, hit);
}

CharacterController::CharacterController() {
    // Registers the raw pointer, so the destructor has to take it out again.
    PhysicsWorld::instance().addController(this);
}

CharacterController::~CharacterController() {
    PhysicsWorld::instance().removeController(this);
}

Bounds CharacterController::shapeBounds() const {
    Vector3 p0, p1;
    float R;
    worldCapsule(transform()->position(), p0, p1, R);
    Bounds b = Bounds::MinMax(p0, p1);
    // Expand adds half its amount to each side, so 2 * R grows the segment's box by R all round.
    b.Expand(2 * R);
    return b;
}

Vector3 CharacterController::closestPointShape(Vector3 p) const {
    Vector3 p0, p1;
    float R;
    worldCapsule(transform()->position(), p0, p1, R);
    return capsuleClosestPoint(p0, p1, R, p);
}

// Each pass corrects only the deepest overlap and then tests afresh, since one push can cure or
// cause others. It ends early once nothing overlaps by more than 1e-6, and after six passes at the
// latest. Flags are only added, so a contact that is later pushed away stays reported.
void CharacterController::resolve(Vector3& pos, const std::vector<Collider*>& others, int& flags) const {
    const float groundCos = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    for (int iter = 0; iter < 6; ++iter) {
        Vector3 p0, p1;
        float R;
        worldCapsule(pos, p0, p1, R);
        const float feet = p0.y - R;
        // Ground: a walkable face touched no higher than a step (the rim of a low step counts).
        auto ground = [&](const Contact& k) {
            // A sphere resting on a slope touches it R * (1 - cos) above its lowest point, about
            // 0.146 for R 0.5 and 45 degrees. The larger of that and stepOffset is allowed, so
            // slopes still count as ground when stepOffset is 0.
            return k.surfaceNormal.y > groundCos && k.normal.y > 0 &&
                   k.point.y - feet <= std::max(stepOffset, R * (1 - groundCos)) + kTouch;
        };
        const Collider* deepest = nullptr;
        Contact best{};
        for (const Collider* c : others) {
            Contact k;
            // The margin reports contacts with a small gap too. They set flags but have no
            // positive depth, so a capsule resting just above the floor stays grounded without
            // being moved.
            if (!c->contact(p0, p1, R, kTouch, k)) continue;
            if (ground(k))
                flags |= CollisionFlagsBelow;
            else if (k.normal.y < -1e-3f)
                flags |= CollisionFlagsAbove;
            else
                flags |= CollisionFlagsSides;
            if (k.depth > 1e-6f && (!deepest || k.depth > best.depth)) {
                deepest = c;
                best = k;
            }
        }
        if (!deepest) return;
        Vector3 n = best.normal;
        if (ground(best)) {
            // Ground lifts the capsule straight up, so standing on a slope does not slide; on a rim
            // it rises until the bottom sphere clears the edge.
            if (n.y >= 0.5f) {
                // Rising by depth / n.y clears the overlap along n: depth 0.04 with n.y 0.8 rises
                // 0.05.
                pos.y += best.depth / n.y;
            } else {
                Vector3 axis = Geometry::ClosestPointOnSegment(p0, p1, best.point);
                Vector3 d = axis - best.point;
                float hd2 = d.x * d.x + d.z * d.z;
                // With R 0.5, an edge 0.48 away sideways and the axis point 0.1 above it, the
                // sphere clears at height sqrt(0.25 - 0.2304) = 0.14, so it rises 0.04. The max
                // guards the root against a negative value.
                pos.y += std::sqrt(std::max(R * R - hd2, 0.0f)) - d.y + 1e-5f;
            }
        } else if (n.y < -1e-3f) {
            pos += n * best.depth;
        } else {
            // Walls and steep slopes push sideways only, so they cannot be climbed.
            Vector3 h{n.x, 0, n.z};
            // Moving only sideways takes depth / hl to clear the overlap along n. A nearly
            // vertical normal, such as a flat face with slopeLimit 0, leaves no sideways
            // direction, so the full normal is used instead of dividing by almost nothing.
            float hl = h.magnitude();
            if (hl > 1e-4f)
                pos += h / hl * (best.depth / hl);
            else
                pos += n * best.depth;
        }
    }
}

void CharacterController::sweep(Vector3& pos, Vector3 motion, const std::vector<Collider*>& others,
                                int& flags) const {
    Vector3 p0, p1;
    float R;
    worldCapsule(pos, p0, p1, R);
    float len = motion.magnitude();
    // Steps of a quarter radius never pass through a face the capsule could have touched.
    int n = len > 0 ? static_cast<int>(std::ceil(len / std::max(0.25f * R, 1e-4f))) : 1;
    // At least one step runs, so overlaps are resolved even without motion. With R 0.5 a step is
    // at most 0.125, and a motion of 1 takes 8; beyond 32 units the cap makes the steps longer.
    n = std::clamp(n, 1, kMaxSubsteps);
    Vector3 step = motion / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // The full step is repeated after each push: the part into a wall is undone each time and
        // the part along it remains, which makes the capsule slide.
        pos += step;
        resolve(pos, others, flags);
    }
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    // The early returns leave flags_ alone, so isGrounded() still answers for the last completed
    // move even though None is returned.
    if (!participates()) {
        velocity_ = Vector3{};
        return CollisionFlagsNone;
    }
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z))
        return CollisionFlagsNone;
    Transform* t = transform();
    const Vector3 start = t->position();
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3{};
        return CollisionFlagsNone;
    }
    Vector3 p0, p1;
    float R;
    worldCapsule(start, p0, p1, R);
    float lift = std::max(stepOffset, 0.0f);
    Bounds area = Bounds::MinMax(Vector3::Min(p0, p1), Vector3::Max(p0, p1));
    area.Encapsulate(Bounds::MinMax(Vector3::Min(p0, p1) + motion, Vector3::Max(p0, p1) + motion));
    // Covers both end positions plus R, lift, kTouch and 0.05 on each side, 0.851 for R 0.5 and
    // lift 0.3. Later sweeps test only what is gathered here, so the area must include the climb.
    area.Expand(2 * (R + lift + kTouch) + 0.1f);
    std::vector<Collider*> others;
    PhysicsWorld::instance().gather(area, PhysicsWorld::Kinds::Solids, others, [&](const Collider* c) {
        // Colliders on the same object are left out too; otherwise the capsule would be pushed out
        // of its own body.
        return c != this && c->gameObject() != gameObject();
    });

    int flags = 0;
    Vector3 pos = start;
    Vector3 horizontal{motion.x, 0, motion.z};
    // isGrounded() still holds the previous move's answer here, so a capsule in the air does not
    // climb.
    if (lift > 0 && isGrounded() && horizontal.sqrMagnitude() > 0) {
        // Up, across, down: low steps are climbed on the way across and left again on the way down.
        int upFlags = 0;
        float before = pos.y;
        sweep(pos, Vector3{0, lift + std::max(motion.y, 0.0f), 0}, others, upFlags);
        // Only a ceiling hit is kept from the rise. The floor touched at its start would otherwise
        // report a jump as grounded.
        flags |= upFlags & CollisionFlagsAbove;
        float raised = pos.y - before;
        sweep(pos, horizontal, others, flags);
        // Goes down by what was really raised: lift 0.3 and motion.y -0.1 rise 0.3 and drop 0.4,
        // but under a ceiling that allows 0.1 the drop is 0.2.
        sweep(pos, Vector3{0, motion.y - raised, 0}, others, flags);
    } else {
        sweep(pos, motion, others, flags);
    }
    t->setPosition(pos);
    flags_ = static_cast<CollisionFlags>(flags);
    // Measured from the real displacement, including pushes, so walking against a wall gives a
    // lower speed than asked for. A zero frame time gives zero instead of a division by 0.
    velocity_ = Time::deltaTime > 0 ? (pos - start) / Time::deltaTime : Vector3{};
    return flags_;
}
