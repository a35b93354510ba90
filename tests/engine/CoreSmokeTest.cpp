/*
 * Checks that Destroy takes effect at the next tick: the ObjectRef still tests true right after
 * the call.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(CoreSmoke, CreatesAndDestroys) {
    Engine::reset();
    GameObject* g = GameObject::Create("a");
    ObjectRef<GameObject> ref(g);
    Engine::instance().tick(0.02);
    Destroy(g);
    EXPECT_TRUE(ref);
    Engine::instance().tick(0.02);
    EXPECT_FALSE(ref);
}
