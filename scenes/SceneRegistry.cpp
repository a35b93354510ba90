/*
 * Ties scene names to builder functions, so a scene is built only when its name is loaded. It also
 * defines the start and sound settings.
 */
#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/CameraStage.h"
#include "scenes/FlickStage.h"
#include "scenes/MapScene.h"
#include "scenes/SoundTable.h"
#include "scenes/SpiritScene.h"
#include "scenes/StartScene.h"
#include "scenes/TemplateStage.h"
#include "scenes/TutorialScene.h"
#include "services/Startup.h"

void RegisterGameScenes() {
    SceneManager::RegisterScene("SceneMap", BuildSceneMap);

    // Defined at registration, so the settings exist before a scene builder reads them.
    // SceneStartup asks for its own again when it is built, so this call has to bear repeating.
    Startup::DefineSettings();
    SoundTable::DefineSettings();
    SceneManager::RegisterScene("SceneStartup", BuildSceneStartup);
    SceneManager::RegisterScene("Startup", BuildSceneStartup);  // short name for the command line
    SceneManager::RegisterScene("SceneSpirit", BuildSceneSpirit);
    SceneManager::RegisterScene("SceneTutorial", BuildSceneTutorial);

    // Test stages of parts no game scene uses.
    SceneManager::RegisterScene("StageCamera", BuildSceneCameraStage);
    SceneManager::RegisterScene("StageFlickCatch", BuildSceneFlickStage);
    SceneManager::RegisterScene("StageTemplateThrow", BuildSceneTemplateStage);
}
