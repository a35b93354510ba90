#pragma once
// A screen-space label on the map that follows an anchor object on a tile: every frame it moves to
// the anchor's screen point as the main camera sees it, and once the anchor is gone (its tile was
// unloaded) it destroys its own object. The label's ScreenLabel children are drawn by the engine's
// label layer, which never draws a point behind the camera.
#include <string>

#include "engine/core/Component.h"

class GameObject;

namespace Kartovel::Models {
class MapLabel : public Behaviour {
  public:
    // The anchor on the tile.
    ObjectRef<GameObject> _target;
    // The feature's "id" property written as JSON text.
    std::string Id;
    // The feature's "type" member.
    std::string Type;
    // The feature's "kind" property.
    std::string Kind;
    // The feature's "name" property, when it has one.
    std::string Name;

    void Stick(GameObject* t);
    // After every script has moved the camera this frame.
    void LateUpdate() override;
};
}  // namespace Kartovel::Models
