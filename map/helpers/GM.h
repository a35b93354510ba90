#pragma once
// Spherical (web) mercator conversions between latitude/longitude, mercator metres, pixels and tile
// numbers. Tile numbers count x eastwards from longitude -180 and y southwards from the north edge.
// Intermediate values are rounded to single precision exactly where the tiling depends on it: skipping
// a rounding moves geometry slightly and can put a point on the other side of a tile edge.
#include <optional>

#include "map/helpers/RectD.h"
#include "map/helpers/Vector2d.h"

namespace Kartovel::Helpers {
class GM {
  public:
    using Vector2d = VectorD::Vector2d;
    using RectD = VectorD::RectD;

    // The latitude of the map's north edge (the south edge is its negative): mercator y = OriginShift.
    static constexpr double kMaxLatitude = 85.05112877980659;

    // Mercator metres (east, north) of a position. A latitude beyond the map's edges is taken at the
    // nearer edge, so that no finite position gives NaN.
    static Vector2d LatLonToMeters(double lat, double lon);
    // v holds latitude first, longitude second.
    static Vector2d LatLonToMeters(Vector2d v);
    // Metres per pixel at a zoom level.
    static double Resolution(int zoom);
    // Pixels counted from the world's north-west corner.
    static Vector2d MetersToPixels(Vector2d m, int zoom);
    static Vector2d PixelsToMeters(Vector2d p, int zoom);
    // A pixel on a tile's west or north edge belongs to the tile west or north of it.
    static Vector2d PixelsToTile(Vector2d p);
    static Vector2d MetersToTile(Vector2d m, int zoom);
    // Min is the north-west corner, Size is (width, -height).
    static RectD TileBounds(Vector2d t, int zoom);
    static Vector2d PixelsToRaster(Vector2d p, int zoom);
    // (longitude, latitude) of mercator metres.
    static Vector2d MetersToLatLon(Vector2d m);
    // Zoom level whose resolution is just finer than pixelSize; empty when no level up to 29 is.
    static std::optional<int> ZoomForPixelSize(double pixelSize);
    // Flip between north-origin and south-origin tile numbering (the same flip both ways).
    static Vector2d ToGoogleTile(Vector2d t, int zoom);
    static Vector2d ToTmsTile(Vector2d t, int zoom);

  private:
    static constexpr int TileSize = 256;
    static constexpr int EarthRadius = 6378137;
    static constexpr double InitialResolution = 156543.03392804097;
    static constexpr double OriginShift = 20037508.342789244;
};
}  // namespace Kartovel::Helpers
