/*
 * Sends the typed place name to the search service and turns the reply into stored matches.
 * SearchPlaces starts the request, and its callback hands a good reply to DataProcessing, which
 * fills DataStructure. The pending name, the in-flight count and the last successful name together
 * decide whether a request goes out. Failures are logged and kept in lastError_.
 * SetupToTileManager is independent of the lookup and takes its point from the caller.
 */
#include "map/helpers/Search/SearchPlace.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Http.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "map/factories/FeatureReader.h"
#include "map/models/TileManager.h"

namespace Kartovel::Helpers::Search {

namespace {

// One query value: every byte but the unreserved ones as %XX, the space included, so that neither
// "&" nor "+" nor a space can split or change the name on the way.
std::string queryValue(const std::string& text) {
    const std::string form = Url::encodeComponent(text);
    std::string out;
    out.reserve(form.size());
    for (char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

}  // namespace

// The base address is read once, here; a later change of the setting does not reach an existing
// object.
SearchPlace::SearchPlace() : seachUrl(::Settings::Get("search.baseUrl") + "/v1/autocomplete?text=") {}

std::string SearchPlace::RequestUrl(const std::string& name) const {
    return seachUrl + queryValue(name);
}

void SearchPlace::SearchPlaces() {
    if (namePlace.empty() || namePlace == namePlaceСache) return;
    // pending_ is not cleared when a reply arrives, so it counts only while inFlight_ is above
    // zero. That lets a failed name be retried.
    if (inFlight_ > 0 && namePlace == pending_) return;
    // The callback needs its own copy, since namePlace may be edited before the reply comes and
    // the name remembered must be the one asked for.
    const std::string name = namePlace;
    pending_ = name;
    ++inFlight_;
    lastError_.clear();
    const auto limit = static_cast<size_t>(Settings::GetInt("http.maxSearchReplyBytes"));
    Http::Get(
        RequestUrl(name),
        [self = ObjectRef<SearchPlace>(this), name](const HttpResponse& reply) {
            SearchPlace* search = self.get();
            if (!search) return;
            // Counted down before the reply is checked, so a failed lookup ends too; otherwise
            // Searching() would stay true.
            --search->inFlight_;
            if (!reply.ok()) {
                search->lastError_ =
                    reply.error.empty() ? "HTTP " + std::to_string(reply.status) : reply.error;
                Debug::LogError("place search for \"" + name + "\" failed: " + search->lastError_);
                return;
            }
            if (search->DataProcessing(reply.text)) search->namePlaceСache = name;
        },
        limit);
}

bool SearchPlace::DataProcessing(const std::string& success) {
    const std::shared_ptr<const JsonDocument> doc = JsonDocument::Parse(success);
    const JsonValue features = doc->root()["features"];
    if (!doc->ok() || !features.isArray()) {
        lastError_ =
            doc->ok() ? "the reply has no \"features\" list" : "the reply is not JSON: " + doc->error();
        Debug::LogError("place search: " + lastError_);
        return false;
    }
    if (!DataStructure) {
        lastError_ = "no DataStructure to keep the results in";
        Debug::LogError("place search on \"" + name() + "\": " + lastError_);
        return false;
    }
    // Old results are dropped only after both checks above. An empty list clears them and still
    // counts as success.
    DataStructure->dataChache = {};
    int skipped = 0;
    for (const JsonValue feature : features) {
        const JsonValue coordinates = feature["geometry"]["coordinates"];
        const JsonValue label = feature["properties"]["label"];
        // The lenient reader takes NaN and Infinity; a place off the globe is no place.
        if (!coordinates[0].isNumber() || !coordinates[1].isNumber() || !label.isString() ||
            !Models::Factories::FeatureReader::IsPosition(coordinates)) {
            ++skipped;
            continue;
        }
        SearchData data;
        // Longitude comes first in the reply: [13.4, 52.5] is stored as x 13.4, y 52.5.
        data.coordinates = Vector2(static_cast<float>(coordinates[0].asDouble()),
                                   static_cast<float>(coordinates[1].asDouble()));
        data.label = label.asString();
        DataStructure->dataChache.push_back(std::move(data));
    }
    if (skipped > 0)
        Debug::LogWarning("place search: skipped " + std::to_string(skipped) +
                          " match(es) without a label or coordinates on the globe");
    return true;
}

// Latitude comes first here, so a stored match is passed as coordinates.y, coordinates.x.
void SearchPlace::SetupToTileManager(float Latitude, float Longitude) {
    Models::TileManager* manager = GetComponent<Models::TileManager>();
    if (!manager) {
        Debug::LogError("place search: no TileManager on \"" + name() + "\" to move to " +
                        std::to_string(Latitude) + ", " + std::to_string(Longitude));
        return;
    }
    manager->Latitude = Latitude;
    manager->Longitude = Longitude;
}

}  // namespace Kartovel::Helpers::Search
