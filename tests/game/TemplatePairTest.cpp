// The catch template's thrower and ball on their stand-alone stage: balls every 2.0 s that coexist in
// flight, the curve charge of 0.12 a frame, the game-start gate of the release and the hops, the first
// touch of the floor or the target, and a thrower without a target.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "creatures/TemplateBall.h"
#include "creatures/TemplateThrowBall.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/Time.h"
#include "engine/gui/Screen.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "scenes/TemplateStage.h"
#include "tests/support/GuiProbe.h"
#include "tests/support/SimulatedClock.h"

namespace {

class TemplatePairTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        ResetHeadlessGui();
        thrower = BuildTemplateStage();
        target = thrower->target->gameObject();
        tick();  // the first frame runs at time 0: the thrower starts
    }
    void TearDown() override {
        Engine::reset();
        InputInjector::clear();
    }

    void tick(int frames = 1) { clock.tick(frames); }
    void tickFor(double seconds) { clock.tickFor(seconds); }
    bool tickUntil(const std::function<bool()>& pred, double seconds) {
        return clock.tickUntil(pred, seconds);
    }
    const SimulatedClock clock{kDt};

    GameObject* ball() const { return thrower->currentBall.get(); }
    int balls() const {
        int n = 0;
        for (auto& o : Engine::instance().objects())
            if (!o->destroyPending() && o->name == "Ball(Clone)") ++n;
        return n;
    }
    Vector2 ballOnScreen() const {
        const Vector3 s = thrower->mainCamera->WorldToScreenPoint(ball()->transform()->position());
        return Vector2(s.x, s.y);
    }
    // A finger on the ball that moves `by` pixels (input space, y up) over `frames` frames and lets go.
    void swipe(Vector2 by, int frames) {
        const Vector2 from = ballOnScreen();
        InputInjector::drag(from, from + by, frames);
    }
    // Until a ball is on offer and the press collider has moved onto it (the frame after).
    void waitForBall() {
        ASSERT_TRUE(tickUntil([&] { return ball() != nullptr; }, 2.5));
        tick();
    }

    // A ball of the thrower's template, placed and thrown by hand.
    TemplateBall* looseBall(Vector3 at, Vector3 velocity, bool gravity) {
        GameObject* b = Instantiate(thrower->ball, at, Quaternion::identity());
        tick();  // it starts
        b->SendMessage("SetIsThrowed", true);
        auto* body = b->GetComponent<Rigidbody>();
        body->useGravity = gravity;
        body->velocity = velocity;
        return b->GetComponent<TemplateBall>();
    }

    TemplateThrowBall* thrower = nullptr;
    GameObject* target = nullptr;
};

TEST_F(TemplatePairTest, BallsComeTwoSecondsAfterTheStartAndAfterEveryThrowSoThrownBallsFlyTogether) {
    EXPECT_EQ(TemplateThrowBall::Instance(), thrower);
    tickFor(1.9);
    EXPECT_EQ(balls(), 0);
    tickFor(0.15);
    ASSERT_NE(ball(), nullptr);
    EXPECT_EQ(ball()->transform()->position(), thrower->launcherPos);
    EXPECT_FALSE(ball()->GetComponent<Collider>()->enabled);

    // A steep flick: the ball flies over the board and is in the air for more than 2 s.
    GameObject* first = ball();
    swipe(Vector2(0, 160), 4);
    ASSERT_TRUE(tickUntil([&] { return ball() == nullptr; }, 0.5));
    const float thrownAt = Time::time;
    EXPECT_TRUE(first->GetComponent<Collider>()->enabled);
    EXPECT_TRUE(first->GetComponent<Rigidbody>()->useGravity);
    ASSERT_TRUE(tickUntil([&] { return ball() != nullptr; }, 2.5));
    EXPECT_NEAR(Time::time - thrownAt, 2.0, 0.02);
    tick();
    EXPECT_FALSE(first->GetComponent<TemplateBall>()->isInFloor);
    EXPECT_EQ(balls(), 2);

    // Nothing waits for the first one: the second goes at once.
    swipe(Vector2(0, 160), 4);
    ASSERT_TRUE(tickUntil([&] { return ball() == nullptr; }, 0.5));
    EXPECT_EQ(balls(), 2);
    tickFor(0.2);
    EXPECT_FALSE(first->destroyPending());
}

