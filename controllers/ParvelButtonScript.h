#pragma once
// A button handler that opens the web site of the firm that made the catch template (the setting
// link.templateMaker) in the browser; a scene binds a button's click to OnParvelButtonClick.
#include "engine/core/Component.h"

class ParvelButtonScript : public Behaviour {
    FENWISP_MESSAGES();

  public:
    void OnParvelButtonClick();
};
