/*
 * Turns finished mesh data into engine objects. Create chains BuildMesh and Draw on a new object,
 * while callers that already have one use the two separately; AddCollider comes last because it
 * takes its mesh from the filter Draw fills.
 */
#include "map/factories/MeshObject.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Kartovel::Models::Factories {

// Takes the data by value so that callers can move their buffers in without a copy. With withUV
// false, UVs in the data are dropped.
std::shared_ptr<Mesh> MeshObject::BuildMesh(Helpers::MeshData data, bool withUV) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = std::move(data.Vertices);
    mesh->triangles = std::move(data.Indices);
    if (withUV) mesh->uv = std::move(data.UV);
    mesh->Apply();
    mesh->RecalculateNormals();
    return mesh;
}

// Reuses a filter or renderer already on the object, so drawing again replaces mesh and material
// instead of adding second components.
void MeshObject::Draw(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* filter = object->GetComponent<MeshFilter>();
    if (!filter) filter = object->AddComponent<MeshFilter>();
    filter->setMesh(std::move(mesh));
    auto* renderer = object->GetComponent<MeshRenderer>();
    if (!renderer) renderer = object->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(std::move(material));
}

GameObject* MeshObject::Create(const std::string& name, Helpers::MeshData data, bool withUV,
                               std::shared_ptr<Material> material) {
    GameObject* object = GameObject::Create(name);
    Draw(object, BuildMesh(std::move(data), withUV), std::move(material));
    return object;
}

MeshCollider* MeshObject::AddCollider(GameObject* object, bool convex, bool trigger) {
    auto* collider = object->AddComponent<MeshCollider>();
    // Without a filter the collider is still added, but no mesh is assigned to it.
    if (auto* filter = object->GetComponent<MeshFilter>()) collider->sharedMesh = filter->sharedMesh;
    collider->convex = convex;
    collider->isTrigger = trigger;
    return collider;
}

}  // namespace Kartovel::Models::Factories
