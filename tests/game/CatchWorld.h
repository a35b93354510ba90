#pragma once
// The creature world with the map scene's catch stage: the stage far below the map (off), the thrower's
// position, the camera backdrop, the object the thrower shows at a hit and the animal's point, filled
// by the scene's own catch-stage builder. Helpers put a stationary animal in the stage as the target
// and swipe the ball as a finger would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "creatures/Ball.h"
#include "creatures/ThrowBall.h"
#include "engine/core/Engine.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "scenes/CatchStage.h"
#include "tests/support/CreatureWorld.h"

namespace catchtest {

class CatchWorld : public creaturetest::CreatureWorld {
  protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        mapStage = GameObject::Create("Map Stage");
        stage = GameObject::Create("Catch Stage");
        stage->transform()->localPosition = Vector3(0, -3000, 0);
        GameObject* throwerAt = GameObject::Create("Thrower Position", stage->transform());
        throwerAt->transform()->localPosition = Vector3(0, 1, -6);
        backdrop = GameObject::Create("Camera Backdrop", stage->transform());
        backdrop->SetActive(false);
        hitShown = GameObject::Create("Thrower Target", stage->transform());
        GameObject* point = GameObject::Create("Catch Target", stage->transform());
        point->transform()->localPosition = Vector3(0, 0, 4);
        stage->SetActive(false);
        brain->mapObjects = {nullptr, mapStage};
        brain->herdObjects = {};
        brain->catchObjects = {stage, throwerAt, backdrop, hitShown};
        brain->catchTargetPos = point->transform();
        BuildCatchStage(brain);
        thrower = brain->throwBall.get();
        ASSERT_NE(thrower, nullptr);
    }

    // A revealed animal of that species standing at `local` in the stage, recorded as the defeated
    // animal, as the catch start leaves it.
    EnemyMapAI* standingAnimal(int speciesNo, Vector3 local) {
        EnemyMapAI* ai = animal(speciesNo, stage->transform()->TransformPoint(local));
        ai->insightReveal();
        ai->animalLives = 0;
        brain->enemyMapAIDefeated = ai;
        brain->enemyMapAIObj = ai->transform();
        return ai;
    }

    // Opens the stage, as the catch start does, and waits until a ball is on offer (1 s).
    void openStage() {
        stage->SetActive(true);
        brain->catchOpen = true;
        tickFor(1.1);
        ASSERT_NE(thrower->currentBall.get(), nullptr);
    }

    Camera* camera() const { return thrower->mainCamera.get(); }
    GameObject* ball() const { return thrower->currentBall.get(); }
    Vector2 screenOf(Vector3 world) const {
        const Vector3 s = camera()->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    Vector2 ballOnScreen() const { return screenOf(ball()->transform()->position()); }

    // A finger on the ball that moves `by` pixels (input space, y up) over `frames` frames and lets go.
    void swipe(Vector2 by, int frames) {
        const Vector2 from = ballOnScreen();
        InputInjector::drag(from, from + by, frames);
    }

    // Every ball object in the scene, thrown or on offer.
    int balls() const { return count("Ball(Clone)"); }
    // The newest ball, thrown or on offer; null when there is none.
    GameObject* newestBall() const {
        GameObject* found = nullptr;
        for (auto& o : Engine::instance().objects())
            if (!o->destroyPending() && o->name == "Ball(Clone)") found = o.get();
        return found;
    }
    // A position in the stage's own frame.
    Vector3 local(Vector3 world) const { return stage->transform()->InverseTransformPoint(world); }

    GameObject* mapStage = nullptr;
    GameObject* stage = nullptr;
    GameObject* backdrop = nullptr;
    GameObject* hitShown = nullptr;
    ThrowBall* thrower = nullptr;
};

}  // namespace catchtest
