/*
 * Completes a building at start, when its properties have been filled in and its game object can
 * be renamed and given a collider.
 */
#include "map/models/Building.h"

#include "engine/core/GameObject.h"
#include "map/factories/MeshObject.h"

namespace Kartovel::Models {

void Building::Start() {
    // An empty name counts as none, which avoids an object called just "building ".
    if (Name && !Name->empty()) gameObject()->name = "building " + *Name;
    Factories::MeshObject::AddCollider(gameObject());
}

std::string Building::describe() const {
    return Kind + " " + Id;
}

}  // namespace Kartovel::Models
