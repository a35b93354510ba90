#pragma once
// An authoring tool: looks a place name up in the place-autocomplete service, keeps the matches with
// their coordinates in DataStructure, and can move the TileManager on the same object to a point.
//
// A name is remembered only once its lookup has succeeded, so a failed lookup can be tried again; the
// same name is not asked for twice in a row, nor while its lookup is under way.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "map/helpers/Search/StructSearchData.h"

namespace Kartovel::Helpers::Search {
class SearchPlace : public Behaviour {
  public:
    // The service's base address followed by the request path; the name goes after it.
    const std::string seachUrl;
    // The name to look up.
    std::string namePlace;
    // The last name looked up successfully (the "С" is the Cyrillic capital Es, as stored scenes
    // spell the field).
    std::string namePlaceСache;
    std::shared_ptr<StructSearchData> DataStructure;

    SearchPlace();

    // Looks namePlace up.
    void SearchPlaces();
    // Turns a reply into results; false (results left as they were) when the reply is not a JSON
    // object with a "features" array. Features of another shape are skipped one by one.
    bool DataProcessing(const std::string& success);
    // Moves the TileManager on this object: its next start draws the square around this point.
    void SetupToTileManager(float Latitude, float Longitude);

    // The request for a name.
    std::string RequestUrl(const std::string& name) const;
    // Whether a lookup is under way, and why the last one failed ("" when it did not).
    bool Searching() const { return inFlight_ > 0; }
    const std::string& LastError() const { return lastError_; }

  private:
    // The name of the latest lookup under way.
    std::string pending_;
    int inFlight_ = 0;
    std::string lastError_;
};
}  // namespace Kartovel::Helpers::Search
