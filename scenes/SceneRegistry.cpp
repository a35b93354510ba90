/*
 * Ties scene names to their builder functions, so a scene can be loaded by name; two names lead to
 * the start scene. The settings are defined here too, so a scene opened directly does not depend
 * on the start scene having run.
 */
#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/MapScene.h"
#include "scenes/SpiritScene.h"
#include "scenes/StartScene.h"
#include "scenes/TutorialScene.h"
#include "services/Startup.h"

void RegisterGameScenes() {
    SceneManager::RegisterScene("SceneMap", BuildSceneMap);

    Startup::DefineSettings();
    SceneManager::RegisterScene("SceneStartup", BuildSceneStartup);
    SceneManager::RegisterScene("Startup", BuildSceneStartup);  // short name for the command line
    SceneManager::RegisterScene("SceneSpirit", BuildSceneSpirit);
    SceneManager::RegisterScene("SceneTutorial", BuildSceneTutorial);
}
