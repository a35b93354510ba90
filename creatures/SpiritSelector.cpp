/*
 * Drives the choice of a first animal as a small state machine held in guiStatus. The start
 * coroutine builds the row of models and opens the info page; a touch there starts the repeating
 * cycleAnimals, and a touch during the run stops it on herdNoSelected. The choice page then starts
 * another run, asks for an advert, or stores the herd and loads the next scene. OnGUI draws the
 * pages, reads their input and moves the camera rig after the selected model. The pages share
 * touchWaited, the lock that keeps one press from acting on two of them.
 */
#include "creatures/SpiritSelector.h"

#include "controllers/MapControls.h"
#include "controllers/SmoothDamp.h"
#include "creatures/AnimalStats.h"
#include "creatures/PlayerModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

SpiritSelector::SpiritSelector()
    : widthScale(static_cast<float>(Screen::width) / 480.0f),
      heightScale(static_cast<float>(Screen::height) / 320.0f) {}

// cycleTheAnimals starts and cancels cycleAnimals by its string name, so a rename has to change
// this table and those calls together.
const MessageTable* SpiritSelector::messageTable() const {
    static const MessageTable table{
        {"rewardResult", &SpiritSelector::rewardResult},
        {"cycleAnimals", &SpiritSelector::cycleAnimals},
    };
    return &table;
}

// Species 3 with base health 41 and a drawn spirit colour of 7 gives 3|1|0|0||3|0|20|1|7|0|0|1.
// The halving drops the remainder, and the empty nickname leaves two bars side by side; the field
// order must stay as listed below.
std::string SpiritSelector::FirstHerdRecord(int species, int baseHealth) {
    // species|level|captures|victories|nickname|stars|distance|health|colour|spirit colour|sticker|
    // sticker colour|level-ups
    return std::to_string(species) + "|1|0|0||3|0|" + std::to_string(baseHealth / 2) + "|1|" +
           std::to_string(Random::Range(1, 23)) + "|0|0|1";
}

void SpiritSelector::Start() {
    StartCoroutine(startRoutine());
}

Routine SpiritSelector::startRoutine() {
    AnimalStats* catalogue = animalStats.get();
    GameObject* row = herdObjects.empty() ? nullptr : herdObjects[0].get();
    // Entry 0 of the catalogue is not used as a species: nine entries give species 1 to 8. A
    // missing or empty catalogue gives a count below 1, and no row is built.
    const int count = catalogue ? static_cast<int>(catalogue->animalAni.size()) - 1 : 0;
    for (int k = 1; k <= count; ++k) {
        const Prefab& tmpl = catalogue->animalAni[k];
        if (!tmpl) continue;
        GameObject* model = Instantiate(tmpl, row ? row->transform() : nullptr);
        // The row runs diagonally, 5 units along both x and z for each species: species 1 stands
        // at 0, species 4 at 15.
        const float along = 5.0f * static_cast<float>(k - 1);
        model->transform()->localPosition = Vector3(along, 0, along);
        model->transform()->localRotation = Quaternion::Euler(0, -130, 0);
        herdNumberIncrement = k;
        herdPositionsIncrement = 5 * k;
        // The model carries its own stats, which animalGUI and retryGUI look up again when the
        // player stops on it or accepts it.
        auto* stats = model->AddComponent<AnimalStats>();
        stats->setupAnimal(k);
        stats->animalNo = k;
        herdAnimalStats = stats;
        herdPlayerModel = model->GetComponent<PlayerModel>();
        model->SetActive(true);
        // Growing to k, rather than appending, keeps species k at index k - 1 after a skipped
        // template; the skipped species is left with an empty reference, for which modelOf gives
        // null.
        herdPlayerModels.resize(k);
        herdPlayerModels[k - 1] = model;
    }
    co_await WaitForSeconds(1);
    // Until this line OnGUI shows the loading page and takes no touches.
    guiStatus = 1;
}

void SpiritSelector::Update() {
    if (Material* sky = RenderSettings::skybox.get())
        sky->SetFloat("_Rotation", Time::realtimeSinceStartup * -0.4f);
}

