// Creation, the scene-start sequence, the touch lock, sounds, the insight reveal and the location
// bridge's messages.
#include "controllers/Brain.h"
#include "controllers/MapControls.h"
#include "creatures/AnimalStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "map/models/TileManagerKel.h"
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
    startGraphicsTuning();

    if (herdPlayerModels.size() <= 5 && !shownMapTutorial) {
        if (messageStatus != 0 || guiStatus != 2) co_await WaitForSeconds(3);
        // Over the map alone, or over its own page: whatever the player opened meanwhile stays.
        const bool free = guiStatus == 2 && (messageStatus == 0 || messageStatus == 4);
        if (!shownMapTutorial && free) {
            setMessageStatus(4);
            setGuiStatus(2);
            tutorialStatus = 1;
        }
    }
    setupBackgroundSound();
}

void Brain::setupBackgroundSound() {
    GameObject* bg = MapControls::BackgroundMusic(soundObjs);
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
    if (limitPopupMustWait()) {
        maxTilesPending = true;
        return;
    }
    maxTilesPending = false;
    openLimitPopup();
}

bool Brain::limitPopupMustWait() const {
    if (messageStatus != 0 && messageStatus != 2) return true;
    switch (guiStatus) {
        case 0:
            return staticV::totalTiles < Kartovel::Models::TileManagerKel::kTileBudget;
        case -1:
            // A passing screen without the limit popup is the pause before a catch.
            return messageStatus != 2;
        case 3:
        case 4:
        case 5:
            return true;
        default:
            return false;
    }
}

void Brain::openLimitPopup() {
    // Reopened over itself it keeps the screen it was opened over, unless that has changed meanwhile.
    if (messageStatus != 2 || guiStatus != -1) limitScreen = guiStatus;
    setMessageStatus(2);
    setGuiStatus(-1);
}

void Brain::locationFailed(int /*reason*/) {
    locationStatus = 0;
}

void Brain::playSound(int index) {
    MapControls::PlaySound(soundObjs, index);
}
