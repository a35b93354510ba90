// Creation, the scene-start sequence, the touch lock, sounds, the insight reveal and the location
// bridge's messages.
#include "controllers/Brain.h"
#include "controllers/MapControls.h"
#include "creatures/AnimalStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "services/staticV.h"

Brain::Brain()
    : widthScale(static_cast<float>(Screen::width) / 480.0f),
      heightScale(static_cast<float>(Screen::height) / 320.0f) {}

const MessageTable* Brain::messageTable() const {
    static const MessageTable table{
        {"TotalTiles", &Brain::TotalTiles},
        {"BrainCbytes", &Brain::BrainCbytes},
        {"insightActivator", &Brain::insightActivator},
        {"rewardResult", &Brain::rewardResult},
        {"locationFailed", &Brain::locationFailed},
    };
    return &table;
}

void Brain::Awake() {
    staticV::tutorialScene = false;
}

void Brain::Start() {
    StartCoroutine(startSequence());
}

bool Brain::startGroundFound() const {
    return Physics::Raycast(Vector3(10, 40, 10), -transform()->up(), 50.0f);
}

Routine Brain::startSequence() {
    notchMargin = Screen::safeArea.x;
    touchDistanceMin = static_cast<float>(Screen::height * 10 / 100);
    if (skin) skin->customStyles[5].normal.textColor = Color::white();

    // No experience: the bars and bonuses are worked out from the saved levels.
    insightLevelUp(0);
    combatLevelUp(0);
    medicineLevelUp(0);
    spiritLevelUp(0);
    setSettings();
    // The season materials are indexed by season number; entry 0 is the herd screen's.
    if (seasonsFloor.size() >= 2)
        staticV::season = Random::Range(1, static_cast<int>(seasonsFloor.size()) - 1);
    setSeason();
    setVolume();

    spawnDen(1);
    denStatus = 1;
    if (GameObject* den = currentDen.get()) {
        den->transform()->setPosition(Vector3(-3.15f, 0, -1.45f));
        den->transform()->localRotation = Quaternion::Euler(0, 56, 0);
    }
    greenZoneAnimals();

    // The loading screen stays until the first tile's ground is under the start point.
    while (!mapDetected) {
        if (startGroundFound()) mapDetected = true;
        co_await WaitForSeconds(0.2);
    }
    // The den went up before any tile was built: flatten its building now that there is one.
    if (currentDen) {
        Transform* at = playerController ? playerController->transform()
                                         : (playerObject ? playerObject->transform() : nullptr);
        if (at) flattenNearestBuilding(at->position());
    }

    getHerdFromString();
    setupHerdCharacters();
    spawnAlpha(1);
    getHerdAlpha();
    setGuiStatus(2);
    InvokeRepeating("insightActivator", 3, 3);
    if (herdSize <= 1) setMessageStatus(4);
    StartCoroutine(setGraphics());

    if (herdPlayerModels.size() <= 5 && !shownMapTutorial) {
        if (messageStatus != 0 || guiStatus != 2) co_await WaitForSeconds(3);
        if (!shownMapTutorial) {
            setMessageStatus(4);
            setGuiStatus(2);
            tutorialStatus = 1;
        }
    }
    setupBackgroundSound();
}

void Brain::setupBackgroundSound() {
    GameObject* bg = GameObject::Find("sound 10 BG");
    GameObject* tmpl = soundObjs.size() > 10 ? soundObjs[10].get() : nullptr;
    if (!bg && tmpl) {
        // Made in one build scope so that the copy starts with the template's settings.
        Engine::instance().beginBuild();
        bg = GameObject::Create("sound 10 BG");
        if (AudioSource* from = tmpl->GetComponent<AudioSource>()) {
            AudioSource* to = bg->AddComponent<AudioSource>();
            to->clip = from->clip;
            to->loop = from->loop;
            to->playOnAwake = from->playOnAwake;
            to->mute = from->mute;
            to->pitch = from->pitch;
            to->volume = from->volume;
        }
        Engine::instance().endBuild();
        // Later loads of the scene find it playing on.
        DontDestroyOnLoad(bg);
    }
    soundBG = bg;
    if (bg)
        if (AudioSource* a = bg->GetComponent<AudioSource>()) {
            a->loop = false;
            a->volume = 0.5f;
        }
}

void Brain::touchWait(float time) {
    StartCoroutine(MapControls::TouchLock(touchWaited, time));
}

void Brain::insightActivator() {
    GameObject* player = playerObject.get();
    if (!player) return;
    const Vector3 p = player->transform()->position();
    for (GameObject* animal : GameObject::FindGameObjectsWithTag("Enemy")) {
        if (Vector3::Distance(animal->transform()->position(), p) > touchRange) continue;
        revealAnimal(animal);
    }
}

void Brain::BrainCbytes(float amount) {
    totalBytes = Mathf::SaturatingInt(amount);
}

void Brain::TotalTiles(int amount) {
    staticV::totalTiles = amount;
    if (staticV::totalTiles <= 50) {
        maxTilesPending = false;
        return;
    }
    // Over the herd, catch or defeated screen the popup waits until the screen is left.
    if (guiStatus == 3 || guiStatus == 4 || guiStatus == 5) {
        maxTilesPending = true;
        return;
    }
    maxTilesPending = false;
    setMessageStatus(2);
    setGuiStatus(-1);
}

void Brain::locationFailed(int /*reason*/) {
    locationStatus = 0;
}

void Brain::playSound(int index) {
    MapControls::PlaySound(soundObjs, index);
}
