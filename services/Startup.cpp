#include "services/Startup.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSettings.h"
#include "services/SaveLoad.h"
#include "services/VCSIP.h"
#include "services/Volume.h"
#include "services/staticV.h"

namespace {
constexpr const char* kCreditKey = "credit.text";
constexpr const char* kWebsiteKey = "link.website";
}  // namespace

void Startup::DefineSettings() {
    // A value defined earlier is kept. CreditText calls this itself, so it does not depend on any
    // other start-up order.
    if (!Settings::IsDefined(kCreditKey))
        Settings::Define(kCreditKey, "Made by Quennick", "FENWISP_CREDIT_TEXT");
}

std::string Startup::CreditText() {
    DefineSettings();
    return Settings::Get(kCreditKey);
}

std::string Startup::WebsiteAddress() {
    return Settings::Get(kWebsiteKey);
}

void Startup::Start() {
    setText();
    // Only the volume, so that the first click already sounds at the player's level.
    if (SaveLoad* s = sl.get()) s->encrypt(13);
    setVolume();
}

void Startup::setVolume() {
    Volume::ApplySaved();
}

// The gate is a plain flag, not a count: if two runs overlap, the one that ends first opens it
// again.
Routine Startup::Wait(float time) {
    waited = false;
    co_await WaitForSeconds(time);
    waited = true;
}

void Startup::Update() {
    // The angle comes from the running time, not from a step per frame, so the frame rate does not
    // change the speed: after 100 seconds it is -40.
    if (RenderSettings::skybox)
        RenderSettings::skybox->SetFloat("_Rotation", Time::realtimeSinceStartup * -0.4f);
}

// Has to be called after each change of page. It has side effects, so a second call on page 3
// loads the save again and one on page 6 asks for the scene again.
void Startup::setText() {
    switch (page) {
        case 1:
            text = "Fenwisp!   V " + std::to_string(staticV::displayedVersion) +
                   "\n\nAre you ready?\nTouch to start!\n\n\n\n";
            break;
        case 3:
            shownTerms = true;
            text = kRules;
            if (SaveLoad* s = sl.get()) s->loadGame();
            break;
        case 4:
            if (VCSIP* v = vcsip.get()) text = v->text;
            break;
        case 5:
            if (VCSIP* v = vcsip.get()) text = v->news;
            break;
        case 6:
            SceneManager::LoadScene(NextScene());
            break;
        case 10:
            text = kOffline;
            break;
        default:
            break;
    }
}

// Depends on staticV::eventType being stored already; for a kind other than 1 or 2 the setting is
// dropped.
void Startup::eventTypeSet(int status) {
    if (staticV::eventType == 1)
        staticV::eventAnimalSpawn = status;
    else if (staticV::eventType == 2)
        staticV::eventMapSpawn = status;
}

std::string Startup::NextScene() {
    // The order matters: an empty herds string wins whatever the tutorial status is.
    if (staticV::herdsString.empty()) return "SceneSpirit";
    if (staticV::tutorialStatus <= 0) return "SceneTutorial";
    return "SceneMap";
}

void Startup::playClick() {
    if (soundObjs.empty()) return;
    if (GameObject* o = soundObjs[0].get())
        if (auto* source = o->GetComponent<AudioSource>()) source->Play();
}

bool Startup::arrowButton() const {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale;
    // On a 480 x 320 screen this is x 350 to 390 and y 140 to 180, starting where the page box
    // ends.
    return GUI::Button(Rect(W / 2 + 110 * hs, H / 2 - 20 * hs, 40 * hs, 40 * hs), "", "arrowR");
}

void Startup::OnGUI() {
    GUI::skin = skin.get();
    widthScale = static_cast<float>(Screen::width) / 480.0f;
    heightScale = static_cast<float>(Screen::height) / 320.0f;
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const float hs = heightScale;
    GUI::skin->customStyles[3].fontSize = static_cast<int>(20 * hs);
    GUI::skin->customStyles[5].fontSize = static_cast<int>(11 * hs);
    GUI::skin->button.fontSize = static_cast<int>(7 * hs);

    GUI::Label(Rect(W / 2 - 110 * hs, H / 2 - 60 * hs, 220 * hs, 120 * hs), "", "frame2by1");
    // Plain text: the GUI draws it as it stands, so server news can carry no markup.
    GUI::Label(Rect(W / 2 - 100 * hs, H / 2 - 50 * hs, 200 * hs, 100 * hs), text, "defaultTextWhiteSmall");

    // The credit goes over its button's frame, not under it, so that it can be read; a label takes no
    // press, so the button still takes it.
    const bool credit = GUI::Button(Rect(W / 2 - 110 * hs, H - 60 * hs, 220 * hs, 40 * hs), "", "frame5by1");
    GUI::Label(Rect(W / 2 - 100 * hs, H - 60 * hs, 200 * hs, 40 * hs), CreditText(), "defaultTextWhiteSmall");
    if (credit && waited) {
        Application::OpenURL(WebsiteAddress());
        StartCoroutine(Wait(0.2f));
    }

    if (page == 1) {
        if (waited && GUI::Button(Rect(0, 0, W, H), "", "blank")) {
            playClick();
            page = 3;
            setText();
            StartCoroutine(Wait(0.2f));
        }
        GUI::Label(Rect(W / 2 - 20 * hs, H / 2 + 10 * hs, 40 * hs, 40 * hs), "", "twoFingers");
        return;
    }

    VCSIP* check = vcsip.get();
    const bool arrowPage = page == 3 || page == 5 || (page == 4 && check && check->doneVCSIP == 4);
    if (arrowPage && waited && arrowButton()) {
        if (!startedVCSIP && check) {
            StartCoroutine(check->StartVCSIP());
            startedVCSIP = true;
        }
        playClick();
        ++page;
        setText();
        StartCoroutine(Wait(page == 5 ? 0.4f : 0.2f));
    }

    if (page == 10 && staticV::playOffline && waited && arrowButton()) {
        playClick();
        page = 6;
        setText();
        StartCoroutine(Wait(0.2f));
    }

    if (page == 4)
        if (VCSIP* v = vcsip.get()) text = v->text;
}
