#pragma once
// The buildings inside one merged building object: where each one's vertices and triangles lie in the
// object's mesh, its footprint box and its heights, so that one building of the merged mesh can be
// found, flattened or drawn see-through without the others. The merged-object step of the building
// factories adds it; everything here is in the object's local frame.
//
// Flattening scales a building's vertex heights (kept once, so scaling back restores them exactly).
// See-through buildings move to sub-mesh 1, drawn with a translucent copy of slot 0's material; with
// none, the mesh is back to its one list of triangles and the renderer to its one slot.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class Material;
class Mesh;

namespace Kartovel::Models {
class BuildingFootprints : public Component {
  public:
    struct Entry {
        std::string Id;
        int FirstVertex = 0, VertexCount = 0;
        int FirstIndex = 0, IndexCount = 0;
        int Corners = 0;           // the first Corners vertices of the range are the roof's, in ring order
        Vector2 Min, Max;          // footprint box in x/z
        float Base = 0, Roof = 0;  // lowest and highest vertex
    };
    // Opacity of a see-through building.
    static constexpr float kSeeThroughAlpha = 0.3f;

    std::vector<Entry> Buildings;

    // The building whose footprint is nearest `local` in x/z (0 inside it), or -1 with none; one that
    // draws nothing is passed over. The distance's square goes to `sqrDistance` and the nearest
    // footprint point to `closest`.
    int Nearest(Vector3 local, float* sqrDistance = nullptr, Vector3* closest = nullptr) const;
    // The nearest point of building i's footprint to `p` in x/z (p itself inside), at p's height.
    Vector3 ClosestPoint(int i, Vector3 p) const;
    // Whether the segment a-b in the local frame passes through building i's solid.
    bool Crosses(int i, Vector3 a, Vector3 b) const;
    struct Segment {
        Vector3 a, b;
    };
    // The buildings, in order, that any of the segments passes through.
    std::vector<int> CrossedBy(const std::vector<Segment>& segments) const;

    // Heights of building i times `scale` (1 restores them).
    void SetHeightScale(int i, float scale);
    float HeightScale(int i) const;
    // Draws exactly these buildings see-through (any order; repeats and bad indices ignored).
    void SetSeeThrough(std::vector<int> buildings);
    const std::vector<int>& SeeThrough() const { return seeThrough_; }

  private:
    Mesh* mesh() const;
    bool usable(const Mesh* m, int i) const;
    bool inside(const Mesh& m, const Entry& e, Vector2 q) const;
    bool crosses(const Mesh& m, const Entry& e, float scale, Vector3 a, Vector3 b) const;
    Vector2 corner(const Mesh& m, const Entry& e, int k) const;

    std::shared_ptr<Material> glass_;
    std::vector<int> seeThrough_;
    std::vector<int> triangles_;  // the mesh's own list, kept while some building is see-through
    std::unordered_map<int, std::vector<float>> heights_;  // unscaled heights of scaled buildings
    std::unordered_map<int, float> scales_;
};
}  // namespace Kartovel::Models
