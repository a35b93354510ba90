#pragma once
// Shared set-up of the building, earth and boundary factory tests: tiles made from JSON text, features
// written in tile-local metres, and the packaged Lower Manhattan block.
//
// Synthetic tiles sit just north-east of longitude 0 / latitude 0, where single-precision degrees
// still resolve a hundredth of a millimetre, so a corner written at (x, z) metres is read back there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/JsonDocument.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "map/helpers/GM.h"
#include "map/models/Tile.h"

namespace buildingtest {

using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;

// A point in the tile frame: x east, z north, metres from the tile centre.
struct Local {
    double x = 0;
    double z = 0;
};

inline constexpr int kNearX = 32768;
inline constexpr int kNearY = 32767;

inline std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// "[lon, lat]" of a tile-local point of tile (x, y).
inline std::string position(int x, int y, Local p) {
    const Vector2d centre = GM::TileBounds(Vector2d(x, y), 16).Center();
    const Vector2d ll = GM::MetersToLatLon(centre + Vector2d(p.x, p.z));
    return "[" + number(ll.x) + "," + number(ll.y) + "]";
}

// A line of positions; `close` repeats the first one at the end, as rings do.
inline std::string positions(const std::vector<Local>& pts, bool close = false, int x = kNearX,
                             int y = kNearY) {
    std::string s = "[";
    for (size_t i = 0; i < pts.size(); ++i) s += (i ? "," : "") + position(x, y, pts[i]);
    if (close && !pts.empty()) s += "," + position(x, y, pts[0]);
    return s + "]";
}

inline std::string feature(const std::string& geometryType, const std::string& coordinates,
                           const std::string& properties) {
    return R"({"type":"Feature","geometry":{"type":")" + geometryType + R"(","coordinates":)" + coordinates +
           R"(},"properties":{)" + properties + "}}";
}

// A building footprint: one closed outer ring.
inline std::string footprint(const std::vector<Local>& ring, const std::string& properties) {
    return feature("Polygon", "[" + positions(ring, true) + "]", properties);
}

inline std::string layer(const std::string& name, const std::vector<std::string>& features) {
    std::string s = "\"" + name + R"(":{"type":"FeatureCollection","features":[)";
    for (size_t i = 0; i < features.size(); ++i) s += (i ? "," : "") + features[i];
    return s + "]}";
}

inline std::string tileText(const std::string& layerName, const std::vector<std::string>& features) {
    return "{" + layer(layerName, features) + "}";
}

inline const std::vector<Local>& square() {
    static const std::vector<Local> s = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};  // clockwise from above
    return s;
}
// An L of six corners, clockwise seen from above.
inline const std::vector<Local>& lShape() {
    static const std::vector<Local> l = {{0, 0}, {0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}};
    return l;
}
inline std::vector<Local> reversed(std::vector<Local> pts) {
    return {pts.rbegin(), pts.rend()};
}

inline std::filesystem::path packagedTile(int x, int y) {
    return std::filesystem::path(FENWISP_SOURCE_DIR) / "assets" / "16" /
           ("buildings_roads_landuse_water_" + std::to_string(x) + "_" + std::to_string(y));
}
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Meshes of an object and of everything under it.
inline std::vector<Mesh*> meshesUnder(GameObject* root) {
    std::vector<Mesh*> out;
    if (!root) return out;
    for (MeshFilter* f : root->GetComponentsInChildren<MeshFilter>(true))
        if (f->sharedMesh) out.push_back(f->sharedMesh.get());
    return out;
}

// An object and everything under it, depth first.
inline void objectsUnder(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (int i = 0; i < root->transform()->childCount(); ++i)
        objectsUnder(root->transform()->GetChild(i)->gameObject(), out);
}
inline std::vector<GameObject*> objectsUnder(GameObject* root) {
    std::vector<GameObject*> out;
    objectsUnder(root, out);
    return out;
}

class MapLayerTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.05;

    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Random::InitState(1234);
        Random::ClearScript();
    }
    void TearDown() override {
        Random::ClearScript();
        Engine::reset();
    }

    void tick() { Engine::instance().tick(kDt); }

    Tile* makeTile(const std::string& text, int x = kNearX, int y = kNearY) {
        GameObject* go = GameObject::Create("tile " + std::to_string(x) + "-" + std::to_string(y));
        Tile* t = go->AddComponent<Tile>();
        t->TileTms = Vector2d(x, y);
        t->Rect = GM::TileBounds(t->TileTms, 16);
        const Vector2d c = t->Rect.Center();
        t->TileCenter = {c.x, c.y, 0};
        t->Data = JsonDocument::Parse(text);
        return t;
    }

    // A factory component on an object of its own, started.
    template <class F>
    F* makeFactory(bool merge) {
        F* f = GameObject::Create("factory")->AddComponent<F>();
        f->MergeMeshes = merge;
        tick();
        return f;
    }
};

}  // namespace buildingtest
