#include "map/factories/EarthFactory.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/KindMeshBuffers.h"
#include "map/factories/MeshObject.h"
#include "map/factories/PolygonFill.h"
#include "map/helpers/Extensions.h"
#include "map/models/Earth.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Factories {

using Helpers::Extensions;
using Helpers::MeshData;

namespace {
bool isArea(const JsonValue& feature) {
    const std::string_view type = FeatureReader::GeometryType(feature);
    return type == "Polygon" || type == "MultiPolygon";
}

std::string earthLabel(const JsonValue& feature) {
    return "earth " + FeatureReader::IdText(feature);
}
}  // namespace

void EarthFactory::Start() {
    Factory::Start();
    Query = isArea;
}

std::string EarthFactory::MergedName(EarthType kind) {
    return Enums::ToString(kind) + " Earths";
}

void EarthFactory::CreateMesh(const FeatureReader::Ring& corners, MeshData& meshdata) {
    PolygonFill::Append(corners, meshdata, false);
}

EarthFactory::EarthType EarthFactory::MergedKind(const JsonValue& feature) const {
    const JsonValue properties = feature["properties"];
    EarthType kind = properties.has("kind") ? Extensions::ConvertToEarthType(properties["kind"].asString())
                                            : EarthType::Earth;
    if (!FactorySettings || !FactorySettings->HasSettingsFor(kind)) kind = EarthType::Earth;
    return kind;
}

GameObject* EarthFactory::CreateLayer(Tile* tile, const std::vector<JsonValue>& features) {
    GameObject* layer = GameObject::Create("Earth Layer");
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();
    KindMeshBuffers<EarthType> buffers(
        [&](EarthType kind, MeshData& data) { MakeMerged(kind, data, layer); });

    FeatureReader::Ring ring;
    for (const JsonValue& feature : features) {
        if (!isArea(feature)) continue;
        const EarthType kind = MergedKind(feature);
        buffers.For(kind);
        for (const JsonValue& r : FeatureReader::WaterRings(feature["geometry"])) {
            if (!FeatureReader::ReadRing(r, centre, ring)) continue;
            if (!buffers.MakeRoom(kind, ring.size(), [&] { return earthLabel(feature); })) continue;
            CreateMesh(ring, buffers.For(kind));
            buffers.AfterUnit(kind);
        }
    }
    buffers.Finish();
    return layer;
}

void EarthFactory::MakeMerged(EarthType kind, MeshData& data, GameObject* layer) {
    const EarthSettings* style =
        FactorySettings ? FactorySettings->GetSettingsFor<EarthSettings>(kind) : nullptr;
    GameObject* object =
        MeshObject::Create(MergedName(kind), std::move(data), false, style ? style->Material : nullptr);
    object->transform()->localPosition = Vector3(0, Order, 0);
    object->transform()->SetParent(layer->transform(), true);
    if (AddMeshCollider) MeshObject::AddCollider(object);
}

std::vector<Component*> EarthFactory::Create(Tile* tile, const JsonValue& feature) {
    const EarthType kind = Extensions::ConvertToEarthType(FeatureReader::Kind(feature));
    const EarthSettings* typeSettings =
        FactorySettings ? FactorySettings->GetSettingsFor<EarthSettings>(kind) : nullptr;
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();

    GameObject* object = GameObject::Create("earth");
    Earth* earth = object->AddComponent<Earth>();
    SetProperties(feature, *earth, typeSettings);

    // All rings in one mesh, no flush: a ring that would carry it past the mesh limit is left out.
    MeshData data;
    FeatureReader::Ring ring;
    for (const JsonValue& r : FeatureReader::WaterRings(feature["geometry"])) {
        if (!FeatureReader::ReadRing(r, centre, ring)) continue;
        if (!KindMeshBuffers<EarthType>::Fits(data.Vertices.size() + ring.size(),
                                              [&] { return earthLabel(feature); }))
            continue;
        CreateMesh(ring, data);
    }
    MeshObject::Draw(object, MeshObject::BuildMesh(std::move(data), false),
                     typeSettings ? typeSettings->Material : nullptr);
    return {earth};
}

void EarthFactory::SetProperties(const JsonValue& geo, Earth& earth, const EarthSettings* typeSettings) {
    earth.Id = FeatureReader::IdText(geo);
    if (auto name = FeatureReader::Name(geo)) earth.Name = std::move(*name);
    earth.Type = geo["type"].asString();
    earth.Kind = FeatureReader::Kind(geo);
    earth.SortKey = FeatureReader::SortKey(geo, "sort_key");
    if (typeSettings) {
        auto* renderer = earth.GetComponent<MeshRenderer>();
        if (!renderer) renderer = earth.gameObject()->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(typeSettings->Material);
    }
    earth.gameObject()->name = "earth";
}

}  // namespace Kartovel::Models::Factories
