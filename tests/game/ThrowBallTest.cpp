// The catch thrower: activation, swipes that hit and miss a standing animal, releases that are no
// throw, the release velocity with its clamps and curve, curve charging, and the one hit per throw.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/game/CatchWorld.h"

namespace {

using namespace catchtest;

// Drives the catch thrower through scripted swipes and simulated time and checks what the player
// would notice: chances, rewards, sounds, balls and the stage closing. Most tests place one animal
// eight units ahead, open the stage and then swipe, so the animal has to exist before the stage
// opens. A throw moves isThrowing from 0 to 1 in flight and 2 once the flight time is over; a miss
// with chances left brings it back to 0 for the next ball. The velocity and curve tests skip the
// swipe and write the thrower's tracking fields directly, to get exact numbers.
constexpr int kSheep = 12;

class ThrowBallTest : public CatchWorld {
  protected:
    // An upward flick of 140 pixels in five frames: the ball flies about 13 units.
    static constexpr float kFlick = 140;
    // An upward flick of 60 pixels: the ball lands and stops short, near the thrower.
    static constexpr float kShort = 60;

    // Returns at the tick where the flight begins, so callers can measure times from it. A failed
    // assertion leaves only this helper, not the calling test.
    void throwAndWaitForFlight(float pixels) {
        swipe(Vector2(0, pixels), 5);
        ASSERT_TRUE(tickUntil([&] { return thrower->isThrowing == 1; }, 1.0));
    }
    bool stageOn() const { return stage->activeSelf(); }
};

TEST_F(ThrowBallTest, EachActivationResetsTheCatchValuesAndOffersABallAfterOneSecond) {
    standingAnimal(kSheep, Vector3(0, 0, 8));
    // Values that differ from the expected defaults, so that a reset that skipped one of them
    // would show.
    brain->catchChances = 0;
    brain->catchXP = brain->catchSE = 9;
    brain->catchXPBONUS = brain->catchSEBONUS = 5;
    brain->catchBonusText = "yes";
    brain->showCatchRewardIcon = true;
    stage->SetActive(true);
    // No tick has run since the activation, so the reset must happen inside SetActive itself.
    EXPECT_EQ(brain->catchStatus, -1);
    EXPECT_EQ(brain->catchChances, 3);
    EXPECT_EQ(brain->catchXP, 1);
    EXPECT_EQ(brain->catchSE, 1);
    EXPECT_EQ(brain->catchXPBONUS, 0);
    EXPECT_EQ(brain->catchSEBONUS, 0);
    EXPECT_EQ(brain->catchBonusText, "no");
    EXPECT_FALSE(brain->showCatchRewardIcon);
    EXPECT_FALSE(hitShown->activeSelf());

    // The two waits bracket the one-second delay: no ball at 0.95 s, one ball by 1.05 s.
    tickFor(0.95);
    EXPECT_EQ(balls(), 0);
    tickFor(0.1);
    ASSERT_NE(ball(), nullptr);
    EXPECT_EQ(balls(), 1);
    EXPECT_EQ(ball()->transform()->position(), thrower->startPosOrigin);
    // The collider stays off while the ball is only offered; the next test finds it on in flight.
    EXPECT_FALSE(ball()->GetComponent<Collider>()->enabled);
    tick();
    EXPECT_TRUE(thrower->ballShadow->activeSelf());
    // The ball appears before the catch is open for play: the status is still -1 here and turns 0
    // only within the next 0.9 s, together with the run button.
    EXPECT_EQ(brain->catchStatus, -1);
    tickFor(0.9);
    EXPECT_EQ(brain->catchStatus, 0);
    EXPECT_TRUE(thrower->showRunButton);
}

TEST_F(ThrowBallTest, AnUpwardSwipeHitsAStandingAnimalAndOpensTheResultsTwoSecondsLater) {
    EnemyMapAI* ai = standingAnimal(kSheep, Vector3(0, 0, 8));
    openStage();
    EXPECT_EQ(thrower->target.get(), ai->transform());
    throwAndWaitForFlight(kFlick);
    // The chance is spent when the flight begins, not when the outcome is known: 3 becomes 2
    // before any hit.
    EXPECT_EQ(brain->catchChances, 2);
    EXPECT_EQ(played(25), 1);
    EXPECT_EQ(played(26), 1);
    // The thrower lets go of the ball at the throw, so the flying one has to be looked up as the
    // newest ball.
    EXPECT_EQ(thrower->currentBall.get(), nullptr);
    GameObject* flying = newestBall();
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->GetComponent<Collider>()->enabled);
    EXPECT_TRUE(flying->GetComponent<Rigidbody>()->useGravity);

