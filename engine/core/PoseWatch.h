#pragma once
// Remembers the world pose of a transform, to tell later that neither it nor a parent moved (or was
// re-parented) without comparing their values again (see Transform::worldVersion).
#include <cstdint>

#include "engine/core/Transform.h"

class PoseWatch {
  public:
    // Whether t is the transform remembered, at the world pose it had then.
    bool unchanged(const Transform* t) const { return t == t_ && t && t->worldVersion() == version_; }
    void remember(const Transform* t) {
        t_ = t;
        version_ = t ? t->worldVersion() : 0;
    }

  private:
    const Transform* t_ = nullptr;
    uint64_t version_ = 0;
};
