#pragma once
// A small map world for the creature and fight tests, on the simulated clock: a controller "Brain"
// that holds the scene's fields but runs no start sequence (disabled), a species component with the
// species templates (each given a box collider so that taps find it), an avatar with its walk target,
// a camera looking straight down, numbered sound objects, a save layer that records every stored
// index, and ground blocks named as the map's objects are.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controllers/Brain.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "creatures/PVP.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "scenes/AnimalModels.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"
#include "tests/support/SimulatedClock.h"

namespace creaturetest {

namespace fs = std::filesystem;

// Every stored saved value index, in order.
class RecordingSave : public SaveLoad {
  public:
    std::vector<int> stored;
    void crypt(int status) override {
        stored.push_back(status);
        SaveLoad::crypt(status);
    }
};

// Draws a screen of the controller in the GUI pass (the controller itself is disabled).
class GuiDriver : public Behaviour {
  public:
    Brain* brain = nullptr;
    void (Brain::*screen)() = nullptr;
    void OnGUI() override {
        if (brain && screen) (brain->*screen)();
    }
};

// The species templates with a box around each body.
inline std::vector<Prefab> tappableSpecies() {
    std::vector<Prefab> out = AnimalModels::Templates();
    for (size_t n = 1; n < out.size(); ++n) {
        Prefab inner = out[n];
        out[n].build = [inner] {
            GameObject* g = inner.build();
            auto* box = g->AddComponent<BoxCollider>();
            box->center = Vector3(0, 0.75f, 0);
            box->size = Vector3(1.2f, 1.5f, 1.6f);
            return g;
        };
    }
    return out;
}

inline Prefab namedTemplate(const std::string& name) {
    return Prefab{name, [name] { return GameObject::Create(name); }};
}

inline Prefab textTemplate(const std::string& name) {
    return Prefab{name, [name] {
                      GameObject* o = GameObject::Create(name);
                      o->AddComponent<TextMesh>();
                      return o;
                  }};
}

class CreatureWorld : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.05;

    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Trace::Clear();
        staticV::resetForTests();
        InputInjector::clear();
        Screen::SetResolution(960, 640);
        Random::InitState(7);
        Random::ClearScript();
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-creatures-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        PlayerPrefs::Open(root / "prefs.store");
        build();
        tick();  // the first frame runs at time 0
    }

    void TearDown() override {
        Engine::reset();
        InputInjector::clear();
        Random::ClearScript();
        PlayerPrefs::Reset();
        staticV::resetForTests();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void build() {
        GameObject* services = GameObject::Create("Services");
        save = services->AddComponent<RecordingSave>();

        player = GameObject::Create("Player");
        guider = GameObject::Create("Player Guider");
        camera = GameObject::Create("Main Camera");
        camera->AddComponent<Camera>();
        camera->transform()->setPosition(Vector3(0, 20, 0));
        camera->transform()->LookAt(Vector3(0, 0, 0), Vector3(0, 0, 1));

        GameObject* brainObject = GameObject::Create("Brain");
        species = brainObject->AddComponent<AnimalStats>();
        species->animalAni = tappableSpecies();
        brain = brainObject->AddComponent<Brain>();
        brain->enabled = false;
        brain->playerObject = player;
        brain->playerGuider = guider;
        brain->mainCamera = camera;
        brain->animalStats = species;
        brain->sl = save;
        brain->EnemyID = namedTemplate("Enemy Label");
        brain->EnemyIDHP = namedTemplate("Enemy Health");
        brain->EnemyIDName = textTemplate("Name Label");
        brain->obj3DText = textTemplate("3D Text");
        brain->effectTouch1 = namedTemplate("effect walk");
        brain->effectTouch2 = namedTemplate("effect refused");
        brain->effectTouch3 = namedTemplate("effect spirit walk");
        brain->effectTouchCombat = namedTemplate("effect attack");
        brain->spiritMaterial = std::make_shared<Material>("Standard", "spirit");
        GameObject* sounds = GameObject::Create("Sounds");
        for (int i = 0; i < 28; ++i) {
            GameObject* o = GameObject::Create("sound " + std::to_string(i), sounds->transform());
            auto* a = o->AddComponent<AudioSource>();
            a->playOnAwake = false;
            a->clip = std::make_shared<AudioClip>("clip " + std::to_string(i), 0.1f);
            brain->soundObjs.emplace_back(o);
        }
        pvp = GameObject::Create("PVP")->AddComponent<PVP>();
        brain->pvp = pvp;
        brain->guiStatus = 2;
    }

    void tick(int frames = 1) { clock.tick(frames); }
    void tickFor(double seconds) { clock.tickFor(seconds); }
    bool tickUntil(const std::function<bool()>& pred, double seconds) {
        return clock.tickUntil(pred, seconds);
    }
    const SimulatedClock clock{kDt};

    // A ground block of 40 x 40 under the origin, its top at height 0.
    GameObject* ground(const std::string& name, Vector3 centre = Vector3(), float side = 40) {
        GameObject* g = GameObject::Create(name);
        g->transform()->setPosition(centre + Vector3(0, -0.5f, 0));
        g->AddComponent<BoxCollider>()->size = Vector3(side, 1, side);
        return g;
    }

    // A map animal of that species placed and set up as a spawner does (hidden).
    EnemyMapAI* animal(int speciesNo, Vector3 at) {
        GameObject* a = Instantiate(species->animalAni[speciesNo], at, Quaternion::identity());
        EnemyMapAI* ai = a->AddComponent<EnemyMapAI>();
        ai->animalNo = speciesNo;
        ai->Setup();
        return ai;
    }

    int played(int sound) const {
        return brain->soundObjs[sound]->GetComponent<AudioSource>()->timesPlayed();
    }
    int count(const std::string& namePrefix) const {
        int n = 0;
        for (auto& o : Engine::instance().objects())
            if (!o->destroyPending() && o->name.rfind(namePrefix, 0) == 0) ++n;
        return n;
    }
    std::string labelText(EnemyMapAI* ai) const { return ai->textName ? ai->textName->text : std::string(); }

    fs::path root;
    RecordingSave* save = nullptr;
    GameObject* player = nullptr;
    GameObject* guider = nullptr;
    GameObject* camera = nullptr;
    AnimalStats* species = nullptr;
    Brain* brain = nullptr;
    PVP* pvp = nullptr;
};

}  // namespace creaturetest
