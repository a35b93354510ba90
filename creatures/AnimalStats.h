#pragma once
// The species table. The table is code: setupAnimal(n) fills this component's columns with the row of
// species n (1 to 49). The same number indexes the scene's list of animal templates, animalAni.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector.h"

class PlayerModel;

class AnimalStats : public Behaviour {
  public:
    static constexpr int kSpeciesCount = 49;

    ObjectRef<PlayerModel> pm;
    std::vector<Prefab> animalAni;  // templates by species number; entry 0 is a placeholder
    int animalNo = 0;               // written by the owner; setupAnimal does not touch it
    std::string animalString;       // species name
    int animalLives = 100;          // base health
    float forwardSpeed = 0;         // walking speed on the map
    float forwardSpeedAni = 0;      // run clip playback speed
    float idleSpeedAni = 0;
    float deathSpeedAni = 0;
    float attackSpeedAni = 1;
    Vector3 ccCenter;  // body capsule
    float ccRadius = 0;
    float ccHeight = 0;
    std::string idleAni;
    std::string runAni;
    std::string deathAni;
    std::string attackAni;
    float nearClip = 2;
    float extrasSize = 0.5f;
    int aggro = 1;      // 1 passive, 2 aggressive on half of the reveals, 3 always aggressive
    int rarity = 1;     // 1 common to 4 rarest
    float yHeight = 0;  // hover height of fliers; 0 or less stands
    bool walkOnWater = false;
    int size = 2;  // body size 1 small to 3 large
    int zone = 1;  // 2: also spawns in green zones

    // Resets the columns every row may leave out.
    virtual void defaults();
    // defaults(), then the row of the species; a number outside 1 to 49 writes nothing more.
    virtual void setupAnimal(int animalNo);
};
