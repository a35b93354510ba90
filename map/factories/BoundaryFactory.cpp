/*
 * Turns line features into flat strips, merged per tile by CreateLayer or as separate objects by
 * Create. Both paths find the style with StyleOf, read the points relative to the tile's centre
 * and append through CreateMesh. GetVertices passes full parts out through a callback while it
 * runs and leaves the remainder in md, which CreateLayer draws on the parent object itself.
 * Without _settings no feature has a style, so no strips are made.
 */
#include "map/factories/BoundaryFactory.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/FeatureReader.h"
#include "map/factories/KindMeshBuffers.h"
#include "map/factories/LineStrip.h"
#include "map/factories/MeshObject.h"
#include "map/helpers/Extensions.h"
#include "map/models/Boundary.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Factories {

using Helpers::Extensions;
using Helpers::MeshData;

namespace {
std::string boundaryLabel(const JsonValue& feature) {
    return "boundary " + FeatureReader::IdText(feature);
}

// The lines of a feature: one for a LineString, one per element for a MultiLineString.
std::vector<JsonValue> linesOf(const JsonValue& geo) {
    // Any type other than LineString is walked as a list of lines; GetVertices lets only features
    // that pass IsLine get here.
    const JsonValue geometry = geo["geometry"];
    const JsonValue coordinates = geometry["coordinates"];
    if (geometry["type"].asStringView() == "LineString") return {coordinates};
    std::vector<JsonValue> lines;
    for (const JsonValue line : coordinates) lines.push_back(line);
    return lines;
}
}  // namespace

void BoundaryFactory::Start() {
    Factory::Start();
    // Assigned after the base call, so the line filter stands whatever Factory::Start does with
    // Query.
    Query = FeatureReader::IsLine;
}

Vector3 BoundaryFactory::GetNormal(Vector3 p1, Vector3 newPos, Vector3 p2) {
    return LineStrip::GetNormal(p1, newPos, p2);
}

void BoundaryFactory::CreateMesh(const std::vector<Vector3>& list, const BoundarySettings& settings,
                                 MeshData& md) {
    LineStrip::Append(list, settings.Width, md, false);
}

const BoundarySettings* BoundaryFactory::StyleOf(const JsonValue& geo) const {
    if (!_settings) return nullptr;
    const BoundaryType kind = Extensions::ConvertToBoundaryType(FeatureReader::Kind(geo));
    // Asked first, so a kind without an entry never reaches GetSettingsFor. Both callers take the
    // null as "skip": GetVertices goes on to the next feature and Create returns an empty list.
    if (!_settings->HasSettingsFor(kind)) return nullptr;
    return _settings->GetSettingsFor<BoundarySettings>(kind);
}

void BoundaryFactory::GetVertices(Helpers::VectorD::Vector2d tileMercPos,
                                  const std::vector<JsonValue>& geoList, MeshData& md,
                                  const std::function<void(MeshData&)>& emit) {
    // One buffer under one key: the same size rules as the layers with kinds.
    KindMeshBuffers<int> parts([&](int, MeshData& full) { emit(full); });
    // Strips already in md go into the buffer first and new ones follow them. The move at the end
    // of the method hands the unfinished part back to the caller.
    parts.For(0) = std::move(md);
    std::vector<Vector3> points;
    for (const JsonValue& geo : geoList) {
        if (!FeatureReader::IsLine(geo)) continue;
        const BoundarySettings* style = StyleOf(geo);
        if (!style) continue;
        for (const JsonValue& line : linesOf(geo)) {
            points.clear();
            FeatureReader::ReadLine(line, tileMercPos, points);
            // Room for the whole strip is asked for before anything is appended. A refusal skips
            // this line alone, and the feature's other lines still get their turn.
            if (!parts.MakeRoom(0, LineStrip::VertexCount(points.size()), [&] { return boundaryLabel(geo); }))
                continue;
            CreateMesh(points, *style, parts.For(0));
        }
        // Sits outside the line loop because the limit is checked per feature: a part at 63900
        // vertices that gains 200 from one feature holds 64100 and is emitted after it.
        parts.AfterUnit(0);
    }
    md = std::move(parts.For(0));
}