TEST_F(TemplatePairTest, CirclingTheHeldBallSeventeenFramesOfEachKindChargesACurve) {
    struct Case {
        int xFrames, yFrames;
        bool charged;
    };
    const Case cases[] = {{17, 17, true}, {16, 17, false}, {17, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xFrames) + " x and " + std::to_string(c.yFrames) + " y frames");
        TearDown();
        SetUp();
        waitForBall();
        GameObject* b = ball();
        Transform* inner = b->transform()->Find("Ball");
        thrower->currentBallChild = inner;
        thrower->isGettingDirection = true;
        Transform* t = b->transform();
        auto step = [&](Vector3 by) {
            t->setPosition(t->position() + by);
            tick();
        };
        step(Vector3(0.05f, 0, 0));  // the first movement only starts the tracking
        // The inner ball turns 40 degrees a frame about its z axis.
        EXPECT_NEAR(Mathf::Abs(Mathf::DeltaAngle(0, inner->localEulerAngles().z)), 40, 0.01f);
        for (int i = 0; i < c.xFrames; ++i) step(Vector3(0.05f, -0.01f, 0));
        for (int i = 0; i < c.yFrames; ++i) step(Vector3(-0.01f, 0.05f, 0));
        EXPECT_EQ(thrower->isCurveThrow, c.charged);
        EXPECT_EQ(thrower->curveParticle->gameObject()->activeSelf(), c.charged);
    }
}

TEST_F(TemplatePairTest, BeforeTheGameStartsTheBallRestsAndAReleaseNeitherThrowsNorSendsItBack) {
    thrower->setIsGameStart(false);
    waitForBall();
    GameObject* b = ball();
    const Vector3 rest = thrower->launcherPos;
    // No hop, but every 3.0 s it is put back on its rest point.
    float highest = 0;
    for (int i = 0; i < static_cast<int>(3.5 / kDt); ++i) {
        tick();
        highest = Mathf::Max(highest, b->transform()->position().y - rest.y);
    }
    EXPECT_EQ(highest, 0);
    b->transform()->setPosition(rest + Vector3(0.3f, 0, 0));
    tickFor(3.0);
    EXPECT_EQ(b->transform()->position(), rest);

    // The press still picks it up and the drag moves it (and the linked halo) ...
    swipe(Vector2(0, 160), 4);
    tick(7);
    const Vector3 dropped = b->transform()->position();
    EXPECT_GT(dropped.y, rest.y + 0.5f);
    EXPECT_EQ(thrower->linkedObject->transform()->position(), dropped);
    // ... but the release lets go without a throw, a glide back or a new ball.
    EXPECT_FALSE(thrower->IsGettingDirection());
    EXPECT_EQ(ball(), b);
    EXPECT_FALSE(b->GetComponent<Collider>()->enabled);
    EXPECT_FALSE(b->GetComponent<Rigidbody>()->useGravity);
    tickFor(3.5);
    EXPECT_EQ(b->transform()->position(), dropped);
    EXPECT_EQ(balls(), 1);

    // Once the game starts, the next flick throws it from where it was left.
    thrower->setIsGameStart(true);
    swipe(Vector2(0, 100), 4);
    EXPECT_TRUE(tickUntil([&] { return ball() == nullptr; }, 0.5));
}

