#include "scenes/SceneRegistry.h"

#include "engine/core/Engine.h"
#include "scenes/MapScene.h"

void RegisterGameScenes() { SceneManager::RegisterScene("SceneMap", BuildSceneMap); }