GameObject* BoundaryFactory::CreateLayer(Tile* tile, const std::vector<JsonValue>& geoList) {
    GameObject* object = GameObject::Create("Boundary");
    // The material is null without settings, but then StyleOf rejects every feature too, so no
    // strip needs it.
    const std::shared_ptr<Material> material = _settings ? _settings->DefaultBoundary.Material : nullptr;
    MeshData md;
    // The callback runs inside GetVertices, so the parent object has to exist before this call.
    // Parts are attached without keeping their world position, so they sit at the parent's place
    // and the Order lift set on the parent below carries them along.
    GetVertices(tile->Rect.Center(), geoList, md, [&](MeshData& full) {
        GameObject* part = MeshObject::Create("Boundary", std::move(full), false, material);
        part->transform()->SetParent(object->transform(), false);
    });
    MeshObject::Draw(object, MeshObject::BuildMesh(std::move(md), false), material);
    object->transform()->localPosition = Vector3(0, Order, 0);
    return object;
}

GameObject* BoundaryFactory::MakeLineObject(const std::string& name, const std::vector<Vector3>& line,
                                            const BoundarySettings& style, Boundary*& component) {
    GameObject* object = GameObject::Create(name);
    component = object->AddComponent<Boundary>();
    MeshData md;
    // A line that does not fit in one mesh is not split here: md stays empty, yet the object and
    // its Boundary component are still made, so Create gets a component for each line.
    if (KindMeshBuffers<int>::Fits(LineStrip::VertexCount(line.size()), [&] { return name; }))
        CreateMesh(line, style, md);
    MeshObject::Draw(object, MeshObject::BuildMesh(std::move(md), false), style.Material);
    object->transform()->localPosition = Vector3(0, Order, 0);
    return object;
}

std::vector<Component*> BoundaryFactory::Create(Tile* tile, const JsonValue& geo) {
    const BoundarySettings* style = StyleOf(geo);
    if (!style) return {};
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();
    std::vector<Component*> made;
    std::vector<Vector3> points;
    const bool single = geo["geometry"]["type"].asStringView() == "LineString";
    for (const JsonValue& line : linesOf(geo)) {
        points.clear();
        FeatureReader::ReadLine(line, centre, points);
        Boundary* boundary = nullptr;
        if (single) {
            MakeLineObject("boundary", points, *style, boundary);
            // Needs the component that MakeLineObject has just attached, and replaces the plain
            // object name "boundary" with one that includes the id.
            SetProperties(geo, *boundary, *style);
        } else {
            // The single lines of a multi-line boundary keep the plain name and empty fields.
            MakeLineObject("Boundary", points, *style, boundary);
        }
        made.push_back(boundary);
    }
    return made;
}

// The component must already belong to an object, since the object's name and renderer are changed
// as well. A feature without a name leaves Name as it was.
void BoundaryFactory::SetProperties(const JsonValue& geo, Boundary& boundary,
                                    const BoundarySettings& typeSettings) {
    const std::string id = FeatureReader::IdText(geo);
    boundary.gameObject()->name = "boundary " + id;
    if (auto name = FeatureReader::Name(geo)) boundary.Name = std::move(*name);
    boundary.Id = id;
    // This is the feature's own top-level type, not the geometry type that Create tests for
    // LineString.
    boundary.Type = geo["type"].asString();
    boundary.SortKey = FeatureReader::SortKey(geo);
    boundary.Kind = FeatureReader::Kind(geo);
    // Reuses a renderer that is already on the object and adds one only if there is none, so the
    // material always has somewhere to go.
    auto* renderer = boundary.GetComponent<MeshRenderer>();
    if (!renderer) renderer = boundary.gameObject()->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(typeSettings.Material);
}

}  // namespace Kartovel::Models::Factories
