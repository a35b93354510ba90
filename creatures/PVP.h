#pragma once
// The pvp-bot side of the map scene: the five short banners the map screen shows while the player
// fights a bot. Map animals start them; the map HUD reads the flags.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class Brain;

class PVP : public Behaviour {
  public:
    ObjectRef<Brain> brain;

    bool attackingShowing = false;  // the bot strikes the player
    bool attackedShowing = false;   // the player's strike hurt the bot
    bool defendShowing = false;     // a strike on the bot did no harm
    bool criticalShowing = false;   // the bot struck a doubled blow
    bool counterShowing = false;    // the bot counter-attacked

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
