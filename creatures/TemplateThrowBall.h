#pragma once
// The catch template's own thrower: the shared throw of CatchThrower with nothing of the catch around
// it. It knows no controller, chances, rewards or sounds; a throw makes a ball fly at `target`, and a
// new ball is offered 2.0 s after the start and after every throw, whatever the last one hits, so
// several thrown balls may still fly when the next one comes. Its balls (TemplateBall) reach it as the
// single instance; the last one created wins.
//
// `isGameStart` gates the release and the balls' hops, not the press: while it is false a press still
// picks up and drags the ball, and the release neither throws it nor sends it back.
#include "creatures/CatchThrower.h"

class TemplateThrowBall : public CatchThrower {
    FENWISP_MESSAGES();

  public:
    static constexpr Rules kRules{.chargeStep = 0.12f, .spinStep = 40, .ballWait = 2.0f};
    TemplateThrowBall() : CatchThrower(kRules) {}

    static inline ObjectRef<TemplateThrowBall> throwPaperInstance;
    static TemplateThrowBall* Instance() { return throwPaperInstance.get(); }

    // ---- Set in the scene.
    ObjectRef<GameObject> linkedObject;  // moved with the ball while it is dragged; may be empty

    // ---- State.
    Vector3 launcherPos;  // where new balls are placed: the thrower's own position at its start
    bool isGameStart = true;

    void Awake() override;
    void Start() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    // Destroys the ball on offer and offers a new one at once.
    virtual void GetNewBall();
    virtual void ResetPoint();
    virtual bool IsGameStart() const { return isGameStart; }
    virtual void setIsGameStart(bool value) { isGameStart = value; }

  protected:
    Vector3 restPoint() const override { return launcherPos; }
    void spinStarted() override;
    void thrown() override;
};
