// A whole tile reply through every map plug-in (the map scene's own, plus the earth and boundary
// layers, per-feature roads and the custom objects), then drawn: no mesh vertex may be non-finite.
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/platform/JsonDocument.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneRenderer.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameWorld.h"
#include "map/factories/BoundaryFactory.h"
#include "map/factories/EarthFactory.h"
#include "map/factories/RoadFactory.h"
#include "map/helpers/GM.h"
#include "map/models/CustomObjectPlugin.h"
#include "map/models/Plugin.h"
#include "map/models/Tile.h"
#include "scenes/MapLayerStyles.h"
#include "scenes/MapScene.h"

using namespace Kartovel::Models;
using Kartovel::Helpers::GM;
using Kartovel::Helpers::VectorD::Vector2d;

namespace {

// The map with every plug-in, and a camera that looks at the tile.
GameObject* buildMap() {
    Fuzz::QuietEngine();
    Engine::reset();
    // Makes the build repeatable; each input seeds again before its own draws.
    Random::InitState(11);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->localPosition = Vector3(0, 500, -400);
    cam->transform()->LookAt(Vector3(0, 0, 0));

    GameObject* root = GameObject::Create("Map");
    AddMapPlugins(root, false);
    auto* earth = GameObject::Create("earth", root->transform())->AddComponent<Factories::EarthFactory>();
    earth->FactorySettings = std::make_shared<Settings::EarthFactorySettings>();
    earth->FactorySettings->DefaultEarth.Material = std::make_shared<Material>("Standard", "earth");
    auto* boundaries =
        GameObject::Create("boundaries", root->transform())->AddComponent<Factories::BoundaryFactory>();
    boundaries->_settings = std::make_shared<::BoundaryFactorySettings>();
    boundaries->_settings->DefaultBoundary.Material = std::make_shared<Material>("Standard", "boundary");
    // Merged strips share one mesh, so a large input also reaches the split into parts above 64000
    // vertices.
    boundaries->MergeMeshes = true;
    auto* roads =
        GameObject::Create("roads apart", root->transform())->AddComponent<Factories::RoadFactory>();
    roads->FactorySettings = MapLayerStyles::Roads();
    // Merging is off here so that each road feature takes the per-feature path.
    roads->MergeMeshes = false;
    root->AddComponent<Plugins::CustomObjectPlugin>();
    Engine::instance().tick(0.02);
    return root;
}

// Checks the meshes of all descendants of t, but not one on t itself.
void expectFinite(Transform* t) {
    for (Transform* c : t->children()) {
        // An object without a mesh is passed over, yet its children are still visited below.
        if (auto* f = c->gameObject()->GetComponent<MeshFilter>(); f && f->sharedMesh)
            for (const Vector3& v : f->sharedMesh->vertices)
                FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        expectFinite(c);
    }
}

}  // namespace

FUZZ_TARGET(tile_plugins) {
    static ObjectRef<GameObject> kept;
    // No GameWorld is used in this target, since its reset would destroy the kept map after each
    // input.
    GameObject* map = Fuzz::Kept(kept, buildMap);
    // Plug-ins draw random numbers, such as the height of a building that has none. Without a new
    // seed the result would depend on how many inputs ran before, and a failing input might not
    // fail again alone.
    Random::InitState(11);
    GameObject* go = GameObject::Create("tile 19295-24640");
    Tile* tile = go->AddComponent<Tile>();
    tile->Zoom = 16;
    tile->TileTms = Vector2d(19295, 24640);
    // The order matters: the bounds come from TileTms, and the centre on the next line from the
    // bounds.
    tile->Rect = GM::TileBounds(tile->TileTms, 16);
    tile->TileCenter = {tile->Rect.Center().x, tile->Rect.Center().y, 0};
    tile->Material = std::make_shared<Material>("Standard", "Ground");
    // Text that cannot be parsed still gives a document with an empty object as its root, so the
    // plug-ins run on bad input too.
    tile->Data = JsonDocument::Parse(Fuzz::Text(data, size));
    for (Plugins::Plugin* plugin : map->GetComponentsInChildren<Plugins::Plugin>()) {
        // As the tile manager builds a tile: one plug-in failing does not stop the others.
        try {
            // What a plug-in attached to the tile before it threw stays there and is checked below
            // with the rest.
            plugin->Create(tile);
        } catch (const std::exception&) {
        }
    }
    Engine::instance().tick(0.02);
    expectFinite(go->transform());
    // Renderer and image are built on the first input and reused by later ones.
    static SceneRenderer renderer;
    static RenderTarget image(96, 64);
    renderer.render(image);
    // The map lives on, so the tile has to be removed by itself; the frame after it lets the
    // engine finish the removal before the next input.
    Destroy(go);
    Engine::instance().tick(0.02);
}
