/*
 * Runs the tutorial as a step counter, tutorialStatus, that two sides push forward. The arrow
 * drawn in the GUI pass leads from step 1 to 2, from 3 to 4, and from 6 to the map scene; taps
 * handled in objectTouched lead from 2 to 3, 4 to 5 and 5 to 6. Start loads the herd, seats the
 * alpha's model and gives it its colours before the first page opens. messageStatus links the two
 * sides: while it is not 0, Update returns early and the map step does not run.
 */
#include "controllers/BrainTutorial.h"

#include <limits>

#include "controllers/GraphicsTuning.h"
#include "controllers/HerdMemberRecord.h"
#include "controllers/MapControls.h"
#include "controllers/MapStep.h"
#include "controllers/TouchExtras.h"
#include "creatures/AnimalStats.h"
#include "creatures/PlayerModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"
#include "services/Volume.h"

namespace {

using R = HerdMemberRecord;

GameObject* spawnAt(const Prefab& p, Vector3 at) {
    if (!p) return nullptr;
    GameObject* o = Instantiate(p);
    if (o) o->transform()->setPosition(at);
    return o;
}

// An index past the end or an empty reference is skipped, so a scene with fewer mapObjects still
// works. SetActive is called just when the state really changes.
void setOn(const std::vector<ObjectRef<GameObject>>& list, size_t i, bool on) {
    if (i >= list.size()) return;
    if (GameObject* o = list[i].get())
        if (o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

// Layout sizes are written for a 480 by 320 screen; a 960 by 640 one gives 2 for both scales.
// OnGUI works them out again on each pass, so a changed screen size is picked up.
BrainTutorial::BrainTutorial()
    : widthScale(static_cast<float>(Screen::width) / 480.0f),
      heightScale(static_cast<float>(Screen::height) / 320.0f) {}

// Lists the methods that can be called by name as messages. The table is static, so all instances
// share it and the returned pointer stays valid.
const MessageTable* BrainTutorial::messageTable() const {
    static const MessageTable table{
        {"TotalTiles", &BrainTutorial::TotalTiles},
        {"BrainCbytes", &BrainTutorial::BrainCbytes},
    };
    return &table;
}

// Has text for the same three steps that pageGUI draws. A new page needs an entry in both, since
// other steps give an empty string here and are left out there.
std::string BrainTutorial::PageText(int step) {
    switch (step) {
        case 1:
            return std::string("Movement tutorial:\n\n- Click paths and roads to move on the map.") +
                   "\n\n- You can only move within your radar.\nClick edge of radar to move longer "
                   "distances.";
        case 3:
            return std::string(
                       "Spirit Energy:\n\nSpirit walk to access other areas, this uses spirit energy.") +
                   "\n\n- Restore energy by clicking spirit pools,\nsupporting or defeating wild animals.";
        case 6:
            return std::string("Movement tutorial completed.") +
                   "\n\n- When ready, click arrow to start game!";
        default:
            return "";
    }
}

void BrainTutorial::Awake() {
    staticV::tutorialScene = true;
}

void BrainTutorial::Start() {
    StartCoroutine(startSequence());
}

// The order matters: the herd string is split before spawnAlpha reads its first record, and the
// colours reach staticV before becomeSpirit(0) paints the model with them. guiStatus stays 0 until
// the wait is over, so the loading screen shows and Update does nothing meanwhile.
Routine BrainTutorial::startSequence() {
    notchMargin = Screen::safeArea.x;
    // A tenth of the screen height in whole pixels, as the division is done on integers: 725 gives
    // 72.
    touchDistanceMin = static_cast<float>(Screen::height * 10 / 100);
    if (skin) skin->customStyles[5].normal.textColor = Color::white();
    setSettings();
    setVolume();
    mapDetected = true;
    if (GameObject* ring = insight.get())
        if (auto* ps = ring->GetComponentInChildren<ParticleSystem>(true)) ps->main.startSize = 0.9f;
    touchRange = 6;

    // The tutorial works on its own copy of the herd string; getHerdFromString reads the copy and
    // not the shared one.
    herdsStringTutorial = staticV::herdsString;
    getHerdFromString();
    spawnAlpha(1);
    // The alpha's looks.
    const std::vector<std::string> alpha =
        R::SplitFields(herdStringArrayAll.empty() ? std::string() : herdStringArrayAll[0]);
    staticV::alphaAnimalNo = R::Int(alpha, R::Species);
    staticV::alphaAnimalColour = R::Int(alpha, R::AnimalColour);
    staticV::alphaSpiritColour = R::Int(alpha, R::SpiritColour);
    becomeSpirit(0);
    // Started as a routine of its own and not awaited, so the tuning does not hold up the first
    // page.
    StartCoroutine(setGraphics());
    setupBackgroundSound();

    co_await WaitForSeconds(1);
    messageStatus = 4;
    guiStatus = 2;
    tutorialStatus = 1;
    traceStep();
}

void BrainTutorial::setupBackgroundSound() {
    GameObject* bg = MapControls::BackgroundMusic(soundObjs);
    soundBG = bg;
    if (bg)
        if (AudioSource* a = bg->GetComponent<AudioSource>()) a->volume = 0.6f;
}

void BrainTutorial::setVolume() {
    Volume::ApplySaved();
}

void BrainTutorial::touchWait(float time) {
    StartCoroutine(MapControls::TouchLock(touchWaited, time));
}

void BrainTutorial::playSound(int index) {
    MapControls::PlaySound(soundObjs, index);
}

void BrainTutorial::BrainCbytes(float amount) {
    totalBytes = Mathf::SaturatingInt(amount);
}

// Only recorded: the practice tiles cost no budget, and the limit is the map's to show.
void BrainTutorial::TotalTiles(int amount) {
    staticV::totalTiles = amount;
}

// Kept between 0 and the maximum: with 8 of 15, a pool worth 10 gives 15 and the surplus is lost.
void BrainTutorial::spiritEnergyUp(int amount) {
    spiritEnergyTutorial = Mathf::Clamp(spiritEnergyTutorial + amount, 0, spiritEnergyMaxTutorial);
}

void BrainTutorial::getHerdFromString() {
    herdStringArrayAll = R::SplitHerd(herdsStringTutorial);
    herdSize = static_cast<int>(herdStringArrayAll.size());
}

// Status 0 removes the model; other values build one from the first herd record. Building does not
// destroy a model that is already there, so call it with 0 before replacing one.
void BrainTutorial::spawnAlpha(int status) {
    if (status == 0) {
        if (GameObject* old = playerModel.get()) Destroy(old);
        playerModel.reset();
        return;
    }
    AnimalStats* master = animalStats.get();
    GameObject* player = playerObject.get();
    if (!master || !player) return;
    const std::vector<std::string> alpha =
        R::SplitFields(herdStringArrayAll.empty() ? std::string() : herdStringArrayAll[0]);
    const int n = R::Int(alpha, R::Species);
    master->animalNo = n;
    // The species number comes from the herd string, so it is checked against the template list
    // before use. Without a template the player object stays as it is and has no new model.
    if (n < 0 || n >= static_cast<int>(master->animalAni.size()) || !master->animalAni[n]) return;
    GameObject* model = Instantiate(master->animalAni[n], player->transform());
    if (!model) return;
    PlayerModel* pm = MapControls::SeatAlphaModel(master, model, n);
    playerModel = model;
    alphaPlayerModel = pm;
    // CurMaterialOrig holds the materials the model came with, and becomeSpirit hands them over
    // for both looks. Clearing it first keeps a former model's materials from staying when the new
    // one has no mesh.
    CurMaterialOrig.clear();
    if (pm)
        if (SkinnedMeshRenderer* r = pm->skinMesh.get()) CurMaterialOrig = r->materials();
    CurMaterial = CurMaterialOrig;
    // Set by the first model and then kept while that reference holds; later models do not replace
    // it.
    if (!herdPlayerModel) herdPlayerModel = pm;
}

Color BrainTutorial::presetColours(int colour, float alpha) {
    selectingColourAlpha = alpha < 1 ? alpha : 1;
    return MapControls::PresetColour(colour, alpha);
}

// The map's looks, without stickers.
void BrainTutorial::becomeSpirit(int status) {
    PlayerModel* pm = alphaPlayerModel.get();
    SkinnedMeshRenderer* mesh = pm ? pm->skinMesh.get() : nullptr;
    if (status == 1 && mesh) {
        MapControls::SpiritLook(mesh, CurMaterialOrig, CurMaterial, spiritMaterial, nullptr,
                                presetColours(staticV::alphaSpiritColour, 1), Color::white());
        spiritWalking = true;
    } else if (status == 0 && mesh) {
        MapControls::AnimalLook(mesh, CurMaterialOrig, CurMaterial,
                                presetColours(staticV::alphaAnimalColour, 1));
        spiritWalking = false;
    } else {
        spiritWalking = false;
    }
}

void BrainTutorial::setSettings() {
    GraphicsTuning::Apply(*this);
}

Routine BrainTutorial::setGraphics() {
    return GraphicsTuning::StepDown(*this);
}

GameObject* BrainTutorial::floatingText(const std::string& text, Vector3 at) {
    GameObject* t = MapControls::FloatingText(obj3DText, text, at);
    if (t) obj3DTextTemp = t;
    return t;
}

// Callers may call this after any change: a step is written once until the number differs from the
// last one written. Going back from 4 to 3 is written again.
void BrainTutorial::traceStep() {
    if (tutorialStatus == tracedStep_) return;
    tracedStep_ = tutorialStatus;
    Trace::Event("tutorial", "step " + std::to_string(tutorialStatus));
}

// ---- The per-frame step.

// The map's step without its HUD band: the tutorial has no buttons up there.
void BrainTutorial::Update() {
    if (guiStatus != 2 || messageStatus != 0) return;
    if (RenderSettings::skybox) RenderSettings::skybox->SetFloat("_Rotation", Time::time * -0.4f);
    MapStep::Run(*this, std::numeric_limits<float>::infinity());
}

void BrainTutorial::movePlayer(Vector3 target) {
    MapStep::MovePlayer(*this, target);
}

// Pointers 0 and 1 are judged by their z and 2 and 3 by their x, in world space: at -1.5 one
// shows, at 1.1 it is hidden. After step 2 this returns at once, so the pointers that
// objectTouched switched off stay off.
void BrainTutorial::fingerPointers() {
    if (tutorialStatus > 2) return;
    for (size_t i = 0; i < 4 && i < mapObjects.size(); ++i) {
        GameObject* o = mapObjects[i].get();
        if (!o) continue;
        const Vector3 p = o->transform()->position();
        const float along = i < 2 ? p.z : p.x;
        const bool on = along > -2.1f && along < 1.1f;
        if (o->activeSelf() != on) o->SetActive(on);
    }
}

// Follows the same order as the map's tap handling, but spends the tutorial's own energy and moves
// the steps on. There are no enemies or water here, so such targets are refused unless their name
// matches a later branch.
void BrainTutorial::objectTouched() {
    GameObject* player = playerObject.get();
    if (!player) return;
    RaycastHit hit;
    GameObject* target = MapControls::TouchedObject(mainCamera.get(), lastTouch, hit);
    if (!target) return;

    auto refuse = [&] {
        spawnAt(effectTouch2, hit.point);
        playSound(8);
    };
    auto moveGuider = [&] { MapControls::MoveWalkTarget(playerGuider.get(), hit.point); };
    auto floating = [&](const std::string& text, float up) {
        floatingText(text, hit.point + Vector3(0, up, 0));
    };

    const Vector3 p = player->transform()->position();
    if (Vector3::Distance(hit.point, p) > touchRange) {
        refuse();
        return;
    }
    lookatRotation = Vector3(hit.point.x, p.y, hit.point.z);
    const std::string name = target->name;

    if (target->CompareTag("Floor")) {
        locationStatus = 0;
        spawnAt(effectTouch1, hit.point);
        moveGuider();
        return;
    }

    if (target->CompareTag("Touch")) {
        TouchExtras* pickup = target->GetComponent<TouchExtras>();
        if (!pickup) return;
        if (pickup->activated) {
            refuse();
            return;
        }
        // A pickup that is not a pool is still used up: it is marked, plays its sound and loses
        // its collider, but gives no energy and does not advance the step.
        const bool energy = name.find("Energy") != std::string::npos;
        if (energy) {
            tempString = "Spirit";
            tempInt = name.empty() || name[0] < '0' || name[0] > '9' ? 1 : name[0] - '0';
            spiritEnergyUp(10);
            pickup->touched(3);
        }
        player->transform()->LookAt(lookatRotation);
        pickup->activated = true;
        spawnAt(effectTouch1, hit.point);
        if (energy) {
            floating("Restored!", 2);
            if (tutorialStatus == 4) {
                tutorialStatus = 5;
                setOn(mapObjects, 6, false);
                setOn(mapObjects, 7, false);
                traceStep();
            }
        }
        playSound(4);
        // Only a pool gives anything here, so only a pool shows its experience.
        if (energy) floating(std::to_string(tempInt) + " " + tempString + " xp", 1);
        if (spiritWalking) becomeSpirit(0);
        if (Collider* c = target->GetComponent<Collider>()) c->enabled = false;
        return;
    }

    if (name.find("Road") != std::string::npos) {
        if (spiritWalking) becomeSpirit(0);
        // Road taps count in step 2 alone, since the && skips the increment otherwise. The fourth
        // tap makes 4 > 3 and opens the next page, and the count returns to 0 for the spirit-walk
        // practice. That fourth tap still sets its walk target below.
        if (tutorialStatus == 2 && ++movePresses > 3) {
            tutorialStatus = 3;
            messageStatus = 4;
            movePresses = 0;
            for (size_t i = 0; i < 4; ++i) setOn(mapObjects, i, false);
            for (size_t i = 4; i < 6 && i < mapObjects.size(); ++i)
                if (GameObject* o = mapObjects[i].get()) {
                    // Taken off their parent, so the parent's movement and active state no longer
                    // affect them.
                    o->transform()->SetParent(nullptr);
                    o->SetActive(true);
                }
            traceStep();
        }
        locationStatus = 0;
        spawnAt(effectTouch1, hit.point);
        moveGuider();
        playSound(Random::Range(5, 7));
        fingerPointers();
        return;
    }

    if (name.find("map") != std::string::npos) {
        // Tested before the energy check and before a walk is paid for. Starting with 0, the pool
        // gives 10; four spirit walks leave 6 energy and a count of 4, and the fifth tap completes
        // the tutorial without moving. The energy limit of 9 makes sure some of it has been spent.
        if (movePresses > 3 && spiritEnergyTutorial <= 9 && tutorialStatus == 5) {
            tutorialStatus = 6;
            playSound(9);
            fingerPointers();
            traceStep();
            return;
        }
        if (spiritEnergyTutorial < 1) {
            refuse();
            // Trying to spirit walk with no energy before the pool is taken brings the energy page
            // back. Its arrow returns to step 4, so the player can repeat this without getting
            // stuck.
            if (tutorialStatus == 4) {
                tutorialStatus = 3;
                messageStatus = 4;
                traceStep();
            }
            fingerPointers();
            return;
        }
        ++movePresses;
        locationStatus = 0;
        spawnAt(effectTouch3, hit.point);
        moveGuider();
        spiritEnergyUp(-1);
        if (!spiritWalking) becomeSpirit(1);
        playSound(Random::Range(5, 7));
        fingerPointers();
        return;
    }
    refuse();
}

// ---- The GUI pass.

void BrainTutorial::OnGUI() {
    GUI::skin = skin.get();
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    widthScale = W / 480.0f;
    heightScale = H / 320.0f;
    const float hs = heightScale;
    if (GUISkin* s = skin.get()) {
        MapControls::ScaleHudFonts(s, hs);
        // Font sizes are whole numbers: at a height of 720 the scale is 2.25, and 15.75 is cut to
        // 15.
        s->customStyles[66].fontSize = Mathf::Truncate(7 * hs);
    }
    if (guiStatus == 0) {
        GUI::Label(Rect(0, 0, W, H), "", "blackFader");
        GUI::Label(Rect(W / 2 - 60 * hs, H / 2 - 20 * hs, 120 * hs, 40 * hs), "loading..",
                   "defaultTextWhite");
    } else if (guiStatus == 2) {
        mapGUI();
        tutorialGUI();
    }
}

void BrainTutorial::mapGUI() {
    const float hs = heightScale;
    // Draws one slot per possible point, 7 units apart, starting to the right of the notch. With
    // 10 of 15, slots 0 to 9 are full and 10 to 14 empty.
    for (int i = 0; i < spiritEnergyMaxTutorial; ++i)
        GUI::Label(Rect(notchMargin + 40 * hs + static_cast<float>(i) * 7 * hs, 7 * hs, 7 * hs, 15 * hs), "",
                   i < spiritEnergyTutorial ? "spiritEnergy" : "spiritEnergyEmpty");
}

void BrainTutorial::tutorialGUI() {
    pageGUI(tutorialStatus < 1 ? 1 : tutorialStatus);
}

void BrainTutorial::pageGUI(int step) {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height),
                hs = heightScale;
    if (step != 1 && step != 3 && step != 6) return;
    const Rect arrow(W - 45 * hs - notchMargin, H - 70 * hs, 40 * hs, 40 * hs);
    if (step != 6) {
        GUI::color = Color(1, 1, 1, 0.5f);
        GUI::Label(Rect(0, 0, W, H), "", "blackFader");
        // The tint applies to everything drawn after it, so it must go back to white or the frame,
        // text and arrow would be half transparent too.
        GUI::color = Color::white();
    }
    GUI::Box(Rect(10 * hs + notchMargin, H - 110 * hs, 350 * hs, 100 * hs), "", "frame4by1");
    GUI::Label(Rect(15 * hs + notchMargin, H - 105 * hs, 340 * hs, 90 * hs), PageText(step),
               "defaultTextWhiteSmall");
    // The call both draws the arrow and tells whether it was pressed, so the code below runs just
    // on the pass that reports the press.
    if (!GUI::Button(arrow, "", "arrowR")) return;
    playSound(0);
    if (step == 6) {
        // Set before crypt is called and before the scene changes. Without a SaveLoad the map
        // still opens, and the value lives in staticV alone.
        staticV::tutorialStatus = 1;
        if (SaveLoad* save = sl.get()) save->crypt(19);
        SceneManager::LoadScene("SceneMap");
        return;
    }
    // Clearing messageStatus lets Update run the map step again, so the practice can start.
    tutorialStatus = step == 1 ? 2 : 4;
    messageStatus = 0;
    traceStep();
}
