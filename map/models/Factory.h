#pragma once
// Base of the feature factories: the per-tile driver that turns one layer of a tile's reply into
// scene objects, either one object per feature or merged layer objects.
//
// How to write a factory on this base:
//   - override XmlTag() with the name of the layer the factory draws ("roads", "water", ...);
//   - override Start(), call Factory::Start() first, then set Query when only some features are drawn;
//   - per-feature mode (MergeMeshes off): override Create(tile, feature) and return the components
//     made for that feature; the driver calls it for every feature of the layer that passes Query, in
//     array order, and parents the object of every non-null component to the tile, keeping its local
//     values;
//   - merged mode (MergeMeshes on): override CreateLayer(tile, features); it gets the whole "features"
//     array (Query is NOT applied on this path, so apply it yourself) and returns one root object or
//     null; the driver parents that root to the tile, keeping its local values.
//   Build geometry in tile-local mercator metres (see Tile.h) and parent nothing yourself. Mesh
//   buffers, vertex limits and per-tile state belong to the subclass, not here.
//
// A layer that is missing from the tile, or that has no "features" array, gives nothing on either path.
// The driver does not catch failures; the tile manager keeps one failing plug-in from stopping the rest.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/JsonValue.h"
#include "map/models/Plugin.h"

class GameObject;
class Transform;

namespace Kartovel::Models::Factories {
class Factory : public Plugins::Plugin {
  public:
    using FeaturePredicate = std::function<bool(const JsonValue& feature)>;

    // Draw the layer as merged objects (one per kind) instead of one object per feature.
    bool MergeMeshes = false;
    // Read by subclasses only: also draw kinds that have no style entry.
    bool JustDrawEverythingFam = false;
    // Read by subclasses only: give what they make a mesh collider.
    bool AddMeshCollider = false;
    // Read by subclasses only: vertical lift of what they make, in tile-local units.
    float Order = 1;
    // Which features the per-feature path draws. Set by the start step; an empty predicate accepts all.
    FeaturePredicate Query;

    // The driver.
    void Create(Tile* tile) override;
    // The layer this factory draws; names the layer member of the reply and the tile cache files.
    virtual std::string XmlTag() const { return ""; }

    // Sets Query to the shared predicate that accepts every feature.
    void Start() override;

    // Per-feature path: the components made for one feature (null entries are skipped).
    virtual std::vector<Component*> Create(Tile* tile, const JsonValue& feature);
    // Merged path: the layer's root object, or null.
    virtual GameObject* CreateLayer(Tile* tile, const std::vector<JsonValue>& features);

    // The shared accept-everything predicate.
    static const FeaturePredicate& AcceptAll();

  protected:
    // The "features" array of this factory's layer in the tile's reply; a null value when the tile has
    // no reply, or the layer or its array is missing.
    JsonValue LayerFeatures(Tile* tile) const;
    // The per-feature path over that array: every feature that passes Query, in array order, and the
    // object of every non-null component it makes parented to `parent`.
    void CreateEach(Tile* tile, const JsonValue& features, Transform* parent, bool worldPositionStays);
};
}  // namespace Kartovel::Models::Factories
