#pragma once
// Base of every per-kind style entry of the layer settings. Entries are owned by their asset; lookups
// hand out the asset's own entries, never copies, so callers only read them.
class BaseSetting {
  public:
    virtual ~BaseSetting() = default;
    // Fold-out flag of the asset editor; the map never reads it.
    bool showContent = false;
};
