/*
 * Routes the button's click message through a table shared by all instances to a handler that
 * opens the address held in the settings.
 */
#include "controllers/ParvelButtonScript.h"

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

const MessageTable* ParvelButtonScript::messageTable() const {
    static const MessageTable table{{"OnParvelButtonClick", &ParvelButtonScript::OnParvelButtonClick}};
    return &table;
}

void ParvelButtonScript::OnParvelButtonClick() {
    Application::OpenURL(Settings::Get("link.templateMaker"));
}
