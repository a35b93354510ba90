// The controller's insight reveal of map animals in the running map scene: every 3 s, the first 3 s
// after the map screen opens, only within the touch range.
#include <vector>

#include "creatures/AnimalStats.h"
#include "creatures/EnemyMapAI.h"
#include "engine/core/Time.h"
#include "tests/game/BrainSceneFixture.h"

namespace {

using namespace braintest;

// Remembers when it was revealed.
class WatchedAnimal : public EnemyMapAI {
  public:
    std::vector<double> reveals;
    void insightReveal() override {
        reveals.push_back(Time::timeAsDouble);
        EnemyMapAI::insightReveal();
    }
};

class Reveal : public BrainScene {
  protected:
    WatchedAnimal* place(int species, Vector3 offset) {
        const Vector3 at = player()->transform()->position() + offset;
        GameObject* a = Instantiate(brain->animalStats->animalAni[species], at, Quaternion::identity());
        auto* ai = a->AddComponent<WatchedAnimal>();
        ai->animalNo = species;
        ai->Setup();
        return ai;
    }
};

TEST_F(Reveal, AnimalsInRangeAreRevealedEveryThreeSecondsFromThreeSecondsAfterTheMapOpens) {
    start();
    const double opened = Time::timeAsDouble;
    ASSERT_FLOAT_EQ(brain->touchRange, 6);
    tickFor(0.5);                                       // the avatar settles on the ground
    WatchedAnimal* near = place(12, Vector3(0, 0, 6));  // exactly at the edge of the range
    WatchedAnimal* far = place(12, Vector3(0, 0, 6.05f));
    tickFor(9.6);
    ASSERT_EQ(near->reveals.size(), 3u);
    EXPECT_NEAR(near->reveals[0] - opened, 3, 1e-6);
    EXPECT_NEAR(near->reveals[1] - opened, 6, 1e-6);
    EXPECT_NEAR(near->reveals[2] - opened, 9, 1e-6);
    EXPECT_TRUE(near->hasRevealed);
    EXPECT_TRUE(far->reveals.empty());
    EXPECT_FALSE(far->hasRevealed);
}

}  // namespace
