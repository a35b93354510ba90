/*
 * Pins down the map arithmetic that leads from degrees to mercator metres, pixels, tile numbers
 * and tile bounds, and the helpers that turn map positions into scene vectors. Metres grow to the
 * north while tile rows grow to the south, so a tile's rectangle starts at its north-west corner
 * and has a negative height. Many comparisons are exact on purpose: results are rounded to single
 * precision at set steps, and moving or dropping a rounding changes which tile a point near an
 * edge falls in. The argument order also matters, as LatLonToMeters takes latitude first and
 * MetersToLatLon returns longitude first. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_map>

#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "map/helpers/RectD.h"

using Kartovel::Helpers::Extensions;
using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::RectD;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Helpers::VectorD::Vector3d;

namespace {
// Floats between 16,777,216 and 33,554,432 are two apart, so 20037508.34 becomes 20037508.
constexpr double R = 20037508.0;  // half the world's width after single rounding
}

TEST(GeoMaths, OriginLiesOnTheCornerOfFourTilesAndBelongsToTheNorthWestOne) {
    const Vector2d m = GM::LatLonToMeters(0, 0);
    EXPECT_EQ(m.x, 0.0);
    EXPECT_NEAR(m.y, 0.0, 1e-9);
    // At zoom 16 the world is 65536 tiles of 256 pixels, 16777216 pixels wide, and its middle is
    // 8388608.
    EXPECT_EQ(GM::MetersToPixels(m, 16), Vector2d(8388608.0, 8388608.0));
    // 8388608 / 256 is exactly 32768, and a pixel that lies right on an edge gets the lower tile
    // number, 32767.
    EXPECT_EQ(GM::MetersToTile(m, 16), Vector2d(32767, 32767));
}

TEST(GeoMaths, PositionsOfRealTilesLandInTheirTiles) {
    struct Case {
        const char* where;
        double lat, lon;
        Vector2d meters, tile;
    };
    const Case cases[] = {
        {"City Hall, New York", 40.7127, -74.0059, {-8238299.0, 4970057.0}, {19295, 24640}},
        {"Lujiazui, Shanghai", 31.2397, 121.4998, {13525296.0, 3663918.0}, {54886, 26776}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const Vector2d m = GM::LatLonToMeters(c.lat, c.lon);
        // The comparison is exact because the metres are already single-rounded: at 13,525,296 a
        // float can only hold whole metres.
        EXPECT_EQ(m, c.meters);
        EXPECT_EQ(GM::LatLonToMeters(Vector2d(c.lat, c.lon)), c.meters);
        EXPECT_EQ(GM::MetersToTile(m, 16), c.tile);
        EXPECT_TRUE(GM::TileBounds(c.tile, 16).Contains(m));
        const Vector2d back = GM::MetersToLatLon(m);  // (lon, lat)
        // Rounding by up to a metre moves a position by about 0.00001 degrees, well inside this
        // tolerance.
        EXPECT_NEAR(back.x, c.lon, 1e-4);
        EXPECT_NEAR(back.y, c.lat, 1e-4);
    }
}

// The corners are single-rounded one by one, so the width of a zoom-16 tile depends on how far from the
// origin it lies: full precision near the origin, half metres beyond 4,194,304 m, whole metres beyond
// 8,388,608 m, two metres beyond 16,777,216 m.
TEST(GeoMaths, LatitudesBeyondTheMapsEdgesAreTakenAtTheEdge) {
    const Vector2d north = GM::LatLonToMeters(GM::kMaxLatitude, 10),
                   south = GM::LatLonToMeters(-GM::kMaxLatitude, 10);
    // Neighbouring floats are two metres apart at this distance, hence the tolerance.
    EXPECT_NEAR(north.y, 20037508.0, 2.0);  // the edge lies where mercator y is the half world
    // The clamp has to act before any trigonometry: the tangent of infinity is NaN, and NaN would
    // fail the equality check even against itself.
    for (double lat : {85.06, 89.999, 90.0, 91.0, 1e300, static_cast<double>(INFINITY)}) {
        EXPECT_EQ(GM::LatLonToMeters(lat, 10).y, north.y) << lat;
        EXPECT_EQ(GM::LatLonToMeters(-lat, 10).y, south.y) << -lat;
    }
    // Inside the edges nothing moves.
    EXPECT_LT(GM::LatLonToMeters(85.05, 10).y, north.y);
    EXPECT_EQ(GM::LatLonToMeters(40.7127, -74.0059).y, GM::LatLonToMeters(Vector2d(40.7127, -74.0059)).y);
}

TEST(GeoMaths, TileBoundsAtZoom16) {
    struct Case {
        Vector2d tile, min, size;
    };
    // Tile 17896/24449 shows two roundings at once: its x lies beyond 8,388,608 m and gives a
    // width of 612, its y lies below that and gives a height of 611.5.
    const Case cases[] = {
        {{32768, 32768}, {0.0, 0.0}, {611.4962158203125, -611.4962158203125}},
        {{32767, 32767}, {-611.4962158203125, 611.4962158203125}, {611.4962158203125, -611.4962158203125}},
        {{19295, 24640}, {-8238688.5, 4970241.5}, {611.5, -611.5}},
        {{40000, 20000}, {4422340.5, 7807584.0}, {611.5, -611.5}},
        {{17896, 24449}, {-9094172.0, 5087037.0}, {612.0, -611.5}},
        {{54886, 26776}, {13525074.0, 3664085.5}, {611.0, -611.5}},
        {{60000, 1000}, {16652265.0, 19426012.0}, {612.0, -612.0}},
        {{0, 0}, {-R, R}, {612.0, -612.0}},
        {{65535, 65535}, {20036896.0, -20036896.0}, {612.0, -612.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile.x << "/" << c.tile.y);
        const RectD r = GM::TileBounds(c.tile, 16);
        EXPECT_EQ(r.Min, c.min);
        EXPECT_EQ(r.Size, c.size);
        EXPECT_EQ(r.Width(), c.size.x);
        EXPECT_EQ(r.Height(), c.size.y);
        // The centre is half the signed size away from Min, so the negative height leads south
        // from the north edge: tile 32768/32768 has its centre at about (305.75, -305.75).
        EXPECT_EQ(r.Center(), c.min + c.size * 0.5);
    }
}

TEST(GeoMaths, ZoomZeroTileIsTheWholeWorldNorthWestCornerFirst) {
    const RectD r = GM::TileBounds(Vector2d(0, 0), 0);
    EXPECT_EQ(r.Min, Vector2d(-R, R));
    EXPECT_EQ(r.Size, Vector2d(2 * R, -2 * R));
}

TEST(GeoMaths, TileEdgesBelongToTheEastAndSouthForContainsButToTheWestAndNorthForTileNumbers) {
    const RectD tile = GM::TileBounds(Vector2d(32767, 32767), 16);
    // Contains includes the edges that meet at Min and excludes the opposite ones, so neighbouring
    // tiles never both claim a point.
    EXPECT_TRUE(tile.Contains(tile.Min));
    EXPECT_FALSE(tile.Contains(tile.Min + tile.Size));

    // The meridian x = 0 is the edge between tiles 32767 and 32768.
    const Vector2d onMeridian(0.0, 300.0);
    EXPECT_FALSE(GM::TileBounds(Vector2d(32767, 32767), 16).Contains(onMeridian));
    EXPECT_TRUE(GM::TileBounds(Vector2d(32768, 32767), 16).Contains(onMeridian));
    // For a point on an edge the two rules disagree: the number found here is that of a tile whose
    // bounds do not contain the point. Code that combines both must allow for this.
    EXPECT_EQ(GM::MetersToTile(onMeridian, 16), Vector2d(32767, 32767));

    // The equator y = 0 is the edge between tiles y 32767 and 32768.
    const Vector2d onEquator(-300.0, 0.0);
    EXPECT_FALSE(GM::TileBounds(Vector2d(32767, 32767), 16).Contains(onEquator));
    EXPECT_TRUE(GM::TileBounds(Vector2d(32767, 32768), 16).Contains(onEquator));
    EXPECT_EQ(GM::MetersToTile(onEquator, 16), Vector2d(32767, 32767));
}

TEST(GeoMaths, PixelsAreSingleRoundedBeforeTiling) {
    // 0.1 pixel east and south of the north-west corner of tile 19295/24640: in single precision the
    // pixel lands on the corner itself, which belongs to the tile north-west of it.
    const Vector2d m(-8238688.417823724, 4970241.088349588);
    // 4939520 is 19295 * 256 and 6307840 is 24640 * 256. Floats of this size are half a pixel
    // apart, so the 0.1 is lost.
    EXPECT_EQ(GM::MetersToPixels(m, 16), Vector2d(4939520.0, 6307840.0));
    EXPECT_EQ(GM::MetersToTile(m, 16), Vector2d(19294, 24639));
}

TEST(GeoMaths, RectContainsTreatsBothSignsOfSizeAlike) {
    const RectD positive(Vector2d(0, 0), Vector2d(10, 10));
    EXPECT_TRUE(positive.Contains(Vector2d(0, 0)));
    EXPECT_TRUE(positive.Contains(Vector2d(9.999, 5)));
    EXPECT_FALSE(positive.Contains(Vector2d(10, 5)));
    EXPECT_FALSE(positive.Contains(Vector2d(5, -0.001)));

    // With a negative size the range runs from 0 down to, but not including, -10; tile heights
    // depend on this.
    const RectD negative(Vector2d(0, 0), Vector2d(-10, -10));
    EXPECT_TRUE(negative.Contains(Vector2d(0, 0)));
    EXPECT_TRUE(negative.Contains(Vector2d(-9.999, -5)));
    EXPECT_FALSE(negative.Contains(Vector2d(-10, -5)));
    EXPECT_FALSE(negative.Contains(Vector2d(0.001, -5)));
}

TEST(GeoMaths, SettingTheCentreMovesTheRectangle) {
    RectD r(Vector2d(0, 0), Vector2d(4, -2));
    r.SetCenter(Vector2d(10, 10));
    // Min is the centre less half the signed size: 10 - 2 = 8 and 10 - (-1) = 11.
    EXPECT_EQ(r.Min, Vector2d(8, 11));
    EXPECT_EQ(r.Size, Vector2d(4, -2));
    EXPECT_EQ(r.Center(), Vector2d(10, 10));
}

TEST(GeoMaths, ZoomForPixelSize) {
    // The answer is one level coarser than the first level whose pixels are smaller than the given
    // size. No level up to 29 has pixels smaller than those of level 29, or than zero, so there is
    // no answer.
    EXPECT_FALSE(GM::ZoomForPixelSize(GM::Resolution(29)).has_value());
    EXPECT_FALSE(GM::ZoomForPixelSize(0.0).has_value());
    EXPECT_FALSE(GM::ZoomForPixelSize(-1.0).has_value());
    // Level 0 is already smaller and has nothing coarser before it, so the result stays at 0.
    EXPECT_EQ(GM::ZoomForPixelSize(GM::Resolution(0) * 2), 0);
    EXPECT_EQ(GM::ZoomForPixelSize(GM::Resolution(0)), 0);  // first larger: level 1, one coarser
    // Level 15 pixels are twice those of level 16 and so too large; level 16 is the first smaller
    // one, which gives 15.
    EXPECT_EQ(GM::ZoomForPixelSize(GM::Resolution(16) * 1.5), 15);
    EXPECT_EQ(GM::ZoomForPixelSize(GM::Resolution(29) * 1.5), 28);
}

TEST(GeoMaths, TileNumberingFlipsAndRasterPixels) {
    // The row is counted from the other end: 2^4 - 1 - 5 = 10. Flipping twice gives the first
    // number back, as the next line shows.
    EXPECT_EQ(GM::ToGoogleTile(Vector2d(3, 5), 4), Vector2d(3, 10));
    EXPECT_EQ(GM::ToTmsTile(GM::ToGoogleTile(Vector2d(19295, 24640), 16), 16), Vector2d(19295, 24640));
    EXPECT_EQ(GM::PixelsToRaster(Vector2d(10, 20), 16), Vector2d(10, 16777216.0 - 20));
    // 256 lies on the edge and stays in tile 0, while 256.5 is past it and falls in tile 1. By the
    // same rule pixel 0 gives -1, so callers can get a number outside the map.
    EXPECT_EQ(GM::PixelsToTile(Vector2d(256, 256.5)), Vector2d(0, 1));
    EXPECT_EQ(GM::PixelsToTile(Vector2d(0, 0)), Vector2d(-1, -1));
}

TEST(GeoMaths, ManhattanDistanceTruncatesEachAxis) {
    EXPECT_EQ(Extensions::ManhattanTo(Vector2(0.9f, 0.9f), Vector2(0, 0)), 0);
    // Each axis is cut to a whole number before adding: 2 + 1 = 3, where the plain sum would be
    // 3.9.
    EXPECT_EQ(Extensions::ManhattanTo(Vector2(2.7f, -1.2f), Vector2(0, 0)), 3);
    EXPECT_EQ(Extensions::ManhattanTo(Vector2d(0.9, 0.9), Vector2d(0, 0)), 0.0);
    EXPECT_EQ(Extensions::ManhattanTo(Vector2d(19297, 24638), Vector2d(19295, 24640)), 4.0);
}

TEST(GeoMaths, GroundPlaneHelpersMapNorthToZ) {
    EXPECT_EQ(Extensions::ToVector3(Vector2d(1.25, -2.5)), Vector3(1.25f, 0.0f, -2.5f));
    // The height 7 is dropped and z becomes the second component. The Vector3d constructor tested
    // further down differs: it keeps y as y and sets z to 0.
    EXPECT_EQ(Extensions::ToVector2(Vector3d(1.0, 7.0, 3.0)), Vector2(1.0f, 3.0f));
    EXPECT_EQ(Extensions::ToVector2(Vector2d(1.0, 3.0)), Vector2(1.0f, 3.0f));
    EXPECT_EQ(Extensions::ToVector2xz(Vector3(1, 2, 3)), Vector2(1, 3));
    EXPECT_EQ(Extensions::ToVector3xz(Vector2(1, 3)), Vector3(1, 0, 3));
    EXPECT_EQ(Extensions::ToVector2xz(Vector3d(1, 2, 3)), Vector2d(1, 3));
    EXPECT_EQ(Extensions::ToVector3xz(Vector2d(1, 3)), Vector3d(1, 0, 3));
    EXPECT_EQ(Extensions::ToVector2d(Vector2(0.5f, 2)), Vector2d(0.5, 2));
    // Single rounding: 0.1 is not a float.
    EXPECT_EQ(Extensions::ToVector3(Vector2d(0.1, 0)).x, 0.1f);
    const Vector3 single = static_cast<Vector3>(Vector3d(0.1, 0.2, 0.3));
    EXPECT_EQ(single.x, 0.1f);
    EXPECT_EQ(single.z, 0.3f);
    EXPECT_EQ(Vector3d(Vector2d(4, 5)), Vector3d(4, 5, 0));
    EXPECT_EQ(Vector3d(1, 2, 3) * 2.0, Vector3d(2, 4, 6));
}

TEST(GeoMaths, FractionalTilePositions) {
    // Zoom 1 has two tiles per axis, so the middle of the world is at (1, 1); the fraction tells
    // how far into the tile a point lies.
    const Vector2 t = Extensions::LatLonToTile(Vector2(0, 0), 1);  // (lon, lat)
    EXPECT_FLOAT_EQ(t.x, 1.0f);
    EXPECT_NEAR(t.y, 1.0f, 1e-6f);
    const Vector2 city = Extensions::LatLonToTile(Vector2(-74.0059f, 40.7127f), 16);
    EXPECT_EQ(static_cast<int>(city.x), 19295);
    EXPECT_EQ(static_cast<int>(city.y), 24640);
    const Vector2 back = Extensions::TileToLatLon(city, 16);
    // A float near 19295 moves in steps of 1/512 tile, about 0.00001 degrees of longitude, so the
    // round trip cannot be exact.
    EXPECT_NEAR(back.x, -74.0059f, 1e-4f);
    EXPECT_NEAR(back.y, 40.7127f, 1e-4f);
}

TEST(GeoMaths, TileNumbersKeyAHashMapExactly) {
    const Vector2d a(19295, 24640);
    // Shifting the second hash keeps swapped coordinates from cancelling out to the same value, as
    // a plain exclusive or would.
    EXPECT_EQ(a.GetHashCode(), std::hash<double>{}(19295.0) ^ (std::hash<double>{}(24640.0) << 2));
    EXPECT_NE(Vector2d(1, 2), Vector2d(1, 2 + 1e-12));

    std::unordered_map<Vector2d, int> tiles;
    tiles[a] = 1;
    tiles[Vector2d(19296, 24640)] = 2;
    EXPECT_EQ(tiles.at(Vector2d(19295, 24640)), 1);
    // Keys are compared without tolerance, so a tile number that carries a tiny fraction finds
    // nothing.
    EXPECT_EQ(tiles.count(Vector2d(19295, 24640.000001)), 0u);
}

TEST(GeoMaths, FormatFillsNumberedPlaceholders) {
    EXPECT_EQ(Extensions::Format("/tiles/{0}/", 16), "/tiles/16/");
    EXPECT_EQ(Extensions::Format("{1}-{0}-{1}", "a", std::string("b")), "b-a-b");
    // Doubled braces around a number come out as single ones and are not filled in. A number
    // without an argument, or braces without a number, stay as written.
    EXPECT_EQ(Extensions::Format("{{0}} {0}", 2.5), "{0} 2.5");
    EXPECT_EQ(Extensions::Format("{0} {1}", 1.5f), "1.5 {1}");
    EXPECT_EQ(Extensions::Format("{x} {", true), "{x} {");
}
