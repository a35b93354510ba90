/*
 * Copies a shared mesh on first access and remembers the copy only by weak reference, so assigning
 * sharedMesh directly makes the next mesh() call copy again.
 */
#include "engine/render/MeshFilter.h"

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (sharedMesh && own_.lock() == sharedMesh) return sharedMesh;
    std::shared_ptr<Mesh> copy;
    if (sharedMesh) {
        copy = std::make_shared<Mesh>(*sharedMesh);
        copy->name = sharedMesh->name + " Instance";
        copy->MarkChanged();
    } else {
        copy = std::make_shared<Mesh>();
    }
    sharedMesh = copy;
    own_ = copy;
    return copy;
}

void MeshFilter::setMesh(std::shared_ptr<Mesh> m) {
    sharedMesh = std::move(m);
    own_ = sharedMesh;
}
