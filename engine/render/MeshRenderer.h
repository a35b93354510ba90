#pragma once
// Draws the mesh of the object's MeshFilter with its material slots (one per submesh; slots beyond
// the submeshes draw the last submesh again, which is how an overlay material is layered on).
#include "engine/render/Renderer.h"

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> renderMesh() const override;
};
