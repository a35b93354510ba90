// Tile features whose numbers are off the globe or not finite (the lenient reader takes NaN and
// Infinity): the map scene's plug-ins leave those points or features out and build the rest, so no
// mesh gets a non-finite vertex.
#include <cmath>
#include <string>
#include <vector>

#include "map/models/Plugin.h"
#include "scenes/MapScene.h"
#include "tests/map/FactoriesTestSupport.h"

namespace facttest {
namespace {

using Kartovel::Models::Plugins::Plugin;

// One layer's collection, without the braces of a whole tile.
std::string layer(const std::string& name, const std::vector<std::string>& features) {
    const std::string whole = layerText(name, features);
    return whole.substr(1, whole.size() - 2);
}

class OutsideNumbersTest : public FactoryTest {};

TEST_F(OutsideNumbersTest, NoMeshOfTheMapSceneHoldsANonFiniteVertex) {
    GameObject* root = GameObject::Create("Map");
    AddMapPlugins(root, false);
    tick();
    // A position that is no position, spliced into otherwise good geometry.
    auto spliced = [](const std::string& positions, const std::string& bad) {
        return "[" + bad + "," + positions.substr(1);
    };
    const std::string text =
        "{" +
        layer(
            "buildings",
            {feature("Polygon", "[" + square(-100, 0, 20) + "]", R"("kind":"building","height":NaN)"),
             feature("Polygon", "[" + square(-50, 0, 20) + "]", R"("kind":"building","height":1e39)"),
             feature("Polygon", "[" + square(0, 0, 20) + "]", R"("kind":"building","min_height":-Infinity)"),
             feature("Polygon", "[" + spliced(square(50, 0, 20), "[-74.0,NaN]") + "]",
                     R"("kind":"building")")}) +
        "," +
        layer("roads", {feature("LineString", spliced(line({{-200, -50}, {200, -50}}), "[Infinity,40.7]"),
                                R"("kind":"major_road")"),
                        feature("LineString", line({{-200, -80}, {200, -80}}), R"("kind":"minor_road")")}) +
        "," +
        layer("landuse", {feature("Polygon", "[" + spliced(square(100, 100, 40), "[-74.0,95.0]") + "]",
                                  R"("kind":"park")"),
                          feature("Polygon", "[" + square(-100, 100, 40) + "]", R"("kind":"park")")}) +
        "," +
        layer("water", {feature("Polygon", "[" + spliced(square(100, -150, 40), "[-Infinity,40.7]") + "]",
                                R"("kind":"water")"),
                        feature("Polygon", "[" + square(-100, -150, 40) + "]", R"("kind":"water")")}) +
        "}";
    Tile* tile = makeTile(text);
    ASSERT_TRUE(tile->Data->ok()) << tile->Data->error();
    for (Plugin* plugin : root->GetComponentsInChildren<Plugin>()) plugin->Create(tile);
    tick();

    size_t meshes = 0, vertices = 0;
    std::vector<std::string> names;
    for (GameObject* g : below(tile->transform())) {
        names.push_back(g->name);
        const auto mesh = meshOf(g);
        if (!mesh) continue;
        ++meshes;
        for (const Vector3& v : mesh->vertices) {
            ++vertices;
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << g->name;
        }
    }
    // The good features of every layer are there.
    auto has = [&](const std::string& part) {
        for (const std::string& n : names)
            if (n.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Road")) << ::testing::PrintToString(names);
    EXPECT_TRUE(has("Water Waters")) << ::testing::PrintToString(names);
    EXPECT_TRUE(has("landuse")) << ::testing::PrintToString(names);
    EXPECT_TRUE(has("Buildings")) << ::testing::PrintToString(names);
    EXPECT_GT(meshes, 3u);
    EXPECT_GT(vertices, 50u);
}

}  // namespace
}  // namespace facttest
