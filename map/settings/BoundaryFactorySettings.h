#pragma once
// The boundary styles: a default entry and the per-kind entries in search order (the first entry of a
// kind wins).
#include <vector>

#include "map/settings/BoundarySettings.h"
#include "map/settings/SettingsLayers.h"

class BoundaryFactorySettings : public Kartovel::Models::Settings::Base::SettingsLayers {
  public:
    static constexpr const char* FullName = "BoundaryFactorySettings";

    BoundarySettings DefaultBoundary;
    std::vector<BoundarySettings> SettingsBoundary;

  protected:
    BaseSetting* EntryFor(int type) override;
    bool HasEntryFor(int type) const override;
};
