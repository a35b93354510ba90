// The flick catcher on its stage: the activation, the timeline of mode 1 (every release a hit 4.1 s
// later), the flick force, the judgement by distance with its sounds, the distance colours and the
// marker's blend, and the guards of the press.
#include <cmath>
#include <functional>
#include <string>

#include "creatures/Catcher.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "scenes/FlickStage.h"
#include "tests/support/CreatureWorld.h"

namespace {

constexpr int kLabrador = 28;

// Each test begins as after a won fight: an animal with no lives left stands revealed at the catch
// target, the map is on guiStatus 2 or later, and the stage is built but not yet open.
class CatcherTest : public creaturetest::CreatureWorld {
  protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        mapStage = GameObject::Create("Map Stage");
        stage = GameObject::Create("Flick Stage");
        hitShown = GameObject::Create("Thrower Target", stage->transform());
        spot = GameObject::Create("Catch Target", stage->transform())->transform();
        // The ball's rest point lies about 8 units from this spot. The blend test counts on that
        // distance, so moving either one changes its numbers.
        spot->localPosition = Vector3(0, 0, 4);
        // Left inactive so that each test brings about the activation, and with it the reset of
        // the catch values, by its own SetActive(true).
        stage->SetActive(false);
        brain->mapObjects = {nullptr, mapStage};
        // The positions count here: the stage is at index 0 and the object that a hit shows at
        // index 3. The nulls keep the places between them.
        brain->catchObjects = {stage, nullptr, nullptr, hitShown};
        brain->catchTargetPos = spot;
        catcher = BuildFlickStage(brain);
        ASSERT_NE(catcher, nullptr);
        EnemyMapAI* ai = animal(kLabrador, spot->position());
        ai->insightReveal();
        ai->animalLives = 0;
        brain->enemyMapAIDefeated = ai;
        brain->enemyMapAIObj = ai->transform();
        brain->guiStatus = 3;
    }

