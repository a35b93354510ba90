/*
 * Builds road strips along two paths that share StyleOf for the choice of style and CreateMesh for
 * the geometry. CreateLayer feeds the lines of many features into one buffer per kind, and the
 * buffers hand their contents to MakeMerged, which makes the scene object. Create skips the
 * buffers and gives each line its own object through MakeFeatureObject.
 */
#include "map/factories/RoadFactory.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "map/factories/FeatureReader.h"
#include "map/factories/KindMeshBuffers.h"
#include "map/factories/LineStrip.h"
#include "map/factories/MeshObject.h"
#include "map/helpers/Extensions.h"
#include "map/models/Road.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Factories {

using Helpers::Extensions;
using Helpers::MeshData;

namespace {
// Handed to the room checks inside a lambda, so the text is put together only if a check asks for
// it.
std::string roadLabel(const JsonValue& feature) {
    return "road " + FeatureReader::IdText(feature);
}
}  // namespace

void RoadFactory::Start() {
    Factory::Start();
    Query = FeatureReader::IsLine;
}

std::string RoadFactory::MergedName(RoadType type) {
    return Enums::ToString(type) + " Road";
}

Vector3 RoadFactory::GetNormal(Vector3 p1, Vector3 newPos, Vector3 p2) {
    return LineStrip::GetNormal(p1, newPos, p2);
}

void RoadFactory::CreateMesh(const std::vector<Vector3>& points, const RoadSettings& style,
                             MeshData& buffer) {
    LineStrip::Append(points, style.Width, buffer, true);
}

// Writes kind even when it returns null. A kind text that is not in the key table has already
// become Path here, so it is drawn or skipped as a path. The settings lookup can give null as
// well, so callers test the pointer and not the kind.
const RoadFactory::RoadSettings* RoadFactory::StyleOf(const JsonValue& feature, RoadType& kind) const {
    kind = Extensions::ConvertToRoadType(FeatureReader::Kind(feature));
    if (!FactorySettings) return nullptr;
    if (!FactorySettings->HasSettingsFor(kind) && !JustDrawEverythingFam) return nullptr;
    return FactorySettings->GetSettingsFor<RoadSettings>(kind);
}

GameObject* RoadFactory::CreateLayer(Tile* tile, const std::vector<JsonValue>& features) {
    GameObject* container = GameObject::Create("Roads");
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();
    // The callback holds container by reference, so the container has to exist before the buffers
    // and outlive their last hand-over in Finish.
    KindMeshBuffers<RoadType> buffers(
        [&](RoadType kind, MeshData& data) { MakeMerged(kind, data, container); });

    // Shared by all lines of the layer and emptied before each one, which saves an allocation per
    // line.
    std::vector<Vector3> points;
    for (const JsonValue& feature : features) {
        if (!FeatureReader::IsLine(feature)) continue;
        RoadType kind;
        const RoadSettings* style = StyleOf(feature, kind);
        if (!style) continue;
        buffers.For(kind);

        const JsonValue geometry = feature["geometry"];
        const JsonValue coordinates = geometry["coordinates"];
        auto addStrip = [&](const JsonValue& line) {
            points.clear();
            FeatureReader::ReadLine(line, centre, points);
            // Room is asked for before the buffer is fetched for writing. The return leaves only
            // the lambda: a refused part is skipped while the other parts of the same multi-line
            // still get their turn.
            if (!buffers.MakeRoom(kind, LineStrip::VertexCount(points.size()),
                                  [&] { return roadLabel(feature); }))
                return;
            CreateMesh(points, *style, buffers.For(kind));
        };
        if (geometry["type"].asStringView() == "LineString") {
            addStrip(coordinates);
        } else {
            // IsLine has already filtered the features, so what is not a LineString here is read
            // as a list of lines.
            for (const JsonValue part : coordinates) addStrip(part);
        }
        buffers.AfterUnit(kind);
    }
    // Has to run before the return, while the container and the callback are still alive.
    buffers.Finish();
    return container;
}

void RoadFactory::MakeMerged(RoadType type, MeshData& data, GameObject* parent) {
    const RoadSettings* style =
        FactorySettings ? FactorySettings->GetSettingsFor<RoadSettings>(type) : nullptr;
    // Takes the contents out of the caller's buffer. UVs are asked for because CreateMesh always
    // writes them. Without a style the object is still made, with a null material.
    GameObject* object =
        MeshObject::Create(MergedName(type), std::move(data), true, style ? style->Material : nullptr);
    object->transform()->localPosition = Vector3(0, Order, 0);
    object->transform()->SetParent(parent->transform(), true);
    if (AddMeshCollider) MeshObject::AddCollider(object);
}

std::vector<Component*> RoadFactory::Create(Tile* tile, const JsonValue& feature) {
    RoadType kind;
    const RoadSettings* style = StyleOf(feature, kind);
    if (!style) return {};
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();
    const JsonValue geometry = feature["geometry"];
    const std::string_view type = geometry["type"].asStringView();

    std::vector<Component*> made;
    std::vector<Vector3> points;
    // A geometry of another type matches neither branch and gives an empty list.
    if (type == "LineString") {
        FeatureReader::ReadLine(geometry["coordinates"], centre, points);
        made.push_back(MakeFeatureObject("road", feature, points, *style));
    } else if (type == "MultiLineString") {
        for (const JsonValue part : geometry["coordinates"]) {
            points.clear();
            FeatureReader::ReadLine(part, centre, points);
            made.push_back(MakeFeatureObject("Roads", feature, points, *style));
        }
    }
    return made;
}

Road* RoadFactory::MakeFeatureObject(const char* name, const JsonValue& feature,
                                     const std::vector<Vector3>& points, const RoadSettings& style) {
    GameObject* object = GameObject::Create(name);
    Road* road = object->AddComponent<Road>();
    MeshData data;
    // A line that does not fit leaves the data empty, but its object, mesh and Road are still
    // made, so the result keeps one entry per line.
    if (KindMeshBuffers<RoadType>::Fits(LineStrip::VertexCount(points.size()),
                                        [&] { return roadLabel(feature); }))
        CreateMesh(points, style, data);
    MeshObject::Draw(object, MeshObject::BuildMesh(std::move(data), true), style.Material);
    SetProperties(feature, *road);
    // Comes after SetProperties, which fills SortKey. A rank of 350 lifts the road by 3.5; the
    // cast keeps the fraction that an integer division would lose.
    object->transform()->localPosition = Vector3(0, static_cast<float>(road->SortKey) / 100.0f, 0);
    return road;
}

void RoadFactory::SetProperties(const JsonValue& feature, Road& road) {
    road.Id = FeatureReader::IdText(feature);
    road.Type = feature["type"].asString();
    road.Kind = FeatureReader::Kind(feature);
    road.SortKey = FeatureReader::SortKey(feature);
    road.Name = FeatureReader::Name(feature);
}

}  // namespace Kartovel::Models::Factories
