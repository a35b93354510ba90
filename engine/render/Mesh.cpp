/*
 * Keeps a mesh's vertex lists, triangle indices and submesh ranges consistent with each other and
 * stamps a new version after changes. Data enters either through the setters, which check one list
 * and store it, or through the public lists followed by Apply, which checks them together. Both
 * ways share trianglesFit for the indices. The other lists are checked against the current
 * vertices, so vertices have to be set first.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Debug.h"

namespace {
// One counter for all meshes, so that a version number is never reused by another mesh either.
std::atomic<uint64_t> g_nextVersion{1};
uint64_t nextVersion() {
    // Relaxed order is enough: the atomic add alone gives each call a different number, and no
    // other data is published through it.
    return g_nextVersion.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Mesh::Mesh() : version_(nextVersion()) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), version_(nextVersion()) {}

void Mesh::MarkChanged() {
    version_ = nextVersion();
}

void Mesh::logError(const std::string& what) const {
    Debug::LogError("Mesh '" + name + "': " + what);
}

// An empty list passes. With 3 vertices, {0, 1, 2} passes and {0, 1, 3} fails. The reason is
// written only when the caller passes a string, and only for the first problem found.
bool Mesh::trianglesFit(const std::vector<int>& t, std::string* why) const {
    if (t.size() % 3 != 0) {
        if (why)
            *why = "the number of triangle indices (" + std::to_string(t.size()) + ") is not a multiple of 3";
        return false;
    }
    const int n = vertexCount();
    for (int i : t)
        if (i < 0 || i >= n) {
            if (why)
                *why = "triangle index " + std::to_string(i) + " is outside the " + std::to_string(n) +
                       " vertices";
            return false;
        }
    return true;
}

bool Mesh::Validate() const {
    if (vertexCount() > kMaxVertices) return false;
    const size_t n = vertices.size();
    if ((!uv.empty() && uv.size() != n) || (!normals.empty() && normals.size() != n) ||
        (!colors.empty() && colors.size() != n))
        return false;
    if (!trianglesFit(triangles, nullptr)) return false;
    // The sign tests come first because a negative int would turn into a huge size_t. Adding as
    // size_t keeps the sum of two large ints from overflowing.
    for (const auto& s : subMeshes)
        if (s.indexStart < 0 || s.indexCount < 0 ||
            static_cast<size_t>(s.indexStart) + static_cast<size_t>(s.indexCount) > triangles.size())
            return false;
    return true;
}

bool Mesh::Apply() {
    bool ok = true;
    if (vertexCount() > kMaxVertices) {
        logError(std::to_string(vertices.size()) + " vertices are too many; a mesh holds at most " +
                 std::to_string(kMaxVertices) + ". The mesh is left empty.");
        // Clear also resets the bounds and takes a new version, so this early return needs neither
        // step.
        Clear();
        return false;
    }
    const size_t n = vertices.size();
    // A misfit clears only its own list and the checks go on, so one Apply call can log several
    // problems. The auto parameter lets the same lambda serve lists of different element types.
    auto dropIfMisfit = [&](auto& list, const char* what) {
        if (!list.empty() && list.size() != n) {
            logError(std::string(what) + " has " + std::to_string(list.size()) + " entries for " +
                     std::to_string(n) + " vertices; dropped");
            list.clear();
            ok = false;
        }
    };
    dropIfMisfit(uv, "uv");
    dropIfMisfit(normals, "normals");
    dropIfMisfit(colors, "colors");
    std::string why;
    if (!trianglesFit(triangles, &why)) {
        logError(why + "; the triangles are dropped");
        triangles.clear();
        // Submeshes are ranges into the triangle list and mean nothing once it is gone.
        subMeshes.clear();
        ok = false;
    }
    for (const auto& s : subMeshes)
        if (s.indexStart < 0 || s.indexCount < 0 ||
            static_cast<size_t>(s.indexStart) + static_cast<size_t>(s.indexCount) > triangles.size()) {
            logError("a submesh reaches past the triangle list; one submesh is kept");
            subMeshes.clear();
            ok = false;
            // The break is required: clear() has just invalidated the iterators of this loop.
            break;
        }
    RecalculateBounds();
    MarkChanged();
    return ok;
}

bool Mesh::SetVertices(std::vector<Vector3> v) {
    if (v.size() > static_cast<size_t>(kMaxVertices)) {
        logError(std::to_string(v.size()) + " vertices are too many; a mesh holds at most " +
                 std::to_string(kMaxVertices) + ". The mesh is left empty.");
        Clear();
        return false;
    }
    vertices = std::move(v);
    // Lists that no longer match the vertices would point past them.
    const size_t n = vertices.size();
    // With an unchanged vertex count these lists stay, so moving vertices keeps the old normals
    // until RecalculateNormals runs.
    if (uv.size() != n) uv.clear();
    if (normals.size() != n) normals.clear();
    if (colors.size() != n) colors.clear();
    // Triangles survive as long as each index still names a vertex. Going from 8 vertices to 4
    // with an index 5 in use drops the whole list, without a log entry, and the call still returns
    // true.
    if (!trianglesFit(triangles, nullptr)) {
        triangles.clear();
        subMeshes.clear();
    }
    RecalculateBounds();
    MarkChanged();
    return true;
}

bool Mesh::SetTriangles(std::vector<int> t) {
    std::string why;
    if (!trianglesFit(t, &why)) {
        logError("triangles not set: " + why);
        return false;
    }
    triangles = std::move(t);
    // The old ranges described the previous list; without them the mesh is one submesh over all
    // triangles.
    subMeshes.clear();
    MarkChanged();
    return true;
}

bool Mesh::SetSubMeshes(const std::vector<std::vector<int>>& lists) {
    std::vector<int> all;
    std::vector<SubMeshDescriptor> subs;
    for (const auto& l : lists) {
        // The start is taken before the indices are appended: lists of 6 and 3 indices give the
        // ranges {0, 6} and {6, 3}.
        subs.push_back({static_cast<int>(all.size()), static_cast<int>(l.size())});
        all.insert(all.end(), l.begin(), l.end());
    }
    std::string why;
    if (!trianglesFit(all, &why)) {
        logError("submeshes not set: " + why);
        return false;
    }
    // The joined check cannot see this case: lists of 4 and 5 indices add up to 9, yet one
    // triangle would straddle two submeshes. Nothing has been stored so far, so a failure leaves
    // the mesh as it was.
    for (const auto& l : lists)
        if (l.size() % 3 != 0) {
            logError("submeshes not set: a submesh's index count is not a multiple of 3");
            return false;
        }
    triangles = std::move(all);
    subMeshes = std::move(subs);
    MarkChanged();
    return true;
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    if (subMeshes.empty()) return subMesh == 0 ? triangles : std::vector<int>{};
    if (subMesh < 0 || subMesh >= static_cast<int>(subMeshes.size())) return {};
    const auto& s = subMeshes[subMesh];
    // The range is tested again because the lists are public and may have changed since Apply;
    // iterators past the end would be undefined behaviour.
    if (s.indexStart < 0 || s.indexCount < 0 ||
        static_cast<size_t>(s.indexStart) + static_cast<size_t>(s.indexCount) > triangles.size())
        return {};
    return {triangles.begin() + s.indexStart, triangles.begin() + s.indexStart + s.indexCount};
}

// Shared body of the uv, normal and colour setters. An empty list is accepted and removes the
// data; a list of the wrong length is logged and the old one stays.
template <class T>
static bool setPerVertex(Mesh& m, std::vector<T>& dst, std::vector<T> src, const char* what) {
    if (!src.empty() && src.size() != m.vertices.size()) {
        Debug::LogError("Mesh '" + m.name + "': " + what + " not set: " + std::to_string(src.size()) +
                        " entries for " + std::to_string(m.vertices.size()) + " vertices");
        return false;
    }
    dst = std::move(src);
    m.MarkChanged();
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> u) {
    return setPerVertex(*this, uv, std::move(u), "uv");
}
bool Mesh::SetNormals(std::vector<Vector3> n) {
    return setPerVertex(*this, normals, std::move(n), "normals");
}
bool Mesh::SetColors(std::vector<Color> c) {
    return setPerVertex(*this, colors, std::move(c), "colors");
}

// Empties all the lists but keeps the name, and takes a new version so that caches notice.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    colors.clear();
    subMeshes.clear();
    bounds_ = Bounds();
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    const size_t n = vertices.size();
    std::vector<Vector3> sum(n);
    // Writing t + 2 < size skips leftover indices and avoids size() - 2, which would wrap around
    // for an empty list.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
            static_cast<size_t>(c) >= n)
            continue;
        // The unnormalised cross product weighs each face by its area.
        Vector3 f = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        sum[a] += f;
        sum[b] += f;
        sum[c] += f;
    }
    for (auto& s : sum) {
        // Not normalized(): a vertex with only tiny faces has a sum below its zero cut-off but still a
        // direction.
        float m = s.magnitude();
        // The sum is zero for a vertex that no triangle uses or whose faces cancel out; dividing
        // by that length would give NaN.
        s = m > 0 ? s / m : Vector3::zero();
    }
    normals = std::move(sum);
    MarkChanged();
}

// Does not take a new version itself; Apply and SetVertices call MarkChanged after it.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box of a mesh
    // that lies away from it.
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}