    // Opens the stage as the catch start does.
    void open() {
        stage->SetActive(true);
        brain->catchOpen = true;
        // 2.05 s outlasts the two seconds during which catchStatus is still -1.
        tickFor(2.05);
    }
    Vector2 onScreen(Vector3 world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    Vector2 ballOnScreen() const { return onScreen(catcher->transform()->position()); }
    // Presses the ball and lets go `by` pixels away (input space) `frames` frames later.
    void flick(Vector2 by, int frames) {
        // The start point is taken from where the ball is now, so a flick follows a ball that has
        // moved. The press and release arrive with the coming frames, so the test must tick
        // afterwards.
        const Vector2 from = ballOnScreen();
        InputInjector::drag(from, from + by, frames);
    }
    Rigidbody* body() const { return catcher->GetComponent<Rigidbody>(); }
    bool shown() const { return catcher->GetComponent<Renderer>()->enabled; }

    GameObject* mapStage = nullptr;
    GameObject* stage = nullptr;
    GameObject* hitShown = nullptr;
    Transform* spot = nullptr;
    Catcher* catcher = nullptr;
};

TEST_F(CatcherTest, EachActivationResetsTheChancesAndShowsTheControlsTwoSecondsLater) {
    // Every value starts out different from what the reset gives, so a field that the activation
    // leaves alone shows up as such.
    brain->catchChances = 0;
    brain->catchXP = brain->catchSE = 9;
    brain->catchXPBONUS = brain->catchSEBONUS = 5;
    brain->catchBonusText = "yes";
    // The checks below run before any tick, so the reset has to happen within the activation
    // itself and not in a later update.
    stage->SetActive(true);
    EXPECT_EQ(brain->catchStatus, -1);
    EXPECT_EQ(brain->catchChances, 3);
    EXPECT_EQ(brain->catchXP, 1);
    EXPECT_EQ(brain->catchSE, 1);
    // The curve bonus is no business of this catcher.
    EXPECT_EQ(brain->catchXPBONUS, 5);
    EXPECT_EQ(brain->catchBonusText, "yes");
    EXPECT_EQ(catcher->transform()->position(), catcher->startPosOrigin);
    EXPECT_EQ(catcher->xMat->color, Color::white());
    // 1.95 s and then 0.1 s more put the two-second mark between two checks: catchStatus is still
    // -1 before it and 0 after it.
    tickFor(1.95);
    EXPECT_EQ(brain->catchStatus, -1);
    tickFor(0.1);
    EXPECT_EQ(brain->catchStatus, 0);
    EXPECT_TRUE(catcher->showRunButton);
}

TEST_F(CatcherTest, InModeOneEveryReleaseIsAHitFourPointOneSecondsLater) {
    struct Case {
        int combatBonus;
        int energy;  // the bonus times (the two chances left + 1)
    };
    for (const Case& c : {Case{0, 0}, Case{1, 3}, Case{2, 6}}) {
        SCOPED_TRACE("combat bonus " + std::to_string(c.combatBonus));
        // A fresh world for each case brings the sound counts, the chances and the stage back to
        // their start; otherwise the counts of 1 below would add up over the cases.
        TearDown();
        SetUp();
        brain->combatSEBonus = c.combatBonus;
        open();
        const Vector3 rest = catcher->transform()->position();
        flick(Vector2(0, 150), 3);
        ASSERT_TRUE(tickUntil([&] { return catcher->isThrowing == 1; }, 0.5));
        // Read just after the frame that took the release; the times below are measured from here,
        // hence their tolerance.
        const float releasedAt = Time::time;
        EXPECT_EQ(brain->catchChances, 2);
        EXPECT_EQ(played(25), 1);
        EXPECT_EQ(played(26), 1);
        tick(3);
        // Nothing flies.
        EXPECT_EQ(catcher->transform()->position(), rest);

        // The sequence after the release is isThrowing 2 at 4.0 s, the hit with sound 24 at 4.1 s,
        // and catchStatus 1 at 6.1 s, two seconds after the hit.
        ASSERT_TRUE(tickUntil([&] { return catcher->isThrowing == 2; }, 4.5));
        EXPECT_NEAR(Time::time - releasedAt, 4.0, 0.051);
        ASSERT_TRUE(tickUntil([&] { return played(24) == 1; }, 0.5));
        EXPECT_NEAR(Time::time - releasedAt, 4.1, 0.051);
        EXPECT_FALSE(catcher->showRunButton);
        EXPECT_FALSE(shown());
        EXPECT_TRUE(hitShown->activeSelf());
        // The experience is 3 in each case, whatever the combat bonus. Only the energy scales with
        // it: a bonus of 2 gives 2 * (2 + 1) = 6.
        EXPECT_EQ(brain->catchXP, 3);
        EXPECT_EQ(brain->catchSE, c.energy);
        EXPECT_EQ(brain->catchStatus, 0);
        ASSERT_TRUE(tickUntil([&] { return brain->catchStatus == 1; }, 2.5));
        EXPECT_NEAR(Time::time - releasedAt, 6.1, 0.051);
        EXPECT_EQ(catcher->isThrowing, 2);
    }
}

TEST_F(CatcherTest, AFlickPushesTheBallOnceByThePointersWayWithItsLengthAsDepth) {
    // Mode 2 lets the flick's force move the ball. Without this line the fixture's catcher runs in
    // mode 1, where the ball stays at rest.
    catcher->throwType = 2;
    open();
    const Vector3 rest = catcher->transform()->position();
    // The world points of the press and the release at the ball's depth.
    Camera* cam = Camera::main();
    // ScreenToWorldPoint wants the depth along the camera's view. The difference in z alone is
    // that depth only while the camera looks straight along the z axis.
    const float depth = rest.z - cam->transform()->position().z;
    const Vector2 from = ballOnScreen(), to = from + Vector2(20, 120);
    const Vector3 a = cam->ScreenToWorldPoint(Vector3(from.x, from.y, depth));
    const Vector3 b = cam->ScreenToWorldPoint(Vector3(to.x, to.y, depth));
    flick(to - from, 3);
    ASSERT_TRUE(tickUntil([&] { return catcher->isThrowing == 1; }, 0.5));
    EXPECT_FLOAT_EQ(catcher->distanceXTargetOrigin, Vector3::Distance(rest, spot->position()));
    // Both points share one depth, so d has practically no z part and its length comes from x and
    // y. That length becomes the force's z: a longer flick throws deeper.
    const Vector3 d = b - a;
    EXPECT_NEAR(catcher->force.x, d.x, 1e-3f);
    EXPECT_NEAR(catcher->force.y, d.y, 1e-3f);
    EXPECT_NEAR(catcher->force.z, d.magnitude(), 1e-3f);
    // Given as a force to a body of mass 1 over the 0.02 s physics step.
    tick();
    EXPECT_GT(catcher->transform()->position().z, rest.z);
    EXPECT_GT(body()->velocity.y, 0);
    // The stored force is multiplied by 250 when applied, so one step gives 250 * 0.02 = 5 times
    // force.z as speed. A push repeated on later frames would overshoot this.
    EXPECT_NEAR(body()->velocity.z, catcher->force.z * 250 * 0.02f, 0.5f);
}

TEST_F(CatcherTest, AFlightIsJudgedByItsDistanceFromTheTargetAfterFourPointOneSeconds) {
    struct Case {
        float distance;
        int chances;  // before the throw
        int sound;
        bool hit;
        bool ended;
    };
    // The limits belong to the nearer band: exactly 1.0 is still a hit (sound 24) and exactly 4.0
    // still a near miss (22), while 4.5 gives sound 23. With one chance before the throw, a miss
    // uses up the last one and closes the stage.
    const Case cases[] = {
        {0.5f, 3, 24, true, false},  {1.0f, 3, 24, true, false},  {2.5f, 3, 22, false, false},
        {4.0f, 3, 22, false, false}, {4.5f, 3, 23, false, false}, {2.5f, 1, 22, false, true},
        {9.0f, 1, 23, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance) + " from the target with " + std::to_string(c.chances) +
                     " chances");
        TearDown();
        SetUp();
        catcher->throwType = 2;
        open();
        // Set after open(), because the activation puts the chances back to 3.
        brain->catchChances = c.chances;
        // A press and release on the spot: no push, and the flight is set by hand.
        flick(Vector2(0, 0), 2);
        ASSERT_TRUE(tickUntil([&] { return catcher->isThrowing == 1; }, 0.5));
        // A kinematic body is not moved by gravity or forces, so the ball keeps the distance set
        // here until it is judged.
        body()->isKinematic = true;
        catcher->transform()->setPosition(spot->position() + Vector3(c.distance, 0, 0));
        ASSERT_TRUE(tickUntil([&] { return played(c.sound) == 1; }, 4.5));
        EXPECT_NEAR(catcher->distanceXTarget, c.distance, 1e-3f);
        // Exactly one of the three judgement sounds may play for a throw.
        EXPECT_EQ(played(22) + played(23) + played(24), 1);
        EXPECT_EQ(hitShown->activeSelf(), c.hit);
        EXPECT_EQ(shown(), !c.hit);
        EXPECT_EQ(stage->activeSelf(), !c.ended);
        if (!c.hit && !c.ended) {
            // The next throw follows at once from the rest point.
            EXPECT_EQ(catcher->isThrowing, 0);
            EXPECT_EQ(catcher->transform()->position(), catcher->startPosOrigin);
            EXPECT_EQ(catcher->xMat->color, Color::white());
        }
        if (c.ended) {
            EXPECT_EQ(brain->guiStatus, 2);
        }
    }
}

