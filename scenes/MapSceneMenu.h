#pragma once
// The map scene's advert relay "adm", answering the controller. Runs after the controller exists.
class Brain;

void BuildMapSceneMenu(Brain& brain);
