#pragma once
// At start: status 2 keeps the object alive across scene loads; status 1 copies the object's 3D text
// into its first child (the shadow text).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TextMesh;

class StartExtras : public Behaviour {
  public:
    int status = 0;                 // set in the scene: 2 keep alive, 1 shadow text
    ObjectRef<TextMesh> obj3DText;  // the first child's text, found at start

    void Start() override;
};
