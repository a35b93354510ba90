/*
 * Turns the polygon features of a tile into building meshes, merged by kind in CreateLayer or one
 * object each in Create. Both paths take the same steps: record the id, choose the style, read the
 * footprint, ask the derived class for heights and a vertex count, and append only when that count
 * fits. The roofs are built here, while AppendBuilding in the derived class decides what a
 * building consists of. Remember and Forget keep _active and _drawnBy in step, so an id is free
 * again once the tile that recorded it is destroyed.
 */
#include "map/factories/BuildingFactoryBase.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Triangulation.h"
#include "engine/render/MeshRenderer.h"
#include "map/factories/FeatureReader.h"
#include "map/factories/KindMeshBuffers.h"
#include "map/factories/MeshObject.h"
#include "map/helpers/Extensions.h"
#include "map/helpers/SingleRounding.h"
#include "map/helpers/Triangulator.h"
#include "map/models/Building.h"
#include "map/models/BuildingFootprints.h"
#include "map/models/Tile.h"

namespace Kartovel::Models::Factories {

using Helpers::Extensions;
using Helpers::MeshData;
using Helpers::ToSingle;

namespace {
bool isPolygon(const JsonValue& feature) {
    return FeatureReader::GeometryType(feature) == "Polygon";
}

std::string buildingLabel(const std::string& id) {
    return "building " + id;
}
}  // namespace

void BuildingFactoryBase::Start() {
    Factory::Start();
    // Set after the base step, so this filter stands whatever Factory::Start leaves in Query.
    Query = isPolygon;
}

std::string BuildingFactoryBase::MergedName(BuildingType kind) {
    return Enums::ToString(kind) + " Buildings";
}

BuildingFactoryBase::Footprint BuildingFactoryBase::ReadFootprint(const JsonValue& feature,
                                                                  Helpers::VectorD::Vector2d tileCentre) {
    Footprint f;
    const JsonValue ring = feature["geometry"]["coordinates"][0];
    const size_t positions = ring.isArray() ? ring.count() : 0;
    // The rest needs at least one corner: with 0 positions the unsigned positions - 1 would wrap
    // around, and corners[0] below would not exist. A ring of 5 positions gives 4 corners.
    if (positions < 2) return f;
    // The last position closes the ring.
    f.corners.reserve(positions - 1);
    for (size_t i = 0; i + 1 < positions; ++i) {
        if (!FeatureReader::IsPosition(ring[i])) return Footprint{};  // no building rather than a NaN one
        const Helpers::VectorD::Vector2d d = FeatureReader::TileLocal(ring[i], tileCentre);
        f.corners.emplace_back(ToSingle(d.x), 0.0f, ToSingle(d.y));
    }
    // The box lies in x/z, so the y of these vectors holds a z. It starts at the first corner, not
    // at zero, or it would stretch to the tile centre: corners from x = 10 to 30 give minimum 10
    // and size 20, not 0 and 30.
    Vector2 lo(f.corners[0].x, f.corners[0].z), hi = lo;
    for (const Vector3& c : f.corners) {
        lo.x = std::min(lo.x, c.x);
        lo.y = std::min(lo.y, c.z);
        hi.x = std::max(hi.x, c.x);
        hi.y = std::max(hi.y, c.z);
    }
    f.bbMin = lo;
    f.bbSize = hi - lo;
    return f;
}

BuildingFactoryBase::BuildingType BuildingFactoryBase::KindOf(const JsonValue& feature) const {
    const JsonValue properties = feature["properties"];
    if (!properties.has("landuse_kind")) return BuildingType::Unknown;
    return Extensions::ConvertToBuildingType(properties["landuse_kind"].asString());
}

const BuildingFactoryBase::BuildingSettings& BuildingFactoryBase::StyleFor(BuildingType kind) const {
    // Both choices are lvalues of one type, so this binds a reference and copies no asset; the
    // style returned by reference depends on that. A kind the asset does not list gets the default
    // of _newAsset, whereas DefaultStyle reads the default of FactorySettings when there is one.
    auto& asset = FactorySettings ? *FactorySettings : _newAsset;
    if (const BuildingSettings* style = asset.GetSettingsFor<BuildingSettings>(kind)) return *style;
    return _newAsset.DefaultBuilding;
}

const BuildingFactoryBase::BuildingSettings& BuildingFactoryBase::DefaultStyle() const {
    return FactorySettings ? FactorySettings->DefaultBuilding : _newAsset.DefaultBuilding;
}

bool BuildingFactoryBase::Remember(Tile* tile, const std::string& id) {
    // Also refuses a second feature with the same id in the same tile, since only the id is
    // compared.
    if (_active.count(id)) return false;
    _active.insert(id);
    const std::uint64_t key = tile->GetInstanceID();
    // An existing list is left as it is, and `first` is true only when the tile had no entry. That
    // keeps it to one Destroyed handler however many buildings the tile records.
    auto [entry, first] = _drawnBy.try_emplace(key);
    entry->second.push_back(id);
    if (first) {
        // One handler per tile forgets all of the tile's ids; the factory may be gone by then.
        ObjectRef<BuildingFactoryBase> self(this);
        tile->Destroyed += [self, key](Tile*, const void*) {
            if (self) self->Forget(key);
        };
    }
    return true;
}

void BuildingFactoryBase::Forget(std::uint64_t tile) {
    auto it = _drawnBy.find(tile);
    if (it == _drawnBy.end()) return;
    // Remember refuses an id that is still active, so an id stands in one tile's list at a time
    // and erasing it here cannot release a building recorded for another tile.
    for (const std::string& id : it->second) _active.erase(id);
    _drawnBy.erase(it);
}

// The centre is the plain mean of the corners, not the centre of the area, so a side with many
// corners pulls it over. Corners (0, 0), (10, 0), (10, 20), (0, 20) in x/z give (5, 0, 10) and
// become offsets of 5 and 10 either way. The object has to be placed at the returned point for the
// building to stay where it was.
Vector3 BuildingFactoryBase::ChangeToRelativePositions(std::vector<Vector3>& corners) {
    // No corners, no centre: dividing by the count would give NaN.
    if (corners.empty()) return Vector3::zero();
    Vector3 sum = Vector3::zero();
    for (const Vector3& c : corners) sum = sum + c;
    const Vector3 centre = sum / static_cast<float>(corners.size());
    for (Vector3& c : corners) c = c - centre;
    return centre;
}

int BuildingFactoryBase::AppendRoof(const std::vector<Vector3>& corners, float height, MeshData& data) const {
    // The index returned here is the current vertex count and names no roof vertex.
    if (corners.size() < 3) return static_cast<int>(data.Vertices.size());
    return _useTriangulationNet ? RoofByTriangulation(corners, height, data)
                                : RoofByEarClipping(corners, height, data);
}

int BuildingFactoryBase::RoofByEarClipping(const std::vector<Vector3>& corners, float height,
                                           MeshData& data) {
    // Taken before the corners are appended, so that corner i becomes vertex r + i: with 40
    // vertices already in the buffer, a roof of 4 corners takes 40 to 43.
    const int r = static_cast<int>(data.Vertices.size());
    Helpers::Triangulator::Triangulate(corners, data.Indices, r);
    for (const Vector3& c : corners) data.Vertices.emplace_back(c.x, height, c.z);
    return r;
}

int BuildingFactoryBase::RoofByTriangulation(const std::vector<Vector3>& corners, float height,
                                             MeshData& data) {
    // The triangulation adds no points, so every index names a corner of this roof.
    std::vector<Triangulation::Point> points;
    points.reserve(corners.size());
    for (const Vector3& c : corners) points.push_back({c.x, c.z});
    const std::vector<int> triangles = Triangulation::Triangulate(points);
    const int r = static_cast<int>(data.Vertices.size());
    const int n = static_cast<int>(corners.size());
    // The corners go in even when the triangulation gave no triangles, so the vertices still match
    // the one UV per corner that AppendRoofUVs adds.
    for (const Vector3& c : corners) data.Vertices.emplace_back(c.x, height, c.z);
    // Counter-clockwise in x/z; the second point first turns the faces up.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int p0 = triangles[t], p1 = triangles[t + 1], p2 = triangles[t + 2];
        // Once offset by r, an index outside the corners would name another building's vertex or
        // one that does not exist, so the whole triangle is dropped.
        if (p0 < 0 || p1 < 0 || p2 < 0 || p0 >= n || p1 >= n || p2 >= n) continue;
        // With r = 40 the triangle (0, 1, 2) is stored as 41, 40, 42.
        data.Indices.insert(data.Indices.end(), {r + p1, r + p0, r + p2});
    }
    return r;
}

