/*
 * Places marker spheres while a tile is being built. For each tile, Create converts the fixed
 * coordinates to mercator metres and keeps those inside the tile's rectangle. The spheres become
 * children of the tile and so share its transform.
 */
#include "map/models/CustomObjectPlugin.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/GM.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Plugins {

using Helpers::Extensions;
using Helpers::GM;

CustomObjectPlugin::CustomObjectPlugin()
    : _customObjects{{40.712743, -74.005944},     // City Hall
                     {40.711500, -74.012200},     // the memorial pools
                     {40.706000, -74.008900},     // Wall Street
                     {40.706086, -73.996864}} {}  // Brooklyn Bridge

void CustomObjectPlugin::Create(Tile* tile) {
    Plugin::Create(tile);
    if (!tile) return;
    for (const auto& p : _customObjects) {
        // x holds the latitude and y the longitude, the order LatLonToMeters is given here.
        const Helpers::VectorD::Vector2d m = GM::LatLonToMeters(p.x, p.y);
        if (!tile->Rect.Contains(m)) continue;
        GameObject* sphere = Primitives::CreatePrimitive(PrimitiveType::Sphere);
        // Adds a collider only if the primitive came without one, so there are never two.
        if (!sphere->GetComponent<SphereCollider>()) sphere->AddComponent<SphereCollider>();
        Transform* t = sphere->transform();
        // Subtracting the centre in doubles first leaves a small offset that survives the
        // conversion to the engine's vector.
        t->localPosition = Extensions::ToVector3(m - tile->Rect.Center());
        t->localScale = Vector3(50, 50, 50);
        // With false the local position and scale set above are kept as they are and now count
        // relative to the tile.
        t->SetParent(tile->transform(), false);
    }
}

}  // namespace Kartovel::Models::Plugins