void SpiritSelector::touchWait(float time) {
    StartCoroutine(MapControls::TouchLock(touchWaited, time));
}

void SpiritSelector::playSound(int index) {
    MapControls::PlaySound(soundObjs, index);
}

// Species numbers start at 1. A number outside the row, or one whose model does not exist, gives
// null, so callers test the result.
GameObject* SpiritSelector::modelOf(int species) const {
    if (species < 1 || species > static_cast<int>(herdPlayerModels.size())) return nullptr;
    return herdPlayerModels[species - 1].get();
}

void SpiritSelector::cycleAnimals() {
    ++herdNoSelected;
    // With eight models the highlight goes from 8 back to 1.
    if (herdNoSelected > static_cast<int>(herdPlayerModels.size())) herdNoSelected = 1;
}

void SpiritSelector::cycleTheAnimals() {
    playSound(2);
    touchWait(0.2f);
    guiStatus = 2;
    // One run at a time.
    CancelInvoke("cycleAnimals");
    // Each run is faster than the one before: 0.2 s a step with three chances left, 0.1 s with
    // two, 0.05 s with one or none.
    const float period = selectorChances > 2 ? 0.2f : selectorChances == 2 ? 0.1f : 0.05f;
    InvokeRepeating("cycleAnimals", 0.1f, period);
}

void SpiritSelector::rewardResult(int status) {
    // Only the answer to our own request re-rolls, and only once.
    if (status != 1 || !rerollRequested) return;
    rerollRequested = false;
    // The run must start before the chances are refilled: the period is taken from the old count,
    // so with 0 left the rewarded run steps every 0.05 s. Refilling first would slow it to 0.2 s.
    cycleTheAnimals();
    selectorChances = 3;
}

void SpiritSelector::OnGUI() {
    if (GameObject* rig = herdObjects.size() > 1 ? herdObjects[1].get() : nullptr)
        if (GameObject* model = modelOf(herdNoSelected)) {
            Transform* t = rig->transform();
            const Vector3 target = model->transform()->position() + Vector3(-1, 1.5f, -8);
            // velocityHerdCam carries the speed from one call to the next, so the rig glides on
            // instead of restarting when the highlight jumps.
            t->setPosition(SmoothDamp::Step(t->position(), target, velocityHerdCam, 0.4f, Time::deltaTime));
        }

    GUI::skin = skin.get();
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    widthScale = W / 480.0f;
    // The pages are laid out in units of 1/320 of the screen height: on a screen 640 pixels high
    // hs is 2 and a 40-unit button is 80 pixels wide. Positions are measured from the centre or
    // the edges, so a wider screen only adds space.
    heightScale = H / 320.0f;
    const float hs = heightScale;
    if (GUISkin* s = skin.get()) {
        MapControls::ScaleHudFonts(s, hs);
        s->textField.fontSize = Mathf::Truncate(7 * hs);
    }

    if (guiStatus == 0) {
        GUI::Label(Rect(0, 0, W, H), "", "blackFader");
        GUI::Label(Rect(W / 2 - 60 * hs, H / 2 - 20 * hs, 120 * hs, 40 * hs), "loading..",
                   "defaultTextWhite");
        return;
    }
    // Any other status draws no page, though the camera above still follows.
    if (guiStatus < 1 || guiStatus > 3) return;
    GUI::Label(Rect(0, 0, W, H), "", "blackFaderMiddle");
    if (guiStatus == 1)
        infoGUI();
    else if (guiStatus == 2)
        animalGUI();
    else
        retryGUI();
}

void SpiritSelector::pageFrame() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    GUI::Box(Rect(W / 2 - 100 * hs, H / 2 + 70 * hs, 200 * hs, 90 * hs), "", "frame2by1");
    GUI::Label(Rect(W / 2 - 90 * hs, H / 2 + 120 * hs, 180 * hs, 30 * hs),
               "retrys left: " + std::to_string(selectorChances), "defaultTextWhiteSmall");
}

void SpiritSelector::twoFingersIcon() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    GUI::Label(Rect(W - 70 * hs, H - 50 * hs, 40 * hs, 40 * hs), "", "twoFingers");
}

