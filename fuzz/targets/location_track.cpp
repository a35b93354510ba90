// A recorded location track (location.track=FILE.csv): points on the globe in time order, or refused.
#include <cmath>

#include "engine/platform/LocationService.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(location_track) {
    std::vector<TrackPoint> points;
    std::string error;
    const bool ok = LocationService::ParseTrack(Fuzz::Text(data, size), points, error);
    FUZZ_CHECK(ok == !points.empty());
    double last = -INFINITY;
    for (const TrackPoint& p : points) {
        FUZZ_CHECK(std::isfinite(p.time) && p.time >= last);
        last = p.time;
        FUZZ_CHECK(std::abs(p.latitude) <= 90.0f && std::abs(p.longitude) <= 180.0f);
    }
}
