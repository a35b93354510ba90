#pragma once
// Built-in shapes. The mesh factories return a new mesh on every call, normals and bounds set,
// triangles facing outwards (a triangle (a, b, c) faces along Cross(b - a, c - a)):
//   Quad     1 x 1 in the x/y plane, centred, facing -z: 4 vertices, 2 triangles
//   Plane    10 x 10 in the x/z plane, centred, facing +y, 10 x 10 cells: 121 vertices, 200 triangles
//   Cube     1 x 1 x 1, centred, a separate face per side: 24 vertices, 12 triangles
//   Sphere   diameter 1, centred, 24 slices x 16 stacks: 425 vertices, 720 triangles
//   Cylinder diameter 1, height 2 (y -1..1), capped, 24 slices: 102 vertices, 96 triangles
//   Capsule  diameter 1, height 2 (y -1..1), hemispherical ends, 24 slices x 16 stacks: 450 vertices,
//            768 triangles
// CreatePrimitive makes an object named after the shape ("Quad", "Cube", ...) with a MeshFilter, a
// MeshRenderer using the shared DefaultMaterial() and, through addCollider, the shape's collider.
#include <functional>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

class GameObject;

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Primitives {
public:
    static GameObject* CreatePrimitive(PrimitiveType type);

    // The physics layer installs this to give a new primitive its collider (a sphere collider for
    // the sphere, a box for the cube, a capsule for capsule and cylinder, a mesh collider for quad
    // and plane). Without it primitives have no collider.
    static inline std::function<void(GameObject&, PrimitiveType)> addCollider;

    static std::shared_ptr<Mesh> CreateMesh(PrimitiveType type);
    static std::shared_ptr<Mesh> QuadMesh();
    static std::shared_ptr<Mesh> PlaneMesh();
    static std::shared_ptr<Mesh> CubeMesh();
    static std::shared_ptr<Mesh> SphereMesh();
    static std::shared_ptr<Mesh> CylinderMesh();
    static std::shared_ptr<Mesh> CapsuleMesh();

    static const char* Name(PrimitiveType type);
    // The one material every primitive starts with (light grey, "Default-Material").
    static std::shared_ptr<Material> DefaultMaterial();
};
