// The name filter on any bytes, in name mode as every caller uses it.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"
#include "services/Censor.h"

FUZZ_TARGET(name_filter) {
    static ObjectRef<Censor> kept;
    Censor* filter = Fuzz::Kept(kept, [] {
        Fuzz::QuietEngine();
        Engine::reset();
        Censor* c = GameObject::Create("Censor")->AddComponent<Censor>();
        Engine::instance().tick(0.02);
        return c;
    });
    Random::InitState(1);
    filter->inputField = Fuzz::Text(data, size);
    const std::string once = filter->checkWords(1);
    FUZZ_CHECK(once == filter->inputField);
    FUZZ_CHECK(once.size() <= size + 16);
}
