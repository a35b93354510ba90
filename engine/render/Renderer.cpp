/*
 * Manages a renderer's material slots and computes its world bounds. Reading through material() or
 * materials() replaces a shared material in its slot with a private copy, while the shared
 * accessors leave the slots as they are.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_[0];
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (slots_.empty())
        slots_.push_back(std::move(m));
    else
        slots_[0] = std::move(m);
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    slots_ = std::move(list);
}

bool Renderer::ownsMaterial(const std::shared_ptr<Material>& m) const {
    // An expired entry locks to null, so without this test an empty slot could count as an owned
    // copy.
    if (!m) return false;
    return std::any_of(instances_.begin(), instances_.end(),
                       [&](const std::weak_ptr<Material>& w) { return w.lock() == m; });
}

// Replaces the slot's material with a copy unless it is empty or already a copy made here. The
// list of copies holds weak references, so a copy lives as long as a slot or a caller holds it.
std::shared_ptr<Material> Renderer::instanceOf(size_t slot) {
    std::shared_ptr<Material>& m = slots_[slot];
    if (!m || ownsMaterial(m)) return m;
    auto copy = std::make_shared<Material>(*m);
    copy->name = m->name + " (Instance)";
    // Forget copies that nothing holds any more before remembering the new one.
    instances_.erase(std::remove_if(instances_.begin(), instances_.end(),
                                    [](const std::weak_ptr<Material>& w) { return w.expired(); }),
                     instances_.end());
    instances_.push_back(copy);
    m = copy;
    return copy;
}

std::shared_ptr<Material> Renderer::material() {
    return slots_.empty() ? nullptr : instanceOf(0);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < slots_.size(); ++i) instanceOf(i);
    return slots_;
}

Bounds Renderer::bounds() const {
    Transform* t = transform();
    Vector3 origin = t ? t->position() : Vector3::zero();
    auto mesh = renderMesh();
    if (!mesh || mesh->vertices.empty() || !t) return Bounds(origin, Vector3::zero());
    const Bounds& b = mesh->bounds();
    Vector3 lo = b.min(), hi = b.max();
    // Starts from corner 0 and grows over the other seven, whose bits pick hi or lo per axis: i =
    // 5 is (hi.x, lo.y, hi.z). A rotated box needs all eight corners, since its extremes may come
    // from any of them.
    Bounds out(t->TransformPoint(lo), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        Vector3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(t->TransformPoint(c));
    }
    return out;
}
