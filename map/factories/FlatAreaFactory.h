#pragma once
// The shared body of the water and earth layers, which work alike and differ only in their kinds,
// names and the sort key property (see Layer).
//
// Every Polygon or MultiPolygon feature is drawn (JustDrawEverythingFam is not read). Every ring of a
// Polygon is filled, holes too; a MultiPolygon fills the outer ring of each polygon. No UVs.
//
// Merged mode: one object per kind named "<Kind><mergedSuffix>" under layerName, lifted by Order, with
// a plain mesh collider when AddMeshCollider is set. Features without a kind and kinds the style asset
// does not list go to the fallback kind. Buffers flush ring by ring. Per-feature mode: one object
// objectName per feature holding all its rings, at the tile origin, no collider.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/FeatureReader.h"
#include "map/factories/KindMeshBuffers.h"
#include "map/factories/MeshObject.h"
#include "map/factories/PolygonFill.h"
#include "map/helpers/MeshData.h"
#include "map/models/Factory.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Factories {
template <class Kind, class Area, class Styles, class Style>
class FlatAreaFactory : public Factory {
  public:
    // What tells one flat-area layer from another.
    struct Layer {
        const char* tag;              // the layer of the tile reply, "water"
        const char* layerName;        // the merged root, "Water Layer"
        const char* mergedSuffix;     // after the kind's name, " Waters"
        const char* objectName;       // per-feature objects, "water"
        const char* sortKeyProperty;  // read into Area::SortKey
        Kind fallback;                // merged kind of features without a kind or a style entry
        Kind (*convert)(const std::string& kindText);
    };

    std::shared_ptr<Styles> FactorySettings;

    std::string XmlTag() const override { return layer_.tag; }
    void Start() override;

    using Factory::Create;
    std::vector<Component*> Create(Tile* tile, const JsonValue& feature) override;
    GameObject* CreateLayer(Tile* tile, const std::vector<JsonValue>& features) override;

    // Triangulates one ring and appends it, without UVs.
    void CreateMesh(const FeatureReader::Ring& corners, Helpers::MeshData& meshdata);
    void SetProperties(const JsonValue& geo, Area& area, const Style* typeSettings);

    std::string MergedName(Kind kind) const;

  protected:
    explicit FlatAreaFactory(const Layer& layer) : layer_(layer) {}

  private:
    std::string Label(const JsonValue& feature) const;
    const Style* StyleOf(Kind kind) const;
    // The kind a feature is filed under in merged mode.
    Kind MergedKind(const JsonValue& feature) const;
    void MakeMerged(Kind kind, Helpers::MeshData& data, GameObject* layer);

    Layer layer_;
};

template <class Kind, class Area, class Styles, class Style>
std::string FlatAreaFactory<Kind, Area, Styles, Style>::Label(const JsonValue& feature) const {
    return std::string(layer_.objectName) + " " + FeatureReader::IdText(feature);
}

template <class Kind, class Area, class Styles, class Style>
const Style* FlatAreaFactory<Kind, Area, Styles, Style>::StyleOf(Kind kind) const {
    return FactorySettings ? FactorySettings->template GetSettingsFor<Style>(kind) : nullptr;
}

template <class Kind, class Area, class Styles, class Style>
void FlatAreaFactory<Kind, Area, Styles, Style>::Start() {
    Factory::Start();
    Query = FeatureReader::IsArea;
}

template <class Kind, class Area, class Styles, class Style>
std::string FlatAreaFactory<Kind, Area, Styles, Style>::MergedName(Kind kind) const {
    return ToString(kind) + layer_.mergedSuffix;  // found by argument lookup in the kind's namespace
}

template <class Kind, class Area, class Styles, class Style>
void FlatAreaFactory<Kind, Area, Styles, Style>::CreateMesh(const FeatureReader::Ring& corners,
                                                            Helpers::MeshData& meshdata) {
    PolygonFill::Append(corners, meshdata, false);
}

