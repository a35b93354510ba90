#pragma once
// The game controller of the map scene, on the scene object named "Brain" (objects made at run time
// find it by that name). Screens, popups, touch input, the camera, the avatar's walk, the herd, the
// looks, the skills, fights and catches all go through it.
//
// The class is large, so its sources are split by concern, one file each:
//   BrainStart.cpp    creation, the scene-start sequence, touch lock, sounds, insight reveal, the
//                     location bridge's messages, the by-name table
//   BrainInput.cpp    the per-frame step: ground check, taps, drags, pinch, herd swipes, walking
//   BrainGUI.cpp      the GUI pass, screen and popup changes, the map HUD
//   BrainHerd.cpp     herd records: parse, member models, select, store, promote, abandon
//   BrainLooks.cpp    the alpha model, animal and spirit looks, the colour table
//   BrainTaps.cpp     taps on the map and the den
//   BrainMenu.cpp     menu, graphics switches and tuning, seasons, volume
//   BrainPopups.cpp   limit popups and advert rewards
//   BrainTutorialPopups.cpp  the in-map tutorial popups
//   BrainSkills.cpp   skills and their bonuses
//   BrainHerdScreen.cpp  the herd screen and its popups
//   BrainCombat.cpp   the player's side of fights, the defeated screen
//   BrainCatch.cpp    the catch flow and the green-zone species list
//   BrainLinks.cpp    calls into the high-score screen and the map animals
//
// Screens (guiStatus): -1 none, 0 loading, 1 menu, 2 map, 3 catch, 4 herd, 5 defeated, 6 scores.
// Popups (messageStatus): 0 none, 1 to 12. Change them with setGuiStatus / setMessageStatus: the screen
// setter keeps the map, herd and catch stages in step with the screen, and both write the trace. A
// direct write to the fields is picked up at the next frame step or GUI pass.
#include <array>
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
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class AnimalStats;
class Censor;
class CharacterController;
class EnemyMapAI;
class FPS;
class GUISkin;
class Material;
class PlayerModel;
class PVP;
class SaveLoad;
class Scores;
class TextMesh;
class ThrowBall;
class TouchExtras;

class Brain : public Behaviour {
    FENWISP_MESSAGES();

  public:
    // ---- Set in the scene.
    std::shared_ptr<GUISkin> skin;
    ObjectRef<GameObject> brainC;        // the location bridge's object
    ObjectRef<GameObject> playerGuider;  // the walk target
    ObjectRef<GameObject> playerObject;  // the avatar root; the alpha model is its child
    ObjectRef<GameObject> playerModel;   // the alpha model (replaced by spawnAlpha)
    ObjectRef<CharacterController> playerController;
    ObjectRef<GameObject> cameraHolder;  // the pivot the map camera orbits
    ObjectRef<GameObject> mainCamera;    // the map camera; its local height is the zoom
    Prefab effectTouch1, effectTouch2, effectTouch3, effectTouchCombat;
    Prefab Den;
    Prefab obj3DText;
    ObjectRef<GameObject> fps;
    ObjectRef<FPS> FPSscript;
    ObjectRef<Scores> scores;
    ObjectRef<AnimalStats> animalStats;  // the alpha's species; its animalAni holds the templates
    ObjectRef<GameObject> adm;
    ObjectRef<SaveLoad> sl;
    ObjectRef<Censor> censor;
    ObjectRef<PVP> pvp;
    std::vector<ObjectRef<GameObject>> soundObjs;
    std::vector<ObjectRef<GameObject>> mapObjects;    // [1] the map stage root, [2] the light
    std::vector<ObjectRef<GameObject>> herdObjects;   // [0] herd stage, [1] herd camera, [2] herd name
    std::vector<ObjectRef<GameObject>> catchObjects;  // [0] catch stage, ...
    std::vector<ObjectRef<GameObject>> seasonsEffects1, seasonsEffects2, seasonsEffects3, seasonsEffects4,
        seasonsEffects5;
    std::shared_ptr<Material> seasonBuildings, seasonFloor, seasonRoad, seasonWater;
    std::vector<std::shared_ptr<Material>> seasonsBuildings, seasonsFloor, seasonsRoad, seasonsWater,
        seasonsSkybox;
    std::vector<std::shared_ptr<Material>> stickers;  // [0] unused (no sticker)
    ObjectRef<GameObject> insight;
    Prefab EnemyID, EnemyIDHP, EnemyIDName;  // label, health-bar and name-label templates
    std::shared_ptr<Material> spiritMaterial;
    ObjectRef<AnimalStats> animalStatsOther;
    ObjectRef<Transform> catchTargetPos;
    ObjectRef<ThrowBall> throwBall;

