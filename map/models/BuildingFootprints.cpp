/*
 * Answers questions about single buildings in a merged mesh and changes how one is drawn, using
 * the index ranges in Buildings. The queries flatten everything to x/z, where a Vector2's y holds
 * z, discard buildings by their boxes first and then walk the corner ring read from the live mesh.
 * The two edits, SetHeightScale and SetSeeThrough, keep the original heights and triangles so they
 * can be undone. The saved state is keyed by position in Buildings, so its order must not change
 * while a building is scaled or see-through.
 */
#include "map/models/BuildingFootprints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Kartovel::Models {

namespace {
// The sign tells on which side of a the vector b lies, and zero means they are parallel;
// segmentsMeet rests on this.
float cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Whether segments p-q and r-s meet (touching counts).
bool segmentsMeet(Vector2 p, Vector2 q, Vector2 r, Vector2 s) {
    // d1 and d2 place r and s relative to the line p-q, d3 and d4 place p and q relative to the
    // line r-s.
    const float d1 = cross(q - p, r - p), d2 = cross(q - p, s - p);
    const float d3 = cross(s - r, p - r), d4 = cross(s - r, q - r);
    // Strictly opposite signs in both pairs mean a true crossing. A zero means an end lies on the
    // other line, and is left to onSegment, where the box check is enough because the point is
    // already known to be collinear.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto onSegment = [](Vector2 a, Vector2 b, Vector2 c, float d) {
        return d == 0 && std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) &&
               std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
    };
    return onSegment(p, q, r, d1) || onSegment(p, q, s, d2) || onSegment(r, s, p, d3) ||
           onSegment(r, s, q, d4);
}

Vector2 closestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Both ends coincide, so there is no direction to project on and the division below would be
    // by zero.
    if (len2 <= 0) return a;
    // For a = (0, 0), b = (10, 0) and p = (14, 3) the quotient is 140 / 100 = 1.4, held to 1,
    // which gives b itself.
    const float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f);
    return a + ab * t;
}
}  // namespace

Mesh* BuildingFootprints::mesh() const {
    const auto* filter = GetComponent<MeshFilter>();
    return filter && filter->sharedMesh ? filter->sharedMesh.get() : nullptr;
}

Vector2 BuildingFootprints::corner(const Mesh& m, const Entry& e, int k) const {
    const Vector3& v = m.vertices[static_cast<size_t>(e.FirstVertex + k)];
    return {v.x, v.z};
}

// Must hold before corner, inside or crosses is called, since they index the vertices without
// checking. It also turns away rings of fewer than three corners, which enclose nothing.
bool BuildingFootprints::usable(const Mesh* m, int i) const {
    if (!m || i < 0 || i >= static_cast<int>(Buildings.size())) return false;
    const Entry& e = Buildings[static_cast<size_t>(i)];
    return e.Corners >= 3 && e.FirstVertex >= 0 && e.FirstVertex + e.Corners <= m->vertexCount();
}

// Even-odd test: counts the ring edges met by a ray from q towards +x. In a square from 0 to 10
// with q = (4, 5), only the edge at x = 10 lies ahead, so one flip leaves the result true.
bool BuildingFootprints::inside(const Mesh& m, const Entry& e, Vector2 q) const {
    bool in = false;
    for (int k = 0, j = e.Corners - 1; k < e.Corners; j = k++) {
        const Vector2 a = corner(m, e, j), b = corner(m, e, k);
        // Comparing with > on both ends counts a corner shared by two edges consistently and skips
        // edges of constant z, so the divisor is never zero.
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (b.x - a.x) * (q.y - a.y) / (b.y - a.y)) in = !in;
    }
    return in;
}

Vector3 BuildingFootprints::ClosestPoint(int i, Vector3 p) const {
    const Mesh* m = mesh();
    // The caller gets its own point back, the same answer as for a point inside; Nearest therefore
    // checks usable itself.
    if (!usable(m, i)) return p;
    const Entry& e = Buildings[static_cast<size_t>(i)];
    const Vector2 q(p.x, p.z);
    if (inside(*m, e, q)) return p;
    float best = std::numeric_limits<float>::infinity();
    Vector2 nearest = q;
    for (int k = 0, j = e.Corners - 1; k < e.Corners; j = k++) {
        const Vector2 c = closestOnSegment(q, corner(*m, e, j), corner(*m, e, k));
        const float d = (c - q).sqrMagnitude();
        if (d < best) {
            best = d;
            nearest = c;
        }
    }
    return {nearest.x, p.y, nearest.y};
}

