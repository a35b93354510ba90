/*
 * Builds the shapes from three helpers that append vertices and triangles to a mesh: lathe for
 * round sides, disc for caps and face for squares. Since they append, one mesh can take several of
 * them, as the cylinder does. Each factory builds its shape on the first call, keeps it in a
 * function-local static and hands out copies, so callers may edit what they get. CreatePrimitive
 * puts such a copy on a new object with the shared material and the optional collider.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr int kSlices = 24;
constexpr int kStacks = 16;

// One ring of a surface of revolution about the y axis: its radius, height and the normal's
// (outward, up) components.
struct Ring {
    // The normal may have any length but zero, as lathe normalises it.
    float r, y, nr, ny;
};

// Appends a surface of revolution through the rings, top to bottom. Each ring has a seam vertex
// twice (uv 0 and 1); rings of radius 0 are poles, where the degenerate triangle of each quad is
// left out.
void lathe(Mesh& m, const std::vector<Ring>& rings, int slices) {
    // Indices start after the vertices already in the mesh, so the surface can be added to others.
    const int base = m.vertexCount();
    const int stride = slices + 1;
    const int n = static_cast<int>(rings.size());
    for (int i = 0; i < n; ++i) {
        const Ring& g = rings[i];
        for (int j = 0; j <= slices; ++j) {
            float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(slices);
            float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({g.r * c, g.y, g.r * s});
            m.normals.push_back(Vector3{g.nr * c, g.ny, g.nr * s}.normalized());
            // v falls from 1 at the first ring to 0 at the last in equal steps per ring, whatever
            // their heights. At least two rings are needed, since n - 1 divides.
            m.uv.push_back({static_cast<float>(j) / slices, 1.0f - static_cast<float>(i) / (n - 1)});
        }
    }
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j < slices; ++j) {
            // a and b lie on the upper ring, c and d below them. With a at angle 0, b - a points
            // to +z and c - a to -y, whose cross product is +x: outwards.
            int a = base + i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            if (rings[i].r > 0) m.triangles.insert(m.triangles.end(), {a, b, c});
            if (rings[i + 1].r > 0) m.triangles.insert(m.triangles.end(), {b, d, c});
        }
}

// A flat disc at height y facing up (+1) or down (-1).
void disc(Mesh& m, float radius, float y, float facing, int slices) {
    // The centre comes first and the rim follows it, so rim vertex j is centre + 1 + j. The first
    // rim position is stored twice, at j = 0 and j = slices, which saves wrapping the index.
    const int centre = m.vertexCount();
    m.vertices.push_back({0, y, 0});
    m.normals.push_back({0, facing, 0});
    m.uv.push_back({0.5f, 0.5f});
    for (int j = 0; j <= slices; ++j) {
        float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(slices);
        float c = std::cos(a), s = std::sin(a);
        m.vertices.push_back({radius * c, y, radius * s});
        m.normals.push_back({0, facing, 0});
        m.uv.push_back({0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < slices; ++j) {
        int p = centre + 1 + j, q = p + 1;
        // Rim angles run from +x towards +z, so the later vertex has to come first for a triangle
        // that faces up.
        if (facing > 0)
            m.triangles.insert(m.triangles.end(), {centre, q, p});
        else
            m.triangles.insert(m.triangles.end(), {centre, p, q});
    }
}

// A unit square face with centre c, facing n, spanned by u (its x in uv) and v = Cross(u, n).
void face(Mesh& m, Vector3 c, Vector3 n, Vector3 u) {
    // u and n have to be unit vectors at right angles, or the face is no unit square. For the
    // quad, u = +x and n = -z give v = +y, so its texture stands upright.
    Vector3 v = Vector3::Cross(u, n);
    const int b = m.vertexCount();
    Vector3 hu = u * 0.5f, hv = v * 0.5f;
    m.vertices.insert(m.vertices.end(), {c - hu - hv, c + hu - hv, c - hu + hv, c + hu + hv});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    m.triangles.insert(m.triangles.end(), {b, b + 3, b + 1, b + 3, b, b + 2});
}

// The factories fill the lists directly, so Apply() has to run before any copy is taken; the
// copies inherit its bounds.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m) {
    m->Apply();
    return m;
}

// Every call gives a mesh of its own, copied from one built once: spawns make hundreds.
std::shared_ptr<Mesh> copyOf(const Mesh& built) {
    // The copy has its own lists and takes over the bounds, so nothing is recomputed and edits do
    // not reach the built mesh.
    auto m = std::make_shared<Mesh>(built);
    m->MarkChanged();  // a version of its own
    return m;
}

}  // namespace

const char* Primitives::Name(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return "Sphere";
        case PrimitiveType::Capsule:
            return "Capsule";
        case PrimitiveType::Cylinder:
            return "Cylinder";
        case PrimitiveType::Cube:
            return "Cube";
        case PrimitiveType::Plane:
            return "Plane";
        case PrimitiveType::Quad:
            return "Quad";
    }
    // Reached by a value outside the enumeration, such as a cast integer.
    return "Primitive";
}

std::shared_ptr<Mesh> Primitives::QuadMesh() {
    // Initialised once, on the first call, even when several threads make it together.
    static const std::shared_ptr<const Mesh> built = [] {
        auto m = std::make_shared<Mesh>("Quad");
        face(*m, Vector3::zero(), Vector3::back(), Vector3::right());
        return finish(m);
    }();
    return copyOf(*built);
}

std::shared_ptr<Mesh> Primitives::PlaneMesh() {
    static const std::shared_ptr<const Mesh> built = [] {
        auto m = std::make_shared<Mesh>("Plane");
        constexpr int cells = 10;
        constexpr float size = 10;
        // Rows run along z with 11 vertices each, x and z going from -5 to 5.
        for (int k = 0; k <= cells; ++k)
            for (int i = 0; i <= cells; ++i) {
                float u = static_cast<float>(i) / cells, v = static_cast<float>(k) / cells;
                m->vertices.push_back({(u - 0.5f) * size, 0, (v - 0.5f) * size});
                m->normals.push_back(Vector3::up());
                m->uv.push_back({u, v});
            }
        for (int k = 0; k < cells; ++k)
            for (int i = 0; i < cells; ++i) {
                // With 11 vertices per row, cell i = 0, k = 1 has a = 11, b = 12, c = 22 and d =
                // 23. The order a, c, b faces +y.
                int a = k * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
                m->triangles.insert(m->triangles.end(), {a, c, b, c, d, b});
            }
        return finish(m);
    }();
    return copyOf(*built);
}

std::shared_ptr<Mesh> Primitives::CubeMesh() {
    static const std::shared_ptr<const Mesh> built = [] {
        auto m = std::make_shared<Mesh>("Cube");
        // u is chosen per side so that v comes out as +y on the four upright faces; it is +z on
        // the top and -z on the bottom.
        face(*m, {0, 0, 0.5f}, Vector3::forward(), Vector3::left());
        face(*m, {0, 0, -0.5f}, Vector3::back(), Vector3::right());
        face(*m, {0.5f, 0, 0}, Vector3::right(), Vector3::forward());
        face(*m, {-0.5f, 0, 0}, Vector3::left(), Vector3::back());
        face(*m, {0, 0.5f, 0}, Vector3::up(), Vector3::right());
        face(*m, {0, -0.5f, 0}, Vector3::down(), Vector3::right());
        return finish(m);
    }();
    return copyOf(*built);
}

std::shared_ptr<Mesh> Primitives::SphereMesh() {
    static const std::shared_ptr<const Mesh> built = [] {
        auto m = std::make_shared<Mesh>("Sphere");
        std::vector<Ring> rings;
        for (int k = 0; k <= kStacks; ++k) {
            float p = Mathf::PI * static_cast<float>(k) / kStacks;
            // The sine of a float pi is not exactly 0, so the last ring is set to 0 to be a true
            // pole, which lathe recognises by its radius.
            float s = k == kStacks ? 0.0f : std::sin(p), c = std::cos(p);
            rings.push_back({0.5f * s, 0.5f * c, s, c});
        }
        lathe(*m, rings, kSlices);
        return finish(m);
    }();
    return copyOf(*built);
}

std::shared_ptr<Mesh> Primitives::CylinderMesh() {
    static const std::shared_ptr<const Mesh> built = [] {
        auto m = std::make_shared<Mesh>("Cylinder");
        // Two rings with level normals make the side. The caps bring their own rim vertices, as
        // their normals point up and down and the edge has to stay sharp.
        lathe(*m, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}}, kSlices);
        disc(*m, 0.5f, 1, 1, kSlices);
        disc(*m, 0.5f, -1, -1, kSlices);
        return finish(m);
    }();
    return copyOf(*built);
}

std::shared_ptr<Mesh> Primitives::CapsuleMesh() {
    static const std::shared_ptr<const Mesh> built = [] {
        auto m = std::make_shared<Mesh>("Capsule");
        std::vector<Ring> rings;
        // kStacks has to be even, or no ring falls on the equator.
        const int half = kStacks / 2;
        for (int k = 0; k <= kStacks; ++k) {
            float p = Mathf::PI * static_cast<float>(k) / kStacks;
            // An exact 0 puts the two equator rings at y = 0.5 and -0.5 with level normals. The 17
            // steps thus give 18 rings.
            float s = k == kStacks ? 0.0f : std::sin(p), c = k == half ? 0.0f : std::cos(p);
            // The equator ring appears twice, once per hemisphere, and the band between them is the
            // straight middle part.
            if (k <= half) rings.push_back({0.5f * s, 0.5f + 0.5f * c, s, c});
            if (k >= half) rings.push_back({0.5f * s, -0.5f + 0.5f * c, s, c});
        }
        lathe(*m, rings, kSlices);
        return finish(m);
    }();
    return copyOf(*built);
}

std::shared_ptr<Mesh> Primitives::CreateMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return SphereMesh();
        case PrimitiveType::Capsule:
            return CapsuleMesh();
        case PrimitiveType::Cylinder:
            return CylinderMesh();
        case PrimitiveType::Cube:
            return CubeMesh();
        case PrimitiveType::Plane:
            return PlaneMesh();
        case PrimitiveType::Quad:
            return QuadMesh();
    }
    // A value outside the enumeration gives an empty mesh, not null.
    return std::make_shared<Mesh>();
}

std::shared_ptr<Material> Primitives::DefaultMaterial() {
    // Callers share this one object, so changing it changes each primitive that still uses it.
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>("Standard", "Default-Material");
        d->color = Color(0.8f, 0.8f, 0.8f, 1);
        return d;
    }();
    return m;
}

GameObject* Primitives::CreatePrimitive(PrimitiveType type) {
    GameObject* go = GameObject::Create(Name(type));
    go->AddComponent<MeshFilter>()->sharedMesh = CreateMesh(type);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(DefaultMaterial());
    // Runs last, so that the hook finds the mesh already on the object. Calling an empty
    // std::function would throw, hence the test.
    if (addCollider) addCollider(*go, type);
    return go;
}