template <class Kind, class Area, class Styles, class Style>
Kind FlatAreaFactory<Kind, Area, Styles, Style>::MergedKind(const JsonValue& feature) const {
    const JsonValue properties = feature["properties"];
    Kind kind = properties.has("kind") ? layer_.convert(properties["kind"].asString()) : layer_.fallback;
    if (!FactorySettings || !FactorySettings->HasSettingsFor(kind)) kind = layer_.fallback;
    return kind;
}

template <class Kind, class Area, class Styles, class Style>
GameObject* FlatAreaFactory<Kind, Area, Styles, Style>::CreateLayer(Tile* tile,
                                                                    const std::vector<JsonValue>& features) {
    GameObject* layer = GameObject::Create(layer_.layerName);
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();
    KindMeshBuffers<Kind> buffers([&](Kind kind, Helpers::MeshData& data) { MakeMerged(kind, data, layer); });

    FeatureReader::Ring ring;
    for (const JsonValue& feature : features) {
        if (!FeatureReader::IsArea(feature)) continue;
        const Kind kind = MergedKind(feature);
        buffers.For(kind);
        for (const JsonValue& r : FeatureReader::WaterRings(feature["geometry"])) {
            if (!FeatureReader::ReadRing(r, centre, ring)) continue;
            if (!buffers.MakeRoom(kind, ring.size(), [&] { return Label(feature); })) continue;
            CreateMesh(ring, buffers.For(kind));
            // Flushed ring by ring, so one feature's rings may end in two objects.
            buffers.AfterUnit(kind);
        }
    }
    buffers.Finish();
    return layer;
}

template <class Kind, class Area, class Styles, class Style>
void FlatAreaFactory<Kind, Area, Styles, Style>::MakeMerged(Kind kind, Helpers::MeshData& data,
                                                            GameObject* layer) {
    const Style* style = StyleOf(kind);
    GameObject* object =
        MeshObject::Create(MergedName(kind), std::move(data), false, style ? style->Material : nullptr);
    object->transform()->localPosition = Vector3(0, Order, 0);
    object->transform()->SetParent(layer->transform(), true);
    if (AddMeshCollider) MeshObject::AddCollider(object);
}

template <class Kind, class Area, class Styles, class Style>
std::vector<Component*> FlatAreaFactory<Kind, Area, Styles, Style>::Create(Tile* tile,
                                                                           const JsonValue& feature) {
    const Kind kind = layer_.convert(FeatureReader::Kind(feature));
    const Style* typeSettings = StyleOf(kind);
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();

    GameObject* object = GameObject::Create(layer_.objectName);
    Area* area = object->AddComponent<Area>();
    SetProperties(feature, *area, typeSettings);

    // All rings in one mesh, no flush: a ring that would carry it past the mesh limit is left out.
    Helpers::MeshData data;
    FeatureReader::Ring ring;
    for (const JsonValue& r : FeatureReader::WaterRings(feature["geometry"])) {
        if (!FeatureReader::ReadRing(r, centre, ring)) continue;
        if (!KindMeshBuffers<Kind>::Fits(data.Vertices.size() + ring.size(), [&] { return Label(feature); }))
            continue;
        CreateMesh(ring, data);
    }
    MeshObject::Draw(object, MeshObject::BuildMesh(std::move(data), false),
                     typeSettings ? typeSettings->Material : nullptr);
    return {area};
}

template <class Kind, class Area, class Styles, class Style>
void FlatAreaFactory<Kind, Area, Styles, Style>::SetProperties(const JsonValue& geo, Area& area,
                                                               const Style* typeSettings) {
    area.Id = FeatureReader::IdText(geo);
    if (auto name = FeatureReader::Name(geo)) area.Name = std::move(*name);
    area.Type = geo["type"].asString();
    area.Kind = FeatureReader::Kind(geo);
    area.SortKey = FeatureReader::SortKey(geo, layer_.sortKeyProperty);
    if (typeSettings) {
        auto* renderer = area.template GetComponent<MeshRenderer>();
        if (!renderer) renderer = area.gameObject()->template AddComponent<MeshRenderer>();
        renderer->setSharedMaterial(typeSettings->Material);
    }
    area.gameObject()->name = layer_.objectName;
}

}  // namespace Kartovel::Models::Factories
