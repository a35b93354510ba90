#pragma once
// The first animal choice ("SceneSpirit"): every species stands in a row, a highlight runs along it
// like a slot machine and a touch stops it. Three stops per run of retries, the third always landing
// on species 8; a rewarded advert (reward code 1) grants three more. Accepting stores the one-record
// herd and opens the tutorial.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

class AnimalStats;
class GUISkin;
class PlayerModel;
class SaveLoad;

class SpiritSelector : public Behaviour {
    FENWISP_MESSAGES();

  public:
    // The species every run of retries ends on.
    static constexpr int kLastStopSpecies = 8;

    // ---- Set in the scene.
    std::shared_ptr<GUISkin> skin;
    ObjectRef<AnimalStats> animalStats;  // the catalogue at first; after a stop the stopped species
    ObjectRef<SaveLoad> sl;
    ObjectRef<GameObject> adm;                       // the advert relay's object
    std::vector<ObjectRef<GameObject>> herdObjects;  // [0] parent of the row, [1] camera rig
    std::vector<ObjectRef<GameObject>> soundObjs;    // 0 click, 1 close, 2 re-roll, 3 stop

    // ---- State.
    float widthScale, heightScale;
    int guiStatus = 0;  // 0 loading, 1 info, 2 cycling, 3 choice
    int selectorChances = 3;
    std::vector<ObjectRef<GameObject>> herdPlayerModels;  // [k - 1] species k
    ObjectRef<PlayerModel> herdPlayerModel;
    ObjectRef<AnimalStats> herdAnimalStats;
    int herdNumberIncrement = 0;
    int herdPositionsIncrement = 0;
    int herdNoSelected = 1;
    Vector3 velocityHerdCam;
    bool touchWaited = true;
    bool rerollRequested = false;  // a re-roll advert was asked for and not yet answered

    SpiritSelector();

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void touchWait(float time);
    void cycleAnimals();
    void cycleTheAnimals();
    void infoGUI();
    void animalGUI();
    void retryGUI();
    void rewardResult(int status);

    // The one record of a new herd: that species at level 1 with three gold stars and half its base
    // health; the spirit colour is drawn from 1 to 23.
    static std::string FirstHerdRecord(int species, int baseHealth);

  private:
    Routine startRoutine();
    void playSound(int index);
    void pageFrame();
    void twoFingersIcon();
    // Exactly one finger on the screen, and it touched down in this frame.
    static bool oneNewTouch();
    GameObject* modelOf(int species) const;
};
