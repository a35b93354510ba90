#pragma once
// The map scene's advert relay "adm" (answering the controller) and the frame-rate meter on the
// controller's display object. Runs after the controller exists.
class Brain;

void BuildMapSceneMenu(Brain& brain);