TEST_F(CatcherTest, TheDistanceColourAndTheMarkersBlendTowardIt) {
    struct Case {
        float d;
        Color colour;
    };
    // Each limit (1, 4, 8 and 13) belongs to the band below it, and beyond 13 the colour is white,
    // the same as the marker's reset colour.
    const Case table[] = {
        {0, Color(0, 1, 0)},    {1, Color(0, 1, 0)},       {1.01f, Color(1, 1, 0)},
        {4, Color(1, 1, 0)},    {4.5f, Color(1, 0.5f, 0)}, {8, Color(1, 0.5f, 0)},
        {8.5f, Color(1, 0, 0)}, {13, Color(1, 0, 0)},      {13.5f, Color(1, 1, 1)},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(Catcher::DistanceColour(c.d), c.colour);
    }

    // In flight the marker moves toward the distance colour by how far the ball has come.
    catcher->throwType = 2;
    open();
    flick(Vector2(0, 0), 2);
    ASSERT_TRUE(tickUntil([&] { return catcher->isThrowing == 1; }, 0.5));
    body()->isKinematic = true;
    const float origin = catcher->distanceXTargetOrigin;
    ASSERT_NEAR(origin, 8, 0.01f);
    // 6 from the target, orange: each frame the marker keeps 6 / 8 of its way from that colour.
    catcher->transform()->setPosition(spot->position() + Vector3(0, 0, -6));
    tick();
    EXPECT_EQ(catcher->xColour, Color(1, 0.5f, 0));
    // The marker starts white, so with 6 / 8 = 0.75 the first frame gives green 0.5 + 0.5 * 0.75 =
    // 0.875 and blue 0.75, and the second gives 0.78125 and 0.5625. Red is 1 in both colours and
    // tells nothing.
    const float keep = 6 / origin;
    Color marker = catcher->xMat->color;
    EXPECT_NEAR(marker.g, 0.5f + 0.5f * keep, 1e-4f);
    EXPECT_NEAR(marker.b, keep, 1e-4f);
    tick();
    marker = catcher->xMat->color;
    EXPECT_NEAR(marker.g, 0.5f + 0.5f * keep * keep, 1e-4f);
    EXPECT_NEAR(marker.b, keep * keep, 1e-4f);

    // Pressed right on the target and still there: nothing to measure the approach by, and no NaN.
    TearDown();
    SetUp();
    catcher->throwType = 2;
    open();
    body()->isKinematic = true;
    catcher->transform()->setPosition(spot->position());
    // The handlers are called directly, so the press doesn't depend on where the moved ball
    // appears on screen. The press is what measures the starting distance, here 0, and a plain
    // division by it would be 0 / 0.
    catcher->OnMouseDown();
    EXPECT_FLOAT_EQ(catcher->distanceXTargetOrigin, 0);
    catcher->OnMouseUp();
    tick(2);
    const Color c = catcher->xMat->color;
    EXPECT_FALSE(std::isnan(c.r) || std::isnan(c.g) || std::isnan(c.b));
    EXPECT_EQ(c, Color(0, 1, 0));
}

