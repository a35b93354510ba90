#pragma once
// The stored results of the place search.
#include <vector>

#include "map/helpers/Search/SearchData.h"

namespace Kartovel::Helpers::Search {
class StructSearchData {
  public:
    // The latest results, replaced by every lookup.
    std::vector<SearchData> dataChache;
    // Matches the authors chose to keep.
    std::vector<SearchData> SaveSearch;
};
}  // namespace Kartovel::Helpers::Search
