/*
 * Carries positions along a chain from degrees to mercator metres, pixels and tile numbers, and
 * back. Each step feeds the next: MetersToTile runs MetersToPixels and then PixelsToTile, while
 * TileBounds returns through PixelsToMeters. Metres grow northwards but pixels grow southwards, so
 * y is flipped between them. No state is kept between calls.
 */
#include "map/helpers/GM.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "map/helpers/SingleRounding.h"

namespace Kartovel::Helpers {
namespace {
constexpr double kPi = std::numbers::pi;

// Shifts as 32-bit ints wrap, with the count taken modulo 32.
std::int32_t shiftLeft(std::uint32_t value, int count) {
    return static_cast<std::int32_t>(value << (static_cast<unsigned>(count) & 31u));
}
}  // namespace

GM::Vector2d GM::LatLonToMeters(double lat, double lon) {
    // Beyond the projection's edge the formula leaves the map, and past the poles it gives NaN.
    lat = std::clamp(lat, -kMaxLatitude, kMaxLatitude);
    const double mx = SingleRound(lon * OriginShift / 180.0);
    const double t = std::log(std::tan((90.0 + lat) * kPi / 360.0));
    // Dividing by pi / 180 turns t into degrees, so the next line can scale y as longitude was
    // scaled.
    const double d = SingleRound(t / 0.017453292519943295);
    const double my = SingleRound(d * OriginShift / 180.0);
    return {mx, my};
}

GM::Vector2d GM::LatLonToMeters(Vector2d v) {
    return LatLonToMeters(v.x, v.y);
}

double GM::Resolution(int zoom) {
    return InitialResolution / std::pow(2.0, zoom);
}

GM::Vector2d GM::MetersToPixels(Vector2d m, int zoom) {
    const double res = Resolution(zoom);
    return {SingleRound((m.x + OriginShift) / res), SingleRound((OriginShift - m.y) / res)};
}

GM::Vector2d GM::PixelsToMeters(Vector2d p, int zoom) {
    const double res = Resolution(zoom);
    return {SingleRound(p.x * res - OriginShift), -SingleRound(p.y * res - OriginShift)};
}

GM::Vector2d GM::PixelsToTile(Vector2d p) {
    // Pixel 256 gives ceil(1) - 1 = 0 and pixel 257 gives 1.
    return {std::ceil(p.x / static_cast<double>(TileSize)) - 1.0,
            std::ceil(p.y / static_cast<double>(TileSize)) - 1.0};
}

GM::Vector2d GM::MetersToTile(Vector2d m, int zoom) {
    return PixelsToTile(MetersToPixels(m, zoom));
}

GM::RectD GM::TileBounds(Vector2d t, int zoom) {
    const Vector2d min = PixelsToMeters(t * TileSize, zoom);
    const Vector2d max = PixelsToMeters({(t.x + 1) * TileSize, (t.y + 1) * TileSize}, zoom);
    return RectD(min, max - min);
}

GM::Vector2d GM::PixelsToRaster(Vector2d p, int zoom) {
    // At zoom 1 the map is 512 pixels high, so y 100 becomes 412. Zoom 22 is the last before the
    // shift wraps.
    return {p.x, static_cast<double>(shiftLeft(TileSize, zoom)) - p.y};
}

GM::Vector2d GM::MetersToLatLon(Vector2d m) {
    const float lon = ToSingle(m.x / OriginShift) * 180.0f;
    const float d = ToSingle(m.y / OriginShift) * 180.0f;
    const double lat = SingleRound(180.0 / kPi * (2.0 * std::atan(std::exp(d * kPi / 180.0)) - kPi / 2.0));
    return {static_cast<double>(lon), lat};
}

std::optional<int> GM::ZoomForPixelSize(double pixelSize) {
    for (int i = 0; i < 30; ++i) {
        // Resolution halves per level; the level before the first finer one is returned: 50000
        // stops at zoom 2 (about 39136) and gives 1.
        if (pixelSize > Resolution(i)) return i != 0 ? i - 1 : 0;
    }
    return std::nullopt;
}

GM::Vector2d GM::ToGoogleTile(Vector2d t, int zoom) {
    // At zoom 3 last is 7, so row 2 becomes 5, and 5 becomes 2 again.
    const float last = ToSingle(std::pow(2.0, zoom)) - 1.0f;
    return {t.x, static_cast<double>(last) - t.y};
}

GM::Vector2d GM::ToTmsTile(Vector2d t, int zoom) {
    return ToGoogleTile(t, zoom);
}
}  // namespace Kartovel::Helpers
