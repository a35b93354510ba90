// The catch ball: idle hops with their spin, the glide back after a release that is no throw, the
// curve drift with its wind ramp, and a ball that lands first and rolls into the animal.
#include <algorithm>

#include "engine/core/Time.h"
#include "tests/game/CatchWorld.h"

namespace {

using namespace catchtest;

constexpr int kSheep = 12;

class BallTest : public CatchWorld {
  protected:
    void SetUp() override {
        CatchWorld::SetUp();
        standingAnimal(kSheep, Vector3(0, 0, 8));
        openStage();
        b = ball();
        component = b->GetComponent<Ball>();
        rest = b->transform()->position();
    }
    float height() const { return b->transform()->position().y - rest.y; }

    GameObject* b = nullptr;
    Ball* component = nullptr;
    Vector3 rest;
};

TEST_F(BallTest, ARestingBallHopsEveryFiveSecondsSpinningTheOtherWayEachTime) {
    // The ball was placed two frames ago and started in the last one; its first hop rises 5 s later.
    const float startedAt = Time::time - 0.05f;
    float top = 0, low = 0, firstMove = -1, landed = -1;
    bool spunDuringHop = false;
    const bool leftBefore = component->isRotateLeft;
    while (Time::time < startedAt + 6.5f) {
        tick();
        const float y = height();
        if (y != 0 && firstMove < 0) firstMove = Time::time;
        if (firstMove > 0 && landed < 0 && y == 0) landed = Time::time;
        top = std::max(top, y);
        low = std::min(low, y);
        spunDuringHop = spunDuringHop || component->isRotate;
    }
    EXPECT_NEAR(firstMove - startedAt, 5.05, 0.001) << firstMove << " " << startedAt;
    // Three thousand units down, heights keep about four decimals.
    EXPECT_NEAR(top, 0.2f, 1e-3f);
    EXPECT_NEAR(low, -0.05f, 1e-3f);
    // Rise 0.3 s, fall 3/7 s, settle 3/11 s: about a second.
    EXPECT_NEAR(landed - firstMove, 1.0, 0.11);
    EXPECT_EQ(b->transform()->position(), rest);
    EXPECT_TRUE(spunDuringHop);
    EXPECT_FALSE(component->isRotate);
    EXPECT_NE(component->isRotateLeft, leftBefore);

    // The next hop waits 5 s after this one ended and turns the spin back.
    tickFor(landed + 4.9f - Time::time);
    EXPECT_EQ(height(), 0);
    tickFor(0.3);
    EXPECT_NE(height(), 0);
    EXPECT_EQ(component->isRotateLeft, leftBefore);
}

TEST_F(BallTest, ResetBallGlidesBackInAThirdOfASecondUprightAndHopsAgainFiveSecondsLater) {
    b->SendMessage("SetIsThrowed", true);
    b->transform()->setPosition(rest + Vector3(0.5f, 0.4f, 0));
    component->childBall->localRotation = Quaternion::Euler(40, 0, 30);
    b->SendMessage("ResetBall");
    EXPECT_FALSE(component->isThrowed);
    tickFor(0.15);
    EXPECT_NE(b->transform()->position(), rest);
    tickFor(0.2);
    EXPECT_EQ(b->transform()->position(), rest);
    EXPECT_EQ(component->childBall->localRotation, Quaternion::identity());
    EXPECT_FALSE(component->isRotate);
    tickFor(4.8);
    EXPECT_EQ(height(), 0);
    tickFor(0.3);
    EXPECT_NE(height(), 0);
}

TEST_F(BallTest, ACurvedBallDriftsTowardTheTargetsSideOnceItCoveredATenthOfItsWay) {
    struct Case {
        const char* name;
        bool curved;
        float factor;
    };
    const Case cases[] = {
        {"curved from the right", true, 0.2f}, {"curved from the left", true, -0.2f}, {"straight", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The target 9.5 ahead of the ball: the drift starts 8.5 from it.
        Transform* marker = thrower->targetMarker.get();
        marker->setPosition(Vector3(0, rest.y, 8));
        thrower->target = marker;
        Transform* t = b->transform();
        t->setPosition(Vector3(0, rest.y, -1.5f));
        b->SendMessage("SetIsThrowed", true);
        EXPECT_FLOAT_EQ(component->throwPos, 9.5f);
        if (c.curved) b->SendMessage("SetCurve", c.factor);

        t->setPosition(Vector3(0, rest.y, -0.9f));
        tick(3);
        EXPECT_FLOAT_EQ(t->position().x, 0);
        EXPECT_FALSE(component->isWind);
        t->setPosition(Vector3(0, rest.y, -0.5f));
        tick();
        if (!c.curved) {
            tickFor(1.0);
            EXPECT_FLOAT_EQ(t->position().x, 0);
            EXPECT_FALSE(component->isWind);
            continue;
        }
        EXPECT_TRUE(component->isWind);
        EXPECT_LT(t->position().x * c.factor, 0);
        // The push grows from 0.2 to 5.2 units a second in 0.4 s and stays there.
        tickFor(0.45);
        EXPECT_FLOAT_EQ(component->windFactor, 26);
        const float x = t->position().x;
        tickFor(1.0);
        EXPECT_NEAR(t->position().x - x, -c.factor * 26, 0.11f);
    }
}

TEST_F(BallTest, ABallThatLandsShortAndRollsIntoTheAnimalIsAHitAndGoesAtOnce) {
    EnemyMapAI* near = standingAnimal(kSheep, Vector3(0, 0, 4.2f));
    thrower->target = near->transform();
    // Move the far sheep out of the way.
    for (auto& o : Engine::instance().objects())
        if (o->GetComponent<EnemyMapAI>() && o.get() != near->gameObject())
            o->transform()->setPosition(o->transform()->position() + Vector3(30, 0, 0));
    swipe(Vector2(0, 100), 5);
    ASSERT_TRUE(tickUntil([&] { return thrower->isThrowing == 1; }, 1.0));
    GameObject* flying = newestBall();
    Ball* thrown = flying->GetComponent<Ball>();
    ASSERT_TRUE(tickUntil([&] { return thrown->isInFloor; }, 3.0));
    EXPECT_FALSE(thrower->hitTarget);
    ASSERT_TRUE(tickUntil([&] { return thrower->hitTarget; }, 3.0));
    EXPECT_EQ(brain->catchXP, 3);
    tickFor(0.15);
    EXPECT_EQ(newestBall(), nullptr);
}

}  // namespace
