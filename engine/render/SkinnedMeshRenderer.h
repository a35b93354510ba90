#pragma once
// The renderer of an animated model: it carries its own mesh. Material slots behave as on any
// renderer (see Renderer): materials() gives this model its own copies to tint.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

enum class SkinQuality { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    SkinQuality quality = SkinQuality::Auto;
    bool updateWhenOffscreen = false;
    ObjectRef<Transform> rootBone;
    std::vector<ObjectRef<Transform>> bones;

    std::shared_ptr<Mesh> renderMesh() const override { return sharedMesh; }
};
