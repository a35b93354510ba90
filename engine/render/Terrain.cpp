/*
 * Turns a grid of height samples into ground: point queries blend the stored samples, and Rebuild
 * makes one mesh from the same samples for drawing and collision. Queries read the data directly,
 * so they follow an edit at once, while the mesh keeps its old shape until Rebuild runs again.
 */
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

float TerrainData::GetHeight(int x, int z) const {
    const int r = std::max(heightmapResolution, 2);
    x = std::clamp(x, 0, r - 1);
    z = std::clamp(z, 0, r - 1);
    const size_t i = static_cast<size_t>(z) * r + x;
    return i < heights.size() ? std::clamp(heights[i], 0.0f, 1.0f) * size.y : 0.0f;
}

float TerrainData::GetInterpolatedHeight(float fx, float fz) const {
    const int r = std::max(heightmapResolution, 2);
    const float gx = std::clamp(fx, 0.0f, 1.0f) * (r - 1), gz = std::clamp(fz, 0.0f, 1.0f) * (r - 1);
    // The cell index stops at r - 2 so that the sample after it exists. With r = 33 and fx = 1, gx
    // is 32, x0 is 31 and ax is 1, which yields the last sample in full.
    const int x0 = std::min(static_cast<int>(gx), r - 2), z0 = std::min(static_cast<int>(gz), r - 2);
    const float ax = gx - x0, az = gz - z0;
    const float near = GetHeight(x0, z0) * (1 - ax) + GetHeight(x0 + 1, z0) * ax;
    const float far = GetHeight(x0, z0 + 1) * (1 - ax) + GetHeight(x0 + 1, z0 + 1) * ax;
    return near * (1 - az) + far * az;
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
    const TerrainData* d = terrainData.get();
    if (!d || d->size.x <= 0 || d->size.z <= 0) return 0;
    const Vector3 local = worldPosition - transform()->position();
    return d->GetInterpolatedHeight(local.x / d->size.x, local.z / d->size.z);
}

TerrainCollider* Terrain::collider() const {
    return GetComponent<TerrainCollider>();
}

void Terrain::Rebuild() {
    const TerrainData* d = terrainData.get();
    if (!d) return;
    const int r = std::max(d->heightmapResolution, 2);
    if (!mesh_) mesh_ = std::make_shared<Mesh>("terrain");
    // The same mesh object is refilled, so pointers kept from an earlier Rebuild see the new
    // shape.
    mesh_->Clear();
    mesh_->vertices.reserve(static_cast<size_t>(r) * r);
    mesh_->uv.reserve(static_cast<size_t>(r) * r);
    for (int z = 0; z < r; ++z)
        for (int x = 0; x < r; ++x) {
            const float fx = static_cast<float>(x) / (r - 1), fz = static_cast<float>(z) / (r - 1);
            mesh_->vertices.emplace_back(fx * d->size.x, d->GetHeight(x, z), fz * d->size.z);
            mesh_->uv.emplace_back(fx, fz);
        }
    // Two triangles a cell, facing up.
    for (int z = 0; z + 1 < r; ++z)
        for (int x = 0; x + 1 < r; ++x) {
            // With r = 33 the first cell has a = 0, b = 1, c = 33 and e = 34, giving (0, 33, 1)
            // and (1, 33, 34). Swapping two indices of a triangle would turn it face down.
            const int a = z * r + x, b = a + 1, c = a + r, e = c + 1;
            mesh_->triangles.insert(mesh_->triangles.end(), {a, c, b, b, c, e});
        }
    mesh_->Apply();
    mesh_->RecalculateNormals();

    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->sharedMesh = mesh_;
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    // Without a material the renderer keeps the one it has.
    if (material) renderer->setSharedMaterial(material);
    if (TerrainCollider* c = collider()) {
        c->sharedMesh = mesh_;
        c->Refresh();
    }
}
