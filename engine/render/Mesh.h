#pragma once
// Triangle mesh data. The lists are public so that builders can fill them fast; a builder that fills
// them directly calls Apply() once when done, which enforces the limits below, recomputes the bounds
// and bumps the version. The Set* helpers do the same checks one list at a time.
//
// Limits kept by Apply() and the setters (a violation is logged as an error):
//  - at most kMaxVertices vertices; more leaves the mesh empty;
//  - triangles: a multiple of three indices, each naming a vertex; otherwise no triangles are kept;
//  - uv, normals, colors: empty or one entry per vertex; a list of another length is dropped.
// Readers of the public lists (colliders, the rasterizer) still skip indices out of range, since
// nothing stops a caller from changing a list after Apply().
//
// version() changes with every edit made through this class, so that a cache built from the mesh
// (a collider's triangle tree) can tell it is stale. Edits made directly to the lists count only
// once Apply() or MarkChanged() runs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/physics/Bounds.h"

// A range of `triangles` drawn with one material slot.
struct SubMeshDescriptor {
    int indexStart = 0;
    int indexCount = 0;
};

class Mesh {
public:
    static constexpr int kMaxVertices = 65535;

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    std::vector<Color> colors;
    // Empty: one submesh over all of `triangles`.
    std::vector<SubMeshDescriptor> subMeshes;

    Mesh();
    explicit Mesh(std::string meshName);

    // Checks and bookkeeping after the lists were filled directly; false when something was dropped.
    bool Apply();
    // True when the lists keep the limits above (no logging, no change).
    bool Validate() const;

    bool SetVertices(std::vector<Vector3> v);  // false (and an empty mesh) above kMaxVertices
    bool SetTriangles(std::vector<int> t);     // false (triangles unchanged) on a bad index list
    bool SetUVs(std::vector<Vector2> u);
    bool SetNormals(std::vector<Vector3> n);
    bool SetColors(std::vector<Color> c);
    // Replaces `triangles` with the lists joined, one submesh each.
    bool SetSubMeshes(const std::vector<std::vector<int>>& lists);
    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    std::vector<int> GetTriangles(int subMesh) const;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    void Clear();
    // Smooth normals: each vertex gets the normalised sum of the (area-weighted) normals of the
    // triangles that use it; a triangle (a, b, c) faces along Cross(b - a, c - a).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }

    uint64_t version() const { return version_; }
    void MarkChanged();

private:
    bool trianglesFit(const std::vector<int>& t, std::string* why) const;
    void logError(const std::string& what) const;

    Bounds bounds_;
    uint64_t version_ = 0;
};
