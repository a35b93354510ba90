// Place and point-of-interest labels: which features get one, how it is styled and anchored, how it
// follows its anchor on screen, hides behind the camera and goes with its tile; and the labels drawn
// on a tile of a tile manager that carries the factory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/gui/LabelLayer.h"
#include "engine/gui/Screen.h"
#include "engine/gui/ScreenLabel.h"
#include "engine/platform/Http.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/Camera.h"
#include "map/factories/PlacesFactory.h"
#include "map/factories/PoiFactory.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "map/models/Place.h"
#include "map/models/Poi.h"
#include "map/models/Tile.h"
#include "map/models/TileManager.h"
#include "tests/support/ScriptedTransport.h"

namespace {

using Kartovel::Helpers::Extensions;
using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::MapLabel;
using Kartovel::Models::Place;
using Kartovel::Models::PlacesFactory;
using Kartovel::Models::Poi;
using Kartovel::Models::PoiFactory;
using Kartovel::Models::Tile;
using Kartovel::Models::Enums::PlaceType;
using Kartovel::Models::Settings::PlaceSettings;
using Kartovel::Models::Settings::PlacesFactorySettings;
using Kartovel::Models::Settings::PoiFactorySettings;
using Kartovel::Models::Settings::PoiSettings;
using Kartovel::Models::Settings::PoiType;

// The tile that makeTile builds by hand, and the one the tile manager test expects to see
// requested. Its bounds are always taken at zoom 16.
const Vector2d kTms(19295, 24640);

// (lon, lat) of the point `east`, `north` mercator metres from the tile's centre.
Vector2d lonLatAt(double east, double north) {
    // Returns degrees with x as longitude and y as latitude, the order GeoJSON uses for a
    // position.
    return GM::MetersToLatLon(GM::TileBounds(kTms, 16).Center() + Vector2d(east, north));
}

// The properties argument is a complete JSON object, braces included. std::to_string writes six
// decimals, so a position is rounded to a millionth of a degree, roughly a tenth of a metre;
// anchorAt repeats that rounding.
std::string point(const std::string& properties, double east, double north) {
    const Vector2d ll = lonLatAt(east, north);
    return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [)" + std::to_string(ll.x) +
           ", " + std::to_string(ll.y) + "]}, \"properties\": " + properties + "}";
}

// A feature that is not a point, used to show that the factories pass over lines even when kind
// and name would qualify. Its coordinates don't matter to the tests.
std::string line(const std::string& properties) {
    return R"({"type": "Feature", "geometry": {"type": "LineString", "coordinates": [[-74.0, 40.7], [-74.1, 40.8]]},
              "properties": )" +
           properties + "}";
}

// The tile-local anchor point of a feature at `east`, `north`, as the factories read its coordinates.
Vector3 anchorAt(double east, double north) {
    // Repeats the losses on the way through the JSON: six decimals, then float. Near 74 degrees
    // neighbouring floats are about 0.0000076 degrees apart, more than half a metre on the map, so
    // comparing with the plain offsets could miss by far more than the 1e-3 tolerance the tests
    // use. Note that LatLonToMeters takes latitude first.
    const Vector2d ll = lonLatAt(east, north);
    const float lon = static_cast<float>(std::stod(std::to_string(ll.x)));
    const float lat = static_cast<float>(std::stod(std::to_string(ll.y)));
    return Extensions::ToVector3(GM::LatLonToMeters(lat, lon) - GM::TileBounds(kTms, 16).Center());
}

void expectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The lambda runs each time the template is instantiated, after this function has returned, so it
// captures kind by value.
Prefab labelTemplate(ScreenLabelKind kind) {
    return Prefab{"Label", [kind] {
                      GameObject* root = GameObject::Create("Label");
                      // The ScreenLabel sits on a child and not on the root, so whoever fills or
                      // checks the label has to search below the root, as content() does.
                      GameObject* child = GameObject::Create("Content", root->transform());
                      auto* label = child->AddComponent<ScreenLabel>();
                      label->kind = kind;
                      // Placeholder text that must not survive: a place without a name is expected
                      // to end up with an empty string instead.
                      label->text = "New Text";
                      label->outline = true;
                      return root;
                  }};
}

