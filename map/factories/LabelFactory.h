#pragma once
// What the place and point-of-interest factories share: their own per-tile driver (MergeMeshes plays
// no part) that parents every label to the screen-space container, and the making of one label: a copy
// of the label template under the container, an anchor object on the tile at the feature's point, and
// the feature's id, type, kind and name on the label.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/JsonValue.h"
#include "map/factories/FeatureReader.h"
#include "map/models/Factory.h"
#include "map/models/MapLabel.h"

namespace Kartovel::Models {
class LabelFactory : public Factories::Factory {
  public:
    // A screen-space element with a ScreenLabel among its children.
    Prefab _labelTemplate;
    // The screen-space parent of every label.
    ObjectRef<GameObject> _container;

    using Factory::Create;
    void Create(Tile* tile) override;

    // The feature's geometry is a point.
    static bool IsPoint(const JsonValue& feature);

  protected:
    // A copy of the template with a label component of type L, named labelName, stuck to a new anchor
    // named anchorName on the tile; null when there is no template.
    template <class L>
    L* MakeLabel(Tile* tile, const JsonValue& feature, const std::string& labelName,
                 const std::string& anchorName) {
        if (!Factories::FeatureReader::IsPosition(feature["geometry"]["coordinates"])) return nullptr;
        GameObject* copy = CopyTemplate();
        if (!copy) return nullptr;
        L* label = copy->AddComponent<L>();
        Fill(label, tile, feature, labelName, anchorName);
        return label;
    }

  private:
    GameObject* CopyTemplate();
    void Fill(MapLabel* label, Tile* tile, const JsonValue& feature, const std::string& labelName,
              const std::string& anchorName);

    bool warnedNoTemplate_ = false;
};
}  // namespace Kartovel::Models
