#pragma once
// Holds the mesh that the object's MeshRenderer draws. sharedMesh may be shared with other objects;
// mesh() gives this filter its own copy on first access (an empty new mesh when there is none) and
// returns that copy from then on, so that editing it never changes the other objects.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    std::shared_ptr<Mesh> mesh();
    // Assigns a mesh as this filter's own (mesh() will not copy it).
    void setMesh(std::shared_ptr<Mesh> m);

private:
    std::weak_ptr<Mesh> own_;
};
