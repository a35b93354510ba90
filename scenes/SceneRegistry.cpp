#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/MapScene.h"
#include "scenes/StandInScene.h"
#include "scenes/StartScene.h"
#include "services/Startup.h"

void RegisterGameScenes() {
    SceneManager::RegisterScene("SceneMap", BuildSceneMap);

    Startup::DefineSettings();
    SceneManager::RegisterScene("SceneStartup", BuildSceneStartup);
    SceneManager::RegisterScene("Startup", BuildSceneStartup);  // short name for the command line
    // Until the first-choice and tutorial scenes exist.
    SceneManager::RegisterScene("SceneSpirit", [] { BuildStandInScene("SceneSpirit"); });
    SceneManager::RegisterScene("SceneTutorial", [] { BuildStandInScene("SceneTutorial"); });
}