TEST_F(CatcherTest, PressesWaitForPopupsAndFlightsAndEndTheCatchWhenTheAnimalIsGone) {
    open();
    brain->messageStatus = 5;
    flick(Vector2(0, 100), 3);
    // Six ticks cover the whole three-frame drag, so the unchanged values mean that the press was
    // refused and not that it is still to come.
    tick(6);
    EXPECT_EQ(catcher->isThrowing, 0);
    EXPECT_EQ(brain->catchChances, 3);

    brain->messageStatus = 0;
    flick(Vector2(0, 100), 3);
    tick(6);
    ASSERT_EQ(catcher->isThrowing, 1);
    // A second flick during the flight takes no chance and plays no release sound.
    flick(Vector2(0, 100), 3);
    tick(6);
    EXPECT_EQ(brain->catchChances, 2);
    EXPECT_EQ(played(25), 1);

    Destroy(brain->enemyMapAIDefeated->gameObject());
    // The flight is reset first, since a press during a flight is ignored, as just shown. The tick
    // after it gives the destruction a frame to take effect.
    catcher->resetCatcher();
    tick();
    flick(Vector2(0, 100), 3);
    // Two ticks are fewer than the drag's three frames, so the stage closes on the press, without
    // waiting for the release, and no chance is taken.
    tick(2);
    EXPECT_FALSE(stage->activeSelf());
    EXPECT_EQ(brain->guiStatus, 2);
    EXPECT_EQ(brain->catchChances, 2);
}

}  // namespace