int BuildingFootprints::Nearest(Vector3 local, float* sqrDistance, Vector3* closest) const {
    int found = -1;
    float best = std::numeric_limits<float>::infinity();
    Vector3 at = local;
    const Mesh* m = Buildings.empty() ? nullptr : mesh();
    for (int i = 0; i < static_cast<int>(Buildings.size()); ++i) {
        // A building that draws nothing has no footprint to be near (ClosestPoint would give `local`).
        if (!usable(m, i)) continue;
        const Entry& e = Buildings[static_cast<size_t>(i)];
        // The box is never farther than the footprint: skip what cannot beat the best.
        const float dx = std::max({e.Min.x - local.x, 0.0f, local.x - e.Max.x});
        const float dz = std::max({e.Min.y - local.z, 0.0f, local.z - e.Max.y});
        // With Max.x = 10 and local.x = 13, dx is 3; if dz is 0 and best is 4, then 9 >= 4 rules
        // the building out. A tie also skips, so the lower index wins.
        if (dx * dx + dz * dz >= best) continue;
        const Vector3 c = ClosestPoint(i, local);
        const float d = (c.x - local.x) * (c.x - local.x) + (c.z - local.z) * (c.z - local.z);
        if (d < best) {
            best = d;
            found = i;
            at = c;
        }
    }
    // When no building qualifies these report infinity and the query point itself, along with -1.
    if (sqrDistance) *sqrDistance = best;
    if (closest) *closest = at;
    return found;
}

bool BuildingFootprints::Crosses(int i, Vector3 a, Vector3 b) const {
    const Mesh* m = mesh();
    return usable(m, i) && crosses(*m, Buildings[static_cast<size_t>(i)], HeightScale(i), a, b);
}

std::vector<int> BuildingFootprints::CrossedBy(const std::vector<Segment>& segments) const {
    std::vector<int> out;
    const Mesh* m = mesh();
    if (!m || segments.empty()) return out;
    // Boxes of all the segments together, in x/z and in height, to pass over most buildings at once.
    Vector3 lo = segments[0].a, hi = lo;
    for (const Segment& s : segments)
        for (Vector3 p : {s.a, s.b}) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    for (int i = 0; i < static_cast<int>(Buildings.size()); ++i) {
        const Entry& e = Buildings[static_cast<size_t>(i)];
        if (e.Max.x < lo.x || e.Min.x > hi.x || e.Max.y < lo.z || e.Min.y > hi.z) continue;
        const float scale = HeightScale(i);
        // Base and Roof stay unscaled in the entry, so the current scale is applied here and in
        // crosses.
        if (std::max(e.Base, e.Roof) * scale < lo.y || std::min(e.Base, e.Roof) * scale > hi.y) continue;
        if (!usable(m, i)) continue;
        for (const Segment& s : segments)
            if (crosses(*m, e, scale, s.a, s.b)) {
                out.push_back(i);
                // One hit is enough; stopping here keeps each building in the result at most once.
                break;
            }
    }
    return out;
}

