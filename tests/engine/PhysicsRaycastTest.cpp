/*
 * Checks ray queries against mesh, box, sphere and capsule colliders, both through the scene-wide
 * calls and on a single collider. A fixture resets the engine around each test, and its helper
 * lays flat square meshes at chosen heights, so that downward rays from y 40 have distances that
 * are easy to work out. Other tests change meshes, poses, parents or activity between two queries,
 * because the colliders keep trees and boxes that must not go stale. A large mesh is also compared
 * with a plain loop over its triangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"

namespace {

// A unit quad in the x/y plane whose visible side faces -z (normal Cross(b - a, c - a) = -z).
std::shared_ptr<Mesh> quadMesh() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    // Corner order decides the visible side. For 0, 3, 1 the edges from the first corner are
    // (1,1,0) and (1,0,0), whose cross product is (0,0,-1). Swapping two indices would turn that
    // triangle away from the rays.
    m->triangles = {0, 3, 1, 3, 0, 2};
    return m;
}

// A bumpy height field of w x d cells (2 triangles each) facing up.
std::shared_ptr<Mesh> terrainMesh(int w, int d, float cell) {
    auto m = std::make_shared<Mesh>();
    // Vertices are stored row by row along x, w + 1 to a row, so the one at (x, z) has index z *
    // (w + 1) + x. The triangle loop below relies on this layout.
    for (int z = 0; z <= d; ++z)
        for (int x = 0; x <= w; ++x)
            m->vertices.push_back(
                {x * cell, std::sin(x * 0.3f) * 0.5f + std::cos(z * 0.2f) * 0.7f, z * cell});
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x) {
            int i = z * (w + 1) + x;
            // Each cell is cut along one diagonal. With w = 200 the first cell gives 0, 201, 1 and
            // 1, 201, 202. Going first along z and then along x makes both normals point up.
            m->triangles.insert(m->triangles.end(), {i, i + w + 1, i + 1, i + 1, i + w + 1, i + w + 2});
        }
    return m;
}

class PhysicsRaycastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        // The reset leaves each test with an empty scene, so objects from an earlier test can't be
        // hit. Captured messages are cleared last, so that a test which looks for a warning finds
        // only one logged after this point.
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
    }
    void TearDown() override { Engine::reset(); }

    // The tile ground: the quad scaled to w, turned to lie flat with its visible side up.
    MeshCollider* ground(const std::string& name, float w, float y = 0, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        auto* mc = g->AddComponent<MeshCollider>();
        mc->sharedMesh = quadMesh();
        // Only x and y are scaled. Local z keeps scale 1, so a vertex moved by 0.1 along local z
        // moves by 0.1 in the world; the tests that edit meshes count on that.
        g->transform()->localScale = {w, w, 1};
        // A quarter turn about x takes the visible side from -z to +y and lays local y along world
        // z.
        g->transform()->Rotate(Vector3{90, 0, 0}, Space::World);
        // The height is local, so under a parent it is measured from that parent.
        g->transform()->localPosition = {0, y, 0};
        return mc;
    }
};

TEST_F(PhysicsRaycastTest, DownwardRayHitsGroundQuadWithItsDetails) {
    MeshCollider* mc = ground("map", 10);
    RaycastHit hit;
    // From y 40 straight down to the ground at y 0 the distance is 40, and the hit point keeps the
    // ray's x and z.
    ASSERT_TRUE(Physics::Raycast(Ray({1, 40, 2}, Vector3::down()), hit, 50));
    EXPECT_NEAR(hit.point.x, 1, 1e-4);
    EXPECT_NEAR(hit.point.y, 0, 1e-4);
    EXPECT_NEAR(hit.point.z, 2, 1e-4);
    EXPECT_NEAR(hit.distance, 40, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5);
    EXPECT_EQ(hit.collider.get(), mc);
    EXPECT_EQ(hit.gameObject()->name, "map");
    EXPECT_EQ(hit.transform(), mc->transform());
    // Either of the quad's two triangles may report the hit, so only a valid index is required.
    EXPECT_GE(hit.triangleIndex, 0);
    // Outside the quad's 10 x 10 extent nothing is hit.
    EXPECT_FALSE(Physics::Raycast(Ray({5.2f, 40, 0}, Vector3::down()), hit, 50));
}

TEST_F(PhysicsRaycastTest, BackFacesAreNotHitUnlessConvex) {
    MeshCollider* mc = ground("map", 10);
    RaycastHit hit;
    // The ray comes from below and meets the side that faces away from it.
    EXPECT_FALSE(Physics::Raycast(Ray({0, -5, 0}, Vector3::up()), hit, 50));
    mc->convex = true;
    // Once convex is set, the same ray hits the same face, without any other change to the mesh or
    // the object.
    ASSERT_TRUE(Physics::Raycast(Ray({0, -5, 0}, Vector3::up()), hit, 50));
    EXPECT_NEAR(hit.distance, 5, 1e-4);
    EXPECT_NEAR(hit.normal.y, -1, 1e-5);  // the face as seen from the ray's side
}

TEST_F(PhysicsRaycastTest, NearestOfSeveralAndAllOfThem) {
    ground("map", 10, 0);
    ground("Major Road", 10, 0.05f);
    ground("Water Waters", 10, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit, 50));
    EXPECT_EQ(hit.gameObject()->name, "Water Waters");
    // The results come nearest first, at distances 39, 39.95 and 40. The three objects were
    // created in the opposite order, so creation order can't pass for sorting.
    std::vector<RaycastHit> all = Physics::RaycastAll(Ray({0, 40, 0}, Vector3::down()), 50);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name, "Water Waters");
    EXPECT_EQ(all[1].gameObject()->name, "Major Road");
    EXPECT_EQ(all[2].gameObject()->name, "map");
}

TEST_F(PhysicsRaycastTest, OnlyEnabledCollidersOnActiveObjectsTakePart) {
    MeshCollider* top = ground("top", 10, 1);
    ground("map", 10, 0);
    RaycastHit hit;
    // Gives the name of the nearest object under the origin, or "-" for a miss, so that each
    // change below can be checked with one comparison.
    auto nameBelow = [&]() {
        return Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit, 50) ? hit.gameObject()->name
                                                                           : std::string("-");
    };
    EXPECT_EQ(nameBelow(), "top");
    // The inactive object and, further down, the disabled component are tested apart, with the
    // first switched back on before the second is switched off. Each must hide the collider by
    // itself.
    top->gameObject()->SetActive(false);
    EXPECT_EQ(nameBelow(), "map");
    top->gameObject()->SetActive(true);
    top->enabled = false;
    EXPECT_EQ(nameBelow(), "map");
    top->enabled = true;
    // An inactive parent hides its children's colliders too.
    GameObject* tile = GameObject::Create("tile");
    // At height 2 the child lies above "top" at height 1, so it is the nearest until its parent is
    // switched off. The child's own active flag is never touched.
    ground("child", 10, 2, tile->transform());
    EXPECT_EQ(nameBelow(), "child");
    tile->SetActive(false);
    EXPECT_EQ(nameBelow(), "top");
    // A destroyed object still answers until the end of the frame, then never again.
    Destroy(top->gameObject());
    EXPECT_EQ(nameBelow(), "top");
    // One tick completes the frame, and only then does the destroyed object leave the queries.
    Engine::instance().tick(0.02);
    EXPECT_EQ(nameBelow(), "map");
}

TEST_F(PhysicsRaycastTest, MaxDistanceIsInclusiveOfTheHit) {
    ground("map", 10);
    RaycastHit hit;
    // The ground is 40 away, so a limit of 39.9 falls just short and 40.1 just reaches it.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit, 39.9f));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit, 40.1f));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit));  // no limit
    // Queries that make no sense count as misses: a negative length, a direction of zero length,
    // and an origin with NaN in it.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit, -1));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 40, 0}, Vector3::zero()), hit, 50));
    EXPECT_FALSE(Physics::Raycast(Ray({NAN, 40, 0}, Vector3::down()), hit, 50));
}

TEST_F(PhysicsRaycastTest, TransformedAndRotatedHierarchy) {
    GameObject* root = GameObject::Create("tile");
    root->transform()->localPosition = {100, 3, -50};
    root->transform()->localRotation = Quaternion::Euler(0, 30, 0);
    // The parent's scale is the same on all axes, so the child's turn adds no shear and its local
    // z axis stays at right angles to the quad.
    root->transform()->localScale = {2, 2, 2};
    GameObject* g = GameObject::Create("ramp", root->transform());
    auto* mc = g->AddComponent<MeshCollider>();
    mc->sharedMesh = quadMesh();
    g->transform()->localPosition = {1, 0.5f, 2};
    g->transform()->localRotation = Quaternion::Euler(70, 0, 10);
    g->transform()->localScale = {4, 3, 1};
    // Aim at a known local point of the quad from the front side.
    Vector3 target = g->transform()->TransformPoint({0.2f, -0.1f, 0});
    // A point one local unit toward -z, minus the target, gives the world direction out of the
    // visible side. Scale changes its length, hence the normalizing.
    Vector3 front = (g->transform()->TransformPoint({0.2f, -0.1f, -1}) - target).normalized();
    // The ray starts 7 world units in front of the target and looks back at it. The expected
    // distance is 7 whatever the scales are, so a distance measured in the mesh's local space
    // would show up here.
    Ray ray(target + front * 7, -front);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 20));
    EXPECT_NEAR(hit.point.x, target.x, 1e-3);
    EXPECT_NEAR(hit.point.y, target.y, 1e-3);
    EXPECT_NEAR(hit.point.z, target.z, 1e-3);
    EXPECT_NEAR(hit.distance, 7, 1e-3);
    // The normal is perpendicular to the surface in world space and faces the ray.
    Vector3 ex = g->transform()->TransformPoint({1, 0, 0}) - g->transform()->TransformPoint({0, 0, 0});
    Vector3 ey = g->transform()->TransformPoint({0, 1, 0}) - g->transform()->TransformPoint({0, 0, 0});
    EXPECT_NEAR(Vector3::Dot(hit.normal, ex.normalized()), 0, 1e-4);
    EXPECT_NEAR(Vector3::Dot(hit.normal, ey.normalized()), 0, 1e-4);
    EXPECT_LT(Vector3::Dot(hit.normal, ray.direction), 0);
    // From the back it passes through.
    EXPECT_FALSE(Physics::Raycast(Ray(target - front * 7, front), hit, 20));
    // Moving the parent moves the collider.
    root->transform()->localPosition += Vector3{0, 10, 0};
    EXPECT_FALSE(Physics::Raycast(ray, hit, 20));
    ASSERT_TRUE(Physics::Raycast(Ray(ray.origin + Vector3{0, 10, 0}, ray.direction), hit, 20));
    EXPECT_NEAR(hit.distance, 7, 1e-3);
}

TEST_F(PhysicsRaycastTest, LargeMeshAgreesWithBruteForce) {
    auto mesh = terrainMesh(200, 100, 0.5f);  // 40,000 triangles
    GameObject* g = GameObject::Create("Roads");
    g->transform()->localPosition = {-50, 0.1f, -25};
    g->transform()->localRotation = Quaternion::Euler(0, 15, 0);
    auto* mc = g->AddComponent<MeshCollider>();
    mc->sharedMesh = mesh;
    // 200 x 100 cells with two triangles each make 40,000, all of which the tree must keep.
    ASSERT_EQ(mc->tree()->triangleCount(), 40000);
    // A fixed seed gives the same rays on every run, so a failing ray number can be looked up
    // again.
    Random::InitState(7);
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        // Starting points range wider than the 100 x 50 terrain, so the rays include misses as
        // well as hits.
        Vector3 o{Random::Range(-60.0f, 60.0f), 20, Random::Range(-40.0f, 40.0f)};
        Vector3 d = Vector3{Random::Range(-0.5f, 0.5f), -1, Random::Range(-0.5f, 0.5f)}.normalized();
        float best = Mathf::Infinity;
        // The reference answer moves each triangle into world space and keeps the smallest
        // distance, with no tree involved. The direction has length 1, so tt can be compared with
        // the query's distance.
        for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
            Vector3 a = g->transform()->TransformPoint(mesh->vertices[mesh->triangles[t]]);
            Vector3 b = g->transform()->TransformPoint(mesh->vertices[mesh->triangles[t + 1]]);
            Vector3 c = g->transform()->TransformPoint(mesh->vertices[mesh->triangles[t + 2]]);
            float tt, u, v;
            if (Geometry::RayTriangle(o, d, a, b, c, false, tt, u, v)) best = std::min(best, tt);
        }
        RaycastHit hit;
        bool got = Physics::Raycast(Ray(o, d), hit, 100);
        // The reference has no length limit while the query stops at 100, hence the comparison
        // with 100. If no triangle was hit, best is still infinite and a miss is expected.
        ASSERT_EQ(got, best < 100) << "ray " << i;
        if (got) {
            ++hits;
            EXPECT_NEAR(hit.distance, best, 1e-3) << "ray " << i;
        }
    }
    // Guards against a setup in which nearly all rays miss and both methods agree without having
    // tested much.
    EXPECT_GT(hits, 100);
}

TEST_F(PhysicsRaycastTest, LayerMaskAndTriggers) {
    MeshCollider* top = ground("top", 10, 1);
    ground("map", 10, 0);
    RaycastHit hit;
    Ray down({0, 40, 0}, Vector3::down());
    // The default mask leaves layer 2 out, so the ray goes through to "map"; asking for all layers
    // brings "top" back.
    top->gameObject()->layer = 2;  // "Ignore Raycast"
    ASSERT_TRUE(Physics::Raycast(down, hit, 50));
    EXPECT_EQ(hit.gameObject()->name, "map");
    ASSERT_TRUE(Physics::Raycast(down, hit, 50, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject()->name, "top");
    top->gameObject()->layer = 8;
    // Bit n of the mask stands for layer n, so ~(1 << 8) means every layer but 8.
    ASSERT_TRUE(Physics::Raycast(down, hit, 50, ~(1 << 8)));
    EXPECT_EQ(hit.gameObject()->name, "map");

    // Back on layer 0 the mask no longer hides the object, so the results below depend on the
    // trigger settings alone.
    top->gameObject()->layer = 0;
    top->isTrigger = true;
    ASSERT_TRUE(Physics::Raycast(down, hit, 50));
    EXPECT_EQ(hit.gameObject()->name, "top");  // triggers are hit by default
    ASSERT_TRUE(
        Physics::Raycast(down, hit, 50, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "map");
    // The global switch decides only for queries that don't say what to do with triggers. The last
    // query asks for Collide and still hits the trigger with the switch off.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast(down, hit, 50));
    EXPECT_EQ(hit.gameObject()->name, "map");
    ASSERT_TRUE(
        Physics::Raycast(down, hit, 50, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name, "top");
}

// One ray against one shape. For a ray that should miss, distance and normal are not looked at, so
// such cases fill them with zeros.
struct ShapeCase {
    const char* shape;
    Vector3 origin, direction;
    bool hits;
    float distance;
    Vector3 normal;
};

// Deriving from the other fixture brings its SetUp and TearDown along, so each parameter also
// starts from an empty scene.
class PhysicsShapeRaycastTest : public PhysicsRaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsShapeRaycastTest, PrimitiveShapes) {
    const ShapeCase& c = GetParam();
    // Each shape sits at (0, 1, 0) on an object scaled by 2.
    GameObject* g = GameObject::Create(c.shape);
    g->transform()->localPosition = {0, 1, 0};
    g->transform()->localScale = {2, 2, 2};
    std::string s = c.shape;
    if (s == "box") {
        // Doubled and centred at y 1, the box spans y 0.5 to 1.5, so a ray falling from y 10
        // travels 8.5.
        g->AddComponent<BoxCollider>()->size = {1, 0.5f, 1};  // world 2 x 1 x 2
    } else if (s == "sphere") {
        // The sphere's top is at y 2, 8 below a start at y 10.
        g->AddComponent<SphereCollider>()->radius = 0.5f;  // world radius 1
    } else {
        auto* cap = g->AddComponent<CapsuleCollider>();  // world: radius 0.5, from y 0 to 2
        cap->radius = 0.25f;
        // The height includes both round ends: doubled it is 2, which gives the span from y 0 to 2
        // around the centre at y 1.
        cap->height = 1;
    }
    RaycastHit hit;
    bool got = Physics::Raycast(Ray(c.origin, c.direction), hit, 100);
    ASSERT_EQ(got, c.hits);
    // After an expected miss there is no hit to examine.
    if (!got) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4);
    EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4);
    EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4);
    EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4);
}

// The misses matter as much as the hits: a start inside the box or the sphere reports nothing, z
// 1.1 passes just beside the box, which ends at z 1, and y 2.3 passes above the capsule, which
// ends at y 2.
INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsShapeRaycastTest,
                         ::testing::Values(ShapeCase{"box", {0, 10, 0}, {0, -1, 0}, true, 8.5f, {0, 1, 0}},
                                           ShapeCase{"box", {-5, 1, 0.5f}, {1, 0, 0}, true, 4, {-1, 0, 0}},
                                           ShapeCase{
                                               "box", {0, 1, 0}, {1, 0, 0}, false, 0, {}},  // starts inside
                                           ShapeCase{"box", {0, 10, 1.1f}, {0, -1, 0}, false, 0, {}},
                                           ShapeCase{"sphere", {0, 10, 0}, {0, -1, 0}, true, 8, {0, 1, 0}},
                                           ShapeCase{"sphere", {0, 1, -5}, {0, 0, 1}, true, 4, {0, 0, -1}},
                                           ShapeCase{"sphere", {0, 1.2f, 0}, {0, 0, 1}, false, 0, {}},
                                           ShapeCase{"capsule", {0, 10, 0}, {0, -1, 0}, true, 8, {0, 1, 0}},
                                           ShapeCase{"capsule", {5, 1, 0}, {-1, 0, 0}, true, 4.5f, {1, 0, 0}},
                                           ShapeCase{"capsule", {5, 2.3f, 0}, {-1, 0, 0}, false, 0, {}}));

TEST_F(PhysicsRaycastTest, MeshContentChangesAreReadAgain) {
    MeshCollider* mc = ground("map", 10);
    RaycastHit hit;
    // This first query makes the collider read the mesh. Without it the edits below would be part
    // of the first reading and would prove nothing about reading again.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit, 50));
    // Rebuilt with more vertices: read again at the next query.
    auto m = mc->sharedMesh;
    // No triangle uses the added vertex; it only changes the vertex count, which is what gives the
    // edit away.
    m->vertices.push_back({0, 0, 0});
    for (auto& v : m->vertices) v.z = -0.1f;  // toward the visible side: 0.1 up once laid flat
    ASSERT_TRUE(Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit, 50));
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-4);
    // Edited in place with the same counts: read again after Refresh().
    for (auto& v : m->vertices) v.z = -0.3f;
    // Writing straight into the vertices leaves the counts unchanged, so the collider has to be
    // told.
    mc->Refresh();
    ASSERT_TRUE(Physics::Raycast(Ray({0, 40, 0}, Vector3::down()), hit, 50));
    EXPECT_NEAR(hit.point.y, 0.3f, 1e-4);
    // Another collider over the same unchanged mesh shares its tree.
    MeshCollider* other = ground("map2", 10);
    other->sharedMesh = m;
    // The same pointer is expected, not just equal content, so two colliders on one mesh don't pay
    // for two trees.
    EXPECT_EQ(other->tree(), mc->tree());
}

TEST_F(PhysicsRaycastTest, PrimitivesGetCollidersAndMeshCollidersTakeTheFilterMesh) {
    GameObject* quad = Primitives::CreatePrimitive(PrimitiveType::Quad);
    quad->transform()->localScale = {10, 10, 1};
    quad->transform()->Rotate(Vector3{90, 0, 0}, Space::World);
    auto* mc = quad->GetComponent<MeshCollider>();
    ASSERT_NE(mc, nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({1, 40, 1}, Vector3::down()), hit, 50));
    EXPECT_EQ(hit.collider.get(), mc);
    // Collider and filter point at one mesh object, so an edit through either is an edit for both.
    EXPECT_EQ(mc->sharedMesh, quad->GetComponent<MeshFilter>()->sharedMesh);
    // An edit through the mesh's own calls (new version, same counts) is seen at the next query.
    std::vector<Vector3> lifted = mc->sharedMesh->vertices;
    for (auto& v : lifted) v.z = -0.2f;
    // Unlike the direct writes in the previous test, this call needs no Refresh() afterwards.
    ASSERT_TRUE(mc->sharedMesh->SetVertices(lifted));
    ASSERT_TRUE(Physics::Raycast(Ray({1, 40, 1}, Vector3::down()), hit, 50));
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-4);

    GameObject* sphere = Primitives::CreatePrimitive(PrimitiveType::Sphere);
    sphere->transform()->localPosition = {20, 0, 0};
    // At x 20 the ray is well past the quad, which ends at x 5, so only the sphere can answer. Its
    // radius of 0.5 puts its top 39.5 below the start.
    ASSERT_TRUE(Physics::Raycast(Ray({20, 40, 0}, Vector3::down()), hit, 50));
    EXPECT_NE(dynamic_cast<SphereCollider*>(hit.collider.get()), nullptr);
    EXPECT_NEAR(hit.distance, 39.5f, 1e-4);
    EXPECT_NE(Primitives::CreatePrimitive(PrimitiveType::Cube)->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(Primitives::CreatePrimitive(PrimitiveType::Capsule)->GetComponent<CapsuleCollider>(), nullptr);
}

TEST_F(PhysicsRaycastTest, BadMeshDataIsSkippedWithAWarning) {
    GameObject* g = GameObject::Create("broken");
    auto* mc = g->AddComponent<MeshCollider>();
    auto m = std::make_shared<Mesh>();
    // Corners 0, 1, 2 go along z and then x, so the good triangle faces up toward the ray. The
    // fourth vertex is there to spoil any triangle that uses it.
    m->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {NAN, 0, 0}};
    m->triangles = {0, 1, 2, 0, 1,
                    7, 0, 3, 1, 2};  // one good triangle, one out of range, one NaN, a stray index
    mc->sharedMesh = m;
    RaycastHit hit;
    // The point (0.2, 0.2) lies inside the good triangle, whose slanted edge is where x + z = 1.
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 5, 0.2f}, Vector3::down()), hit, 10));
    EXPECT_EQ(hit.triangleIndex, 0);
    // The warning counts the two whole triangles that were dropped; the stray index at the end,
    // too few for a triangle, is not in that number.
    EXPECT_TRUE(Debug::CapturedContains("2 triangles with a bad index or corner were left out"));
    // A mesh without triangles and no mesh at all are both plain misses.
    mc->sharedMesh = std::make_shared<Mesh>();
    EXPECT_FALSE(Physics::Raycast(Ray({0.2f, 5, 0.2f}, Vector3::down()), hit, 10));
    mc->sharedMesh = nullptr;
    EXPECT_FALSE(Physics::Raycast(Ray({0.2f, 5, 0.2f}, Vector3::down()), hit, 10));
}

TEST_F(PhysicsRaycastTest, ColliderRaycastIgnoresOthersAndLayers) {
    MeshCollider* low = ground("map", 10, 0);
    ground("top", 10, 1);
    // Two things would hide "map" from a scene query: its layer is outside the default mask, and
    // "top" lies nearer to the ray. Asking the collider itself passes by both.
    low->gameObject()->layer = 2;
    RaycastHit hit;
    ASSERT_TRUE(low->Raycast(Ray({0, 40, 0}, Vector3::down()), hit, Mathf::Infinity));
    EXPECT_EQ(hit.collider.get(), low);
    EXPECT_NEAR(hit.distance, 40, 1e-4);
    Bounds b = low->bounds();
    EXPECT_NEAR(b.min().x, -5, 1e-4);
    EXPECT_NEAR(b.max().z, 5, 1e-4);
    // A flat quad gives a box without height. The query must still hit it, so a thin box must not
    // be taken for an empty one.
    EXPECT_NEAR(b.size().y, 0, 1e-4);
}

}  // namespace

// Colliders keep their world boxes between queries: each change of a shape value, of a pose anywhere
// up the chain, of the chain itself and of activity must show in the next query.
TEST_F(PhysicsRaycastTest, KeptBoundsFollowShapesPosesParentsAndActivity) {
    GameObject* world = GameObject::Create("world");
    GameObject* tile = GameObject::Create("tile", world->transform());
    GameObject* other = GameObject::Create("other tile");
    other->transform()->localPosition = {50, 0, 0};
    GameObject* boxObject = GameObject::Create("box", tile->transform());
    auto* box = boxObject->AddComponent<BoxCollider>();
    GameObject* ballObject = GameObject::Create("ball", tile->transform());
    auto* ball = ballObject->AddComponent<SphereCollider>();
    ballObject->transform()->localPosition = {20, 0, 0};
    // Each call has its own hit record, so nothing carries over from one probe to the next.
    auto below = [](float x) {
        RaycastHit hit;
        return Physics::Raycast(Ray({x, 40, 0}, Vector3::down()), hit, 50) ? hit.gameObject()->name
                                                                           : std::string("-");
    };
    // Each step pairs one change with the rays that show it, usually one that now hits and one
    // that no longer does.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<float, std::string>> expect;  // x of a downward ray, what it hits
    };
    // The steps build on each other and can't be reordered. The box centre goes to x 3, to 103
    // with the tile, to 206 with the doubled world and to -206 after the half turn. Under the
    // other tile at x 50 it lands at 53, because SetParent with false keeps the local pose and the
    // old parents' scale and turn fall away. The first step changes nothing, but its queries make
    // the colliders store boxes that later steps must outdate.
    const std::vector<Step> steps = {
        {"as made", [] {}, {{0, "box"}, {0.9f, "-"}, {20, "ball"}, {20.9f, "-"}}},
        {"box size",
         [&] {
             box->size = {2, 1, 1};
         },
         {{0.9f, "box"}, {1.1f, "-"}}},
        {"box centre",
         [&] {
             box->center = {3, 0, 0};
         },
         {{0, "-"}, {3.9f, "box"}}},
        {"ball radius", [&] { ball->radius = 1; }, {{20.9f, "ball"}, {21.1f, "-"}}},
        {"ball centre",
         [&] {
             ball->center = {-5, 0, 0};
         },
         {{20, "-"}, {15, "ball"}}},
        {"tile moved",
         [&] {
             tile->transform()->localPosition = {100, 0, 0};
         },
         {{103, "box"}, {3, "-"}}},
        {"world scaled",
         [&] {
             world->transform()->localScale = {2, 1, 1};
         },
         {{206, "box"}, {103, "-"}}},
        {"world turned",
         [&] { world->transform()->localRotation = Quaternion::Euler(0, 180, 0); },
         {{-206, "box"}, {206, "-"}}},
        {"box re-parented",
         [&] { boxObject->transform()->SetParent(other->transform(), false); },
         {{53, "box"}, {-206, "-"}}},
        {"other tile inactive", [&] { other->SetActive(false); }, {{53, "-"}}},
        {"other tile active", [&] { other->SetActive(true); }, {{53, "box"}}},
    };
    for (const Step& s : steps) {
        s.change();
        // The rays run straight after the change, with no engine tick between, so the boxes can't
        // wait for the next frame to be updated.
        for (const auto& [x, name] : s.expect) EXPECT_EQ(below(x), name) << s.what << " at x " << x;
    }
}

// A mesh collider's box is that of the triangles it keeps, exactly as its tree has it: vertices no
// triangle uses, triangles with a bad index or corner, and edits after the first look all count.
TEST_F(PhysicsRaycastTest, MeshColliderBoxIsThatOfTheKeptTriangles) {
    GameObject* g = GameObject::Create("mesh");
    // A position without turn or scale means that world boxes are local ones shifted by (3, 0,
    // -2), so the expected numbers can be compared exactly.
    g->transform()->localPosition = {3, 0, -2};
    auto* mc = g->AddComponent<MeshCollider>();
    auto m = std::make_shared<Mesh>();
    // The vertex at (100, 100, 100) belongs to no triangle and would blow up the box if all
    // vertices were counted. The last vertex is not used until the first edit below.
    m->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0.5f, 0}, {NAN, 0, 0}, {100, 100, 100}, {-0.0f, 2, 0}};
    m->triangles = {0, 1, 2, 0, 3, 1, 0, 1, 9};  // one kept; a NaN corner; an index out of range
    mc->sharedMesh = m;
    // Exact comparison without a tolerance. It treats -0.0 and 0.0 as equal, while a NaN that
    // slipped into a box would make it fail.
    auto same = [](const Bounds& a, const Bounds& b) {
        return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
               a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
    };
    Bounds box = mc->bounds();
    // The kept triangle spans (0, 0, 0) to (1, 0.5, 1) locally, which the position moves to (3, 0,
    // -2) and (4, 0.5, -1).
    EXPECT_TRUE(same(box, Bounds::MinMax({3, 0, -2}, {4, 0.5f, -1})));
    // A tree built straight from the mesh gives a second reference, which ties the collider's box
    // to the tree's own.
    const Bounds local = MeshTree(*m).bounds();
    EXPECT_TRUE(same(box, Bounds(local.center + Vector3{3, 0, -2}, local.size())));
    // An edit through the mesh, and one in place that Refresh() announces.
    m->triangles = {0, 1, 5};
    m->MarkChanged();
    EXPECT_TRUE(same(mc->bounds(), Bounds::MinMax({3, 0, -2}, {3, 2, -1})));
    // Moving one corner to x -1 stretches the box down to x 2 in the world.
    m->vertices[5] = {-1, 2, 0};
    mc->Refresh();
    EXPECT_TRUE(same(mc->bounds(), Bounds::MinMax({2, 0, -2}, {3, 2, -1})));
    m->triangles.clear();
    m->MarkChanged();
    // With no triangles left the box shrinks to a point at the object's position; it neither keeps
    // its last size nor turns infinite.
    EXPECT_TRUE(same(mc->bounds(), Bounds({3, 0, -2}, Vector3{})));
}
