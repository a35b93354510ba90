/*
 * Runs one small setup step at start, chosen by status; other values leave the object untouched.
 */
#include "creatures/StartExtras.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"

void StartExtras::Start() {
    if (status == 2) {
        DontDestroyOnLoad(gameObject());
        return;
    }
    if (status != 1) return;
    Transform* t = transform();
    // Checked first because GetChild(0) needs a child to return.
    if (t->childCount() == 0) return;
    obj3DText = t->GetChild(0)->gameObject()->GetComponent<TextMesh>();
    TextMesh* shadow = obj3DText.get();
    if (!shadow) return;
    // Without its own text the child keeps what it had.
    if (const TextMesh* own = GetComponent<TextMesh>()) shadow->text = own->text;
}
