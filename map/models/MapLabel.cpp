#include "map/models/MapLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"

namespace Kartovel::Models {

void MapLabel::Stick(GameObject* t) {
    _target = t;
}

void MapLabel::LateUpdate() {
    GameObject* target = _target.get();
    if (!target) {
        Destroy(gameObject());
        return;
    }
    // Without a camera the label stays where it was.
    if (Camera* cam = Camera::main())
        transform()->setPosition(cam->WorldToScreenPoint(target->transform()->position()));
}

}  // namespace Kartovel::Models
