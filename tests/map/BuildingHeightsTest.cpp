// Roof and base heights of extruded buildings, from the data or drawn, on a scripted random source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map/factories/BuildingFactory.h"
#include "tests/map/BuildingTestSupport.h"

namespace buildingtest {
namespace {

using Kartovel::Models::Enums::BuildingType;
using Kartovel::Models::Factories::BuildingFactory;
using Kartovel::Models::Settings::BuildingFactorySettings;
using Kartovel::Models::Settings::BuildingSettings;

struct HeightCase {
    const char* name;
    bool merge;
    int min, max;                // the building's own style (Residential)
    bool volumetric;             // of that style
    bool defaultVolumetric;      // of DefaultBuilding
    const char* properties;      // besides id and landuse_kind
    std::vector<double> script;  // the next draws
    float roof;                  // expected roof height (NaN: only the range below is checked)
    float base;                  // expected base height (walls only)
    uint64_t draws;
};

class BuildingHeightsTest : public MapLayerTest {};

TEST_F(BuildingHeightsTest, RoofAndBaseHeightsPerModeAndStyle) {
    const float any = std::nanf("");
    const std::vector<HeightCase> cases = {
        // Merged: the data's heights; a roof above the maximum never becomes tall.
        {"merged, height above max", true, 2, 5, true, true, R"("height":12,"min_height":4)", {}, 12, 4, 0},
        {"merged, height at most max, tall draw",
         true,
         2,
         5,
         true,
         true,
         R"("height":3)",
         {0, 25.5},
         25.5f,
         0,
         2},
        {"merged, height at most max, no tall draw", true, 2, 5, true, true, R"("height":3)", {7}, 3, 0, 1},
        {"merged, drawn between the bounds", true, 2, 5, true, true, "", {4.25, 1}, 4.25f, 0, 2},
        {"merged, drawn and then tall", true, 2, 5, true, true, "", {4.25, 0, 30}, 30, 0, 3},
        // Merged reads the default style's switch: off gives 0 but for the tall draw, and no base.
        {"merged, default not volumetric",
         true,
         2,
         5,
         true,
         false,
         R"("height":12,"min_height":4)",
         {3},
         0,
         0,
         1},
        {"merged, default not volumetric, tall",
         true,
         2,
         5,
         true,
         false,
         R"("height":12)",
         {0, 20},
         20,
         0,
         2},
        // Bounds the wrong way round: a uniform draw between them all the same.
        {"merged, reversed bounds", true, 8, 3, true, true, "", {}, any, 0, 1},
        // Per feature: whole numbers from the minimum up to, not including, the maximum.
        {"per feature, height", false, 2, 5, true, true, R"("height":12,"min_height":4)", {}, 12, 4, 0},
        {"per feature, drawn, top of the range", false, 2, 5, true, true, "", {4.9, 3}, 4, 0, 2},
        {"per feature, drawn, scripted past the range", false, 2, 5, true, true, "", {5, 3}, 4, 0, 2},
        {"per feature, equal bounds draw nothing", false, 6, 6, true, true, "", {1}, 6, 0, 1},
        // Reversed: from the minimum down to, not including, the maximum.
        {"per feature, reversed bounds, top", false, 8, 3, true, true, "", {8.7}, 8, 0, 1},
        {"per feature, reversed bounds, bottom", false, 8, 3, true, true, "", {0}, 4, 0, 1},
        {"per feature, style not volumetric", false, 2, 5, false, true, R"("height":12)", {}, 0, 0, 0},
        // The base height reads the default style's switch in this mode too.
        {"per feature, default not volumetric",
         false,
         2,
         5,
         true,
         false,
         R"("height":12,"min_height":4)",
         {},
         12,
         0,
         0},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::reset();
        Random::ClearScript();
        auto styles = std::make_shared<BuildingFactorySettings>();
        styles->DefaultBuilding.IsVolumetric = c.defaultVolumetric;
        BuildingSettings own;
        own.Type = BuildingType::Residential;
        own.MinimumBuildingHeight = c.min;
        own.MaximumBuildingHeight = c.max;
        own.IsVolumetric = c.volumetric;
        styles->SettingsBuildings.push_back(own);

        auto* f = makeFactory<BuildingFactory>(c.merge);
        f->FactorySettings = styles;
        std::string props = R"("id":1,"landuse_kind":"residential")";
        if (*c.properties) props += std::string(",") + c.properties;
        Tile* tile = makeTile(tileText("buildings", {footprint(square(), props)}));

        for (double s : c.script) Random::ScriptNext({s});
        const uint64_t before = Random::DrawCount();
        f->Create(tile);
        EXPECT_EQ(Random::DrawCount() - before, c.draws);
        EXPECT_EQ(Random::ScriptedLeft(), 0u);

        const auto meshes = meshesUnder(tile->gameObject());
        ASSERT_EQ(meshes.size(), 1u);
        const Mesh* m = meshes[0];
        ASSERT_EQ(m->vertexCount(), c.volumetric ? 20 : 4);
        if (std::isnan(c.roof)) {
            EXPECT_GE(m->vertices[0].y, 3);
            EXPECT_LE(m->vertices[0].y, 8);
        } else {
            EXPECT_FLOAT_EQ(m->vertices[0].y, c.roof);
        }
        if (c.volumetric) {
            EXPECT_FLOAT_EQ(m->vertices[4 + 2].y, c.base);
            EXPECT_FLOAT_EQ(m->uv[4 + 3].y, m->vertices[0].y);
        }
    }
}

}  // namespace
}  // namespace buildingtest
