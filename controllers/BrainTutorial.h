#pragma once
// The controller of the tutorial scene ("SceneTutorial"), on the scene object named "BrainTutorial": two
// instruction pages, road practice, taking a spirit pool, spirit-walk practice and a last page whose
// arrow stores the tutorial as done and opens the map. Its own spirit energy is never saved.
//
// Steps (tutorialStatus): 1 page "Movement tutorial", 2 road practice, 3 page "Spirit Energy", 4 take
// the spirit pool, 5 spirit-walk practice, 6 completed. While a page shows, messageStatus is 4 and the
// per-frame step pauses. Screens (guiStatus): 0 loading, 2 map; any other screen draws nothing.
//
// Its per-frame step, walk, looks and graphics tuning are the map controller's (MapStep, MapControls,
// GraphicsTuning), so the fields they use carry the same names as Brain's.
#include <memory>
#include <string>
#include <vector>

#include "controllers/MapControls.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/input/Touch.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

class AnimalStats;
class CharacterController;
class FPS;
class GUISkin;
class Material;
class PlayerModel;
class SaveLoad;

class BrainTutorial : public Behaviour {
    FENWISP_MESSAGES();

  public:
    // ---- Set in the scene.
    std::shared_ptr<GUISkin> skin;
    ObjectRef<GameObject> brainC;
    ObjectRef<GameObject> playerGuider;
    ObjectRef<GameObject> playerObject;
    ObjectRef<GameObject> playerModel;
    ObjectRef<CharacterController> playerController;
    ObjectRef<GameObject> cameraHolder;
    ObjectRef<GameObject> mainCamera;
    Prefab effectTouch1, effectTouch2, effectTouch3;
    Prefab obj3DText;
    ObjectRef<GameObject> fps;           // the frame-rate display
    ObjectRef<FPS> FPSscript;            // the meter the graphics tuning reads
    ObjectRef<AnimalStats> animalStats;  // its animalAni holds the species templates
    ObjectRef<SaveLoad> sl;
    std::vector<ObjectRef<GameObject>> soundObjs;
    // [0..3] road-practice pointers, [4, 5] shown with the spirit-energy page, [6, 7] off once the pool is
    // taken
    std::vector<ObjectRef<GameObject>> mapObjects;
    ObjectRef<GameObject> insight;
    std::shared_ptr<Material> spiritMaterial;

    // ---- State.
    int guiStatus = 0;
    int messageStatus = 0;
    float widthScale, heightScale;
    float notchMargin = 0;
    bool touchWaited = true;
    float touchDistanceMin = 10;
    Touch touch0, touch1;
    Vector3 firstTouch, lastTouch;
    TouchTrack touchTrack;  // whether the single touch may still tap
    float horizontalSpeed = 0.3f;
    float horizontalSpeedTemp = 0;
    float ZoomSpeed = 0.03f;
    int ZoomMin = 3, ZoomMax = 33;
    float ZoomT = 0;
    int locationStatus = 0;
    bool mapDetected = false;
    Vector3 moveDirection;
    Vector3 lookatRotation;
    float touchRange = 5;
    bool spiritWalking = false;
    int tempInt = 0;
    std::string tempString;
    ObjectRef<GameObject> obj3DTextTemp;
    ObjectRef<GameObject> soundBG;
    int totalBytes = 0;
    std::vector<std::string> herdStringArrayAll;
    int herdSize = 1;
    ObjectRef<PlayerModel> alphaPlayerModel;
    ObjectRef<PlayerModel> herdPlayerModel;
    std::vector<std::shared_ptr<Material>> CurMaterial, CurMaterialOrig;
    float selectingColourAlpha = 1;
    std::string bloom = "On", ssao = "On", dof = "On", aa = "On";
    std::string fpsStatus = "on";

    int tutorialStatus = 1;
    int movePresses = 0;
    std::string herdsStringTutorial;
    int spiritEnergyTutorial = 0;
    int spiritEnergyMaxTutorial = 15;

    BrainTutorial();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    void fingerPointers();
    void objectTouched();
    void spiritEnergyUp(int amount);
    void touchWait(float time);
    void BrainCbytes(float amount);
    void TotalTiles(int amount);
    void spawnAlpha(int status);
    void movePlayer(Vector3 target);
    void mapGUI();
    void setSettings();
    void getHerdFromString();
    void becomeSpirit(int status);
    Routine setGraphics();
    void setVolume();
    Color presetColours(int colour, float alpha);
    // A copy of obj3DText showing `text` at `at` (kept in obj3DTextTemp); null without the template.
    GameObject* floatingText(const std::string& text, Vector3 at);
    void tutorialGUI();
    void playSound(int index);

    // The two pieces of each page's text, joined.
    static std::string PageText(int step);

  private:
    Routine startSequence();
    void setupBackgroundSound();
    void traceStep();
    // The page of that step with its arrow (steps 1, 3 and 6; others draw nothing).
    void pageGUI(int step);
    int tracedStep_ = 0;
};
