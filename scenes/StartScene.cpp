/*
 * Assembles the start scene around two components that work together, Startup and VCSIP. The
 * camera, sky, click sound and save layer are built first, then both components are created, and
 * only then are they wired, since each holds a reference to the other.
 */
#include "scenes/StartScene.h"

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "scenes/GameSkin.h"
#include "scenes/SoundTable.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/Startup.h"
#include "services/VCSIP.h"

void BuildSceneStartup() {
    // Comes before the Startup component is added, so its settings are defined even if the scene
    // is built without the registry.
    Startup::DefineSettings();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->AddComponent<AudioListener>();

    auto sky = std::make_shared<Material>("Skybox/Panoramic", "startSky");
    sky->color = Color::FromBytes(120, 170, 220);
    sky->SetFloat("_Rotation", 0);
    RenderSettings::skybox = sky;

    GameObject* click = GameObject::Create("sound 0 click");
    auto* clickSource = click->AddComponent<AudioSource>();
    clickSource->clip = SoundTable::Clip("click");
    // Silent until played, so opening the scene makes no click.
    clickSource->playOnAwake = false;

    GameObject* saveObject = GameObject::Create("SaveLoad");
    auto* censor = saveObject->AddComponent<Censor>();
    auto* save = saveObject->AddComponent<SaveLoad>();
    save->censor = censor;

    GameObject* startObject = GameObject::Create("Startup");
    auto* startup = startObject->AddComponent<Startup>();
    GameObject* checkObject = GameObject::Create("VCSIP");
    auto* check = checkObject->AddComponent<VCSIP>();

    startup->skin = GameSkin::Create();
    startup->vcsip = check;
    startup->sl = save;
    // A list of one: index 0 is the click, as in the sound table.
    startup->soundObjs = {click};
    check->su = startup;
}