    ASSERT_TRUE(tickUntil([&] { return thrower->hitTarget; }, 2.0));
    const float hitAt = Time::time;
    // A hit on throw 1 of 3: 1 + 2 experience, 2 + combat bonus 1 + 1 energy; no curve.
    EXPECT_EQ(brain->catchXP, 3);
    // 1 at activation plus 3 for this hit, made up of 2 and the combat bonus of 1.
    EXPECT_EQ(brain->catchSE, 4);
    EXPECT_EQ(brain->catchXPBONUS, 0);
    EXPECT_EQ(brain->catchSEBONUS, 0);
    EXPECT_EQ(brain->catchBonusText, "no");
    EXPECT_EQ(played(24), 1);
    EXPECT_EQ(played(9), 0);
    EXPECT_TRUE(hitShown->activeSelf());
    EXPECT_FALSE(thrower->showRunButton);

    // The ball that hit is gone within 0.15 s, long before the results open.
    tickFor(0.15);
    EXPECT_EQ(balls(), 0);
    ASSERT_TRUE(tickUntil([&] { return brain->catchStatus == 1; }, 3.0));
    EXPECT_NEAR(Time::time - hitAt, 2.0, 0.051);

    // The flight time runs out without a miss: no sound, no new ball.
    tickFor(3.0);
    EXPECT_EQ(played(22), 0);
    EXPECT_EQ(played(23), 0);
    EXPECT_EQ(balls(), 0);
    // The hit leaves the state at 2. Going back to 0, as a miss does, would offer another ball.
    EXPECT_EQ(thrower->isThrowing, 2);
}

TEST_F(ThrowBallTest, AShortSwipeMissesAndTheNextBallComesOneSecondAfterTheFlightTime) {
    standingAnimal(kSheep, Vector3(0, 0, 8));
    openStage();
    throwAndWaitForFlight(kShort);
    // Times below count from the start of the flight: the flight time ends at 4.0 s, the miss is
    // handled at 4.1 s and the next ball is there at 5.1 s.
    const float thrownAt = Time::time;
    EXPECT_TRUE(tickUntil([&] { return thrower->isThrowing == 2; }, 5.0));
    EXPECT_NEAR(Time::time - thrownAt, 4.0, 0.051);
    EXPECT_FALSE(thrower->hitTarget);
    EXPECT_TRUE(tickUntil([&] { return played(22) == 1; }, 1.0));
    EXPECT_NEAR(Time::time - thrownAt, 4.1, 0.051);
    // The miss sound and the return to 0 come in the same step, 0.1 s after the state turned 2.
    EXPECT_EQ(thrower->isThrowing, 0);
    EXPECT_EQ(brain->catchChances, 2);
    EXPECT_TRUE(tickUntil([&] { return thrower->currentBall.get() != nullptr; }, 2.0));
    EXPECT_NEAR(Time::time - thrownAt, 5.1, 0.051);
    EXPECT_EQ(brain->catchStatus, 0);
    EXPECT_TRUE(stageOn());
}

