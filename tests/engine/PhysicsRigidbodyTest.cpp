/*
 * Runs small physics scenes through whole engine frames of 0.02 s and compares the resulting
 * positions, velocities and contact callbacks with hand-worked values. The fixture resets the
 * engine around each test, builds floors and balls, and moves time on with run(); a Hits component
 * on an object logs what that object hears. Order matters: the first tick after a reset happens at
 * time 0 and performs no step, and a force waits for the next step before it shows in the
 * velocity.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"

namespace {

// Records the callbacks it hears, with the other object's name.
class Hits : public Behaviour {
  public:
    // Entries stay in the order heard, so comparing the whole vector also catches an extra or
    // repeated callback.
    std::vector<std::string> log;
    // Overwritten by each collision enter and untouched by exits, so it describes the latest
    // contact that began.
    Collision last;
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("enter " + c.gameObject->name);
        last = c;
    }
    void OnCollisionExit(const Collision& c) override { log.push_back("exit " + c.gameObject->name); }
    void OnTriggerEnter(Collider* other) override { log.push_back("trigger " + other->gameObject()->name); }
    void OnTriggerExit(Collider* other) override { log.push_back("untrigger " + other->gameObject()->name); }
    // Matches whole entries only: "enter a" does not count "enter animal".
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

class PhysicsRigidbodyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
    }
    void TearDown() override { Engine::reset(); }
    // Adding 0.5 before the cast rounds to the nearest frame count, so a quotient that lands just
    // under a whole number does not lose a frame: 1.2 s gives 60 ticks. Called straight after
    // setup, the first of those ticks is the one at time 0, so run(1) then simulates 49 steps, not
    // 50.
    void run(float seconds) {
        int frames = static_cast<int>(seconds / 0.02f + 0.5f);
        for (int i = 0; i < frames; ++i) Engine::instance().tick(0.02);
    }

    // A floor box whose top face is at y = 0.
    BoxCollider* floorBox(const std::string& name = "Floor") {
        GameObject* g = GameObject::Create(name);
        g->tag = "Floor";
        // The box is 1 high and centred at -0.5, so it spans y from -1 to 0; a ball at rest on it
        // therefore has its centre at y = radius.
        g->transform()->localPosition = {0, -0.5f, 0};
        auto* b = g->AddComponent<BoxCollider>();
        b->size = {40, 1, 40};
        return b;
    }
    Rigidbody* ball(Vector3 at, float radius = 0.25f, const std::string& name = "Ball") {
        GameObject* g = GameObject::Create(name);
        g->transform()->localPosition = at;
        g->AddComponent<SphereCollider>()->radius = radius;
        return g->AddComponent<Rigidbody>();
    }
};

TEST_F(PhysicsRigidbodyTest, FallsBouncesAndSettlesOnABox) {
    BoxCollider* floor = floorBox();
    Rigidbody* rb = ball({0, 3, 0});
    rb->GetComponent<SphereCollider>()->material.bounciness = 0.8f;
    floor->material.bounciness = 0.8f;
    Engine::instance().tick(0.02);  // the first frame runs at time 0
    // Free fall first: v = g t.
    run(0.5f);
    // 25 steps of 0.02 s give -4.905. The ball has dropped only about 1.25 from y = 3, so it has
    // not yet touched the floor and the free-fall formula still holds.
    EXPECT_NEAR(rb->velocity.y, -9.81f * 0.5f, 1e-3);
    EXPECT_NEAR(rb->velocity.x, 0, 1e-6);
    float peakAfterBounce = -1;
    bool bounced = false;
    for (int i = 0; i < 200; ++i) {
        run(0.02f);
        float y = rb->transform()->position().y;
        // The centre rests at 0.25, the radius; 0.02 is the overlap tolerated during an impact.
        EXPECT_GE(y, 0.25f - 0.02f) << "never sinks into the floor";
        if (rb->velocity.y > 0) bounced = true;
        // Heights count only once the ball has moved upward. Without the flag, the height of about
        // 1.7 at which the loop begins, still falling, would already satisfy the check for a peak
        // above 1.
        if (bounced) peakAfterBounce = std::max(peakAfterBounce, y);
    }
    EXPECT_TRUE(bounced);
    // The centre drops 2.75 to reach contact. A bounce that keeps 0.8 of the speed regains 0.64 of
    // that height, 1.76, for a peak near y = 2.0, well inside both bounds.
    EXPECT_GT(peakAfterBounce, 1.0f);  // a lively bounce...
    EXPECT_LT(peakAfterBounce, 3.0f);  // ...that loses height
    run(10);
    EXPECT_NEAR(rb->transform()->position().y, 0.25f, 1e-3);
    EXPECT_LT(rb->velocity.magnitude(), 1e-3);
}

TEST_F(PhysicsRigidbodyTest, LandsOnAMeshPlaneWithoutBouncing) {
    GameObject* g = GameObject::Create("map");
    auto mesh = std::make_shared<Mesh>();
    // A unit quad in the local XY plane. Both triangles are wound so that the cross product of
    // their edges points to -z, which the 90 degree turn about x below carries to +y, toward the
    // falling ball.
    mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    mesh->triangles = {0, 3, 1, 3, 0, 2};
    g->AddComponent<MeshCollider>()->sharedMesh = mesh;
    g->transform()->localScale = {20, 20, 1};
    g->transform()->Rotate(Vector3{90, 0, 0}, Space::World);
    // The triangles share the diagonal between vertices 0 and 3, which lies along x = z in the
    // world. A ball at x = 1, z = 1 therefore lands right on that seam, and the x check below
    // would reveal a sideways push from the edge.
    Rigidbody* rb = ball({1, 2, 1}, 0.5f);
    run(2);
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 1e-3);
    EXPECT_NEAR(rb->transform()->position().x, 1, 1e-4);
    EXPECT_LT(rb->velocity.magnitude(), 1e-3);
}

// One row of the force table: what is applied to a body of the given mass, and the velocity
// expected after a single 0.02 s step from rest.
struct ForceCase {
    ForceMode mode;
    float mass;
    Vector3 force;
    Vector3 velocityAfterOneStep;
};

// Inheriting from both bases gives the parameterized test the scene helpers as well as GetParam().
class PhysicsForceModeTest : public PhysicsRigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForceModeTest, VelocityAfterOneStep) {
    const ForceCase& c = GetParam();
    Rigidbody* rb = ball({0, 10, 0});
    // Without gravity the whole velocity change comes from the force under test.
    rb->useGravity = false;
    rb->mass = c.mass;
    Engine::instance().tick(0.02);  // time 0: no step yet
    rb->AddForce(c.force, c.mode);
    EXPECT_EQ(rb->velocity, Vector3::zero());  // takes effect at the next step
    Engine::instance().tick(0.02);
    EXPECT_NEAR(rb->velocity.x, c.velocityAfterOneStep.x, 1e-5);
    EXPECT_NEAR(rb->velocity.y, c.velocityAfterOneStep.y, 1e-5);
    EXPECT_NEAR(rb->velocity.z, c.velocityAfterOneStep.z, 1e-5);
    // Once applied it is spent: the next step keeps the velocity.
    Engine::instance().tick(0.02);
    EXPECT_NEAR(rb->velocity.z, c.velocityAfterOneStep.z, 1e-5);
}

// Worked for 0.02 s: Force divides by mass, 230 * 0.02 / 2 = 2.3; Acceleration ignores mass, 230 *
// 0.02 = 4.6; Impulse ignores the step length, 230 / 2 = 115; VelocityChange ignores both. The
// last row uses a mass below 1, so the division enlarges the result: 10 * 0.02 / 0.5 = 0.4.
INSTANTIATE_TEST_SUITE_P(
    Modes, PhysicsForceModeTest,
    ::testing::Values(ForceCase{ForceMode::Force, 2, {0, 0, 230}, {0, 0, 230 * 0.02f / 2}},
                      ForceCase{ForceMode::Acceleration, 2, {0, 0, 230}, {0, 0, 230 * 0.02f}},
                      ForceCase{ForceMode::Impulse, 2, {0, 0, 230}, {0, 0, 115}},
                      ForceCase{ForceMode::VelocityChange, 2, {1, 2, 3}, {1, 2, 3}},
                      ForceCase{ForceMode::Force, 0.5f, {10, 0, 0}, {0.4f, 0, 0}}));

TEST_F(PhysicsRigidbodyTest, KinematicAndInactiveBodiesStayPut) {
    Rigidbody* kin = ball({0, 5, 0}, 0.25f, "kin");
    kin->isKinematic = true;
    kin->AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Rigidbody* off = ball({3, 5, 0}, 0.25f, "off");
    off->gameObject()->SetActive(false);
    run(1);
    // Exact equality is intended: neither gravity nor the queued velocity change may move a
    // kinematic body, and an inactive one is not simulated at all until it is switched on again.
    EXPECT_EQ(kin->transform()->position(), Vector3(0, 5, 0));
    EXPECT_EQ(off->transform()->position(), Vector3(3, 5, 0));
    off->gameObject()->SetActive(true);
    run(0.5f);
    EXPECT_LT(off->transform()->position().y, 5);
}

TEST_F(PhysicsRigidbodyTest, DisabledColliderFallsThroughUntilSwitchedOn) {
    floorBox();
    Rigidbody* rb = ball({0, 0.25f, 0});
    auto* col = rb->GetComponent<SphereCollider>();
    col->enabled = false;
    // With its collider off nothing holds the ball up, so gravity has to be off too for it to stay
    // at its resting height.
    rb->useGravity = false;
    run(1);
    EXPECT_EQ(rb->transform()->position(), Vector3(0, 0.25f, 0));  // resting ball, no gravity yet
    // Switched on with gravity (as a throw does), it is held by the floor.
    col->enabled = true;
    rb->useGravity = true;
    run(1);
    EXPECT_NEAR(rb->transform()->position().y, 0.25f, 1e-3);
    col->enabled = false;
    run(0.5f);
    // Half a second of free fall covers about 1.2, which puts the centre near y = -1, clearly
    // below the floor's top face.
    EXPECT_LT(rb->transform()->position().y, -0.5f);
    // A body at rest in the air keeps the exact place a script gives it.
    col->enabled = true;
    rb->useGravity = false;
    rb->velocity = Vector3::zero();
    // These decimals have no exact float form, and the checks below compare without tolerance, so
    // a step that recomputed the position of a motionless body could show up in the last bits.
    rb->transform()->setPosition({0.1f, 3.3f, -7.7f});
    run(1);
    EXPECT_EQ(rb->transform()->position().x, 0.1f);
    EXPECT_EQ(rb->transform()->position().y, 3.3f);
    EXPECT_EQ(rb->transform()->position().z, -7.7f);
}

TEST_F(PhysicsRigidbodyTest, CollisionEnterOncePerNewContactOnBothObjects) {
    BoxCollider* floor = floorBox();
    auto* floorHits = floor->gameObject()->AddComponent<Hits>();
    Rigidbody* rb = ball({0, 1, 0});
    auto* ballHits = rb->gameObject()->AddComponent<Hits>();
    run(3);  // falls, lands, rests
    EXPECT_EQ(ballHits->log, (std::vector<std::string>{"enter Floor"}));
    EXPECT_EQ(floorHits->log, (std::vector<std::string>{"enter Ball"}));
    EXPECT_TRUE(ballHits->last.gameObject->CompareTag("Floor"));
    EXPECT_EQ(ballHits->last.collider.get(), floor);
    EXPECT_NEAR(ballHits->last.normal.y, 1, 1e-4);  // from the floor toward the ball
    EXPECT_NEAR(ballHits->last.point.y, 0, 1e-3);
    // Falling 0.75 from y = 1 to contact at 0.25 gives sqrt(2 * 9.81 * 0.75), about 3.8. The sign
    // is positive because the velocity is that of the other object as seen from the ball.
    EXPECT_GT(ballHits->last.relativeVelocity.y, 3.5f);  // the floor rushing up at the falling ball
    EXPECT_NEAR(floorHits->last.normal.y, -1, 1e-4);
    EXPECT_EQ(floorHits->last.rigidbody.get(), rb);
    // Thrown up, it leaves the floor and lands again: one exit, then a second enter.
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // A throw at 5 units per second is in the air for 2 * 5 / 9.81, about 1 s, so three seconds
    // cover both the landing and the rest after it.
    run(3);
    EXPECT_EQ(ballHits->log, (std::vector<std::string>{"enter Floor", "exit Floor", "enter Floor"}));
    EXPECT_EQ(floorHits->count("enter Ball"), 2);
    // A disabled behaviour hears nothing.
    ballHits->enabled = false;
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    run(3);
    // Still the three entries from before, although the floor's own log shows that the contact
    // ended and began again.
    EXPECT_EQ(ballHits->log.size(), 3u);
    EXPECT_EQ(floorHits->count("enter Ball"), 3);
}

TEST_F(PhysicsRigidbodyTest, ThrownBallHitsTheTargetAndRollsOnTheFloor) {
    floorBox();
    GameObject* animal = GameObject::Create("animal");
    animal->tag = "Enemy";
    animal->transform()->localPosition = {0, 0, 8};
    auto* cap = animal->AddComponent<CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 1.6f;
    // With a height of 1.6, a centre at 0.8 makes the capsule stand on the animal's origin,
    // covering y from 0 to 1.6.
    cap->center = {0, 0.8f, 0};
    Rigidbody* rb = ball({0, 1, 0}, 0.15f);
    auto* hits = rb->gameObject()->AddComponent<Hits>();
    Engine::instance().tick(0.02);
    // One step turns this into 1.38 up and 15.18 forward. The ball touches the capsule near z =
    // 7.45 after about 0.49 s at a height of about 0.5, before it would reach the floor at about
    // 0.58 s, which is why the animal must be the first entry.
    rb->AddForce(Vector3{0, 0.3f, 3.3f} * 230, ForceMode::Force);  // a thrower's force, mass 1
    run(3);
    ASSERT_FALSE(hits->log.empty());
    EXPECT_EQ(hits->log.front(), "enter animal");
    EXPECT_TRUE(std::find(hits->log.begin(), hits->log.end(), "enter Floor") != hits->log.end());
    EXPECT_LT(rb->transform()->position().z, 8.0f);  // stopped by the animal, not through it
}

TEST_F(PhysicsRigidbodyTest, SlidingBallStartsRollingUnlessRotationIsFrozen) {
    floorBox();
    Rigidbody* rolling = ball({0, 0.5f, 0}, 0.5f, "rolling");
    Rigidbody* frozen = ball({5, 0.5f, 0}, 0.5f, "frozen");
    frozen->setFreezeRotation(true);
    rolling->velocity = frozen->velocity = {3, 0, 0};
    run(1);
    // Friction turns a sliding sphere into a rolling one at 5/7 of its speed: v = w r.
    EXPECT_NEAR(rolling->velocity.x, 3 * 5.0f / 7, 0.05);
    // Rolling toward +x means turning negatively about z: about 2.14 / 0.5 = 4.3 rad/s, which is
    // below the turn rate cap used further down.
    EXPECT_NEAR(rolling->angularVelocity.z, -rolling->velocity.x / 0.5f, 0.1);
    EXPECT_NE(rolling->transform()->rotation(), Quaternion::identity());
    // Without turning, friction only slows it down (0.6 g: stopped after about 0.5 s).
    EXPECT_NEAR(frozen->velocity.x, 0, 1e-3);
    EXPECT_EQ(frozen->transform()->rotation(), Quaternion::identity());
    // The turn rate is capped (7 rad/s by default), which also caps how fast a small ball rolls.
    Rigidbody* small = ball({10, 0.1f, 0}, 0.1f, "small");
    small->velocity = {3, 0, 0};
    run(1);
    // Rolling at 5/7 of 3 would need about 21 rad/s at this radius. At the cap of 7 the surface
    // moves at only 7 * 0.1 = 0.7, so friction goes on slowing the ball until its speed matches
    // that.
    EXPECT_NEAR(small->angularVelocity.magnitude(), 7, 0.05);
    EXPECT_NEAR(small->velocity.x, 0.7f, 0.05);
}

TEST_F(PhysicsRigidbodyTest, FastBallDoesNotTunnelThroughAThinWall) {
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->localPosition = {0, 0, 5};
    wall->AddComponent<BoxCollider>()->size = {10, 10, 0.02f};
    Rigidbody* rb = ball({0, 0, 0}, 0.1f);
    rb->useGravity = false;
    // At this speed the centre would go from z = 4.8 to 6.0 in one step, while the wall fills only
    // 4.99 to 5.01. Neither end position overlaps it, so testing overlap at step ends alone would
    // miss the hit.
    rb->velocity = {0, 0, 60};  // 1.2 units per step
    run(1);
    EXPECT_LT(rb->transform()->position().z, 5.0f);
    EXPECT_LE(rb->velocity.z, 0.0f);
}

TEST_F(PhysicsRigidbodyTest, TriggersReportButDoNotBlock) {
    GameObject* pond = GameObject::Create("TriggerPond");
    pond->transform()->localPosition = {0, 2, 0};
    auto* box = pond->AddComponent<BoxCollider>();
    box->size = {2, 0.5f, 2};
    // As a trigger the box only reports. It spans y from 1.75 to 2.25, so a ball of radius 0.25
    // enters with its centre at 2.5 and leaves at 1.5, and no "enter" or "exit" entries may
    // appear.
    box->isTrigger = true;
    auto* pondHits = pond->AddComponent<Hits>();
    Rigidbody* rb = ball({0, 4, 0});
    auto* ballHits = rb->gameObject()->AddComponent<Hits>();
    run(1.2f);
    EXPECT_LT(rb->transform()->position().y, 0);  // fell straight through
    EXPECT_EQ(ballHits->log, (std::vector<std::string>{"trigger TriggerPond", "untrigger TriggerPond"}));
    EXPECT_EQ(pondHits->log, (std::vector<std::string>{"trigger Ball", "untrigger Ball"}));
}

TEST_F(PhysicsRigidbodyTest, TwoBallsPushEachOtherApart) {
    Rigidbody* a = ball({0, 0, 0}, 0.5f, "a");
    Rigidbody* b = ball({3, 0, 0}, 0.5f, "b");
    a->useGravity = b->useGravity = false;
    a->velocity = {4, 0, 0};
    auto* hits = b->gameObject()->AddComponent<Hits>();
    run(1);
    EXPECT_EQ(hits->count("enter a"), 1);
    // Equal masses, no bounce: they move on together after the hit.
    EXPECT_NEAR(a->velocity.x, 2, 1e-3);
    EXPECT_NEAR(b->velocity.x, 2, 1e-3);
    EXPECT_GE(b->transform()->position().x - a->transform()->position().x, 1.0f - 1e-3);
}

TEST_F(PhysicsRigidbodyTest, DestroyedFloorEndsTheContactWithoutCallbacks) {
    BoxCollider* floor = floorBox();
    Rigidbody* rb = ball({0, 0.5f, 0});
    auto* hits = rb->gameObject()->AddComponent<Hits>();
    run(1);
    // The contact has to exist before the floor is destroyed, or the unchanged log size below
    // would prove nothing.
    ASSERT_EQ(hits->log, (std::vector<std::string>{"enter Floor"}));
    Destroy(floor->gameObject());
    // The missing exit entry alone could also mean a stale contact; the fall below y = -1 shows
    // that the floor no longer carries the ball.
    run(1);
    EXPECT_EQ(hits->log.size(), 1u);
    EXPECT_LT(rb->transform()->position().y, -1);
}

}  // namespace