    // ---- Screen and input state.
    int guiStatus = 0;
    int messageStatus = 0;
    float widthScale;
    float heightScale;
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
    Vector3 velocityHerdCam;
    Vector3 targetPosition;

    // ---- Map and movement state.
    int locationStatus = 0;
    bool gotGPSOnce = false;
    bool mapDetected = false;
    Vector3 moveDirection;
    Vector3 lookatRotation;
    float touchRange = 5;
    bool spiritWalking = false;
    bool walkingOnWater = false;
    int denStatus = 0;
    ObjectRef<GameObject> currentDen;
    ObjectRef<GameObject> currentBuilding;
    // Which building of currentBuilding's merged mesh is flattened; -1: the whole object.
    int currentBuildingIndex = -1;
    ObjectRef<EnemyMapAI> enemyMapAI;
    ObjectRef<TouchExtras> touchExtras;
    int tempInt = 0;
    std::string tempString;
    ObjectRef<GameObject> obj3DTextTemp;
    ObjectRef<GameObject> soundBG;
    int totalBytes = 0;
    float healthBarWidth = 0, healthBarWidthZag = 0;

    // ---- Settings labels and tutorial.
    std::string bloom = "On", ssao = "On", dof = "On", aa = "On";
    std::string fpsStatus = "on";
    std::string seasonName;
    float directLightSeason = 1;
    int tutorialStatus = 1;
    bool shownMapTutorial = false;

    // ---- Skills and bonuses.
    int xpSpiritNeeded = 0, xpInsightNeeded = 0, xpCombatNeeded = 0, xpMedicineNeeded = 0;
    float xpSpiritBarCurrent = 0, xpInsightBarCurrent = 0, xpCombatBarCurrent = 0, xpMedicineBarCurrent = 0;
    int unlockActive = 1, unlockTotal = 1, unlockLevel = 1, unlockLevelSelected = 1;
    std::string unlockDesc, levelsDesc;
    int medicineXPBonus = 0;
    int medicineHealAmount = 1;
    int medicineHealBonus = 100;
    int currentLevel = 1;
    float capturedHealBonus = 0.3f;
    int combatSEBonus = 1;
    int combatDefendBonus = 100, combatCriticalBonus = 100, combatCounterBonus = 100;
    int canLevelUp = 0;
    int levelUpXPNeeded = 5;
    int herdAttackStat = 1;

    // ---- Herd records and herd screen.
    std::vector<std::string> herdStringArrayAll;  // every record, [0] the alpha
    std::vector<std::string> herdStringArray;     // the fields of the record parsed last
    int herdSize = 1;
    int herdNoSelected = 1;  // from 1
    std::vector<ObjectRef<GameObject>> herdPlayerModels;
    ObjectRef<PlayerModel> herdPlayerModel;
    ObjectRef<AnimalStats> herdAnimalStats;
    ObjectRef<TextMesh> herdNameText;
    int herdNumberIncrement = 0, herdPositionsIncrement = 0;
    std::string herdAnimalString;
    float healthBarHerd = 1, healthBarHerdMax = 1;
    // What the name texts show while there is no name; accepted unchanged they store none.
    static constexpr const char* kNicknamePrompt = "nickname";
    static constexpr const char* kHerdPrompt = "herd";
    std::string inputField;
    std::string inputFieldName = kNicknamePrompt;
    std::string inputFieldHerd = kHerdPrompt;  // follows the stored herd name (showHerdName)
    int inputFieldActive = 0;
    std::string statsHerdText;
    float camZDistance = -4;
    std::vector<std::string> greenZoneAnimalsArray;

    // ---- Looks.
    ObjectRef<PlayerModel> alphaPlayerModel;
    std::vector<std::shared_ptr<Material>> CurMaterial, CurMaterialOrig, CurMaterialHerd, CurMaterialOrigHerd;
    bool selectingSpiritForm = false;
    float selectingColourAlpha = 1;
    int selectedSpiritColour = 1;
    bool selectingSticker = false;
    int selectedStickerColour = 1;
    int selectedStickerType = 0;

