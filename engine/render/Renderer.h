#pragma once
// Base of the components that draw something. Material slots are shared materials; material() and
// materials() hand out this renderer's own copies, made on first access and reused afterwards, so
// that tinting one object never tints the others that share the material. Assigning slots keeps
// whatever is assigned (a copy this renderer made stays its own).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    bool enabled = true;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

    // Slot 0, or null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);  // replaces slot 0 (adds it when missing)
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> list);

    // This renderer's copy of slot 0 (null when the slot is missing or empty).
    std::shared_ptr<Material> material();
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    // This renderer's copies of every slot; the list is a copy, so changing which material a slot
    // holds needs setMaterials.
    std::vector<std::shared_ptr<Material>> materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> list) { setSharedMaterials(std::move(list)); }
    // Whether the slot holds a copy made by this renderer.
    bool ownsMaterial(const std::shared_ptr<Material>& m) const;

    // The mesh drawn (the object's MeshFilter mesh, a skinned renderer's own), or null.
    virtual std::shared_ptr<Mesh> renderMesh() const { return nullptr; }
    // The world-space box around the drawn mesh (zero size at the object's position without a mesh).
    Bounds bounds() const;

private:
    std::shared_ptr<Material> instanceOf(size_t slot);

    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<std::weak_ptr<Material>> instances_;  // the copies this renderer made
};
