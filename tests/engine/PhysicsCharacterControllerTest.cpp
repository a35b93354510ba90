/*
 * Checks how a CharacterController moves through box and mesh colliders: falling, standing,
 * stepping, sliding, climbing, teleporting and passing triggers. The fixture builds a small scene
 * from boxes, flat meshes or a ramp, places a capsule whose feet are at its transform's position,
 * and walks it frame by frame. Each walked frame ticks the engine and then calls Move once with
 * the horizontal step plus a downward step. The tests then compare position, velocity, grounded
 * state and collision flags with numbers worked out from the 0.5 radius and the distance walked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"

namespace {

// Records trigger events in order with the other object's name, so one comparison checks the
// count, the order and the partner.
class Triggers : public Behaviour {
  public:
    std::vector<std::string> log;
    void OnTriggerEnter(Collider* other) override { log.push_back("enter " + other->gameObject()->name); }
    void OnTriggerExit(Collider* other) override { log.push_back("exit " + other->gameObject()->name); }
};

class PhysicsCharacterControllerTest : public ::testing::Test {
  protected:
    static constexpr float dt = 0.02f;
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Engine::instance().tick(dt);  // the first frame runs at time 0
        // Moves the clock beyond time 0 before a test creates its objects.
        Engine::instance().tick(dt);
    }
    void TearDown() override { Engine::reset(); }

    // The object has no parent, so its local position is the box's world centre; each face lies
    // half of `size` away from it.
    BoxCollider* box(const std::string& name, Vector3 center, Vector3 size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->localPosition = center;
        auto* b = g->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // The floor's top face is y = 0.
    void floor() { box("floor", {0, -0.5f, 0}, {100, 1, 100}); }
    // A 2 high controller whose feet are at the transform's position.
    CharacterController* player(Vector3 at) {
        GameObject* g = GameObject::Create("Player");
        g->transform()->localPosition = at;
        auto* cc = g->AddComponent<CharacterController>();
        // The capsule is 2 high, so lifting its centre by 1 puts its lowest point at the
        // transform's position.
        cc->center = {0, 1, 0};
        return cc;
    }
    // Walks for `seconds` with a horizontal speed and gravity, a frame at a time, as the avatar does.
    void walk(CharacterController* cc, Vector3 speed, float seconds) {
        // Rounded to the nearest frame, so 1.5 seconds is 75 frames and not 74 when the float
        // division lands just short.
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Engine::instance().tick(dt);
            // Move takes a distance, so speeds are multiplied by dt. Gravity is used as a constant
            // speed here and does not build up from frame to frame; the steady pull down also
            // keeps a standing controller pressed to the ground.
            cc->Move(speed * dt + Vector3{0, Physics::gravity.y * dt, 0});
        }
    }
    Vector3 at(CharacterController* cc) { return cc->transform()->position(); }
};

TEST_F(PhysicsCharacterControllerTest, FallsAndStandsOnTheFloor) {
    floor();
    CharacterController* cc = player({0, 1.5f, 0});
    walk(cc, {}, 0.1f);
    EXPECT_FALSE(cc->isGrounded());
    // In free fall the reported velocity is the full downward step divided by the frame time,
    // which gives gravity.y back.
    EXPECT_NEAR(cc->velocity().y, Physics::gravity.y, 1e-3);
    walk(cc, {}, 1);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(at(cc).y, 0, 1e-3);
    // Velocity reports the movement achieved, not the one asked for: walk still pushes down each
    // frame, but the floor stops it.
    EXPECT_NEAR(cc->velocity().y, 0, 1e-2);
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlagsBelow);
}

TEST_F(PhysicsCharacterControllerTest, StandsOnTheGroundQuadMesh) {
    GameObject* g = GameObject::Create("map");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    // This winding makes the quad face -z, and the 90 degree turn about x below points that side
    // up. Wound the other way, the mesh would show its back face to the controller.
    mesh->triangles = {0, 3, 1, 3, 0, 2};
    g->AddComponent<MeshCollider>()->sharedMesh = mesh;
    g->transform()->localScale = {50, 50, 1};
    g->transform()->Rotate(Vector3{90, 0, 0}, Space::World);
    CharacterController* cc = player({0, 0.5f, 0});
    walk(cc, {3, 0, 2}, 2);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(at(cc).y, 0, 1e-3);
    // 100 frames of 3 * 0.02 along x give 6, and of 2 * 0.02 along z give 4, well within the
    // quad's 25 to each side.
    EXPECT_NEAR(at(cc).x, 6, 0.05);
    EXPECT_NEAR(at(cc).z, 4, 0.05);
    EXPECT_NEAR(cc->velocity().x, 3, 1e-2);
    EXPECT_NEAR(cc->velocity().z, 2, 1e-2);
}

// A flat mesh facing up over [x0, x1] x [-10, 10] at height y (how the map's roads and water lie).
void flatMesh(const std::string& name, float x0, float x1, float y) {
    GameObject* g = GameObject::Create(name);
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{x0, y, -10}, {x0, y, 10}, {x1, y, -10}, {x1, y, 10}};
    // The first triangle goes along +z and then +x, and the cross product of those edges points to
    // +y, so the sheet can be stood on.
    mesh->triangles = {0, 1, 2, 2, 1, 3};
    g->AddComponent<MeshCollider>()->sharedMesh = mesh;
}

TEST_F(PhysicsCharacterControllerTest, StepsOntoRaisedFlatMeshesButIsStoppedByHighOnes) {
    flatMesh("map", -20, 20, 0);
    flatMesh("Major Road", 2, 20, 0.05f);
    CharacterController* cc = player({0, 0, 0});
    // 3 * 1.5 = 4.5 takes the controller over the road's edge at x = 2, and the 0.05 rise costs it
    // no distance.
    walk(cc, {3, 0, 0}, 1.5f);
    EXPECT_NEAR(at(cc).x, 4.5f, 0.05);
    EXPECT_NEAR(at(cc).y, 0.05f, 1e-3);
    EXPECT_TRUE(cc->isGrounded());
    // A sheet at 1 cuts through the capsule's height: its edge is a wall.
    flatMesh("Water Waters", 6, 20, 1.0f);
    walk(cc, {3, 0, 0}, 1.5f);
    // An open path would end at 9. The sheet's edge is at x = 6 and meets the straight part of the
    // capsule, 0.55 to 1.55 high, so the full radius counts: 6 - 0.5 = 5.5.
    EXPECT_NEAR(at(cc).x, 5.5f, 0.02);
    EXPECT_NEAR(at(cc).y, 0.05f, 1e-3);
}

TEST_F(PhysicsCharacterControllerTest, SlidesAlongAWall) {
    floor();
    box("wall", {2.5f, 1, 0}, {1, 2, 20});  // its face toward the player is x = 2
    CharacterController* cc = player({0, 0, 0});
    walk(cc, {4, 0, 4}, 1);             // diagonal into the wall
    EXPECT_NEAR(at(cc).x, 1.5f, 1e-2);  // touching the wall with its 0.5 radius
    EXPECT_NEAR(at(cc).z, 4, 0.05);     // the along-wall part of the walk is kept
    EXPECT_TRUE(cc->collisionFlags() & CollisionFlagsSides);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 0, 1e-2);
    EXPECT_NEAR(cc->velocity().z, 4, 0.05);
}

TEST_F(PhysicsCharacterControllerTest, ClimbsLowStepsButNotHighOnes) {
    floor();
    box("step", {3, 0.1f, 0}, {2, 0.2f, 10});    // 0.2 high, below the 0.3 step offset
    // This box covers z from 3 to 13 and the step covers -5 to 5. Walking at z = 0 and z = 8 with
    // a 0.5 radius, each controller meets just one of them.
    box("ledge", {3, 0.25f, 8}, {2, 0.5f, 10});  // 0.5 high
    CharacterController* low = player({0, 0, 0});
    CharacterController* high = player({0, 0, 8});
    walk(low, {3, 0, 0}, 1);
    // The second walk ticks the engine too, but a controller moves only through its own Move, so
    // `low` stays where its walk ended.
    walk(high, {3, 0, 0}, 1);
    EXPECT_NEAR(at(low).x, 3, 0.05);
    EXPECT_NEAR(at(low).y, 0.2f, 1e-2);
    EXPECT_TRUE(low->isGrounded());
    // The ledge's face is at x = 2, so the capsule stops near 2 - 0.5 = 1.5 and stays on the
    // floor.
    EXPECT_LT(at(high).x, 1.6f);
    EXPECT_NEAR(at(high).y, 0, 1e-2);
}

// A ramp rising along +x from (2, 0, 0) at `degrees`.
void ramp(float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    const float length = 20, thick = 0.2f;
    Vector3 dir{std::cos(a), std::sin(a), 0}, normal{-std::sin(a), std::cos(a), 0};
    GameObject* g = GameObject::Create("ramp");
    g->transform()->localRotation = Quaternion::AngleAxis(degrees, Vector3::forward());
    // Makes the box's local x axis point up the slope whichever way a positive angle turns about
    // the forward axis.
    if (g->transform()->right().y < 0)
        g->transform()->localRotation = Quaternion::AngleAxis(-degrees, Vector3::forward());
    // Half the length along the slope, then half the thickness down along the normal, puts the
    // lower edge of the top face at (2, 0, 0), level with the floor.
    g->transform()->localPosition = Vector3{2, 0, 0} + dir * (length / 2) - normal * (thick / 2);
    g->AddComponent<BoxCollider>()->size = {length, thick, 4};
}

TEST_F(PhysicsCharacterControllerTest, WalksUpGentleSlopesOnly) {
    floor();
    ramp(30);
    CharacterController* cc = player({0, 0, 0});
    walk(cc, {4, 0, 0}, 1.5f);
    EXPECT_GT(at(cc).x, 5);
    // On the slope's surface (the capsule's round bottom touches a little above the feet).
    float surface = (at(cc).x - 2) * std::tan(30 * Mathf::Deg2Rad);
    // A 0.5 sphere resting on a 30 degree slope has its lowest point 0.5 * (1 / cos 30 - 1), about
    // 0.077, above the surface straight below its centre, hence the 0.1 tolerance.
    EXPECT_NEAR(at(cc).y, surface, 0.1);
    EXPECT_TRUE(cc->isGrounded());

    Engine::reset();
    Engine::instance().tick(dt);
    floor();
    ramp(60);
    // The scene is built anew after the reset, so `cc` must point to the new player before it is
    // used again.
    cc = player({0, 0, 0});
    walk(cc, {4, 0, 0}, 1.5f);
    EXPECT_LT(at(cc).x, 2.6f);
    EXPECT_LT(at(cc).y, 0.5f);
}

TEST_F(PhysicsCharacterControllerTest, TeleportsBySettingThePosition) {
    floor();
    CharacterController* cc = player({0, 0, 0});
    walk(cc, {1, 0, 0}, 0.2f);
    // The next Move has to start from the transform's new position; a position remembered by the
    // controller would pull it back to x = 0.2.
    cc->transform()->setPosition({30, 0, 30});
    walk(cc, {1, 0, 0}, 0.2f);
    EXPECT_NEAR(at(cc).x, 30.2f, 1e-2);
    EXPECT_NEAR(at(cc).z, 30, 1e-3);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(PhysicsCharacterControllerTest, TinyMovesAndInactiveControllersDoNothing) {
    floor();
    CharacterController* cc = player({0, 0, 0});
    cc->Move({0.0005f, 0, 0});
    EXPECT_EQ(at(cc), Vector3(0, 0, 0));
    // A step this short is dropped whole, so it does not show up as a velocity either.
    EXPECT_EQ(cc->velocity(), Vector3::zero());
    cc->gameObject()->SetActive(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlagsNone);
    EXPECT_EQ(at(cc), Vector3(0, 0, 0));
}

TEST_F(PhysicsCharacterControllerTest, WalksThroughTriggersAndReportsThem) {
    floor();
    // The pond spans x from 2 to 4. At x = 4 the capsule still overlaps it; half a second later,
    // at x = 6, it has left.
    BoxCollider* pond = box("TriggerPond", {3, 0.5f, 0}, {2, 1, 2});
    pond->isTrigger = true;
    CharacterController* cc = player({0, 0, 0});
    auto* seen = cc->gameObject()->AddComponent<Triggers>();
    auto* pondSeen = pond->gameObject()->AddComponent<Triggers>();
    walk(cc, {4, 0, 0}, 1);
    EXPECT_NEAR(at(cc).x, 4, 0.05);  // not stopped by the trigger
    // One entry although the overlap lasts many frames, and none for the floor, which is not a
    // trigger.
    EXPECT_EQ(seen->log, (std::vector<std::string>{"enter TriggerPond"}));
    EXPECT_EQ(pondSeen->log, (std::vector<std::string>{"enter Player"}));
    walk(cc, {4, 0, 0}, 0.5f);
    EXPECT_EQ(seen->log, (std::vector<std::string>{"enter TriggerPond", "exit TriggerPond"}));
}

TEST_F(PhysicsCharacterControllerTest, RaysMeetTheControllersCapsule) {
    CharacterController* cc = player({0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 10, 0}, Vector3::down()), hit, 20));
    // The controller is a collider itself, so a ray finds it without any other collider on the
    // object; its top is at 1 + 2 / 2 = 2.
    EXPECT_EQ(hit.collider.get(), cc);
    EXPECT_NEAR(hit.point.y, 2, 1e-4);
}

}  // namespace
