#include "map/factories/WaterFactory.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/KindMeshBuffers.h"
#include "map/factories/MeshObject.h"
#include "map/factories/PolygonFill.h"
#include "map/helpers/Extensions.h"
#include "map/models/Tile.h"
#include "map/models/Water.h"

namespace Kartovel::Models::Factories {

using Helpers::Extensions;
using Helpers::MeshData;

namespace {
bool isArea(const JsonValue& feature) {
    const std::string_view type = FeatureReader::GeometryType(feature);
    return type == "Polygon" || type == "MultiPolygon";
}

std::string waterLabel(const JsonValue& feature) {
    return "water " + FeatureReader::IdText(feature);
}
}  // namespace

void WaterFactory::Start() {
    Factory::Start();
    Query = isArea;
}

std::string WaterFactory::MergedName(WaterType kind) {
    return Enums::ToString(kind) + " Waters";
}

void WaterFactory::CreateMesh(const FeatureReader::Ring& corners, MeshData& meshdata) {
    PolygonFill::Append(corners, meshdata, false);
}

WaterFactory::WaterType WaterFactory::MergedKind(const JsonValue& feature) const {
    const JsonValue properties = feature["properties"];
    WaterType kind = properties.has("kind") ? Extensions::ConvertToWaterType(properties["kind"].asString())
                                            : WaterType::Water;
    if (!FactorySettings || !FactorySettings->HasSettingsFor(kind)) kind = WaterType::Water;
    return kind;
}

GameObject* WaterFactory::CreateLayer(Tile* tile, const std::vector<JsonValue>& features) {
    GameObject* layer = GameObject::Create("Water Layer");
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();
    KindMeshBuffers<WaterType> buffers(
        [&](WaterType kind, MeshData& data) { MakeMerged(kind, data, layer); });

    FeatureReader::Ring ring;
    for (const JsonValue& feature : features) {
        if (!isArea(feature)) continue;
        const WaterType kind = MergedKind(feature);
        buffers.For(kind);
        for (const JsonValue& r : FeatureReader::WaterRings(feature["geometry"])) {
            if (!FeatureReader::ReadRing(r, centre, ring)) continue;
            if (!buffers.MakeRoom(kind, ring.size(), [&] { return waterLabel(feature); })) continue;
            CreateMesh(ring, buffers.For(kind));
            // Water flushes ring by ring, so one feature's rings may end in two objects.
            buffers.AfterUnit(kind);
        }
    }
    buffers.Finish();
    return layer;
}

void WaterFactory::MakeMerged(WaterType kind, MeshData& data, GameObject* layer) {
    const WaterSettings* style =
        FactorySettings ? FactorySettings->GetSettingsFor<WaterSettings>(kind) : nullptr;
    GameObject* object =
        MeshObject::Create(MergedName(kind), std::move(data), false, style ? style->Material : nullptr);
    object->transform()->localPosition = Vector3(0, Order, 0);
    object->transform()->SetParent(layer->transform(), true);
    if (AddMeshCollider) MeshObject::AddCollider(object);
}

std::vector<Component*> WaterFactory::Create(Tile* tile, const JsonValue& feature) {
    const WaterType kind = Extensions::ConvertToWaterType(FeatureReader::Kind(feature));
    const WaterSettings* typeSettings =
        FactorySettings ? FactorySettings->GetSettingsFor<WaterSettings>(kind) : nullptr;
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();

    GameObject* object = GameObject::Create("water");
    Water* water = object->AddComponent<Water>();
    SetProperties(feature, *water, typeSettings);

    // All rings in one mesh, no flush: a ring that would carry it past the mesh limit is left out.
    MeshData data;
    FeatureReader::Ring ring;
    for (const JsonValue& r : FeatureReader::WaterRings(feature["geometry"])) {
        if (!FeatureReader::ReadRing(r, centre, ring)) continue;
        if (!KindMeshBuffers<WaterType>::Fits(data.Vertices.size() + ring.size(),
                                              [&] { return waterLabel(feature); }))
            continue;
        CreateMesh(ring, data);
    }
    MeshObject::Draw(object, MeshObject::BuildMesh(std::move(data), false),
                     typeSettings ? typeSettings->Material : nullptr);
    return {water};
}

void WaterFactory::SetProperties(const JsonValue& geo, Water& water, const WaterSettings* typeSettings) {
    water.Id = FeatureReader::IdText(geo);
    if (auto name = FeatureReader::Name(geo)) water.Name = std::move(*name);
    water.Type = geo["type"].asString();
    water.Kind = FeatureReader::Kind(geo);
    water.SortKey = FeatureReader::SortKey(geo);
    if (typeSettings) {
        auto* renderer = water.GetComponent<MeshRenderer>();
        if (!renderer) renderer = water.gameObject()->AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(typeSettings->Material);
    }
    water.gameObject()->name = "water";
}

}  // namespace Kartovel::Models::Factories
