/*
 * Lays out a small throwing range along +z and wires the thrower to its camera, ball template,
 * target, curve effect and halo. BuildTemplateStage makes the range and returns the thrower;
 * BuildSceneTemplateStage adds the HUD on top, so the range can also be built without it. The HUD
 * keeps no state of its own and reads the game-start switch from the thrower at each draw.
 */
#include "scenes/TemplateStage.h"

#include <string>

#include "creatures/TemplateBall.h"
#include "creatures/TemplateThrowBall.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/gui/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "scenes/CatchStage.h"
#include "scenes/ScenePieces.h"

namespace {

// The help line and the game-start switch.
class TemplateStageHud : public Behaviour {
  public:
    ObjectRef<TemplateThrowBall> thrower;
    void OnGUI() override {
        const float W = static_cast<float>(Screen::width);
        GUI::Label(Rect(12, 8, W - 24, 24),
                   "Drag the ball up and let go to throw it; circle it first to curve.");
        TemplateThrowBall* t = thrower.get();
        // Without a thrower the help line still shows, but there is no switch to draw.
        if (!t) return;
        const std::string caption = t->IsGameStart() ? "Game started: yes" : "Game started: no";
        // The caption was chosen before the press, so the new state shows from the next draw on.
        if (GUI::Button(Rect(12, 36, 170, 30), caption)) t->setIsGameStart(!t->IsGameStart());
    }
};

}  // namespace

TemplateThrowBall* BuildTemplateStage() {
    // Centred at z 20 and 80 long, the field runs from z -20 to 60, which puts the camera, the
    // thrower and the board all over it.
    ScenePieces::Ground("Field", "floor", Color::FromBytes(120, 160, 90), Vector3(0, 0, 20), 8);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->farClipPlane = 120;
    cameraObject->AddComponent<AudioListener>();
    // The camera sits 3.5 behind the thrower and 1 above it, tilted 8 degrees down.
    cameraObject->transform()->localPosition = Vector3(0, 2, -9.5f);
    cameraObject->transform()->localRotation = Quaternion::Euler(8, 0, 0);

    ScenePieces::Sun();

    // A board standing on the field, facing the thrower.
    GameObject* board = ScenePieces::Shape("Target", PrimitiveType::Cylinder,
                                           ScenePieces::Flat("target board", Color::FromBytes(230, 90, 60)));
    board->tag = "target";
    board->transform()->localPosition = Vector3(0, 1.2f, 6);
    // A cylinder stands upright by default; the quarter turn about x points its flat face at the
    // thrower, so its scaled height becomes the board's thickness along z.
    board->transform()->localRotation = Quaternion::Euler(90, 0, 0);
    board->transform()->localScale = Vector3(2.2f, 0.1f, 2.2f);
    // The size is in local units, before the scale: 1, 2, 1 becomes 2.2 by 0.2 by 2.2. The box is
    // square, so its corners reach past the round board.
    board->AddComponent<BoxCollider>()->size = Vector3(1, 2, 1);

    GameObject* curve = GameObject::Create("Curve Particle");
    curve->AddComponent<ParticleSystem>()->main.playOnAwake = false;
    // Kept off as well as not playing, so no curve effect shows when the stage opens.
    curve->SetActive(false);

    GameObject* halo = ScenePieces::Shape("Ball Halo", PrimitiveType::Sphere,
                                          ScenePieces::Flat("ball halo", Color(1, 1, 0.6f, 0.35f)));
    halo->transform()->localScale = Vector3::one() * 0.7f;
    // Starts at the same point as the thrower, around the resting ball.
    halo->transform()->localPosition = Vector3(0, 1, -6);

    GameObject* throwerObject = GameObject::Create("TemplateThrowBall");
    throwerObject->transform()->localPosition = Vector3(0, 1, -6);
    auto* press = throwerObject->AddComponent<SphereCollider>();
    press->radius = 0.45f;
    // A trigger can be found by a press but does not push back on a ball that passes through it.
    press->isTrigger = true;
    auto* thrower = throwerObject->AddComponent<TemplateThrowBall>();
    // The function passed in decides which ball component goes on the template's root; here it is
    // TemplateBall.
    thrower->ball =
        CatchBallTemplate("paper ball", Color::FromBytes(240, 240, 228),
                          [](GameObject* root) -> CatchBall* { return root->AddComponent<TemplateBall>(); });
    thrower->mainCamera = cam;
    thrower->curveParticle = curve->GetComponent<ParticleSystem>();
    thrower->target = board->transform();
    thrower->linkedObject = halo;
    return thrower;
}

void BuildSceneTemplateStage() {
    TemplateThrowBall* thrower = BuildTemplateStage();
    GameObject::Create("Stage HUD")->AddComponent<TemplateStageHud>()->thrower = thrower;
}