TEST_F(TemplatePairTest, TheFirstTouchDecidesTheTargetBlinksOutOnAHitAndStandsAfterTheFloor) {
    // Straight into the board: the board is off for half a second and the ball goes with it.
    TemplateBall* hit = looseBall(Vector3(0, 1.2f, 2), Vector3(0, 0, 10), false);
    ObjectRef<GameObject> hitBall = hit->gameObject();
    ASSERT_TRUE(tickUntil([&] { return hit->isInFloor; }, 1.0));
    const float touchedAt = Time::time;
    EXPECT_FALSE(target->activeSelf());
    ASSERT_TRUE(tickUntil([&] { return target->activeSelf(); }, 1.0));
    EXPECT_NEAR(Time::time - touchedAt, 0.5, 0.02);
    // The ball went in that frame.
    EXPECT_EQ(hitBall.get(), nullptr);

    // Along the floor into the board: the floor counted first, so the board stays and the curve ends.
    TemplateBall* rolled = looseBall(Vector3(0, 0.21f, 3.5f), Vector3(0, 0, 12), true);
    rolled->SendMessage("SetCurve", 0.2f);
    ObjectRef<GameObject> rolledBall = rolled->gameObject();
    ASSERT_TRUE(tickUntil([&] { return rolled->isInFloor; }, 0.2));
    const float landedAt = Time::time;
    ASSERT_TRUE(tickUntil([&] { return !rolled->isCurve; }, 0.45));
    EXPECT_TRUE(target->activeSelf());
    ASSERT_TRUE(tickUntil([&] { return rolledBall.get() == nullptr; }, 1.0));
    EXPECT_NEAR(Time::time - landedAt, 0.5, 0.02);
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(TemplatePairTest, WithoutATargetAChargedReleaseThrowsStraight) {
    waitForBall();
    GameObject* b = ball();
    thrower->target = nullptr;
    b->SendMessage("SetIsThrowed", true);
    EXPECT_FLOAT_EQ(b->GetComponent<TemplateBall>()->throwPos, 0);
    const Vector3 at = b->transform()->position();
    const float now = Time::time;
    thrower->ballPos = {at - Vector3(0, 0.3f, 0), at - Vector3(0, 0.2f, 0), at - Vector3(0, 0.1f, 0), at};
    thrower->ballTime = {now - 0.3f, now - 0.2f, now - 0.1f, now};
    thrower->lastPos = at - Vector3(0, 0.01f, 0);
    thrower->startPos = at;
    thrower->isCurveThrow = true;
    thrower->OnMouseUp();
    EXPECT_EQ(ball(), nullptr);
    TemplateBall* thrown = b->GetComponent<TemplateBall>();
    EXPECT_FALSE(thrown->isCurve);
    // Velocity (0, 0.2 / 0.2 / 2, 0.2 / 0.2): no curve lowered its depth to 2.3.
    const Vector3 v = b->GetComponent<Rigidbody>()->pendingAcceleration / thrower->factor;
    EXPECT_NEAR(v.y, 0.5f, 1e-3f);
    EXPECT_NEAR(v.z, 1.0f, 1e-3f);
}

TEST_F(TemplatePairTest, ARestingBallHopsATenthUpEveryThreeSeconds) {
    waitForBall();
    GameObject* b = ball();
    TemplateBall* component = b->GetComponent<TemplateBall>();
    const float placedAt = Time::time;
    const Vector3 rest = b->transform()->position();
    float firstMove = -1, top = 0, low = 0;
    while (Time::time < placedAt + 4.5f) {
        tick();
        const float y = b->transform()->position().y - rest.y;
        if (y != 0 && firstMove < 0) firstMove = Time::time;
        top = Mathf::Max(top, y);
        low = Mathf::Min(low, y);
    }
    EXPECT_NEAR(firstMove - placedAt, 3.0, 0.04);
    EXPECT_NEAR(top, 0.1f, 1e-4f);
    EXPECT_NEAR(low, -0.05f, 1e-4f);
    EXPECT_FALSE(component->isRotate);
    EXPECT_EQ(b->transform()->position(), rest);
}

}  // namespace