// Tests build a factory with makePlaces or makePois, run a tick for its start step, then hand it a
// tile from makeTile. Labels gather under one container while their anchors hang below the tile,
// so the two sides can be checked separately.
class LabelsTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.05;

    void SetUp() override {
        InstallEngineModules();
        // Clears the engine before the first object is created; TearDown does the same, so no
        // objects pass from one test to the next.
        Engine::reset();
        Debug::SetMuted(true);
        // Captured lines are emptied so that a test counting warnings starts from zero. Muting
        // doesn't stop the capture, as the warning count further down relies on it.
        Debug::ClearCaptured();
        // The height of 600 is used again when a label's screen y is turned into its GUI y.
        Screen::SetResolution(800, 600);
        camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        // Above and to the south of the origin, looking at it, so anchors near the tile's centre
        // start out in front of the camera.
        camera->transform()->localPosition = Vector3(0, 400, -300);
        camera->transform()->LookAt(Vector3(0, 0, 0));
        container = GameObject::Create("Labels");

        placeStyles = std::make_shared<PlacesFactorySettings>();
        // City sets its colour, font, size and outline colour, each to a value a test can
        // recognise in the finished label.
        PlaceSettings city;
        city.Type = PlaceType::City;
        city.Color = Color(1, 0.5f, 0, 1);
        city.Font = "DejaVuSans";
        city.FontSize = 22;
        city.OutlineColor = Color(0, 0, 0.5f, 1);
        placeStyles->SettingsPlace.push_back(city);
        // Only the type is set, so suburb labels show the defaults, such as the font size of 16.
        PlaceSettings suburb;
        suburb.Type = PlaceType::Suburb;
        placeStyles->SettingsPlace.push_back(suburb);

        poiStyles = std::make_shared<PoiFactorySettings>();
        // Cafe is the only styled kind of point. The texture's name is what the test uses to
        // recognise the icon.
        PoiSettings cafe;
        cafe.Type = PoiType::Cafe;
        cafe.Sprite = std::make_shared<Texture2D>(8, 8, "cafe");
        poiStyles->SettingsPoi.push_back(cafe);
    }
    void TearDown() override {
        Engine::reset();
        // The screen size is static and outlives the fixture, so it is set back.
        Screen::SetResolution(960, 640);
    }

    // Stands in for a tile manager: index, bounds and parsed data must be in place before a
    // factory's Create is called. The tile has no parent and so no map scale, which leaves its
    // local positions in metres.
    Tile* makeTile(const std::string& json) {
        GameObject* go = GameObject::Create("tile 19295-24640");
        Tile* tile = go->AddComponent<Tile>();
        tile->TileTms = kTms;
        tile->Rect = GM::TileBounds(kTms, 16);
        tile->Data = JsonDocument::Parse(json);
        return tile;
    }
    // Template, container and styles are assigned before the caller's tick, in which the factory's
    // start step runs. A test that wants one of them missing changes it between this call and the
    // tick.
    PlacesFactory* makePlaces() {
        auto* f = GameObject::Create("places")->AddComponent<PlacesFactory>();
        f->_labelTemplate = labelTemplate(ScreenLabelKind::Text);
        f->_container = container;
        f->FactorySettings = placeStyles;
        return f;
    }
    PoiFactory* makePois() {
        auto* f = GameObject::Create("pois")->AddComponent<PoiFactory>();
        f->_labelTemplate = labelTemplate(ScreenLabelKind::Image);
        f->_container = container;
        f->FactorySettings = poiStyles;
        return f;
    }
    // Looks at the container's direct children and skips those without an L, so place and icon
    // labels can share the container. The result keeps the child order, which the tests take as
    // the order of the features.
    template <class L>
    std::vector<L*> labels() const {
        std::vector<L*> out;
        for (Transform* t : container->transform()->children())
            if (auto* l = t->gameObject()->template GetComponent<L>()) out.push_back(l);
        return out;
    }
    static std::vector<std::string> childNames(const Tile* tile) {
        std::vector<std::string> out;
        for (Transform* t : tile->transform()->children()) out.push_back(t->gameObject()->name);
        return out;
    }
    static ScreenLabel* content(const MapLabel* label) {
        return label->GetComponentInChildren<ScreenLabel>(true);
    }
    // Matches by instance id and not by text, so an empty label or two with the same text can
    // still be told apart. Only meaningful after a tick, when the layer has been filled.
    static bool drawn(const ScreenLabel* label) {
        for (const LabelLayerItem& item : LabelLayer::Items())
            if (item.labelId == label->GetInstanceID()) return true;
        return false;
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::instance().tick(kDt);
    }

    GameObject* camera = nullptr;
    GameObject* container = nullptr;
    // Shared with the factories and not copied per factory, so a change made here would reach
    // those already built.
    std::shared_ptr<PlacesFactorySettings> placeStyles;
    std::shared_ptr<PoiFactorySettings> poiStyles;
};