// Cuts the segment down to the height range of the building, then tests what remains against the
// footprint in x/z. This treats the building as an upright prism over its roof ring.
bool BuildingFootprints::crosses(const Mesh& m, const Entry& e, float scale, Vector3 a, Vector3 b) const {
    const float lo = std::min(e.Base, e.Roof) * scale, hi = std::max(e.Base, e.Roof) * scale;
    // A building flattened to scale 0 has no height left and is never crossed.
    if (!(hi > lo)) return false;
    // The part of the segment between the building's base and roof heights.
    float t0 = 0, t1 = 1;
    const float dy = b.y - a.y;
    if (dy == 0) {
        if (a.y < lo || a.y > hi) return false;
    } else {
        // u and v are where the segment reaches the base and roof heights. From a.y = 0 to b.y =
        // 20 with lo = 5 and hi = 10 they are 0.25 and 0.5, and only that stretch is tested. A
        // falling segment gives them in reverse, hence the swap.
        float u = (lo - a.y) / dy, v = (hi - a.y) / dy;
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    const Vector2 p(a.x + (b.x - a.x) * t0, a.z + (b.z - a.z) * t0);
    const Vector2 q(a.x + (b.x - a.x) * t1, a.z + (b.z - a.z) * t1);
    if (std::max(p.x, q.x) < e.Min.x || std::min(p.x, q.x) > e.Max.x || std::max(p.y, q.y) < e.Min.y ||
        std::min(p.y, q.y) > e.Max.y)
        return false;
    // Inside at an end, or through an edge.
    if (inside(m, e, p) || inside(m, e, q)) return true;
    // Needed for a segment that passes right across with both ends outside.
    for (int k = 0, j = e.Corners - 1; k < e.Corners; j = k++)
        if (segmentsMeet(p, q, corner(m, e, j), corner(m, e, k))) return true;
    return false;
}

float BuildingFootprints::HeightScale(int i) const {
    auto it = scales_.find(i);
    return it == scales_.end() ? 1.0f : it->second;
}

void BuildingFootprints::SetHeightScale(int i, float scale) {
    Mesh* m = mesh();
    if (!m || i < 0 || i >= static_cast<int>(Buildings.size())) return;
    const Entry& e = Buildings[static_cast<size_t>(i)];
    // The whole vertex range is moved, not just the roof corners, so the check uses VertexCount
    // where usable looks at Corners.
    if (e.FirstVertex < 0 || e.FirstVertex + e.VertexCount > m->vertexCount()) return;
    auto kept = heights_.find(i);
    // Heights are saved on the first real scaling only, and every later scale starts from them. A
    // saved height of 12 becomes 6 at 0.5 and then 3 at 0.25, not 1.5.
    if (kept == heights_.end()) {
        if (scale == 1) return;
        std::vector<float> ys;
        ys.reserve(static_cast<size_t>(e.VertexCount));
        for (int k = 0; k < e.VertexCount; ++k)
            ys.push_back(m->vertices[static_cast<size_t>(e.FirstVertex + k)].y);
        kept = heights_.emplace(i, std::move(ys)).first;
    }
    for (int k = 0; k < e.VertexCount; ++k)
        m->vertices[static_cast<size_t>(e.FirstVertex + k)].y = kept->second[static_cast<size_t>(k)] * scale;
    // The saved heights are dropped only after the loop above has written them back.
    if (scale == 1) {
        heights_.erase(kept);
        scales_.erase(i);
    } else {
        scales_[i] = scale;
    }
    m->RecalculateBounds();
    m->MarkChanged();
}

void BuildingFootprints::SetSeeThrough(std::vector<int> buildings) {
    const int n = static_cast<int>(Buildings.size());
    buildings.erase(
        std::remove_if(buildings.begin(), buildings.end(), [n](int i) { return i < 0 || i >= n; }),
        buildings.end());
    std::sort(buildings.begin(), buildings.end());
    buildings.erase(std::unique(buildings.begin(), buildings.end()), buildings.end());
    // Comparing works because both lists are sorted and free of repeats; an unchanged set costs no
    // mesh rebuild.
    if (buildings == seeThrough_) return;
    Mesh* m = mesh();
    auto* renderer = GetComponent<MeshRenderer>();
    if (!m || !renderer) return;
    // Stored only once mesh and renderer are known to exist, so a call that found neither can be
    // repeated with the same set.
    seeThrough_ = std::move(buildings);

    std::shared_ptr<Material> solid = renderer->sharedMaterial();
    if (seeThrough_.empty()) {
        m->SetTriangles(std::move(triangles_));
        // A moved-from vector has no guaranteed content, and the empty test below depends on it
        // being empty.
        triangles_.clear();
        renderer->setSharedMaterials({solid});
        return;
    }
    // Saved only when leaving the undivided state; later calls split this same list again, not the
    // mesh's divided one.
    if (triangles_.empty()) triangles_ = m->triangles;
    std::vector<int> opaque, glass;
    opaque.reserve(triangles_.size());
    size_t from = 0;
    // Walks the saved list once, copying the gaps between see-through ranges to opaque. With 30
    // indices and one building at 12 to 18, opaque gets 0 to 12 and 18 to 30, and glass gets the
    // six between. This counts on index ranges rising with building order; one starting before
    // `from` is passed over.
    for (int i : seeThrough_) {
        const Entry& e = Buildings[static_cast<size_t>(i)];
        const size_t start = std::min(static_cast<size_t>(std::max(e.FirstIndex, 0)), triangles_.size());
        const size_t end =
            std::min(start + static_cast<size_t>(std::max(e.IndexCount, 0)), triangles_.size());
        if (start < from) continue;
        opaque.insert(opaque.end(), triangles_.begin() + static_cast<long>(from),
                      triangles_.begin() + static_cast<long>(start));
        glass.insert(glass.end(), triangles_.begin() + static_cast<long>(start),
                     triangles_.begin() + static_cast<long>(end));
        from = end;
    }
    opaque.insert(opaque.end(), triangles_.begin() + static_cast<long>(from), triangles_.end());
    m->SetSubMeshes({opaque, glass});
    if (!glass_) glass_ = std::make_shared<Material>();
    // Copied anew at each change of the set, so the glass follows the solid material; name and
    // alpha must be set afterwards or the copy would overwrite them.
    if (solid) *glass_ = *solid;
    glass_->name = (solid ? solid->name : std::string("Buildings")) + " (see-through)";
    glass_->color.a = kSeeThroughAlpha;
    renderer->setSharedMaterials({solid, glass_});
}

}  // namespace Kartovel::Models
