#pragma once
// Stands in for a layer factory that the map scene does not draw yet: it names its layer, so the
// tile cache keeps its full layer names ("buildings_roads_landuse_water_..."), and draws nothing.
// Replace each one with the real factory of its layer.
#include <string>

#include "map/models/Factory.h"

class MapSceneLayerStub : public Kartovel::Models::Factories::Factory {
  public:
    std::string layer;

    std::string XmlTag() const override { return layer; }
    // Nothing to draw: skip the feature walk.
    void Create(Kartovel::Models::Tile* /*tile*/) override {}
    using Factory::Create;
};
