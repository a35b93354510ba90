#include "controllers/FPS.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextMesh.h"

void FPS::OnEnable() {
    if (dontDestroy) DontDestroyOnLoad(gameObject());
    StartCoroutine(doThis());
}

void FPS::Update() {
    // The very first frame has no smoothed time yet: no rate to take.
    if (Time::smoothDeltaTime <= 0) return;
    fps = 1.0f / Time::smoothDeltaTime;
    fpses.push_back(fps);
}

Routine FPS::doThis() {
    for (;;) {
        // With no frame since the last update the text keeps its value.
        if (!fpses.empty()) {
            float average = 0;
            for (float f : fpses) average += f / static_cast<float>(fpses.size());
            if (TextMesh* text = GetComponent<TextMesh>())
                text->text = "FPS: " + std::to_string(Mathf::RoundToInt(average));
            fpses.clear();
        }
        co_await WaitForSeconds(0.3);
    }
}
