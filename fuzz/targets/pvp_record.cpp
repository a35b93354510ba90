// A pvp bot's record, as a score row carries another player's alpha: the bot is summoned onto map
// ground from it, fought for a few seconds and left behind.
#include <memory>

#include "controllers/Brain.h"
#include "controllers/HerdMemberRecord.h"
#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "creatures/PVP.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TextMesh.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"
#include "scenes/AnimalModels.h"
#include "services/SaveLoad.h"

namespace {

// The builder captures the name and the flag by value, so it can still run after this function has
// returned.
Prefab named(const std::string& name, bool text = false) {
    return Prefab{name, [name, text] {
                      GameObject* o = GameObject::Create(name);
                      if (text) o->AddComponent<TextMesh>();
                      return o;
                  }};
}

}  // namespace

FUZZ_TARGET(pvp_record) {
    // Declared first and so destroyed last: the engine is reset only once nothing below uses its
    // objects any more.
    Fuzz::GameWorld world(5);

    GameObject* ground = GameObject::Create("map ground");
    ground->transform()->setPosition(Vector3(0, -0.5f, 0));
    // A box 1 high centred at y -0.5 has its top at y 0; it reaches 20 units from the origin each
    // way in x and z.
    ground->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
    GameObject* player = GameObject::Create("Player");
    GameObject* brainObject = GameObject::Create("Brain");
    AnimalStats* species = brainObject->AddComponent<AnimalStats>();
    species->animalAni = AnimalModels::Templates();
    Brain* brain = brainObject->AddComponent<Brain>();
    brain->enabled = false;
    brain->playerObject = player;
    brain->playerGuider = GameObject::Create("Player Guider");
    brain->animalStats = species;
    brain->sl = GameObject::Create("Services")->AddComponent<SaveLoad>();
    brain->EnemyID = named("Enemy Label");
    brain->EnemyIDHP = named("Enemy Health");
    brain->EnemyIDName = named("Name Label", true);
    brain->obj3DText = named("3D Text", true);
    brain->guiStatus = 2;
    PVP* pvp = GameObject::Create("PVP")->AddComponent<PVP>();
    pvp->brain = brain;
    brain->pvp = pvp;
    Engine::instance().tick(0.05);

    const std::string text = Fuzz::Text(data, size);
    // The first newline parts the record from its owner's name; later newlines stay in the name.
    // Without one, find gives npos and substr takes the whole text as the record. The owner then
    // needs its own case, because npos + 1 wraps to 0 and would make the whole text the name as
    // well.
    const size_t owner = text.find('\n');
    pvp->pvpArrayScores = HerdMemberRecord::SplitFields(text.substr(0, owner));
    pvp->scoresPVPOwner = owner == std::string::npos ? "" : text.substr(owner + 1);
    pvp->spawnPVPEnemy();
    // A record may yield no bot, and then there is nothing to fight.
    if (EnemyMapAI* bot = pvp->enemyMapAI.get()) {
        // Index 0 is refused although the list has it: with 50 templates, 1 to 49 pass.
        FUZZ_CHECK(bot->animalNo >= 1 && bot->animalNo < static_cast<int>(species->animalAni.size()));
        brain->enemyMapAI = bot;
        // 60 steps of 0.05 make 3 seconds of game time.
        for (int i = 0; i < 60; ++i) Engine::instance().tick(0.05);
    }
}