bool SpiritSelector::oneNewTouch() {
    // A finger that went down this frame: the press that started a run, still held once the touch
    // lock is over, does not stop it.
    return Input::touchCount == 1 && Input::GetTouch(0).phase == TouchPhase::Began;
}

void SpiritSelector::infoGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    pageFrame();
    GUI::Label(Rect(W / 2 - 90 * hs, H / 2 + 80 * hs, 180 * hs, 30 * hs), "touch to find your spirit animal!",
               "defaultTextWhiteSmall");
    if (touchWaited && oneNewTouch()) {
        playSound(0);
        cycleTheAnimals();
    }
    twoFingersIcon();
}

void SpiritSelector::animalGUI() {
    pageFrame();
    if (touchWaited && oneNewTouch()) {
        playSound(3);
        // Taken off before the test below, so that three chances become 2, 1 and 0 and only the
        // third stop is forced.
        --selectorChances;
        CancelInvoke("cycleAnimals");
        // The last stop of a run always lands on the same species (the first one when the row is shorter).
        if (selectorChances <= 0) herdNoSelected = modelOf(kLastStopSpecies) ? kLastStopSpecies : 1;
        // From here on animalStats no longer refers to the catalogue, which startRoutine has
        // finished reading; retryGUI takes the name it shows from it. If the stopped species has
        // no model, the previous value stays.
        if (GameObject* model = modelOf(herdNoSelected))
            if (AnimalStats* stats = model->GetComponent<AnimalStats>()) animalStats = stats;
        guiStatus = 3;
        touchWait(0.2f);
        Trace::Event("spirit", "stopped on " + std::to_string(herdNoSelected));
    }
    twoFingersIcon();
}

void SpiritSelector::retryGUI() {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    pageFrame();
    const AnimalStats* taken = animalStats.get();
    GUI::Label(Rect(W / 2 - 90 * hs, H / 2 + 80 * hs, 180 * hs, 30 * hs),
               "start with " + (taken ? taken->animalString : std::string()) + "?", "defaultTextWhiteSmall");

    // Once the chances are used up, another run is to be had only through the advert, and
    // rewardResult starts it. Without a relay object the press just plays its sound.
    if (selectorChances <= 0) {
        if (touchWaited &&
            GUI::Button(Rect(W / 2 - 80 * hs, H / 2 - 40 * hs, 40 * hs, 40 * hs), "", "retry")) {
            playSound(0);
            if (GameObject* relay = adm.get()) {
                rerollRequested = true;  // first: the relay may answer before SendMessage returns
                relay->SendMessage("ShowRewardedVideo", 1);
            }
        }
        GUI::Label(Rect(W / 2 - 100 * hs, H / 2 - 10 * hs, 80 * hs, 60 * hs), "(View advert for more retrys)",
                   "defaultTextWhiteSmall");
    } else if (touchWaited &&
               GUI::Button(Rect(W / 2 - 80 * hs, H / 2 - 40 * hs, 40 * hs, 40 * hs), "", "deny")) {
        playSound(1);
        // Refusing costs nothing here; animalGUI takes the chance when the new run is stopped.
        cycleTheAnimals();
    }

    if (touchWaited && GUI::Button(Rect(W / 2 + 40 * hs, H / 2 - 40 * hs, 40 * hs, 40 * hs), "", "accept")) {
        playSound(0);
        touchWait(0.2f);
        GameObject* model = modelOf(herdNoSelected);
        AnimalStats* stats = model ? model->GetComponent<AnimalStats>() : nullptr;
        // With no model to accept, nothing is stored and the choice page stays open.
        if (!stats) return;
        stats->setupAnimal(herdNoSelected);
        herdAnimalStats = stats;
        // Replaces the whole herd string, and has to come before both the crypt call and the scene
        // load. The value is static, so it outlives this scene's objects.
        staticV::herdsString = FirstHerdRecord(herdNoSelected, stats->animalLives);
        if (SaveLoad* save = sl.get()) save->crypt(1);
        Debug::Log("first spirit: " + stats->animalString);
        SceneManager::LoadScene("SceneTutorial");
    }
}
