#include "map/models/MapImagePlugin.h"

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "map/helpers/SingleRounding.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Plugins {

void MapImagePlugin::Create(Tile* tile) {
    Plugin::Create(tile);
    if (!tile) return;
    GameObject* ground = Primitives::CreatePrimitive(PrimitiveType::Quad);
    ground->name = "map";
    // Game code raycasts against the ground, so the collider must be there even without the physics
    // layer's primitive hook.
    if (!ground->GetComponent<MeshCollider>()) {
        auto* collider = ground->AddComponent<MeshCollider>();
        collider->sharedMesh = ground->GetComponent<MeshFilter>()->sharedMesh;
    }
    Transform* t = ground->transform();
    t->SetParent(tile->transform());
    const float w = Helpers::ToSingle(tile->Rect.Width());
    t->localScale = Vector3(w, w, 1);
    // The quad faces -z; lying it down shows its face upwards.
    t->Rotate(Vector3(90, 0, 0), Space::World);
    t->localPosition = Vector3(0, 0, 0);
    ground->GetComponent<MeshRenderer>()->setSharedMaterial(tile->Material);
}

}  // namespace Kartovel::Models::Plugins
