/*
 * Turns area features into flat landuse meshes in one of two ways. CreateLayer gathers the rings
 * of a tile into one buffer per kind, and MakeMerged turns each emitted buffer into an object. The
 * per-feature Create builds one object with a Landuse component, its vertices centred on their
 * average. Both ask Drawn whether a kind is wanted, read outlines in metres relative to the tile's
 * centre and triangulate through CreateMesh.
 */
#include "map/factories/LanduseFactory.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "map/factories/KindMeshBuffers.h"
#include "map/factories/MeshObject.h"
#include "map/factories/PolygonFill.h"
#include "map/helpers/Extensions.h"
#include "map/models/Landuse.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Factories {

using Helpers::Extensions;
using Helpers::MeshData;

namespace {
std::string landuseLabel(const JsonValue& feature) {
    return "landuse " + FeatureReader::IdText(feature);
}
}  // namespace

void LanduseFactory::Start() {
    Factory::Start();
    // The per-feature Create does not test for an area itself, whereas CreateLayer does.
    Query = FeatureReader::IsArea;
}

std::string LanduseFactory::MergedName(LanduseKind kind) {
    return Enums::ToString(kind) + " Landuse";
}

// Writes the kind even when the answer is false. With JustDrawEverythingFam set, a kind passes
// without any FactorySettings, and MaterialOf then gives a null material.
bool LanduseFactory::Drawn(const JsonValue& feature, LanduseKind& kind) const {
    kind = Extensions::ConvertToLanduseType(FeatureReader::Kind(feature));
    return JustDrawEverythingFam || (FactorySettings && FactorySettings->HasSettingsFor(kind));
}

std::shared_ptr<Material> LanduseFactory::MaterialOf(LanduseKind kind) const {
    if (!FactorySettings) return nullptr;
    const auto* style = FactorySettings->GetSettingsFor<Settings::LanduseSettings>(kind);
    return style ? style->Material : nullptr;
}

void LanduseFactory::CreateMesh(const FeatureReader::Ring& corners, MeshData& meshdata) {
    PolygonFill::Append(corners, meshdata, true);
}

// Averages the vertices, not the area, so a side with many corners pulls the centre towards it.
// For x values 0, 2 and 4 the average is 2 and they become -2, 0 and 2. Adding the returned centre
// restores the old positions, which is why Create uses it as the object's position.
Vector3 LanduseFactory::ChangeToRelativePositions(std::vector<Vector3>& landuseCorners) {
    if (landuseCorners.empty()) return Vector3::zero();
    Vector3 sum = Vector3::zero();
    for (const Vector3& c : landuseCorners) sum = sum + c;
    const Vector3 centre = sum / static_cast<float>(landuseCorners.size());
    for (Vector3& c : landuseCorners) c = c - centre;
    return centre;
}

GameObject* LanduseFactory::CreateLayer(Tile* tile, const std::vector<JsonValue>& features) {
    GameObject* layer = GameObject::Create("Landuse Layer");
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();
    // The buffers call this back whenever one is emitted, which can be in the middle of the loop
    // as well as in Finish, so the layer object has to exist first.
    KindMeshBuffers<LanduseKind> buffers(
        [&](LanduseKind kind, MeshData& data) { MakeMerged(kind, data, layer); });

    FeatureReader::Ring ring;
    for (const JsonValue& feature : features) {
        if (!FeatureReader::IsArea(feature)) continue;
        LanduseKind kind;
        if (!Drawn(feature, kind)) continue;
        // The kind keeps its object even when none of its outlines can be drawn.
        buffers.For(kind);
        for (const JsonValue& outline : FeatureReader::OutlineRings(feature["geometry"])) {
            if (!FeatureReader::ReadRing(outline, centre, ring)) continue;
            // Must come before the append: with 63000 vertices buffered, a ring of 3000 would
            // reach 66000, over the limit of 65535, so the buffer is emitted and the ring starts a
            // new one. A ring too big for any mesh is skipped while the feature's other outlines
            // go on.
            if (!buffers.MakeRoom(kind, ring.size(), [&] { return landuseLabel(feature); })) continue;
            CreateMesh(ring, buffers.For(kind));
        }
        buffers.AfterUnit(kind);
    }
    // What is still buffered exists only in this local object, so leaving this out would lose each
    // kind's last mesh.
    buffers.Finish();
    return layer;
}

void LanduseFactory::MakeMerged(LanduseKind kind, MeshData& data, GameObject* layer) {
    GameObject* object = MeshObject::Create(MergedName(kind), std::move(data), true, MaterialOf(kind));
    object->transform()->SetParent(layer->transform(), false);
    // Order is a height along y, the same for every kind in the layer.
    object->transform()->localPosition = Vector3(0, Order, 0);
    if (AddMeshCollider) MeshObject::AddCollider(object, true, true);
}

std::vector<Component*> LanduseFactory::Create(Tile* tile, const JsonValue& feature) {
    LanduseKind kind;
    if (!Drawn(feature, kind)) return {};
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();

    // The outlines that can be drawn, within one mesh; none: no object.
    std::vector<FeatureReader::Ring> rings;
    size_t vertices = 0;
    FeatureReader::Ring ring;
    for (const JsonValue& outline : FeatureReader::OutlineRings(feature["geometry"])) {
        if (!FeatureReader::ReadRing(outline, centre, ring)) continue;
        // Tests the running total, since all outlines share one mesh here. After 60000 accepted
        // vertices a ring of 6000 is refused, yet a later one of 5000 still fits, at 65000.
        if (!KindMeshBuffers<LanduseKind>::Fits(vertices + ring.size(),
                                                [&] { return landuseLabel(feature); }))
            continue;
        vertices += ring.size();
        rings.push_back(std::move(ring));
    }
    if (rings.empty()) return {};

    GameObject* object = GameObject::Create("Landuse");
    Landuse* landuse = object->AddComponent<Landuse>();
    MeshData data;
    SetProperties(feature, *landuse, kind);
    for (const FeatureReader::Ring& r : rings) CreateMesh(r, data);
    // Only the vertices move; the UVs stay the tile-local metres, as in merged mode.
    const Vector3 centroid = ChangeToRelativePositions(data.Vertices);
    object->transform()->localPosition = centroid;
    MeshObject::Draw(object, MeshObject::BuildMesh(std::move(data), true), MaterialOf(kind));
    if (AddMeshCollider) MeshObject::AddCollider(object);
    return {landuse};
}

// The name set here is the same text as in the skip warnings and holds no kind; the Landuse
// component renames the object when it starts. An unnamed feature leaves Name untouched.
void LanduseFactory::SetProperties(const JsonValue& geo, Landuse& landuse, LanduseKind kind) {
    landuse.gameObject()->name = "landuse " + FeatureReader::IdText(geo);
    if (auto name = FeatureReader::Name(geo)) landuse.Name = std::move(*name);
    landuse.Id = FeatureReader::IdText(geo);
    landuse.Type = geo["type"].asString();
    landuse.SortKey = FeatureReader::SortKey(geo);
    landuse.Kind = kind;
}

}  // namespace Kartovel::Models::Factories
