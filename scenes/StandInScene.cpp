/*
 * Makes sure the player has a herd and then moves straight on to the next scene. The builder
 * creates the save layer and this component on one object; on start, an existing herd is left
 * untouched, and an empty one is replaced by a default record.
 */
#include "scenes/StandInScene.h"

#include "creatures/AnimalStats.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

// The health field is half the base, rounded down: a base of 41 gives "8|1|0|0||3|0|20|1|", then
// the random spirit colour and "|0|0|1". The doubled bar is the empty nickname.
std::string StandInScene::DefaultFirstHerd(int baseHealth) {
    // species|level|captures|victories|nickname|stars|distance|health|colour|spirit colour|sticker|
    // sticker colour|level-ups
    return std::to_string(kDefaultSpecies) + "|1|0|0||3|0|" + std::to_string(baseHealth / 2) + "|1|" +
           std::to_string(Random::Range(1, 23)) + "|0|0|1";
}

void StandInScene::Start() {
    if (staticV::herdsString.empty()) {
        auto* species = gameObject()->AddComponent<AnimalStats>();
        species->setupAnimal(kDefaultSpecies);
        staticV::herdsString = DefaultFirstHerd(species->animalLives);
        if (SaveLoad* s = sl.get()) s->crypt(1);
        Debug::Log("stand-in scene: a new player starts with a " + species->animalString);
    }
    SceneManager::LoadScene(nextScene);
}

void BuildStandInScene(const std::string& name) {
    GameObject* root = GameObject::Create(name + " stand-in");
    auto* censor = root->AddComponent<Censor>();
    auto* save = root->AddComponent<SaveLoad>();
    save->censor = censor;
    root->AddComponent<StandInScene>()->sl = save;
}