    // ---- Fights.
    int combatAttack = 1;
    bool attackingShowing = false, attackedShowing = false, defendShowing = false, criticalShowing = false,
         counterShowing = false;
    float alphaHealthDefeated = 1;
    float heartPositionH = 1, heartPositionW = 1;
    int randomInt = 0;

    // ---- Catch.
    int catchChances = 3, catchChancesMax = 3;
    int catchStatus = -1;
    int catchXP = 1, catchSE = 1;
    int catchSEBONUS = 0, catchXPBONUS = 0;
    std::string catchBonusText = "yes";
    bool showCatchRewardIcon = false;
    bool shownCatchTutorial = false;
    ObjectRef<EnemyMapAI> enemyMapAIDefeated;
    ObjectRef<Transform> enemyMapAIObj;
    Vector3 catchMapPos;
    Quaternion catchMapRot;
    int catchCamera = 0;
    Vector3 randomEnemyPos;
    bool catchOpen = false;  // the catch stage holds an animal, until endCatch

    // ---- Deferred exploration-limit popup: "TotalTiles" above 50 waits while limitPopupMustWait()
    // holds and opens once it does not.
    bool maxTilesPending = false;
    // The screen under the exploration-limit popup, given back when its reward arrives.
    int limitScreen = 2;

    Brain();

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    // ---- Scene start, touch lock, insight reveal, bridge messages (BrainStart.cpp).
    Routine startSequence();
    void touchWait(float time);
    void insightActivator();
    void BrainCbytes(float amount);
    void TotalTiles(int amount);
    // Whether the exploration-limit popup has to wait: on the loading screen (unless the budget is
    // spent, when only the reward can bring the missing ground), in the pause before a catch, on the
    // catch, herd and defeated screens, and while another popup is open.
    bool limitPopupMustWait() const;
    // Popup 2 over no screen, remembering the screen beneath for its reward.
    void openLimitPopup();
    // The location bridge could not get a fix: GPS follow is switched off.
    void locationFailed(int reason);
    // Plays the sound object of that index (nothing when it is missing).
    void playSound(int index);
    // Finds "sound 10 BG" or makes it from sound template 10; quiet, not looping.
    void setupBackgroundSound();
    // Map ground under the fixed start point (10, 40, 10).
    bool startGroundFound() const;

    // ---- Per-frame step (BrainInput.cpp).
    void groundCheck();
    void mapStep();
    void herdInput();
    void herdSwipe(int direction);  // 0 right, 1 left, 2 up, 3 down
    void movePlayer(Vector3 target);
    void cancelLocationMoving();
    // GPS follow off with the bridge told ("gpsLocation" 0).
    void gpsOff();

    // ---- GUI pass (BrainGUI.cpp).
    void setGuiStatus(int status);
    void setMessageStatus(int status);
    // Applies and traces guiStatus/messageStatus written directly.
    void syncStatus();
    void loadingGUI();
    void mapGUI();
    void closeButtonGUI();
    void herdOverlaysGUI();
    void popupGUI();

    // ---- Herd records (BrainHerd.cpp).
    void startHerd();
    void endHerd();
    void getHerdFromString();
    void getHerdStringArraySelected(int selected);
    void setupHerdCharacters();
    void getHerdAlpha();
    // getHerdAlpha without the change of look: record 0 into the alpha's values and its derived stats.
    void alphaValuesFromRecord();
    void setHerdSelected(int selected);
    void setNewAlpha();
    void abandonHerdCharacter();
    void setHerdStringArrayAll(int selected);
    void setAlphaStringArray();
    void randomAutoHerd();
    void setHerdsString();
    void updateHerdStringArrayLength();
    void checkLevelUp();
    void saveHerdCharacter();
    // The selected member's nickname, or the prompt while it has none.
    std::string nicknameShown() const;
    // The herd name, or the prompt while there is none.
    std::string herdNameShown() const;
    // The herd name into inputFieldHerd and onto the herd stage's name text.
    void showHerdName();
    // The whole-number value of field `field` of herdStringArray (see HerdMemberRecord).
    int herdField(int field) const;

    // ---- Looks (BrainLooks.cpp).
    void spawnAlpha(int status);
    void becomeSpirit(int status);
    void becomeSpiritHerd(int status);
    Color presetColours(int colour, float alpha);

