#pragma once
// One zoom-16 map tile in the scene. The tile manager fills in its number, bounds and material and,
// once its reply is parsed, sets Data and hands the tile to every plug-in.
//
// The tile frame: the object sits under the tiles host at (east, 0, north) mercator metres from the
// reference tile's centre; what plug-ins parent to it is in tile-local mercator metres (x east and z
// north from Rect.Center(), y up).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/JsonDocument.h"
#include "engine/render/Material.h"
#include "map/helpers/RectD.h"
#include "map/helpers/Vector2d.h"
#include "map/helpers/Vector3d.h"

namespace Kartovel::Models {
class Tile : public Behaviour {
  public:
    // sender, e (always null).
    using DestroyedEventHandler = Event<Tile*, const void*>;

    // Raised once, when the tile object is destroyed: factories that remember drawn features forget
    // this tile's ones.
    DestroyedEventHandler Destroyed;

    // Where the tile's load stands:
    //   Loading  its text is being read or downloaded, or parsed; no data yet;
    //   Failed   the last load failed (no reply, an error status, or a text that is no tile); a retry
    //            is scheduled on the tile itself and ends with it;
    //   Built    Data is set and every plug-in has run.
    enum class LoadState { Loading, Failed, Built };
    LoadState loadState = LoadState::Loading;
    // Failed loads so far; the next retry waits longer with each.
    int failedLoads = 0;

    // The parsed reply of the whole tile, one member per layer; null until the parse is delivered.
    std::shared_ptr<const JsonDocument> Data;
    // Bounds in mercator metres: Min is the north-west corner, Size is (width, -height).
    Helpers::VectorD::RectD Rect;
    int Zoom = 16;
    // (x, y), y counted from the north.
    Helpers::VectorD::Vector2d TileTms;
    // (Rect.Center().x, Rect.Center().y, 0).
    Helpers::VectorD::Vector3d TileCenter;
    std::shared_ptr<::Material> Material;

    void OnDestroy() override;
    std::string describe() const override;
};
}  // namespace Kartovel::Models
