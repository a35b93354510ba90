#pragma once
// The pvp-bot spawner of the map scene: places another player's alpha, downloaded with the high-score
// table, on map ground near the player as a map animal with the bot's identity. It also holds the five
// short banners the map screen shows while the player fights a bot; map animals start them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

class Brain;
class EnemyMapAI;
class GameObject;

class PVP : public Behaviour {
  public:
    ObjectRef<Brain> brain;

    std::vector<std::string> pvpArrayScores;  // the bot's herd record, split at "|"
    std::string scoresPVPOwner;               // the name of the player who owns the bot
    ObjectRef<GameObject> enemyObj;           // the bot placed last
    ObjectRef<EnemyMapAI> enemyMapAI;
    Vector3 position;
    Quaternion rotation;
    int attempts = 0;
    int numAttempts = 10;
    int areaToSpawn = 5;

    bool attackingShowing = false;  // the bot strikes the player
    bool attackedShowing = false;   // the player's strike hurt the bot
    bool defendShowing = false;     // a strike on the bot did no harm
    bool criticalShowing = false;   // the bot struck a doubled blow
    bool counterShowing = false;    // the bot counter-attacked

    // Searches ground within areaToSpawn of the player (10 probes) and places the bot there. Without
    // ground of the map, landuse or roads nothing is placed. True when a bot was placed (the summon
    // is paid only then).
    virtual bool spawnPVPEnemy();
    // Brings the record within its limits and places the bot at `position`. A record whose numbers
    // are not whole numbers, or lie below their lowest valid value, places nothing.
    virtual bool finishSpawnPVP();
    virtual bool getSpawnArea();

    // Each shows its banner for 0.3 s. A second start during that time does not extend it: the first
    // one's end clears the flag.
    virtual void attackingGUIShow();
    virtual void attackedGUIShow();
    virtual void defendGUIShow();
    virtual void criticalGUIShow();
    virtual void counterGUIShow();

  private:
    Routine banner(bool& flag);
};
