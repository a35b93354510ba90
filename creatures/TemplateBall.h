#pragma once
// The catch template's own ball: the shared ball of CatchBall, reaching its thrower as
// TemplateThrowBall's single instance. It hops every 3.0 s while the game has started (and is put back
// on its rest point every 3.0 s while it has not), spins fast in flight, and reacts to the tags
// "target" and "floor". The first touch decides: the ground removes it 0.5 s later; the target blinks
// out for half a second and the ball goes with it. A later touch of the target only straightens the
// ball's path.
#include "creatures/CatchBall.h"

class TemplateBall : public CatchBall {
  public:
    static constexpr Rules kRules{.hopWait = 3.0f,
                                  .hopRise = 0.1f,
                                  .hopDip = 0.05f,
                                  .riseRate = 3.3333333f,
                                  .fallRate = 2.3333333f,
                                  .settleRate = 3.6666667f,
                                  .spinSpeed = 660,
                                  .windSpan = 0.5f,
                                  .floorWait = 0.5f,
                                  .caughtWait = 0.5f,
                                  .targetTag = "target",
                                  .floorTag = "floor"};
    TemplateBall() : CatchBall(kRules) {}

    Vector3 initialScale;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider* other) override;
    CatchThrower* thrower() const override;
    // Ramps the drift down from 26 to 0 over t seconds; nothing starts it.
    virtual Routine windReverse(float t);

  protected:
    bool hopsAllowed() const override;
    void caught(GameObject* creature) override;

  private:
    void touched(GameObject* other);
};
