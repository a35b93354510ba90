#pragma once
// A height field over its object's x-z plane. The data holds `heightmapResolution` x
// `heightmapResolution` samples (0..1 of size.y), spread from the object's position over size.x along
// x and size.z along z. Rebuild() turns it into the mesh drawn on the object (adding a MeshFilter and
// a MeshRenderer with `material` when they are missing) and the mesh of its TerrainCollider, when it
// has one. The object is not turned or scaled.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class Material;
class Mesh;
class TerrainCollider;

struct TerrainData {
    int heightmapResolution = 33;  // samples along each side, at least 2
    Vector3 size{100, 20, 100};
    std::vector<float> heights;  // row by row along z, each along x; missing ones read 0

    // World units above the terrain's object at sample (x, z), clamped to the edges.
    float GetHeight(int x, int z) const;
    // Between the samples, at fractions (0..1) of the size, clamped to the edges.
    float GetInterpolatedHeight(float fx, float fz) const;
};

class Terrain : public Component {
  public:
    std::shared_ptr<TerrainData> terrainData;
    std::shared_ptr<Material> material;

    // The ground's height under the point, counted from the terrain object's own height; beyond the
    // edges that of the nearest edge; 0 without data.
    float SampleHeight(Vector3 worldPosition) const;
    void Rebuild();
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    TerrainCollider* collider() const;

  private:
    std::shared_ptr<Mesh> mesh_;
};
