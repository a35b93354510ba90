#include "controllers/FPS.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"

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

void FPS::OnGUI() {
    GameObject* shown = display.get();
    if (!shown || !shown->activeInHierarchy()) return;
    // Its own style: the meter shows on every screen, whatever skin the screens use. A dark plate keeps
    // it readable over light map ground; it sits above the health bar, clear of the HUD buttons.
    const float hs = static_cast<float>(Screen::height) / 320.0f;
    GUIStyle style("fps");
    style.fontSize = Mathf::Truncate(7 * hs);
    style.normal.textColor = Color::white();
    style.normal.backgroundColor = Color(0, 0, 0, 0.45f);
    style.alignment = TextAnchor::MiddleCenter;
    GUI::Label(
        Rect(Screen::safeArea.x + 4 * hs, static_cast<float>(Screen::height) - 32 * hs, 44 * hs, 12 * hs),
        text, style);
}

Routine FPS::doThis() {
    for (;;) {
        // With no frame since the last update the text keeps its value.
        if (!fpses.empty()) {
            float average = 0;
            for (float f : fpses) average += f / static_cast<float>(fpses.size());
            text = "FPS: " + std::to_string(Mathf::RoundToInt(average));
            fpses.clear();
        }
        co_await WaitForSeconds(0.3);
    }
}
