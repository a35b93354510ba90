#pragma once
// Shared pieces of the layer factories: FeatureReader (positions into the tile frame, area rings,
// feature properties), LineStrip (road and boundary strips), PolygonFill (ring fill for landuse, water
// and earth), MeshObject (mesh, drawing object, collider) and this class.
//
// The per-kind mesh buffers of a merged layer: one MeshData per kind met in a tile, kept in the order
// the kinds were first met, and the two size rules every merging factory follows.
//
//   KindMeshBuffers<RoadType> buffers([&](RoadType kind, MeshData& data) { makeObject(kind, data); });
//   for each drawn feature:
//       MeshData& data = buffers.For(kind);          // first use adds an empty buffer
//       for each piece (strip, ring, building) of n vertices:
//           if (!buffers.MakeRoom(kind, n, [&] { return name; })) continue;  // too big: skipped, logged
//           append the piece to buffers.For(kind);
//       buffers.AfterUnit(kind);                      // the flush rule
//   buffers.Finish();                                 // one object per buffer, empty ones too
//
// The flush rule: after a unit (a whole feature for roads and landuse, a ring for water and earth) a
// buffer of more than kFlushAfter (64000) vertices is emitted at once as an object of its kind and
// restarted, so a tile can give several objects of one name. Exactly 64000 is not yet flushed.
//
// The mesh limit: one mesh holds at most Mesh::kMaxVertices (65535). A piece that would carry a buffer
// past it makes the buffer emit first (the piece starts the next object of the kind); a piece too big
// for a mesh of its own is skipped with one log line. So no emitted buffer is ever over the limit.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Mesh.h"
#include "map/helpers/MeshData.h"

namespace Kartovel::Models::Factories {
template <class Kind>
class KindMeshBuffers {
  public:
    static constexpr size_t kFlushAfter = 64000;
    static constexpr size_t kMeshLimit = static_cast<size_t>(Mesh::kMaxVertices);

    using Emit = std::function<void(Kind, Helpers::MeshData&)>;

    explicit KindMeshBuffers(Emit emit) : emit_(std::move(emit)) {}

    // The kind's buffer; the first call for a kind adds an empty one.
    Helpers::MeshData& For(Kind kind) {
        for (auto& [k, data] : buffers_)
            if (k == kind) return data;
        buffers_.emplace_back(kind, Helpers::MeshData());
        return buffers_.back().second;
    }
    bool Has(Kind kind) const {
        for (auto& [k, data] : buffers_)
            if (k == kind) return true;
        return false;
    }

    // Before a piece of `vertices` goes into the kind's buffer. False when the piece can never fit a
    // mesh (skip it); what() names it in the log line.
    template <class What>
    bool MakeRoom(Kind kind, size_t vertices, What&& what) {
        if (!Fits(vertices, what)) return false;
        Helpers::MeshData& data = For(kind);
        if (data.Vertices.size() + vertices > kMeshLimit) EmitNow(kind, data);
        return true;
    }

    // After a unit: a buffer of more than 64000 vertices is emitted and restarted.
    void AfterUnit(Kind kind) {
        Helpers::MeshData& data = For(kind);
        if (data.Vertices.size() > kFlushAfter) EmitNow(kind, data);
    }

    // Emits every buffer, kinds in first-met order, and forgets them.
    void Finish() {
        auto all = std::move(buffers_);
        buffers_.clear();
        for (auto& [kind, data] : all) emit_(kind, data);
    }

    // Whether a piece of `vertices` fits one mesh; logs the skip when not. For single-mesh paths too.
    template <class What>
    static bool Fits(size_t vertices, What&& what) {
        if (vertices <= kMeshLimit) return true;
        Debug::LogWarning(std::string(what()) + ": " + std::to_string(vertices) +
                          " vertices do not fit one mesh (at most " + std::to_string(kMeshLimit) +
                          "), skipped");
        return false;
    }

  private:
    void EmitNow(Kind kind, Helpers::MeshData& data) {
        emit_(kind, data);
        data = Helpers::MeshData();
    }

    Emit emit_;
    std::vector<std::pair<Kind, Helpers::MeshData>> buffers_;
};
}  // namespace Kartovel::Models::Factories
