// Layer style assets: constructor defaults, first match wins, kinds compared by number, the building
// asset's Unknown rule, typed lookups and the packaged-asset names.
#include <gtest/gtest.h>

#include <memory>

#include "map/settings/BoundaryFactorySettings.h"
#include "map/settings/BuildingFactorySettings.h"
#include "map/settings/EarthFactorySettings.h"
#include "map/settings/LanduseFactorySettings.h"
#include "map/settings/PlacesFactorySettings.h"
#include "map/settings/PoiFactorySettings.h"
#include "map/settings/RoadFactorySettings.h"
#include "map/settings/WaterFactorySettings.h"

namespace {

using namespace Kartovel::Models::Settings;
using Kartovel::Models::Enums::BuildingType;
using Kartovel::Models::Enums::LanduseKind;
using Kartovel::Models::Enums::RoadType;
using Kartovel::Models::Enums::WaterType;
using Kartovel::Models::Settings::Base::SettingsLayers;

TEST(LayerSettingsTest, NewAssetsAndEntriesHoldTheirDefaults) {
    EXPECT_EQ(RoadSettings().Width, 6.0f);
    RoadFactorySettings roads;
    EXPECT_EQ(roads.DefaultRoad.Type, RoadType::Path);
    // A plain RoadSettings is 6 wide, but the entry the road asset holds as its default is 3 wide.
    EXPECT_EQ(roads.DefaultRoad.Width, 3.0f);
    EXPECT_TRUE(roads.SettingsRoad.empty());

    EXPECT_EQ(BoundarySettings().Width, 2.0f);
    EXPECT_EQ(BoundaryFactorySettings().DefaultBoundary.Width, 2.0f);

    const PlaceSettings place;
    EXPECT_EQ(place.FontSize, 16);
    EXPECT_EQ(place.Color, Color(1, 1, 1, 1));
    EXPECT_EQ(place.OutlineColor, Color(0, 0, 0, 1));

    const BuildingSettings building;
    EXPECT_EQ(building.MinimumBuildingHeight, 2);
    EXPECT_EQ(building.MaximumBuildingHeight, 5);
    EXPECT_TRUE(building.IsVolumetric);
    EXPECT_FALSE(building.showContent);

    EXPECT_EQ(LanduseFactorySettings().DefaultLanduse.Type, LanduseKind::Forest);
    EXPECT_EQ(WaterFactorySettings().DefaultWater.Type, WaterType::Water);
    EXPECT_EQ(WaterSettings().Type, WaterType::Water);
    EXPECT_EQ(EarthFactorySettings().DefaultEarth.Type, Kartovel::Models::Enums::EarthType::Earth);
}

TEST(LayerSettingsTest, AnEmptyListHasNoKindAndGivesTheDefault) {
    RoadFactorySettings roads;
    // HasSettingsFor reports false while GetSettingsFor still returns an entry, so a non-null
    // result does not prove that the kind is listed.
    EXPECT_FALSE(roads.HasSettingsFor(RoadType::Highway));
    // The address is compared, not the contents: the lookup hands out the asset's own DefaultRoad,
    // so the pointer is good only while roads exists.
    EXPECT_EQ(roads.GetSettingsFor<RoadSettings>(RoadType::Highway), &roads.DefaultRoad);
}

TEST(LayerSettingsTest, TheFirstEntryOfAKindWinsAndEntriesAreTheAssetsOwn) {
    LanduseFactorySettings landuse;
    LanduseSettings a, b, c;
    a.Type = LanduseKind::Residential;
    b.Type = LanduseKind::Park;
    c.Type = LanduseKind::Park;
    // The list takes copies, so the addresses expected below are those of its elements, not of a,
    // b or c. Elements 1 and 2 are both Park, and element 1 must be returned.
    landuse.SettingsLanduse = {a, b, c};
    EXPECT_EQ(landuse.GetSettingsFor<LanduseSettings>(LanduseKind::Park), &landuse.SettingsLanduse[1]);
    EXPECT_TRUE(landuse.HasSettingsFor(LanduseKind::Park));
    EXPECT_FALSE(landuse.HasSettingsFor(LanduseKind::Forest));
    // The default's kind counts for nothing in the list test.
    EXPECT_EQ(landuse.GetSettingsFor<LanduseSettings>(LanduseKind::Forest), &landuse.DefaultLanduse);
}

TEST(LayerSettingsTest, KindsAreComparedByNumberAcrossEnumerations) {
    // BuildingType and LanduseKind share numbers; Park is 49 in both.
    LanduseFactorySettings landuse;
    LanduseSettings park;
    park.Type = LanduseKind::Park;
    landuse.SettingsLanduse = {park};
    // A kind from a different enumeration is accepted and only its number counts, so mixing up
    // enumerations with equal numbers gives a match instead of an error.
    EXPECT_TRUE(landuse.HasSettingsFor(BuildingType::Park));
    EXPECT_EQ(landuse.GetSettingsFor<LanduseSettings>(BuildingType::Park), &landuse.SettingsLanduse[0]);
}

TEST(LayerSettingsTest, TheBuildingAssetAlwaysAnswersUnknownWithItsDefault) {
    BuildingFactorySettings buildings;
    BuildingSettings unknown, residential;
    unknown.Type = BuildingType::Unknown;
    residential.Type = BuildingType::Residential;
    // An Unknown entry sits first in the list, so a plain first-match search would return element
    // 0. The building asset must pass over it and give DefaultBuilding, while Residential is still
    // found at element 1.
    buildings.SettingsBuildings = {unknown, residential};
    EXPECT_TRUE(buildings.HasSettingsFor(BuildingType::Unknown));
    EXPECT_EQ(buildings.GetSettingsFor<BuildingSettings>(BuildingType::Unknown), &buildings.DefaultBuilding);
    EXPECT_EQ(buildings.GetSettingsFor<BuildingSettings>(BuildingType::Residential),
              &buildings.SettingsBuildings[1]);
    EXPECT_EQ(buildings.GetSettingsFor<BuildingSettings>(BuildingType::Retail), &buildings.DefaultBuilding);
}

TEST(LayerSettingsTest, ALookupOfAnotherEntryTypeGivesNone) {
    RoadFactorySettings roads;
    // The list is empty, so the lookup arrives at DefaultRoad, a RoadSettings. Asked for as
    // WaterSettings it gives null; asked for as its base type BaseSetting it is returned.
    EXPECT_EQ(roads.GetSettingsFor<WaterSettings>(RoadType::Path), nullptr);
    EXPECT_NE(roads.GetSettingsFor<BaseSetting>(RoadType::Path), nullptr);
}

TEST(LayerSettingsTest, TheBaseAnswersFalseAndNone) {
    SettingsLayers base;
    EXPECT_FALSE(base.HasSettingsFor(RoadType::Path));
    // The factory assets fall back to a default entry, but the base gives null, so code holding a
    // plain SettingsLayers must check the result.
    EXPECT_EQ(base.GetSettingsFor<RoadSettings>(RoadType::Path), nullptr);
}

TEST(LayerSettingsTest, PackagedAssetsAreFoundByTheirFullName) {
    // Packaged assets are static state shared by the whole process. The test clears them first, so
    // leftovers cannot spoil the null checks, and again at the end.
    SettingsLayers::ClearPackaged();
    EXPECT_EQ(SettingsLayers::GetSettingsAsset<RoadFactorySettings>(), nullptr);
    auto roads = std::make_shared<RoadFactorySettings>();
    auto boundaries = std::make_shared<BoundaryFactorySettings>();
    // One asset is registered under a namespace-qualified name and the other under the bare class
    // name; the typed lookup must find both.
    SettingsLayers::AddPackaged("Settings/Kartovel.Models.Settings.RoadFactorySettings", roads);
    SettingsLayers::AddPackaged("Settings/BoundaryFactorySettings", boundaries);
    EXPECT_EQ(SettingsLayers::GetSettingsAsset<RoadFactorySettings>(), roads);
    EXPECT_EQ(SettingsLayers::GetSettingsAsset<BoundaryFactorySettings>(), boundaries);
    EXPECT_EQ(SettingsLayers::GetSettingsAsset<WaterFactorySettings>(), nullptr);
    SettingsLayers::ClearPackaged();
}

}  // namespace
