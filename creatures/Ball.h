#pragma once
// The catch ball of the game. Resting at its spawn point it hops every 5 s; the rest is the shared
// ball of CatchBall. Touching the animal (tag "Enemy") reports one hit to the thrower and removes the
// ball 0.1 s later; first touching the ground (tag "Floor") removes it 3.5 s later. The shadow follows
// the ball on the ground.
//
// An animal whose body is a trigger volume (the map's animals are, so that the alpha walks through
// them) is touched when the ball enters it.
#include "creatures/CatchBall.h"

class ThrowBall;

class Ball : public CatchBall {
  public:
    static constexpr Rules kRules{.hopWait = 5.0f,
                                  .hopRise = 0.2f,
                                  .hopDip = 0.05f,
                                  .riseRate = 3.3333333f,
                                  .fallRate = 2.3333333f,
                                  .settleRate = 3.6666667f,
                                  .spinSpeed = 160,
                                  .windSpan = 0.4f,
                                  .floorWait = 3.5f,
                                  .caughtWait = 0.1f,
                                  .targetTag = "Enemy",
                                  .floorTag = "Floor"};
    Ball() : CatchBall(kRules) {}

    ObjectRef<ThrowBall> throwBall;  // found at start: the thrower on the object "ThrowBall"

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;
    CatchThrower* thrower() const override;

  private:
    void touchedAnimal(GameObject* other);
    bool hitReported_ = false;  // the animal was touched: later touches report nothing
};