TEST_F(ThrowBallTest, AMissOnTheLastChanceEndsTheCatchWithoutResults) {
    EnemyMapAI* ai = standingAnimal(kSheep, Vector3(0, 0, 8));
    openStage();
    // With one chance left the throw itself brings the count to 0, and the miss then ends the
    // catch. guiStatus starts at 3 so that its change to 2 can be seen.
    brain->catchChances = 1;
    brain->guiStatus = 3;
    throwAndWaitForFlight(kShort);
    EXPECT_EQ(brain->catchChances, 0);
    ASSERT_TRUE(tickUntil([&] { return !stageOn(); }, 5.0));
    // The last miss has its own sound, 23, in place of the 22 of a miss with chances left.
    EXPECT_EQ(played(23), 1);
    EXPECT_EQ(played(22), 0);
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_TRUE(mapStage->activeSelf());
    EXPECT_NE(brain->catchStatus, 1);
    // The animal escapes.
    tickFor(2.7);
    EXPECT_EQ(labelText(ai), "Spirit escaped!");
}

TEST_F(ThrowBallTest, AReleaseThatIsNoThrowKeepsTheChanceAndTheBallGlidesBack) {
    struct Case {
        const char* name;
        Vector2 by;
    };
    const Case cases[] = {
        {"still under the finger", Vector2(0, 0)},
        {"downward", Vector2(0, -120)},
        {"too small", Vector2(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp and TearDown once per test, so the loop calls them by hand to
        // give the next case a fresh world. The last world is taken down by the framework.
        TearDown();
        SetUp();
        standingAnimal(kSheep, Vector3(0, 0, 8));
        openStage();
        // Kept to prove that the same ball comes back, not a replacement.
        GameObject* offered = ball();
        swipe(c.by, 5);
        tick(7);
        EXPECT_EQ(thrower->isThrowing, 0);
        EXPECT_EQ(brain->catchChances, 3);
        EXPECT_EQ(played(25), 0);
        EXPECT_FALSE(thrower->IsGettingDirection());
        // Time for the glide to finish. Position and child rotation are then compared exactly, so
        // the ball must end on its start values, not merely near them.
        tickFor(0.35);
        EXPECT_EQ(ball(), offered);
        EXPECT_EQ(offered->transform()->position(), thrower->startPosOrigin);
        EXPECT_EQ(offered->GetComponent<Ball>()->childBall->localRotation, Quaternion::identity());
    }
}

TEST_F(ThrowBallTest, TheReleaseVelocityIsTheFlickOverTheThirdNewestSampleHalvedSidewaysClampedAndCurved) {
    struct Case {
        const char* name;
        Vector3 d;  // movement since the sample the release measures from, over 0.1 s
        bool curve;
        Vector3 v;  // the throw velocity
    };
    // The expected values follow from d / 0.1 s: x and y are halved, and depth is the length of
    // the unhalved velocity. For (0.4, 0.3) that is (4, 3), giving 2, 1.5 and depth 5. For (2, 1)
    // the halves 10 and 5 are cut to 3 and 4, and depth 22.4 to 6. A curve takes 0.1 off the
    // depth, then 2.3 is the least: 2 - 0.1 = 1.9 becomes 2.3.
    const Case cases[] = {
        {"straight up", Vector3(0, 0.3f, 0), false, Vector3(0, 1.5f, 3)},
        {"up and to the right", Vector3(0.4f, 0.3f, 0), false, Vector3(2, 1.5f, 5)},
        {"too fast: clamped", Vector3(2, 1, 0), false, Vector3(3, 4, 6)},
        {"curved, slow: depth raised to 2.3", Vector3(0, 0.2f, 0), true, Vector3(0, 1, 2.3f)},
        {"curved: depth less 0.1", Vector3(0, 0.3f, 0), true, Vector3(0, 1.5f, 2.9f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        standingAnimal(kSheep, Vector3(0, 0, 8));
        openStage();
        tick();
        GameObject* b = ball();
        const Vector3 at = b->transform()->position();
        // Five samples 0.1 s apart; the third-newest lies d below the ball; the older ones would give
        // another velocity.
        const float now = Time::time;
        thrower->ballPos = {at - c.d * 3, at - c.d * 2, at - c.d, at - c.d * 0.5f, at};
        thrower->ballTime = {now - 0.3f, now - 0.2f, now - 0.1f, now - 0.05f, now};
        // Makes the last movement a small step up, since a release while still or moving down is
        // no throw.
        thrower->lastPos = at - Vector3(0, 0.01f, 0);
        thrower->startPos = at;
        thrower->isCurveThrow = c.curve;
        // Called directly, with no tick before it, so the samples written above are the ones the
        // release reads.
        thrower->OnMouseUp();
        ASSERT_EQ(thrower->isThrowing, 1);
        // The throw is applied as velocity times factor; dividing gives the velocity back. It is
        // read before the next tick, while the acceleration is still pending.
        const Vector3 v = b->GetComponent<Rigidbody>()->pendingAcceleration / thrower->factor;
        EXPECT_NEAR(v.x, c.v.x, 1e-3f);
        EXPECT_NEAR(v.y, c.v.y, 1e-3f);
        EXPECT_NEAR(v.z, c.v.z, 1e-3f);
        Ball* thrown = b->GetComponent<Ball>();
        EXPECT_EQ(thrown->isCurve, c.curve);
        // The ball stands in line with the animal: the curve bends toward -x.
        if (c.curve) {
            EXPECT_FLOAT_EQ(thrown->curveFactore, 0.2f);
        }
        EXPECT_TRUE(thrown->isThrowed);
        EXPECT_TRUE(thrown->isRotate);
    }
}

TEST_F(ThrowBallTest, CirclingTheHeldBallTwelveFramesOfEachKindChargesACurve) {
    struct Case {
        int xFrames, yFrames;
        bool charged;
    };
    // Both counts must reach 12: 11 on either axis is not enough, and 20 on one does no harm.
    const Case cases[] = {{12, 12, true}, {11, 12, false}, {12, 11, false}, {20, 12, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xFrames) + " x and " + std::to_string(c.yFrames) + " y frames");
        TearDown();
        SetUp();
        standingAnimal(kSheep, Vector3(0, 0, 8));
        openStage();
        GameObject* b = ball();
        // Stands in for a press on the ball, so the test can move the ball itself without a
        // pointer.
        thrower->currentBallChild = b->transform()->Find("Ball");
        thrower->isGettingDirection = true;
        Transform* t = b->transform();
        auto step = [&](Vector3 by) {
            t->setPosition(t->position() + by);
            tick();
        };
        step(Vector3(0.05f, 0, 0));  // the first movement only starts the tracking
        // Both axes move in a step, but the larger one decides its kind: 0.05 against 0.01 makes
        // this an x frame.
        for (int i = 0; i < c.xFrames; ++i) step(Vector3(0.05f, -0.01f, 0));
        for (int i = 0; i < c.yFrames; ++i) step(Vector3(-0.01f, 0.05f, 0));
        EXPECT_EQ(thrower->isCurveThrow, c.charged);
        ParticleSystem* ps = thrower->curveParticle.get();
        EXPECT_EQ(ps->gameObject()->activeSelf(), c.charged);
        // The sound plays once when the charge is reached and is not repeated by further frames.
        EXPECT_EQ(thrower->soundCurve->GetComponent<AudioSource>()->timesPlayed(), c.charged ? 1 : 0);
        if (c.charged) {
            EXPECT_TRUE(ps->isPlaying());
            EXPECT_EQ(ps->transform()->position(), t->position());
        }
    }
}

TEST_F(ThrowBallTest, AHeldBallThatStopsSpinsDownAndLosesItsCharge) {
    standingAnimal(kSheep, Vector3(0, 0, 8));
    openStage();
    GameObject* b = ball();
    thrower->currentBallChild = b->transform()->Find("Ball");
    thrower->isGettingDirection = true;
    Transform* t = b->transform();
    // 13 steps because the first only starts the tracking, which leaves 12 x frames.
    for (int i = 0; i < 13; ++i) {
        t->setPosition(t->position() + Vector3(0.05f, -0.01f, 0));
        tick();
    }
    for (int i = 0; i < 12; ++i) {
        t->setPosition(t->position() + Vector3(-0.01f, 0.05f, 0));
        tick();
    }
    ASSERT_TRUE(thrower->isCurveThrow);
    EXPECT_FLOAT_EQ(thrower->rotationSpeed, 2);
    tick();  // still: the spin-down starts, over 0.5 s
    EXPECT_FALSE(thrower->isStartRoate);
    // The two waits bracket the 0.5 s spin-down: the charge still holds at about 0.35 s and is
    // gone by about 0.55 s.
    tickFor(0.35);
    EXPECT_TRUE(thrower->isCurveThrow);
    tickFor(0.2);
    EXPECT_FALSE(thrower->isCurveThrow);
    // The frame total is cleared as well, so a new charge has to start from nothing.
    EXPECT_FLOAT_EQ(thrower->totalX, 0);
    EXPECT_FLOAT_EQ(thrower->rotationSpeed, 100);
    EXPECT_FALSE(thrower->curveParticle->gameObject()->activeSelf());
}

TEST_F(ThrowBallTest, AHitCountsOnceAndOnlyWhileItsBallIsInFlight) {
    standingAnimal(kSheep, Vector3(0, 0, 8));
    openStage();
    throwAndWaitForFlight(kFlick);
    ASSERT_TRUE(tickUntil([&] { return thrower->hitTarget; }, 2.0));
    // The ball touches the animal again (a bounce), or reports once more: nothing more is given.
    thrower->BallHitTarget(true);
    tick();
    // Same totals as after a single hit: 1 + 2 and 1 + 3.
    EXPECT_EQ(brain->catchXP, 3);
    EXPECT_EQ(brain->catchSE, 4);
    EXPECT_EQ(brain->catchXPBONUS, 0);
    EXPECT_EQ(brain->catchBonusText, "no");
    EXPECT_EQ(played(24), 1);

    // A ball of a missed throw that touches the animal after the flight time counts for nothing.
    TearDown();
    SetUp();
    standingAnimal(kSheep, Vector3(0, 0, 8));
    openStage();
    throwAndWaitForFlight(kShort);
    ASSERT_TRUE(tickUntil([&] { return thrower->isThrowing == 2; }, 5.0));
    thrower->BallHitTarget(false);
    // Long enough to pass the 0.1 s between the end of the flight time and the handling of the
    // miss, so sound 22 proves that the throw still counted as a miss.
    tickFor(0.15);
    EXPECT_FALSE(thrower->hitTarget);
    EXPECT_EQ(brain->catchXP, 1);
    EXPECT_EQ(played(24), 0);
    EXPECT_EQ(played(22), 1);
    EXPECT_FALSE(hitShown->activeSelf());
}

TEST_F(ThrowBallTest, PressesDoNothingUnderAPopupOrInFlightAndEndTheCatchWhenTheAnimalIsGone) {
    EnemyMapAI* ai = standingAnimal(kSheep, Vector3(0, 0, 8));
    openStage();
    // A non-zero messageStatus stands for an open popup; the whole swipe must then pass without a
    // press being taken.
    brain->messageStatus = 5;
    swipe(Vector2(0, kFlick), 5);
    tick(7);
    EXPECT_FALSE(thrower->ObjectMouseDown);
    EXPECT_EQ(thrower->isThrowing, 0);
    EXPECT_EQ(brain->catchChances, 3);

    brain->messageStatus = 0;
    brain->guiStatus = 3;
    // The tick lets the destruction take effect before the next press.
    Destroy(ai->gameObject());
    tick();
    // Here the press finds no animal and closes the stage at once, without spending a chance.
    swipe(Vector2(0, kFlick), 5);
    tick(2);
    EXPECT_FALSE(stage->activeSelf());
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(brain->catchChances, 3);
}

}  // namespace
