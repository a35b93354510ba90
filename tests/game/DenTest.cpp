// The den flattens the building whose footprint is nearest the avatar, so that the camera is not hidden
// in it, and only that building of its merged mesh; removing the den stands it up again. It goes with
// the first GPS switch-on and comes back from the menu.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/CharacterController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "map/models/BuildingFootprints.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;
using Kartovel::Models::BuildingFootprints;

// Distance in x/z from p to a footprint given by its world corners: 0 inside.
float footprintDistance(const std::vector<Vector3>& ring, Vector3 p) {
    bool in = false;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vector3 a = ring[j], b = ring[i];
        if ((a.z > p.z) != (b.z > p.z) && p.x < a.x + (b.x - a.x) * (p.z - a.z) / (b.z - a.z)) in = !in;
        const float ex = b.x - a.x, ez = b.z - a.z, len2 = ex * ex + ez * ez;
        const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ex + (p.z - a.z) * ez) / len2, 0.0f, 1.0f) : 0;
        best = std::min(best, std::hypot(a.x + t * ex - p.x, a.z + t * ez - p.z));
    }
    return in ? 0 : best;
}

float highest(const Mesh& m, const BuildingFootprints::Entry& e) {
    float y = -std::numeric_limits<float>::infinity();
    for (int k = 0; k < e.VertexCount; ++k) y = std::max(y, m.vertices[e.FirstVertex + k].y);
    return y;
}

// One building of a merged object, and whether it stands at its own height or lies flat.
struct OneBuilding {
    ObjectRef<GameObject> object;
    int index = -1;
    const BuildingFootprints::Entry& entry() const {
        return object->GetComponent<BuildingFootprints>()->Buildings[index];
    }
    float top() const { return highest(*object->GetComponent<MeshFilter>()->sharedMesh, entry()); }
    bool standing() const { return top() == entry().Roof; }
    bool flat() const { return std::fabs(top() - entry().Roof * 0.01f) < 1e-4f; }
    bool operator==(const OneBuilding& o) const { return object.get() == o.object.get() && index == o.index; }
};

TEST_F(BrainScene, TheDenFlattensOnlyTheBuildingWhoseFootprintIsNearest) {
    start();
    const Vector3 c = brain->playerController->transform()->position();
    GameObject* want = nullptr;
    int wantIndex = -1;
    float best = std::numeric_limits<float>::infinity();
    int atTileOrigin = 0;
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Buildings")) {
        auto* f = b->GetComponent<BuildingFootprints>();
        ASSERT_NE(f, nullptr) << b->name;
        const Mesh& m = *b->GetComponent<MeshFilter>()->sharedMesh;
        if (b->transform()->localPosition == Vector3(0, 1, 0)) ++atTileOrigin;
        for (int i = 0; i < static_cast<int>(f->Buildings.size()); ++i) {
            const auto& e = f->Buildings[i];
            std::vector<Vector3> ring;
            for (int k = 0; k < e.Corners; ++k)
                ring.push_back(b->transform()->TransformPoint(m.vertices[e.FirstVertex + k]));
            if (ring.size() < 3) continue;
            const float d = footprintDistance(ring, c);
            if (d < best) {
                best = d;
                want = b;
                wantIndex = i;
            }
        }
    }
    // Why positions cannot tell: every merged object stands at its tile's origin, lifted by its order.
    EXPECT_GT(atTileOrigin, 1);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(brain->currentBuilding.get(), want) << want->name;
    EXPECT_EQ(brain->currentBuildingIndex, wantIndex);

    auto* f = want->GetComponent<BuildingFootprints>();
    const Mesh& m = *want->GetComponent<MeshFilter>()->sharedMesh;
    const auto& flat = f->Buildings[wantIndex];
    EXPECT_NEAR(highest(m, flat), flat.Roof * 0.01f, 1e-4);
    EXPECT_EQ(want->transform()->localScale, Vector3::one());
    for (int i = 0; i < static_cast<int>(f->Buildings.size()); ++i) {
        if (i == wantIndex) continue;
        EXPECT_FLOAT_EQ(highest(m, f->Buildings[i]), f->Buildings[i].Roof) << i;
    }

    brain->spawnDen(2);
    tick();
    EXPECT_FLOAT_EQ(highest(m, flat), flat.Roof);
    EXPECT_FALSE(brain->currentDen);
}

// Placing the den again, away from the first one, lets the building flattened for the first stand
// again before the nearest one to the new place goes flat.
TEST_F(BrainScene, ADenPlacedElsewhereRestoresTheBuildingItFlattenedBefore) {
    start();
    const OneBuilding first{brain->currentBuilding.get(), brain->currentBuildingIndex};
    ASSERT_TRUE(first.object);
    ASSERT_TRUE(first.flat());
    // Into the middle of a building some way off.
    const Vector2 firstMid = (first.entry().Min + first.entry().Max) * 0.5f;
    Vector3 to;
    bool found = false;
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Buildings")) {
        for (const auto& e : b->GetComponent<BuildingFootprints>()->Buildings) {
            const Vector2 mid = (e.Min + e.Max) * 0.5f;
            if (e.Roof > 0 && (mid - firstMid).magnitude() > 40 && (mid - firstMid).magnitude() < 80) {
                to = b->transform()->TransformPoint(Vector3(mid.x, 0, mid.y));
                found = true;
                break;
            }
        }
        if (found) break;
    }
    ASSERT_TRUE(found);

    player()->transform()->setPosition(Vector3(to.x, 0, to.z));
    brain->spawnDen(1);
    const OneBuilding second{brain->currentBuilding.get(), brain->currentBuildingIndex};
    ASSERT_TRUE(second.object);
    EXPECT_FALSE(second == first);
    EXPECT_TRUE(second.flat());
    EXPECT_TRUE(first.standing()) << "the first building stands again";
    tick();
    int dens = 0;
    for (auto& o : Engine::instance().objects())
        if (o->name.rfind("Den", 0) == 0) ++dens;
    EXPECT_EQ(dens, 1);
}

// The first GPS switch-on takes the den away and says so, so the menu's "Den" brings it back at once.
TEST_F(BrainScene, AfterTheFirstGpsPressOneDenPressPlacesTheDenAgain) {
    start();
    const OneBuilding flat{brain->currentBuilding.get(), brain->currentBuildingIndex};
    ASSERT_TRUE(flat.object);
    ASSERT_NE(brain->currentDen.get(), nullptr);
    tickFor(0.3);
    const GUIDrawItem* gps = GUI::drawList().findStyle("gps0", GUIDrawKind::Button);
    ASSERT_NE(gps, nullptr);
    InputInjector::tapRect(gps->rect);
    tick(2);
    ASSERT_TRUE(brain->gotGPSOnce);
    EXPECT_EQ(brain->denStatus, 2);
    EXPECT_EQ(brain->currentDen.get(), nullptr);
    ASSERT_TRUE(flat.object);
    EXPECT_TRUE(flat.standing());

    brain->setGuiStatus(1);
    tick();
    const GUIDrawItem* den = GUI::drawList().find("Den");
    ASSERT_NE(den, nullptr) << GUI::drawList().describe();
    InputInjector::tapRect(den->rect);
    tick(2);
    EXPECT_EQ(brain->denStatus, 1);
    EXPECT_NE(brain->currentDen.get(), nullptr);
}

}  // namespace
