#pragma once
// A set of styles: the four standard ones and the custom styles, found by name (case does not matter,
// as in the engine the game was written for). A name the skin lacks logs once and gives a plain style
// of that name, so the screen still draws and the draw list still shows what was asked for.
#include <map>
#include <string>

#include "engine/gui/GUIStyle.h"
#include "engine/gui/GUIStyleList.h"

class GUISkin {
  public:
    GUISkin();
    explicit GUISkin(std::string skinName) : GUISkin() { name = std::move(skinName); }
    GUISkin(const GUISkin&) = default;
    GUISkin& operator=(const GUISkin&) = default;

    std::string name;
    GUIStyle box{"box"};
    GUIStyle button{"button"};
    GUIStyle label{"label"};
    GUIStyle textField{"textfield"};
    GUIStyleList customStyles;

    // nullptr when there is no style of that name.
    GUIStyle* FindStyle(const std::string& styleName);
    const GUIStyle* FindStyle(const std::string& styleName) const;
    GUIStyle& GetStyle(const std::string& styleName);
    // Adds a custom style and returns it (the reference stays valid).
    GUIStyle& AddStyle(GUIStyle style) { return customStyles.push_back(std::move(style)); }

    // The skin used while no skin is set: plain readable styles.
    static GUISkin& builtin();

  private:
    std::map<std::string, GUIStyle> missing_;
};
