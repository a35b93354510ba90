/*
 * Keeps the registry of colliders and bodies and advances the simulation by fixed steps. A step
 * moves each body against static and kinematic solids, then separates overlapping dynamic bodies
 * as spheres, then looks for trigger overlaps. Touches found on the way are collected once per
 * pair and compared at the end with those of the previous step, which gives the enter and exit
 * callbacks. Removed entries leave null slots, so the indexes held by the others stay valid until
 * the lists are compacted.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
constexpr float kTouch = 1e-3f;  // closer than this counts as touching
// Bounds the work for fast bodies. With a radius of 0.5, moves up to 16 units are cut into pieces
// of at most 0.25; longer moves get 64 larger pieces.
constexpr int kMaxSubsteps = 64;

// The flag must match the field passed in `value`, since it chooses which of the two combine modes
// goes with it.
float combine(const PhysicMaterial& a, const PhysicMaterial& b, float PhysicMaterial::*value, bool friction) {
    return PhysicMaterial::Combine(a.*value, friction ? a.frictionCombine : a.bounceCombine, b.*value,
                                   friction ? b.frictionCombine : b.bounceCombine);
}

// Relies on the X, Y and Z flags being neighbouring bits: from FreezePositionX (2) the shifts give
// 4 and 8, from FreezeRotationX (16) they give 32 and 64.
void applyFrozen(int constraints, Vector3& v, int firstFlag) {
    if (constraints & firstFlag) v.x = 0;
    if (constraints & (firstFlag << 1)) v.y = 0;
    if (constraints & (firstFlag << 2)) v.z = 0;
}

// The objects whose behaviours hear about a collider: its own and, when different, its body's.
void receivers(Collider* c, std::vector<ObjectRef<Behaviour>>& out) {
    out.clear();
    GameObject* own = c->gameObject();
    Rigidbody* rb = c->attachedRigidbody();
    GameObject* bodyObj = rb ? rb->gameObject() : nullptr;
    for (GameObject* g : {own, bodyObj == own ? nullptr : bodyObj}) {
        if (!g) continue;
        for (auto& comp : g->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
    }
}
}  // namespace

// What later passes of the step need to know about something that moved. `body` stays null for
// character controllers. `dynamic` is set only for bodies that collide, so kinematic bodies and
// trigger shapes skip the pair pass but still meet triggers.
struct PhysicsWorld::Mover {
    ObjectRef<Collider> collider;
    Vector3 a, b;  // segment of the swept sphere (a == b for bodies)
    float r = 0;
    Rigidbody* body = nullptr;
    bool dynamic = false;
};

PhysicsWorld& PhysicsWorld::instance() {
    static PhysicsWorld* w = new PhysicsWorld();  // never freed: colliders may die during static destruction
    return *w;
}

void PhysicsWorld::addCollider(Collider* c) {
    // Compacts only when over half the slots are empty, so the cost is spread over many removals:
    // 1500 holes in 2800 slots qualify. It must run before the new slot number is taken from the
    // size.
    if (freeColliders_ > 1024 && freeColliders_ * 2 > colliders_.size()) compact();
    c->registrySlot = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
}

void PhysicsWorld::removeCollider(Collider* c) {
    int s = c->registrySlot;
    // Checking that the slot really holds this collider makes a repeated removal harmless: the
    // slot is then -1 and the count of holes stays right.
    if (s >= 0 && s < static_cast<int>(colliders_.size()) && colliders_[s] == c) {
        colliders_[s] = nullptr;
        ++freeColliders_;
    }
    c->registrySlot = -1;
}

void PhysicsWorld::addBody(Rigidbody* b) {
    b->registrySlot = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
}

void PhysicsWorld::removeBody(Rigidbody* b) {
    int s = b->registrySlot;
    if (s >= 0 && s < static_cast<int>(bodies_.size()) && bodies_[s] == b) {
        bodies_[s] = nullptr;
        ++freeBodies_;
    }
    b->registrySlot = -1;
}

void PhysicsWorld::compact() {
    if (freeColliders_ > 0) {
        // std::remove keeps the survivors in order, which matters because creation order settles
        // ties between equally near ray hits. The indexes shift, so every slot number is written
        // again.
        colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), nullptr), colliders_.end());
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->registrySlot = static_cast<int>(i);
        freeColliders_ = 0;
    }
    if (freeBodies_ > 0) {
        bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), nullptr), bodies_.end());
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->registrySlot = static_cast<int>(i);
        freeBodies_ = 0;
    }
}

// Appends to `out` without clearing it. `keep` runs last, after the kind, participation and bounds
// tests, and must not register colliders, as that could invalidate the loop over the list.
void PhysicsWorld::gather(const Bounds& area, Kinds kinds, std::vector<Collider*>& out,
                          const std::function<bool(const Collider*)>& keep) const {
    const PoseScope reading;
    for (Collider* c : colliders_) {
        if (!c || (kinds == Kinds::Triggers && !c->isTrigger) || (kinds == Kinds::Solids && c->isTrigger))
            continue;
        if (c->participates() && c->bounds().Intersects(area) && keep(c)) out.push_back(c);
    }
}

// Drops the contacts without sending exits; a pair still touching at the next step would count as
// entering.
void PhysicsWorld::reset() {
    collisions_.clear();
    triggers_.clear();
    stepCollisions_.clear();
    stepTriggers_.clear();
    collisionIndex_.clear();
    triggerIndex_.clear();
    compact();
}

void PhysicsWorld::note(std::vector<Touch>& list, std::map<Key, size_t>& index, Collider* self,
                        Collider* other, Vector3 point, Vector3 normal, Vector3 relVel) {
    uint64_t a = self->GetInstanceID(), b = other->GetInstanceID();
    // Ordered by id, so a pair found from either side gets the same key: (7, 3) and (3, 7) both
    // become (3, 7).
    Key key{std::min(a, b), std::max(a, b)};
    if (index.count(key)) return;  // the first touch of a step describes it
    index[key] = list.size();
    list.push_back({ObjectRef<Collider>(self), ObjectRef<Collider>(other), point, normal, relVel});
}

void PhysicsWorld::stepBody(Rigidbody* body, float dt, std::vector<Mover>& movers) {
    Transform* t = body->transform();
    // The body's own colliders: on its object or below, with no nearer body in between.
    std::vector<Collider*> own;
    for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>())
        if (c->participates() && c->attachedRigidbody() == body) own.push_back(c);
    Collider* shape = nullptr;
    for (Collider* c : own)
        if (dynamic_cast<SphereCollider*>(c)) {
            shape = c;
            break;
        }
    // A sphere wins wherever it stands in the list; only without one does the first collider's
    // bounding sphere serve, and that reaches out to the corners of the bounds.
    if (!shape && !own.empty()) shape = own.front();
    Vector3 center = t->position();
    float r = 0;
    if (auto* s = dynamic_cast<SphereCollider*>(shape)) {
        center = s->worldCenter();
        r = s->worldRadius();
    } else if (shape) {
        Bounds bb = shape->bounds();
        center = bb.center;
        r = bb.extents.magnitude();
    }
    // The floor keeps the radius above zero even for a degenerate shape; a body without a shape
    // gets 0.5.
    body->inertiaRadius = shape ? std::max(r, 1e-3f) : 0.5f;

    if (body->isKinematic) {
        // Forces gathered while kinematic are thrown away, so they cannot all act at once if the
        // body becomes dynamic later.
        body->pendingAcceleration = body->pendingVelocityChange = Vector3{};
        body->pendingAngularAcceleration = body->pendingAngularChange = Vector3{};
        if (shape) movers.push_back({ObjectRef<Collider>(shape), center, center, r, body, false});
        return;
    }

    const Vector3 startPos = t->position();
    const Vector3 startCenter = center;
    // Velocity is updated before position, so this step's forces already affect this step's move.
    // From rest under default gravity with dt = 0.02, v.y becomes -0.1962 and the body drops
    // 0.003924.
    Vector3 v = body->velocity + body->pendingAcceleration * dt + body->pendingVelocityChange;
    Vector3 w = body->angularVelocity + body->pendingAngularAcceleration * dt + body->pendingAngularChange;
    body->pendingAcceleration = body->pendingVelocityChange = Vector3{};
    body->pendingAngularAcceleration = body->pendingAngularChange = Vector3{};
    if (body->useGravity) v += Physics::gravity * dt;
    // Clamped at zero because strong drag would otherwise reverse the motion: drag 100 with dt
    // 0.02 gives a factor of -1.
    v *= std::max(0.0f, 1.0f - body->drag * dt);
    w *= std::max(0.0f, 1.0f - body->angularDrag * dt);
    const int cons = body->constraints;
    applyFrozen(cons, v, FreezePositionX);
    applyFrozen(cons, w, FreezeRotationX);
    if (w.magnitude() > body->maxAngularVelocity)
        w = w.normalized() * std::max(body->maxAngularVelocity, 0.0f);

    // The radius must be positive, since the sub-step count and the spin from friction divide by
    // it.
    bool collides = shape && !shape->isTrigger && body->detectCollisions && r > 0;
    if (collides) {
        Vector3 disp = v * dt;
        // Covers the whole planned move plus the sphere's reach, so a single gather serves all
        // sub-steps.
        Bounds area =
            Bounds::MinMax(Vector3::Min(center, center + disp), Vector3::Max(center, center + disp));
        area.Expand(2 * (r + kTouch) + 0.01f);
        std::vector<Collider*> others;
        gather(area, Kinds::Solids, others, [&](const Collider* c) {
            Rigidbody* rb = c->attachedRigidbody();
            return rb != body && (!rb || rb->isKinematic);  // dynamic bodies meet each other below
        });
        const bool rotates = (cons & FreezeRotation) != FreezeRotation;
        // Each piece is at most half a radius until the cap applies: r = 0.5 and a move of 1 give
        // 4 pieces. A resting body still gets one, so its contacts are found again and no exit is
        // sent.
        int n = static_cast<int>(std::ceil(disp.magnitude() / (0.5f * r)));
        n = std::clamp(n, 1, kMaxSubsteps);
        for (int k = 0; k < n; ++k) {
            // Uses the current velocity, so the pieces after a bounce follow the new direction.
            center += v * (dt / n);
            // Each pass resolves only the deepest overlap and then measures again, because leaving
            // one surface can change the overlap with another, as in a corner.
            for (int iter = 0; iter < 4; ++iter) {
                Collider* deepest = nullptr;
                Collider::Contact best{};
                for (Collider* c : others) {
                    Collider::Contact ct;
                    if (!c->contact(center, center, r, kTouch, ct)) continue;
                    // Noted before the response, so the velocity is the one before this contact's
                    // bounce. Near contacts without overlap are noted too, which keeps a resting
                    // pair touching.
                    note(stepCollisions_, collisionIndex_, shape, c, ct.point, ct.normal, -v);
                    if (ct.depth > 0 && (!deepest || ct.depth > best.depth)) {
                        deepest = c;
                        best = ct;
                    }
                }
                if (!deepest) break;
                Vector3 nrm = best.normal;
                center += nrm * best.depth;
                float vn = Vector3::Dot(v, nrm);
                // Already moving away or along the surface: the position is corrected, the
                // velocity left alone.
                if (vn >= 0) continue;
                float e = combine(shape->material, deepest->material, &PhysicMaterial::bounciness, false);
                if (-vn < Physics::bounceThreshold) e = 0;
                // Velocity change along the normal; mass cancels out because the other side does
                // not yield. With vn = -5 and e = 0.5, jn is 7.5 and the body leaves at 2.5.
                float jn = -(1 + e) * vn;
                v += nrm * jn;
                // Friction at the contact point; a free sphere turns as it grips (solid-sphere inertia).
                Vector3 vc = v + Vector3::Cross(w, nrm * -r);
                Vector3 vt = vc - nrm * Vector3::Dot(vc, nrm);
                float slip = vt.magnitude();
                if (slip > 1e-6f) {
                    // Friction on a solid sphere changes the slip by 1 part through its motion and
                    // 2.5 through its spin, hence 3.5. A slip of 7 needs only 2 to stop; with both
                    // frictions 0.6, jn = 5 allows 3 and it grips, while jn = 2 gives 1.2 and it
                    // keeps sliding.
                    float k = rotates ? 3.5f : 1.0f;
                    float need = slip / k;
                    float muS =
                        combine(shape->material, deepest->material, &PhysicMaterial::staticFriction, true);
                    float muD =
                        combine(shape->material, deepest->material, &PhysicMaterial::dynamicFriction, true);
                    float jt = need <= muS * jn ? need : muD * jn;
                    Vector3 dv = vt * (-jt / slip);
                    v += dv;
                    if (rotates) w += Vector3::Cross(dv, nrm) * (2.5f / r);
                    applyFrozen(cons, w, FreezeRotationX);
                }
                // The push along the normal and the friction can bring back speed on frozen axes,
                // so they are cleared after every response.
                applyFrozen(cons, v, FreezePositionX);
            }
        }
    } else {
        center += v * dt;
    }

    // Moved by the centre's displacement, so a body at rest keeps its exact place.
    Vector3 pos = startPos + (center - startCenter);
    // Pushing out of a surface moves the centre directly, past the velocity freeze, so frozen axes
    // are restored here.
    if (cons & FreezePositionX) pos.x = startPos.x;
    if (cons & FreezePositionY) pos.y = startPos.y;
    if (cons & FreezePositionZ) pos.z = startPos.z;
    t->setPosition(pos);
    float wl = w.magnitude();
    // The guard avoids dividing by zero when there is no spin. The turn is multiplied on the left
    // because the angular velocity is about world axes.
    if (wl > 1e-9f) t->setRotation(Quaternion::AngleAxis(wl * dt * Mathf::Rad2Deg, w / wl) * t->rotation());
    body->velocity = v;
    body->angularVelocity = w;
    if (shape) movers.push_back({ObjectRef<Collider>(shape), center, center, r, body, collides});
}

void PhysicsWorld::step(float dt) {
    compact();
    stepCollisions_.clear();
    stepTriggers_.clear();
    collisionIndex_.clear();
    triggerIndex_.clear();

    std::vector<Mover> movers;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* b = bodies_[i];
        // A body on an inactive object is skipped whole, so its pending forces are not consumed
        // here.
        if (!b || !b->gameObject() || !b->gameObject()->activeInHierarchy()) continue;
        stepBody(b, dt, movers);
    }

    // Dynamic bodies against each other, as spheres.
    for (size_t i = 0; i < movers.size(); ++i) {
        for (size_t j = i + 1; j < movers.size(); ++j) {
            Mover& A = movers[i];
            Mover& B = movers[j];
            if (!A.dynamic || !B.dynamic || A.body == B.body) continue;
            Vector3 d = A.a - B.a;
            float dist = d.magnitude();
            if (dist > A.r + B.r + kTouch) continue;
            // Spheres with the same centre have no direction between them; up is used so that they
            // still separate.
            Vector3 n = dist > 1e-6f ? d / dist : Vector3::up();
            Rigidbody* ba = A.body;
            Rigidbody* bb = B.body;
            // Inverse masses; the floor keeps a zero mass from dividing by zero.
            float wa = 1.0f / std::max(ba->mass, 1e-7f), wb = 1.0f / std::max(bb->mass, 1e-7f);
            note(stepCollisions_, collisionIndex_, A.collider, B.collider, B.a + n * B.r, n,
                 bb->velocity - ba->velocity);
            float pen = A.r + B.r - dist;
            if (pen > 0) {
                // The lighter body moves further: masses 1 and 3 with an overlap of 0.4 shift by
                // 0.3 and 0.1. A share lost to a frozen axis is not passed to the other body.
                Vector3 da = n * (pen * wa / (wa + wb)), db = n * (-pen * wb / (wa + wb));
                applyFrozen(ba->constraints, da, FreezePositionX);
                applyFrozen(bb->constraints, db, FreezePositionX);
                ba->transform()->setPosition(ba->transform()->position() + da);
                bb->transform()->setPosition(bb->transform()->position() + db);
                // Later pairs and the trigger pass read the mover, not the transform, so it has to
                // follow the push.
                A.a = A.b = A.a + da;
                B.a = B.b = B.a + db;
            }
            float vn = Vector3::Dot(ba->velocity - bb->velocity, n);
            if (vn < 0) {
                float e =
                    combine(A.collider->material, B.collider->material, &PhysicMaterial::bounciness, false);
                if (-vn < Physics::bounceThreshold) e = 0;
                // Two bodies of mass 1 closing at 6 with e = 0.5 give j = 4.5; each changes by
                // 4.5, so they part at 3.
                float j = -(1 + e) * vn / (wa + wb);
                ba->velocity += n * (j * wa);
                bb->velocity -= n * (j * wb);
                applyFrozen(ba->constraints, ba->velocity, FreezePositionX);
                applyFrozen(bb->constraints, bb->velocity, FreezePositionX);
            }
        }
    }

    // Character controllers meet triggers as well.
    for (Collider* c : controllers_) {
        if (!c->participates()) continue;
        // The cast is unchecked, so only character controllers may be registered through
        // addController.
        auto* cc = static_cast<CharacterController*>(c);
        Mover m;
        m.collider = ObjectRef<Collider>(c);
        cc->worldCapsule(cc->transform()->position(), m.a, m.b, m.r);
        movers.push_back(m);
    }
    for (Mover& m : movers) {
        Collider* self = m.collider.get();
        if (!self || !self->participates()) continue;
        Rigidbody* selfBody = m.body;
        Bounds area = Bounds::MinMax(Vector3::Min(m.a, m.b), Vector3::Max(m.a, m.b));
        area.Expand(2 * m.r);
        std::vector<Collider*> others;
        // A trigger looks at everything, a solid only at triggers; contacts between two solids
        // belong to the collision passes. Colliders of the same body are left out, as are those on
        // a controller's own object.
        gather(area, self->isTrigger ? Kinds::All : Kinds::Triggers, others, [&](const Collider* c) {
            if (c == self) return false;
            if (selfBody && c->attachedRigidbody() == selfBody) return false;
            return !self->isController() || c->gameObject() != self->gameObject();
        });
        for (Collider* c : others) {
            Collider::Contact ct;
            // Needs real overlap, unlike collisions, which also count near contacts.
            if (c->contact(m.a, m.b, m.r, 0, ct) && ct.depth > 0)
                note(stepTriggers_, triggerIndex_, self, c, ct.point, ct.normal, Vector3{});
        }
    }

    // Runs once all movement is done, so callbacks cannot disturb the passes above.
    dispatch(stepCollisions_, collisions_, false);
    dispatch(stepTriggers_, triggers_, true);
}

void PhysicsWorld::dispatch(std::vector<Touch>& now, std::map<Key, Touch>& before, bool trigger) {
    std::map<Key, Touch> next;
    std::vector<Touch> enters, exits;
    for (Touch& t : now) {
        Collider* a = t.self.get();
        Collider* b = t.other.get();
        if (!a || !b) continue;
        uint64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
        Key key{std::min(ia, ib), std::max(ia, ib)};
        if (!before.count(key)) enters.push_back(t);
        // Replaced at each step, so an exit later reports the point and normal of the last step in
        // which the pair touched.
        next[key] = t;
    }
    for (auto& [key, t] : before) {
        if (next.count(key)) continue;
        Collider* a = t.self.get();
        Collider* b = t.other.get();
        if (a && b && a->participates() && b->participates()) exits.push_back(t);
    }
    // The contact state is settled before any callback runs, and the callbacks work from the local
    // enter and exit lists.
    before = std::move(next);
    now.clear();

    std::vector<ObjectRef<Behaviour>> list;
    auto send = [&](const Touch& t, bool enter) {
        for (int side = 0; side < 2; ++side) {
            // Looked up again for each side, because callbacks of the first side may have
            // destroyed either collider.
            Collider* self = side == 0 ? t.self.get() : t.other.get();
            Collider* other = side == 0 ? t.other.get() : t.self.get();
            if (!self || !other) return;
            receivers(self, list);
            if (trigger) {
                for (auto& ref : list) {
                    Behaviour* b = ref.get();
                    // An earlier behaviour in this list may have destroyed the other collider, so
                    // it is fetched anew for each call.
                    Collider* o = side == 0 ? t.other.get() : t.self.get();
                    if (!b || !o || !b->isActiveAndEnabled()) continue;
                    if (enter)
                        b->OnTriggerEnter(o);
                    else
                        b->OnTriggerExit(o);
                }
                continue;
            }
            Collision col;
            col.gameObject = ObjectRef<GameObject>(other->gameObject());
            col.collider = ObjectRef<Collider>(other);
            col.rigidbody = ObjectRef<Rigidbody>(other->attachedRigidbody());
            col.point = t.point;
            // Turned round for the second side, so each receiver sees the normal pointing toward
            // itself and the velocity relative to itself.
            col.normal = side == 0 ? t.normal : -t.normal;
            col.relativeVelocity = side == 0 ? t.relativeVelocity : -t.relativeVelocity;
            col.contacts.push_back(
                {col.point, col.normal, 0, ObjectRef<Collider>(self), ObjectRef<Collider>(other)});
            for (auto& ref : list) {
                Behaviour* b = ref.get();
                if (!b || !b->isActiveAndEnabled()) continue;
                if (enter)
                    b->OnCollisionEnter(col);
                else
                    b->OnCollisionExit(col);
            }
        }
    };
    for (const Touch& t : enters) send(t, true);
    for (const Touch& t : exits) send(t, false);
}
