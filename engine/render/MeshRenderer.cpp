/*
 * Looks the mesh up afresh on every call, giving null without object or filter.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

std::shared_ptr<Mesh> MeshRenderer::renderMesh() const {
    if (!gameObject()) return nullptr;
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh : nullptr;
}
