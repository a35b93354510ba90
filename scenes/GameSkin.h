#pragma once
// The game's one GUI skin, as data: every named style the screens draw with, with its font and
// colours. The numbered custom styles the screens resize each pass sit at fixed places: 3 is
// "defaultTextWhite" (large text), 5 is "defaultTextWhiteSmall" and 66 "pixelFrame".
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUISkin.h"

class GameSkin {
  public:
    // A new skin; each scene takes its own, since screens change font sizes and colours as they draw.
    static std::shared_ptr<GUISkin> Create();
    // The custom style names in index order.
    static const std::vector<std::string>& StyleNames();
};
