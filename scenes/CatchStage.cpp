/*
 * Fills the controller's catch stage and hangs a thrower on it. CatchBallTemplate packs the making
 * of one ball into a Prefab, and BuildCatchStage gives that template to the thrower together with
 * the camera, shadow, marker, curve effect and sound it refers to. The parts are placed below
 * objects the controller already holds, so their positions are local to those.
 */
#include "scenes/CatchStage.h"

#include <memory>
#include <string>
#include <utility>

#include "controllers/Brain.h"
#include "creatures/Ball.h"
#include "creatures/ThrowBall.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "scenes/ScenePieces.h"
#include "scenes/SoundTable.h"

namespace {
constexpr float kBallRadius = 0.2f;
}  // namespace

Prefab CatchBallTemplate(const std::string& shellName, Color shellColour,
                         CatchBall* (*addBall)(GameObject* root)) {
    auto shell = ScenePieces::Flat(shellName, shellColour);
    // The lambda runs when a ball is made, which can be long after this function has returned, so
    // it captures the material and the function pointer by value. Balls from one template are
    // given the same material.
    return Prefab{"Ball", [shell, addBall] {
                      GameObject* root = GameObject::Create("Ball");
                      auto* body = root->AddComponent<Rigidbody>();
                      body->mass = 1;
                      body->useGravity = false;
                      body->setFreezeRotation(true);
                      root->AddComponent<SphereCollider>()->radius = kBallRadius;
                      GameObject* inner =
                          ScenePieces::Shape("Ball", PrimitiveType::Sphere, shell, root->transform());
                      // A sphere shape is 1 across at scale 1, so scale 0.4 gives the visible ball
                      // the collider's radius of 0.2.
                      inner->transform()->localScale = Vector3::one() * (2 * kBallRadius);
                      // addBall must not return null, and childBall is filled in only after it has
                      // returned.
                      addBall(root)->childBall = inner->transform();
                      return root;
                  }};
}

void BuildCatchStage(Brain* brain) {
    // If one of these is missing, nothing is built and throwBall keeps its old value.
    if (!brain || brain->catchObjects.size() < 2) return;
    GameObject* stage = brain->catchObjects[0].get();
    GameObject* throwerAt = brain->catchObjects[1].get();
    if (!stage || !throwerAt) return;
    Transform* s = stage->transform();

    // Wide enough that every ball lands on it and is cleared away.
    ScenePieces::Ground("Catch Floor", "Floor", Color::FromBytes(110, 150, 80), Vector3(0, 0, 60), 20, s);

    GameObject* cameraObject = GameObject::Create("Catch Camera", s);
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->farClipPlane = 120;
    cameraObject->transform()->localPosition = Vector3(0, 2, -9.5f);
    cameraObject->transform()->localRotation = Quaternion::Euler(8, 0, 0);

    GameObject* marker = GameObject::Create("Target Marker", s);
    marker->transform()->localPosition = Vector3(0, 0.5f, 8);

    GameObject* shadow = ScenePieces::Shape("Ball Shadow", PrimitiveType::Cylinder,
                                            ScenePieces::Flat("ball shadow", Color(0, 0, 0, 0.4f)), s);
    // Lifted by 0.01 so that the shadow does not share the floor's plane and flicker against it.
    shadow->transform()->localPosition = Vector3(0, 0.01f, -6);
    shadow->transform()->localScale = Vector3(0.4f, 0.005f, 0.4f);
    shadow->SetActive(false);

    GameObject* curve = GameObject::Create("Curve Particle", s);
    auto* particles = curve->AddComponent<ParticleSystem>();
    particles->main.playOnAwake = false;
    curve->SetActive(false);

    GameObject* curveSound = GameObject::Create("sound curve", s);
    auto* audio = curveSound->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    audio->clip = SoundTable::Clip("curve charged");

    GameObject* throwerObject = GameObject::Create("ThrowBall", throwerAt->transform());
    auto* press = throwerObject->AddComponent<SphereCollider>();
    press->radius = 0.45f;
    // A trigger does not push the bodies that touch it, so the ball can pass through the press
    // area.
    press->isTrigger = true;
    auto* thrower = throwerObject->AddComponent<ThrowBall>();
    // The return type is spelled out because a lambda returning Ball* would not convert to the
    // function pointer type that CatchBallTemplate takes.
    thrower->ball =
        CatchBallTemplate("catch ball", Color::FromBytes(235, 70, 60),
                          [](GameObject* root) -> CatchBall* { return root->AddComponent<Ball>(); });
    thrower->ballShadow = shadow;
    thrower->targetMarker = marker->transform();
    thrower->curveParticle = particles;
    thrower->soundCurve = curveSound;
    thrower->mainCamera = cam;
    thrower->brain = brain;
    brain->throwBall = thrower;
}