TEST_F(LabelsTest, PlacesOfStyledKindsGetStyledAnchoredLabels) {
    PlacesFactory* factory = makePlaces();
    tick();  // the factory's start step
    // Four features, two labels: the town has no style and the line is not a point. The suburb has
    // a style but no name, which is enough for a place, unlike for a point of interest.
    Tile* tile = makeTile(R"({"places": {"features": [)" +
                          point(R"({"id": 4711, "kind": "city", "name": "Gotham"})", 100, 50) + ", " +
                          point(R"({"id": 2, "kind": "town", "name": "No Style"})", 0, 0) + ", " +
                          line(R"({"id": 3, "kind": "city", "name": "A Line"})") + ", " +
                          point(R"({"id": "s-9", "kind": "suburb"})", -80, -20) + "]}}");
    factory->Create(tile);

    const auto made = labels<Place>();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(childNames(tile), (std::vector<std::string>{"placeTarget", "placeTarget"}));

    const Place* city = made[0];
    EXPECT_EQ(city->gameObject()->name, "place");
    // The id is kept as JSON text: the number 4711 becomes 4711, the string id of the suburb below
    // keeps its quotes, and a missing id reads null in the icon test.
    EXPECT_EQ(city->Id, "4711");
    EXPECT_EQ(city->Type, "Feature");
    EXPECT_EQ(city->Kind, "city");
    EXPECT_EQ(city->Name, "Gotham");
    ASSERT_TRUE(city->_target);
    EXPECT_EQ(city->_target->name, "placeTarget");
    // The anchor belongs to the tile while the label lives in the container. Removing the tile
    // therefore takes the anchor with it at once, and the label has to notice.
    EXPECT_EQ(city->_target->transform()->parent(), tile->transform());
    expectNear(city->_target->transform()->localPosition, anchorAt(100, 50), 1e-3f);
    const ScreenLabel* cityText = content(city);
    ASSERT_NE(cityText, nullptr);
    EXPECT_EQ(cityText->text, "Gotham");
    EXPECT_EQ(cityText->font, "DejaVuSans");
    EXPECT_EQ(cityText->fontSize, 22);
    EXPECT_EQ(cityText->color, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(cityText->outlineColor, Color(0, 0, 0.5f, 1));
    // The outline flag comes from the template; the styling must leave it on.
    EXPECT_TRUE(cityText->outline);

    // A place without a name shows no placeholder: its label stays empty and is not drawn.
    const Place* suburb = made[1];
    EXPECT_EQ(suburb->Id, "\"s-9\"");
    EXPECT_EQ(suburb->Name, "");
    EXPECT_EQ(content(suburb)->text, "");
    EXPECT_EQ(content(suburb)->fontSize, 16);
    // Labels reach the layer during a frame, so drawn() has nothing to find before this tick.
    tick();
    EXPECT_TRUE(drawn(cityText));
    EXPECT_FALSE(drawn(content(suburb)));
}

TEST_F(LabelsTest, OnlyNamedPointsOfStyledKindsGetIcons) {
    PoiFactory* factory = makePois();
    tick();
    // Each of the other three features fails one condition: the first cafe has no name, the bank
    // has no style, and the last is a line. Only Joe's passes.
    Tile* tile = makeTile(R"({"pois": {"features": [)" + point(R"({"kind": "cafe"})", 10, 10) + ", " +
                          point(R"({"kind": "cafe", "name": "Joe's"})", 20, -30) + ", " +
                          point(R"({"kind": "bank", "name": "Unstyled"})", 0, 0) + ", " +
                          line(R"({"kind": "cafe", "name": "Cafe Road"})") + "]}}");
    factory->Create(tile);

    const auto made = labels<Poi>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->gameObject()->name, "poi");
    EXPECT_EQ(made[0]->Name, "Joe's");
    EXPECT_EQ(made[0]->Id, "null");
    EXPECT_EQ(made[0]->_target->name, "poiTarget");
    expectNear(made[0]->_target->transform()->localPosition, anchorAt(20, -30), 1e-3f);
    // Must stop here on null, since the next line reads the image's name.
    ASSERT_NE(content(made[0])->image, nullptr);
    EXPECT_EQ(content(made[0])->image->name, "cafe");
    EXPECT_EQ(childNames(tile), std::vector<std::string>{"poiTarget"});
}

TEST_F(LabelsTest, LabelFollowsItsAnchorHidesBehindTheCameraAndGoesWithItsTile) {
    PlacesFactory* factory = makePlaces();
    tick();
    Tile* tile = makeTile(R"({"places": {"features": [)" +
                          point(R"({"kind": "city", "name": "Gotham"})", 100, 50) + "]}}");
    factory->Create(tile);
    ASSERT_EQ(labels<Place>().size(), 1u);
    // A reference that turns false once its object is destroyed; a plain pointer could not be
    // tested at the end, when the label is gone.
    ObjectRef<Place> label(labels<Place>()[0]);
    const ScreenLabel* text = content(label.get());
    Camera* cam = camera->GetComponent<Camera>();

    tick();
    // Taken once and reused below. The tile doesn't move, so only the camera changes where this
    // point appears on screen.
    const Vector3 anchor = label->_target->transform()->position();
    Vector3 expected = cam->WorldToScreenPoint(anchor);
    expectNear(label->transform()->position(), expected, 1e-3f);
    // The z of a screen point is its depth: positive in front of the camera, negative behind.
    // Without this check the later sign test would prove little.
    ASSERT_GT(expected.z, 0);
    ASSERT_EQ(LabelLayer::Items().size(), 1u);
    const LabelLayerItem item = LabelLayer::Items()[0];
    EXPECT_EQ(item.text, "Gotham");
    EXPECT_NEAR(item.screen.x, expected.x, 1e-3f);
    // Screen y counts from the bottom and GUI y from the top, so a point at screen height 450 lies
    // at 150 in GUI coordinates.
    EXPECT_NEAR(item.gui.y, 600 - expected.y, 1e-3f);

    // The camera moves: the label moves with the anchor's screen point in the same frame.
    camera->transform()->setPosition(Vector3(150, 300, -200));
    camera->transform()->LookAt(Vector3(100, 0, 0));
    tick();
    expected = cam->WorldToScreenPoint(anchor);
    expectNear(label->transform()->position(), expected, 1e-3f);
    EXPECT_TRUE(drawn(text));

    // Past the anchor and looking away: the anchor is behind the camera and its label is not drawn.
    camera->transform()->setPosition(Vector3(0, 50, 400));
    // Without rotation the camera looks along positive z. It stands at 400 and the anchor at about
    // 50, so the depth is about -350.
    camera->transform()->setRotation(Quaternion::Euler(0, 0, 0));
    tick();
    // The label still follows its anchor here, with a negative depth; it is left out of the
    // drawing and not destroyed.
    EXPECT_LT(label->transform()->position().z, 0);
    EXPECT_FALSE(drawn(text));
    EXPECT_TRUE(LabelLayer::Items().empty());

    // The tile goes at the end of this frame; its label one frame later.
    Destroy(tile->gameObject());
    tick();
    // The label was updated while its anchor still existed, because destruction waits for the end
    // of the frame. The next update is the first to find the anchor missing.
    EXPECT_TRUE(label);
    tick();
    EXPECT_FALSE(label);
    EXPECT_EQ(container->transform()->childCount(), 0);
}

TEST_F(LabelsTest, MissingTemplateOrStylesDrawNothing) {
    PlacesFactory* factory = makePlaces();
    // Each factory lacks one thing: places has styles but an empty template, pois has a template
    // but no styles. Both are set before the tick, so the start step already sees them.
    factory->_labelTemplate = Prefab{};
    PoiFactory* pois = makePois();
    pois->FactorySettings = nullptr;
    tick();
    Tile* tile =
        makeTile(R"({"places": {"features": [)" + point(R"({"kind": "city", "name": "X"})", 0, 0) +
                 R"(]}, "pois": {"features": [)" + point(R"({"kind": "cafe", "name": "Y"})", 0, 0) + "]}}");
    // Called twice on purpose: the missing template must be reported once, not for each tile. The
    // pois factory has its template and must not add to the count.
    factory->Create(tile);
    factory->Create(tile);
    pois->Create(tile);
    EXPECT_EQ(container->transform()->childCount(), 0);
    // No anchors either: a factory that can't make a label must not leave an empty target on the
    // tile.
    EXPECT_EQ(tile->transform()->childCount(), 0);
    int warnings = 0;
    // The comparison counts as 1 when the text is found and 0 when it is not.
    for (const auto& l : Debug::Captured()) warnings += l.find("no label template") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// The factories are plug-ins like any other: a tile manager that carries them labels its tiles.
TEST_F(LabelsTest, TileManagerWithLabelFactoriesLabelsItsTiles) {
    Settings::Reset();
    // Worker mode and transport are static state, so both are put back in the last lines of the
    // test.
    WorkerPool::setInline(true);
    auto net = std::make_shared<ScriptedTransport>();
    Http::setTransport(net);
    net->onHost("legacy-tiles.example.com",
                ScriptedTransport::Ok(R"({"places": {"features": [)" +
                                      point(R"({"kind": "city", "name": "Gotham"})", 100, 50) +
                                      R"(]}, "pois": {"features": [)" +
                                      point(R"({"kind": "cafe", "name": "Joe's"})", 0, 0) + "]}}"));
    GameObject* root = GameObject::Create("Map");
    auto* manager = root->AddComponent<Kartovel::Models::TileManager>();
    // One tile only. The scripted reply is the same for the whole host, so further tiles would
    // each receive these two features and the counts would change.
    manager->Range = 0;
    const Vector2d ll = lonLatAt(0, 0);
    // The centre of the tile is the safest point to aim at: the float conversion shifts it by less
    // than a metre, while a tile at zoom 16 is over 600 mercator metres wide, so the manager still
    // picks kTms.
    manager->Latitude = static_cast<float>(ll.y);
    manager->Longitude = static_cast<float>(ll.x);
    // The factories must sit below the map root before the first tick to be picked up. Their
    // order, places and then pois, is the order of the layers in the request.
    for (auto* f : std::initializer_list<Kartovel::Models::LabelFactory*>{makePlaces(), makePois()})
        f->transform()->SetParent(root->transform());
    tick(3);

    ASSERT_EQ(net->requests().size(), 1u);
    EXPECT_NE(net->requests()[0].url.find("/legacy/vector/v1/places,pois/16/19295/24640.json"),
              std::string::npos);
    ASSERT_EQ(labels<Place>().size(), 1u);
    ASSERT_EQ(labels<Poi>().size(), 1u);
    const auto items = LabelLayer::Items();
    ASSERT_EQ(items.size(), 2u);
    // The map root's scale reaches the anchors: the label stands where the camera sees the anchor.
    const Vector3 anchor = labels<Place>()[0]->_target->transform()->position();
    // The feature lies 100 metres east of the tile's centre, which is 100 times the root's scale
    // in world units.
    EXPECT_NEAR(anchor.x, 100 * manager->transform()->localScale.x, 0.05f);
    const Vector3 expected = camera->GetComponent<Camera>()->WorldToScreenPoint(anchor);
    expectNear(labels<Place>()[0]->transform()->position(), expected, 1e-3f);

    Http::setTransport(nullptr);
    WorkerPool::setInline(false);
}

}  // namespace
