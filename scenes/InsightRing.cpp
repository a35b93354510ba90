/*
 * Makes the radar object under the avatar and keeps its flat ring in step with the particle effect
 * beside it. Create sets up the effect, the ring's renderer and the component; from then on Update
 * reads the effect's start size, turns it into a reach through Radius and rebuilds the ring mesh
 * when that reach has changed. Whoever changes the start size therefore needs no call into this
 * class.
 */
#include "scenes/InsightRing.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

constexpr int kSegments = 72;
constexpr float kWidth = 0.14f;
constexpr float kLift = 0.06f;  // just above the ground the avatar stands on

std::shared_ptr<Mesh> ringMesh(float radius) {
    auto mesh = std::make_shared<Mesh>();
    // The band grows inwards, so its outer edge is the exact reach: radius 6 gives an inner edge
    // of 5.86. A radius below kWidth clamps to 0 and gives a filled disc.
    const float inner = Mathf::Max(radius - kWidth, 0.0f);
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
        const float x = std::cos(a), z = std::sin(a);
        mesh->vertices.emplace_back(x * inner, kLift, z * inner);
        mesh->vertices.emplace_back(x * radius, kLift, z * radius);
    }
    for (int i = 0; i < kSegments; ++i) {
        // Vertices come in pairs, inner then outer. The modulo closes the ring: for i = 71, c is
        // 144 % 144 = 0 and d is 1, the first pair again.
        const int a = 2 * i, b = a + 1, c = (2 * i + 2) % (2 * kSegments), d = c + 1;
        // Counter-clockwise seen from above, so the ring faces up.
        for (int v : {a, c, b, b, c, d}) mesh->triangles.push_back(v);
    }
    mesh->normals.assign(mesh->vertices.size(), Vector3::up());
    mesh->Apply();
    return mesh;
}

}  // namespace

// One level more, 0.922, gives 6 + 0.022 * 6.3636 = 6.14. Sizes below 0.9 go on along the same
// line and give less than 6.
float InsightRing::Radius(float startSize) {
    // Both follow the insight level in step: size 0.022 and reach 0.14 a level from (0.9, 6).
    return 6 + (startSize - 0.9f) * (0.14f / 0.022f);
}

GameObject* InsightRing::Create(Transform* avatar) {
    GameObject* insight = GameObject::Create("Insight", avatar);
    auto* effect = insight->AddComponent<ParticleSystem>();
    effect->main.startSize = 0.9f;
    // The filter gets no mesh here; the first Update builds it, since drawn_ starts at -1 and the
    // size 0.9 gives 6.
    GameObject* ring = GameObject::Create("Insight Ring", insight->transform());
    ring->AddComponent<MeshFilter>();
    auto glow = std::make_shared<Material>("Particles/Standard Unlit", "insight ring");
    glow->color = Color(0.45f, 0.85f, 1, 0.7f);
    ring->AddComponent<MeshRenderer>()->setSharedMaterial(glow);
    insight->AddComponent<InsightRing>();
    return insight;
}

void InsightRing::Update() {
    const ParticleSystem* effect = GetComponent<ParticleSystem>();
    if (!effect) return;
    const float r = Radius(effect->main.startSize);
    // Exact comparison is enough, because an unchanged start size gives the same float again;
    // without this test the mesh would be rebuilt at each update.
    if (r == drawn_) return;
    drawn_ = r;
    if (MeshFilter* f = GetComponentInChildren<MeshFilter>(true)) f->sharedMesh = ringMesh(r);
}
