/*
 * Gives each test a fresh controller whose collaborators are wired by hand, so herd operations can
 * be called one at a time. A test passes herd text to setHerd, which puts it into
 * staticV::herdsString and runs the parse, build, spawn and derive steps. It then calls operations
 * on brain and compares two results: records() reads the live herd text, stored() what reached the
 * preferences. Engine, preferences, paths and staticV are shared by the whole process, so they are
 * reset both before and after each test.
 */
#pragma once
// A map controller without the map: its species component with the animal templates, the avatar,
// the herd stage with its camera and name label, the save layer on a temporary store, stickers and
// the spirit material. Nothing is ticked, so the scene start never runs; tests call the operations.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/PlayerModel.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "scenes/AnimalModels.h"
#include "services/Censor.h"
#include "services/SaveLoad.h"
#include "services/staticV.h"

namespace herdtest {

namespace fs = std::filesystem;
using R = HerdMemberRecord;

class HerdFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        staticV::resetForTests();
        // A fixed seed makes the random herd the same on each run.
        Random::InitState(5);
        std::string tmpl = (fs::temp_directory_path() / "fenwisp-herd-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, hence the writable buffer. If it
        // fails, root stays empty and TearDown has nothing to delete.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        AppPaths::SetPersistentDataPath(root / "data");
        PlayerPrefs::Reset();

        GameObject* services = GameObject::Create("Services");
        auto* censor = services->AddComponent<Censor>();
        save = services->AddComponent<SaveLoad>();
        save->censor = censor;

        player = GameObject::Create("Player");
        herdStage = GameObject::Create("Herd Stage");
        herdCamera = GameObject::Create("Herd Camera", herdStage->transform());
        herdName = GameObject::Create("Herd Name", herdStage->transform());
        herdName->AddComponent<TextMesh>();

        GameObject* brainObject = GameObject::Create("Brain");
        species = brainObject->AddComponent<AnimalStats>();
        species->animalAni = AnimalModels::Templates();
        brain = brainObject->AddComponent<Brain>();
        brain->animalStats = species;
        brain->playerObject = player;
        // The order matters, since the controller finds these by index: 0 stage, 1 camera, 2 name
        // label.
        brain->herdObjects = {herdStage, herdCamera, herdName};
        brain->sl = save;
        brain->EnemyIDName = Prefab{"Name Label", [] {
                                        GameObject* o = GameObject::Create("Name Label");
                                        o->AddComponent<TextMesh>();
                                        return o;
                                    }};
        spirit = std::make_shared<Material>("Standard", "spirit");
        spirit->color = Color(0.6f, 0.85f, 1, 0.6f);
        brain->spiritMaterial = spirit;
        // The null entry takes index 0, so the three materials sit at 1 to 3.
        brain->stickers = {nullptr};
        for (const char* n : {"sticker one", "sticker two", "sticker three"})
            brain->stickers.push_back(std::make_shared<Material>("Standard", n));
    }

    void TearDown() override {
        Engine::reset();
        PlayerPrefs::Reset();
        AppPaths::Reset();
        staticV::resetForTests();
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing out of TearDown.
        fs::remove_all(root, ec);
    }

    // Parses the herd, builds its models, spawns the alpha and derives its stats, as the scene start does.
    void setHerd(const std::string& herd) {
        staticV::herdsString = herd;
        // Each step uses what the one before it left: the parsed records, then the models built
        // from them, then the spawned alpha and its stats.
        brain->getHerdFromString();
        brain->setupHerdCharacters();
        brain->spawnAlpha(1);
        brain->getHerdAlpha();
    }

    // The default text tells a herd that was never stored from one stored as empty text.
    std::string stored() const { return PlayerPrefs::GetString(SaveLoad::keyOf(1), "<none>"); }
    std::vector<std::string> records() const { return R::SplitHerd(staticV::herdsString); }
    SkinnedMeshRenderer* alphaRenderer() const {
        return brain->alphaPlayerModel ? brain->alphaPlayerModel->skinMesh.get() : nullptr;
    }
    // The member index counts from 0, unlike herdNoSelected, which counts from 1.
    std::string labelOf(int member) const {
        auto* pm = brain->herdPlayerModels[member]->GetComponent<PlayerModel>();
        return pm && pm->textObj ? pm->textObj->GetComponent<TextMesh>()->text : "<no label>";
    }

    fs::path root;
    SaveLoad* save = nullptr;
    AnimalStats* species = nullptr;
    Brain* brain = nullptr;
    GameObject* player = nullptr;
    GameObject* herdStage = nullptr;
    GameObject* herdCamera = nullptr;
    GameObject* herdName = nullptr;
    std::shared_ptr<Material> spirit;
};

}  // namespace herdtest
