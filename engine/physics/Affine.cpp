/*
 * Turns transform chains into single maps, and composes and inverts such maps. Of relies on TRS
 * and on the product, and inverse reuses vector for its translation.
 */
#include "engine/physics/Affine.h"

#include <cmath>

#include "engine/core/Transform.h"

Affine Affine::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Affine a;
    a.c0 = rot * Vector3{scale.x, 0, 0};
    a.c1 = rot * Vector3{0, scale.y, 0};
    a.c2 = rot * Vector3{0, 0, scale.z};
    a.t = pos;
    return a;
}

Affine Affine::Of(const Transform* tr) {
    Affine m = TRS(tr->localPosition, tr->localRotation, tr->localScale);
    // Parents multiply on the left, so the innermost transform acts first. A child at x 3 under a
    // parent at x 10 with scale 2 lands at 10 + 2 * 3 = 16.
    for (const Transform* p = tr->parent(); p; p = p->parent())
        m = TRS(p->localPosition, p->localRotation, p->localScale) * m;
    return m;
}

Affine Affine::inverse() const {
    // Rows of the inverse are the cross products of the columns divided by the determinant.
    Vector3 r0 = Vector3::Cross(c1, c2), r1 = Vector3::Cross(c2, c0), r2 = Vector3::Cross(c0, c1);
    float det = Vector3::Dot(c0, r0);
    Affine inv;
    // A NaN determinant fails the first comparison, so the isfinite test has to catch it.
    if (std::fabs(det) < 1e-30f || !std::isfinite(det)) {
        inv.c0 = inv.c1 = inv.c2 = Vector3{};
        inv.t = Vector3{};
        return inv;
    }
    r0 = r0 / det;
    r1 = r1 / det;
    r2 = r2 / det;
    inv.c0 = {r0.x, r1.x, r2.x};
    inv.c1 = {r0.y, r1.y, r2.y};
    inv.c2 = {r0.z, r1.z, r2.z};
    // Needs the inverted columns set above, since vector reads them.
    inv.t = -inv.vector(t);
    return inv;
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.c0 = vector(o.c0);
    r.c1 = vector(o.c1);
    r.c2 = vector(o.c2);
    r.t = point(o.t);
    return r;
}
