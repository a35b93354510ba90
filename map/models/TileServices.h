#pragma once
// Raster styles the ground plug-in can be told about; nothing draws raster tiles.
namespace Kartovel::Models::Plugins {
enum class TileServices { Default = 0, Satellite = 1, Terrain = 2, Toner = 3, Watercolor = 4, Kel = 5 };
}
