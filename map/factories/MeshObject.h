#pragma once
// Turning a factory's MeshData into scene objects: the mesh, the object that draws it, its collider.
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "map/helpers/MeshData.h"

class GameObject;
class MeshCollider;

namespace Kartovel::Models::Factories {
class MeshObject {
  public:
    // Vertices, one list of triangles, UV channel 0 (left empty without UVs) and normals from the
    // triangles. The factories keep buffers within the mesh limit, so nothing is dropped here. Pass
    // a buffer that is done with by std::move.
    static std::shared_ptr<Mesh> BuildMesh(Helpers::MeshData data, bool withUV);

    // Gives an object a mesh filter with the mesh and a renderer with the material.
    static void Draw(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    // An object named `name` drawing the buffer: the merged object of one kind.
    static GameObject* Create(const std::string& name, Helpers::MeshData data, bool withUV,
                              std::shared_ptr<Material> material);

    // A mesh collider over the object's mesh.
    static MeshCollider* AddCollider(GameObject* object, bool convex = false, bool trigger = false);
};
}  // namespace Kartovel::Models::Factories
