#pragma once
// The map scene's screens as the player meets them: what the last GUI pass drew, a button by its
// style, a tap on one, and how often a sound has played.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIDrawList.h"
#include "tests/game/BrainSceneFixture.h"

namespace braintest {

class BrainScreen : public BrainScene {
  protected:
    const GUIDrawList& drawn() const { return GUI::drawList(); }
    const GUIDrawItem* button(const std::string& style) const {
        return drawn().findStyle(style, GUIDrawKind::Button);
    }
    // A tap on `item`, then two frames for the GUI pass to see it.
    void tap(const GUIDrawItem* item) {
        ASSERT_NE(item, nullptr) << drawn().describe();
        InputInjector::tapRect(item->rect);
        tick(2);
    }
    int played(int sound) const {
        return brain->soundObjs[sound]->GetComponent<AudioSource>()->timesPlayed();
    }
};

}  // namespace braintest
