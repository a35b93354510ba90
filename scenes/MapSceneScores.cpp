/*
 * Creates the "Scores" object in any case; if a controller is found, links the two both ways and
 * takes over its skin and censor, which must be set by then.
 */
#include "scenes/MapSceneScores.h"

#include "controllers/Brain.h"
#include "engine/core/GameObject.h"
#include "services/Scores.h"

void BuildMapSceneScores() {
    GameObject* brainObject = GameObject::Find("Brain");
    Brain* brain = brainObject ? brainObject->GetComponent<Brain>() : nullptr;
    GameObject* object = GameObject::Create("Scores");
    Scores* scores = object->AddComponent<Scores>();
    scores->brain = brain;
    if (!brain) return;
    scores->skin = brain->skin;
    scores->censor = brain->censor;
    brain->scores = scores;
}
