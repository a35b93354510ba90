// The place-search reply: every match kept lies on the globe.
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"
#include "map/helpers/Search/SearchPlace.h"

using Kartovel::Helpers::Search::SearchPlace;
using Kartovel::Helpers::Search::StructSearchData;

FUZZ_TARGET(place_search) {
    static ObjectRef<SearchPlace> kept;
    SearchPlace* search = Fuzz::Kept(kept, [] {
        Fuzz::QuietEngine();
        // The reset also takes away objects kept by other targets, which then build theirs again.
        Engine::reset();
        SearchPlace* s = GameObject::Create("SearchPlace")->AddComponent<SearchPlace>();
        s->DataStructure = std::make_shared<StructSearchData>();
        return s;
    });
    // The component outlives the input, so matches of an earlier one must go before this reply is
    // read.
    search->DataStructure->dataChache.clear();
    search->DataProcessing(Fuzz::Text(data, size));
    for (const auto& match : search->DataStructure->dataChache) {
        // x holds the longitude and y the latitude. A NaN fails too, since it compares false.
        FUZZ_CHECK(std::abs(match.coordinates.x) <= 180.0f);
        FUZZ_CHECK(std::abs(match.coordinates.y) <= 90.0f);
    }
}
