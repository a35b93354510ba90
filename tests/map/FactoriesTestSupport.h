#pragma once
// Shared set-up of the factory tests: tiles made from JSON text, feature text builders that place
// positions by tile-local metres, and readers of what a factory made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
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

namespace facttest {

using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::Vector2d;
using Kartovel::Models::Tile;

inline constexpr int kTileX = 19295;
inline constexpr int kTileY = 24640;

// A position [lon, lat] `east` and `north` mercator metres from the tile's centre.
inline std::string pos(double east, double north, int tx = kTileX, int ty = kTileY) {
    const Vector2d c = GM::TileBounds(Vector2d(tx, ty), 16).Center();
    const double shift = 20037508.342789244;
    const double lon = (c.x + east) / shift * 180.0;
    const double lat = 180.0 / M_PI * (2.0 * std::atan(std::exp((c.y + north) / shift * M_PI)) - M_PI / 2.0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.9f,%.9f]", lon, lat);
    return buf;
}

// "[p0,p1,...]" of positions given as (east, north) pairs.
inline std::string line(const std::vector<std::pair<double, double>>& points) {
    std::string out = "[";
    for (size_t i = 0; i < points.size(); ++i) out += (i ? "," : "") + pos(points[i].first, points[i].second);
    return out + "]";
}

// A closed ring: the points, then the first again.
inline std::string ring(std::vector<std::pair<double, double>> points) {
    if (!points.empty()) points.push_back(points.front());
    return line(points);
}

// A square ring of side `side` centred at (east, north).
inline std::string square(double east, double north, double side) {
    const double h = side / 2;
    return ring({{east - h, north - h}, {east + h, north - h}, {east + h, north + h}, {east - h, north + h}});
}

inline std::string feature(const std::string& geometryType, const std::string& coordinates,
                           const std::string& properties) {
    return R"({"type":"Feature","geometry":{"type":")" + geometryType + R"(","coordinates":)" + coordinates +
           R"(},"properties":{)" + properties + "}}";
}

// A tile reply with one layer.
inline std::string layerText(const std::string& layer, const std::vector<std::string>& features) {
    std::string out = R"({")" + layer + R"(":{"type":"FeatureCollection","features":[)";
    for (size_t i = 0; i < features.size(); ++i) out += (i ? "," : "") + features[i];
    return out + "]}}";
}

inline Tile* makeTile(const std::string& json, int tx = kTileX, int ty = kTileY) {
    GameObject* go = GameObject::Create("tile " + std::to_string(tx) + "-" + std::to_string(ty));
    Tile* tile = go->AddComponent<Tile>();
    tile->TileTms = Vector2d(tx, ty);
    tile->Rect = GM::TileBounds(tile->TileTms, 16);
    tile->TileCenter = {tile->Rect.Center().x, tile->Rect.Center().y, 0};
    tile->Data = JsonDocument::Parse(json);
    return tile;
}

// Every object below `t`, depth first.
inline void collect(Transform* t, std::vector<GameObject*>& out) {
    for (Transform* c : t->children()) {
        out.push_back(c->gameObject());
        collect(c, out);
    }
}
inline std::vector<GameObject*> below(Transform* t) {
    std::vector<GameObject*> out;
    collect(t, out);
    return out;
}
inline std::vector<std::string> namesBelow(Transform* t) {
    std::vector<std::string> out;
    for (GameObject* g : below(t)) out.push_back(g->name);
    return out;
}
inline std::vector<std::string> childNames(Transform* t) {
    std::vector<std::string> out;
    for (Transform* c : t->children()) out.push_back(c->gameObject()->name);
    return out;
}

inline std::shared_ptr<Mesh> meshOf(const GameObject* g) {
    auto* f = g->GetComponent<MeshFilter>();
    return f ? f->sharedMesh : nullptr;
}

// Whether every triangle of the mesh faces up (or is degenerate).
inline bool facesUp(const Mesh& m) {
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                      c = m.vertices[m.triangles[t + 2]];
        if (Vector3::Cross(b - a, c - a).y < -1e-6f) return false;
    }
    return true;
}

class FactoryTest : public ::testing::Test {
  protected:
    static constexpr double kDt = 0.02;
    void SetUp() override {
        InstallEngineModules();
        Engine::reset();
        Debug::SetMuted(true);
        Debug::ClearCaptured();
        Random::InitState(7);
    }
    void TearDown() override { Engine::reset(); }
    void tick() { Engine::instance().tick(kDt); }

    // A factory on its own object, started.
    template <class F>
    F* makeFactory() {
        F* f = GameObject::Create("factory")->AddComponent<F>();
        tick();
        return f;
    }
};

}  // namespace facttest