void BuildingFactoryBase::AppendRoofUVs(const std::vector<Vector3>& corners, Vector2 bbMin, MeshData& data) {
    // The same limit as in AppendRoof; with a different one the UV and vertex counts would drift
    // apart, and later buildings in the buffer would take the wrong UVs.
    if (corners.size() < 3) return;
    for (const Vector3& c : corners) data.UV.emplace_back(c.x - bbMin.x, c.z - bbMin.y);
}

GameObject* BuildingFactoryBase::CreateLayer(Tile* tile, const std::vector<JsonValue>& features) {
    GameObject* container = GameObject::Create("Buildings Layer");
    const Helpers::VectorD::Vector2d centre = tile->Rect.Center();
    // What each buffer holds, building by building, handed to its object with it.
    std::unordered_map<BuildingType, std::vector<BuildingFootprints::Entry>> held;
    // Entries index into one particular mesh, so they must leave together with it. The clear
    // brings the moved-from list back to a known empty state for the next object of that kind.
    KindMeshBuffers<BuildingType> buffers([&](BuildingType kind, MeshData& data) {
        MakeMerged(kind, data, container, std::move(held[kind]));
        held[kind].clear();
    });
    const auto& asset = FactorySettings ? *FactorySettings : _newAsset;

    for (const JsonValue& feature : features) {
        if (!isPolygon(feature)) continue;
        const std::string id = FeatureReader::IdText(feature);
        // Without an id repeats cannot be told apart: such a building is drawn every time.
        if (feature["properties"].has("id") && !Remember(tile, id)) continue;

        const BuildingType kind = KindOf(feature);
        const BuildingSettings& style = StyleFor(kind);
        // Drawn in its own style, merged with the kinds that have none.
        const BuildingType bucket = asset.HasSettingsFor(kind) ? kind : BuildingType::Unknown;
        // Called only for its effect: the bucket exists from here on, even if the footprint turns
        // out to be empty.
        buffers.For(bucket);

        Footprint footprint = ReadFootprint(feature, centre);
        const Heights heights = MergedHeights(feature, style);
        const size_t vertices = VertexCount(footprint.corners.size(), style);
        if (!buffers.MakeRoom(bucket, vertices, [&] { return buildingLabel(id); })) continue;
        MeshData& data = buffers.For(bucket);
        BuildingFootprints::Entry entry;
        entry.Id = id;
        // Both starts are read before AppendBuilding and the counts are the growth after it. A
        // four-cornered building with walls (4 roof and 16 wall vertices) added to 100 vertices
        // gets FirstVertex 100 and VertexCount 20.
        entry.FirstVertex = static_cast<int>(data.Vertices.size());
        entry.FirstIndex = static_cast<int>(data.Indices.size());
        AppendBuilding(footprint.corners, heights, style, data, footprint.bbMin, footprint.bbSize);
        entry.VertexCount = static_cast<int>(data.Vertices.size()) - entry.FirstVertex;
        entry.IndexCount = static_cast<int>(data.Indices.size()) - entry.FirstIndex;
        // A footprint of 1 or 2 corners draws nothing and is recorded with 0, so a non-zero value
        // means there are vertices.
        entry.Corners = entry.VertexCount > 0 ? static_cast<int>(footprint.corners.size()) : 0;
        entry.Min = footprint.bbMin;
        entry.Max = footprint.bbMin + footprint.bbSize;
        // From the vertices, so that a flat roof is no solid whatever the heights drawn.
        for (int k = 0; k < entry.VertexCount; ++k) {
            const float y = data.Vertices[static_cast<size_t>(entry.FirstVertex + k)].y;
            // The first vertex replaces the initial values instead of being compared with them;
            // otherwise a building wholly above 0 could report a base of 0.
            entry.Base = k ? std::min(entry.Base, y) : y;
            entry.Roof = k ? std::max(entry.Roof, y) : y;
        }
        // Must come before AfterUnit, which may hand the full buffer on: an entry added later
        // would go to the next object with offsets into the wrong mesh.
        held[bucket].push_back(std::move(entry));
        buffers.AfterUnit(bucket);
    }
    // Buffers that never reached the limit become objects only here.
    buffers.Finish();
    return container;
}

