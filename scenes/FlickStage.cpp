/*
 * Sets up a catch that can be played alone, with a disabled Brain as the store of the catch state.
 * BuildSceneFlickStage fills the Brain's slots first, since BuildFlickStage and placeAnimal both
 * read the stage and the animal's point from them, and then opens the catch with setGuiStatus(3).
 * The HUD reads the Brain's values each time it draws, and its "New catch" button switches the
 * stage off and goes through placeAnimal and setGuiStatus(3) again.
 */
#include "scenes/FlickStage.h"

#include <string>

#include "controllers/Brain.h"
#include "creatures/AnimalStats.h"
#include "creatures/Catcher.h"
#include "creatures/EnemyMapAI.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "scenes/AnimalModels.h"
#include "scenes/ScenePieces.h"

namespace {

constexpr int kLabrador = 28;

// Puts a defeated labrador on the animal's point, as a catch start leaves it.
void placeAnimal(Brain* brain) {
    Transform* spot = brain->catchTargetPos.get();
    GameObject* stage = brain->catchObjects[0].get();
    if (!spot || !stage) return;
    // An animal still held from the last catch is used again. A new one is made only when the
    // reference is empty, so repeated catches do not pile up animals.
    EnemyMapAI* ai = brain->enemyMapAIDefeated.get();
    if (!ai) {
        GameObject* body = Instantiate(AnimalModels::Templates()[kLabrador], stage->transform());
        ai = body->AddComponent<EnemyMapAI>();
        ai->animalNo = kLabrador;
        ai->Setup();
        ai->insightReveal();
        ai->animalLives = 0;
    }
    ai->transform()->setPosition(spot->position());
    // Turns the animal to the world's -z, the side where the camera and the ball stand as long as
    // the stage is not rotated.
    ai->transform()->LookAt(spot->position() + Vector3(0, 0, -1));
    brain->enemyMapAIDefeated = ai;
    brain->enemyMapAIObj = ai->transform();
    // These are local values, so they are read only after the animal has been moved and turned.
    // With the stage at the origin and the spot at (0, 0, 4), a new animal gives catchMapPos (0,
    // 0, 4).
    brain->catchMapPos = ai->transform()->localPosition;
    brain->catchMapRot = ai->transform()->localRotation;
    // Without it the controller's end of the catch (the last miss, the animal gone) does nothing.
    brain->catchOpen = true;
}

// The catch values, the mode switch and a new catch.
class FlickStageHud : public Behaviour {
  public:
    ObjectRef<Brain> brain;
    ObjectRef<Catcher> catcher;

    void OnGUI() override {
        Brain* b = brain.get();
        Catcher* c = catcher.get();
        if (!b || !c) return;
        const bool open = b->guiStatus == 3;
        std::string phase = "no catch: it ended";
        if (open) phase = b->catchStatus == 1 ? "caught!" : b->catchStatus == 0 ? "throw" : "getting ready";
        GUI::Box(Rect(10, 8, 300, 112), "");
        GUI::Label(Rect(20, 14, 280, 22), c->throwType == 1 ? "Press and let go: every release hits."
                                                            : "Flick the ball up toward the animal.");
        GUI::Label(Rect(20, 36, 280, 22), "Catch: " + phase);
        GUI::Label(Rect(20, 58, 280, 22), "Chances " + std::to_string(b->catchChances) + "   Spirit XP " +
                                              std::to_string(b->catchXP) + "   Energy " +
                                              std::to_string(b->catchSE));
        if (GUI::Button(Rect(20, 84, 130, 28), c->throwType == 1 ? "Mode: hit" : "Mode: flick"))
            c->throwType = c->throwType == 1 ? 2 : 1;
        if (GUI::Button(Rect(160, 84, 140, 28), "New catch")) {
            if (GameObject* stage = b->catchObjects[0].get()) stage->SetActive(false);
            placeAnimal(b);
            b->setGuiStatus(3);
        }
    }
};

}  // namespace

Catcher* BuildFlickStage(Brain* brain) {
    if (!brain || brain->catchObjects.empty()) return nullptr;
    GameObject* stage = brain->catchObjects[0].get();
    Transform* spot = brain->catchTargetPos.get();
    if (!stage || !spot) return nullptr;
    Transform* s = stage->transform();
    // This is local to the spot's parent but is used below as local to the stage, so the spot has
    // to be a direct child of the stage.
    const Vector3 at = spot->localPosition;

    ScenePieces::Ground("Field", "Floor", Color::FromBytes(120, 160, 90), at + Vector3(0, 0, 12), 8, s);

    GameObject* cameraObject = GameObject::Create("Main Camera", s);
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->farClipPlane = 120;
    cameraObject->AddComponent<AudioListener>();
    cameraObject->transform()->localPosition = at + Vector3(0, 2.4f, -11.5f);
    // Seen from 2.4 up and 11.5 back, a tilt of 10 degrees makes the middle of the view pass about
    // 0.37 above the animal's point (2.4 - 11.5 * tan 10).
    cameraObject->transform()->localRotation = Quaternion::Euler(10, 0, 0);

    // The ring and the catcher's xMat get this same material; a second Flat call for either would
    // cut the link between them.
    auto marker = ScenePieces::Flat("distance marker", Color::white());
    GameObject* ring = ScenePieces::Shape("Target Ring", PrimitiveType::Cylinder, marker, s);
    ring->transform()->localPosition = at + Vector3(0, 0.01f, 0);
    ring->transform()->localScale = Vector3(2, 0.01f, 2);

    GameObject* ball = ScenePieces::Shape("Catcher", PrimitiveType::Sphere,
                                          ScenePieces::Flat("flick ball", Color::FromBytes(235, 70, 60)), s);
    ball->transform()->localPosition = at + Vector3(0, 0.25f, -8);
    ball->transform()->localScale = Vector3::one() * 0.5f;
    // The radius is scaled with the object: 0.5 * 0.5 = 0.25, equal to the height of the ball's
    // centre, so the ball starts out resting on the ground.
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* body = ball->AddComponent<Rigidbody>();
    body->mass = 1;
    body->drag = 0.8f;
    body->setFreezeRotation(true);
    auto* catcher = ball->AddComponent<Catcher>();
    catcher->brain = brain;
    catcher->target = spot;
    catcher->xMat = marker;
    return catcher;
}

void BuildSceneFlickStage() {
    ScenePieces::Sun();

    GameObject* brainObject = GameObject::Create("Brain");
    brainObject->AddComponent<AnimalStats>();
    auto* brain = brainObject->AddComponent<Brain>();
    // Only the catch values and the sounds: no start sequence, no screens.
    brain->enabled = false;
    brain->soundObjs = ScenePieces::Sounds(28);

    GameObject* stage = GameObject::Create("Flick Stage");
    // Switched off before anything is added, so the scripts below it do not start before their
    // references are set.
    stage->SetActive(false);
    GameObject* spot = GameObject::Create("Catch Target", stage->transform());
    spot->transform()->localPosition = Vector3(0, 0, 4);
    GameObject* hitShown = GameObject::Create("Thrower Target", stage->transform());
    brain->mapObjects = {nullptr, GameObject::Create("Map Stage")};
    // Slots are found by index, so the unused ones are held open with null to keep hitShown at 3.
    brain->catchObjects = {stage, nullptr, nullptr, hitShown};
    brain->catchTargetPos = spot->transform();

    Catcher* catcher = BuildFlickStage(brain);
    placeAnimal(brain);
    brain->setGuiStatus(3);

    auto* hud = GameObject::Create("Stage HUD")->AddComponent<FlickStageHud>();
    hud->brain = brain;
    hud->catcher = catcher;
}
