#pragma once
// Stands in for a scene that is not built yet ("SceneSpirit", "SceneTutorial"): a player without a
// herd gets the default first herd (saved at once), then the map scene opens. Replace each one with
// the real scene.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class SaveLoad;

class StandInScene : public Behaviour {
  public:
    ObjectRef<SaveLoad> sl;
    std::string nextScene = "SceneMap";

    // A common species at level 1, as the first choice would write it.
    static constexpr int kDefaultSpecies = 8;

    void Start() override;
    // The one record of a default first herd; the spirit colour is drawn from 1 to 23.
    static std::string DefaultFirstHerd(int baseHealth);
};

// Builds a stand-in scene under `name`, for the scene registry.
void BuildStandInScene(const std::string& name);