void BuildingFactoryBase::MakeMerged(BuildingType kind, MeshData& data, GameObject* container,
                                     std::vector<BuildingFootprints::Entry> buildings) {
    // The kind is the bucket, so buildings of unlisted kinds arrive as Unknown and share the
    // material of that style.
    const BuildingSettings& style = StyleFor(kind);
    GameObject* object = MeshObject::Create(MergedName(kind), std::move(data), true, style.Material);
    object->AddComponent<BuildingFootprints>()->Buildings = std::move(buildings);
    object->transform()->localPosition = Vector3(0, Order, 0);
    object->transform()->SetParent(container->transform(), false);
    if (TagsMergedObjects()) object->tag = "Buildings";
    if (AddMeshCollider) MeshObject::AddCollider(object, false, MeshCollidersAreTriggers);
}

std::vector<Component*> BuildingFactoryBase::Create(Tile* tile, const JsonValue& feature) {
    const std::string id = FeatureReader::IdText(feature);
    if (feature["properties"].has("id") && !Remember(tile, id)) return {};
    const BuildingType kind = KindOf(feature);
    const BuildingSettings& style = StyleFor(kind);
    Footprint footprint = ReadFootprint(feature, tile->Rect.Center());

    GameObject* object = GameObject::Create("Building");
    Building* building = object->AddComponent<Building>();
    // Shifts the corners in place, so the mesh below is built around the object's origin. The
    // bounding box was computed earlier and does not move with them.
    object->transform()->localPosition = ChangeToRelativePositions(footprint.corners);
    SetProperties(feature, *building, style);
    const Heights heights = PerFeatureHeights(feature, style);

    MeshData data;
    if (KindMeshBuffers<BuildingType>::Fits(VertexCount(footprint.corners.size(), style),
                                            [&] { return buildingLabel(id); }))
        // The UVs keep the footprint's tile-frame minimum, not the centred one.
        AppendBuilding(footprint.corners, heights, style, data, footprint.bbMin, footprint.bbSize);
    // Runs even when nothing was appended: the object and its Building are still returned, with an
    // empty mesh.
    MeshObject::Draw(object, MeshObject::BuildMesh(std::move(data), true), style.Material);
    return {building};
}

void BuildingFactoryBase::SetProperties(const JsonValue& feature, Building& building,
                                        const BuildingSettings& style) {
    const std::string id = FeatureReader::IdText(feature);
    building.gameObject()->name = "building " + id;
    if (auto name = FeatureReader::Name(feature)) building.Name = std::move(*name);
    building.Id = id;
    building.SortKey = FeatureReader::SortKey(feature);
    // Taken from the style, not from the feature's "landuse_kind": a building drawn in the default
    // style reports the type of that style.
    building.Kind = Enums::ToString(style.Type);
    building.Type = building.Kind;
    auto* renderer = building.GetComponent<MeshRenderer>();
    if (!renderer) renderer = building.gameObject()->AddComponent<MeshRenderer>();
    renderer->setSharedMaterial(style.Material);
}

}  // namespace Kartovel::Models::Factories