    // ---- Taps and the den (BrainTaps.cpp).
    void objectTouched();
    // A pickup's experience is the leading digit of its name; a name that does not start with a digit
    // gives the fallback.
    static constexpr int kPickupExperienceFallback = 1;
    static int pickupExperience(const std::string& name);
    void spawnDen(int status);
    // The building whose footprint is nearest c (of the objects tagged "Buildings"; one without
    // footprints counts by its position) becomes currentBuilding and is flattened; none keeps the last.
    void flattenNearestBuilding(const Vector3& c);
    // Height scale of the current building: 0.01 flattened, 1 standing.
    void setCurrentBuildingHeight(float scale);

    // ---- Menu and settings (BrainMenu.cpp).
    void menuGUI();
    void setSettings();
    void setGraphicsDefault();
    Routine setGraphics();
    // One tuning run at a time: a new run ends the one still going, so that the older one neither
    // switches the meter off under the newer one nor shows a second "Graphics adjusted.".
    void startGraphicsTuning();
    void setSeason();
    void setVolume();

    // ---- Limit popups and rewards (BrainPopups.cpp).
    void energyEmptyGUI();
    void maxTilesGUI();
    void herdSizeLimitGUI();
    void catchesEmptyGUI();
    void onWaterGUI();
    void playofflineLimitGUI();
    // Asks the advert relay for reward `code` (nothing without the relay); only a requested reward
    // is granted when "rewardResult" brings it.
    void requestAdvert(int code);
    bool rewardRequested(int code) const;
    void rewardResult(int status);

    // ---- In-map tutorial (BrainTutorialPopups.cpp).
    void tutorialGUI();
    void interactiveTutorialGUI();

    // ---- Skills (BrainSkills.cpp).
    void spiritEnergyUp(int amount);
    void spiritLevelUp(int amount);
    void insightLevelUp(int amount);
    void combatLevelUp(int amount);
    void medicineLevelUp(int amount);
    void setLevelBonuses();
    // The spirit level's rows of the bonus table.
    static int spiritEnergyMaxFor(int spiritLevel);
    static int herdMaxOverallFor(int spiritLevel);
    static constexpr int kSpiritLevelCap = 100;
    static constexpr int kSkillLevelCap = 50;  // insight, combat, medicine
    void setLevelUnlocksInfo();
    void LevelsGUI();
    // One skill's gain up to its cap: experience, level-up with its floating text, and the bar width.
    void skillGain(int amount, int& xp, int& level, int& needed, float& bar, int cap, const char* text,
                   float raise);
    // A copy of obj3DText showing `text` at `at` (kept in obj3DTextTemp); null without the template.
    GameObject* floatingText(const std::string& text, Vector3 at);

    // ---- Herd screen (BrainHerdScreen.cpp).
    void herdGUI();
    void spiritOverlayGUI();
    void herdStatsGUI();
    void abandonGUI();
    void levelUpGUI();

    // ---- Fights (BrainCombat.cpp).
    void playerAttacking();
    void setCombatAttack();
    void attackingGUIShow();
    void attackedGUIShow();
    void defendGUIShow();
    void criticalGUIShow();
    void counterGUIShow();
    // The alpha takes a strike; a counter-attack answers `striker` (when given), which becomes the
    // current target.
    void applyDamage(float amount, EnemyMapAI* striker = nullptr);
    // A banner flag on for 0.3 s.
    Routine bannerRoutine(bool& flag);
    void defeatedGUI();
    // When the current target is a pvp bot: its five banner flags (critical, attacking, defend,
    // attacked, counter) and true.
    bool pvpBannerFlags(std::array<bool, 5>& flags) const;

    // ---- Catch (BrainCatch.cpp).
    Routine startCatch();
    void endCatch(int success);
    // The herd holds staticV::herdMax members or more.
    bool herdFull() const;
    void catchGUI();
    void catchHelpGUI();
    void greenZoneAnimals();
    // The herd record of a caught animal; a bot's values are brought into range and its name filtered.
    std::string caughtRecord(EnemyMapAI& ai);

    // ---- Links to components of other subsystems (BrainLinks.cpp).
    void scoresGUI();
    void startScores();
    // The insight reveal of one animal in range.
    void revealAnimal(GameObject* animal);

  private:
    void setStages(bool map, bool herd, bool catchStage);
    void applyScreen(int status);
    int tracedScreen_ = -1000;  // none traced yet
    int tracedPopup_ = 0;
    unsigned requestedRewards_ = 0;  // bit `code` set while reward `code` is asked for
    Coroutine graphicsTuning_;
};
