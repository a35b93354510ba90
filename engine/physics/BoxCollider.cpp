/*
 * Answers contact, ray, bounds and closest-point queries for a box that may be turned and scaled.
 * Contact and closest point first reduce the box to a world centre, three axes and half sizes,
 * then work with coordinates along those axes. The ray test instead moves the ray into the
 * object's local space. The world bounds are kept between calls and rebuilt when the pose, size or
 * centre differs.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"

void BoxCollider::frame(Vector3& c, Vector3 axes[3], Vector3& half) const {
    const Affine& m = toWorld();
    c = m.point(center);
    const Vector3 cols[3] = {m.c0, m.c1, m.c2};
    for (int i = 0; i < 3; ++i) {
        // A column's length is the world scale of that axis: size 2 with a column of length 3
        // gives a half size of 3. The fabs keeps half sizes non-negative for a negative size.
        float len = cols[i].magnitude();
        axes[i] = len > 1e-12f ? cols[i] / len : Vector3{};
        half[i] = std::fabs(size[i]) * 0.5f * len;
    }
    // An axis scaled to nothing has no direction, so the three are replaced together by the world
    // axes, which stay perpendicular. The half sizes computed above are kept.
    if (axes[0].sqrMagnitude() == 0 || axes[1].sqrMagnitude() == 0 || axes[2].sqrMagnitude() == 0) {
        axes[0] = Vector3::right();
        axes[1] = Vector3::up();
        axes[2] = Vector3::forward();
    }
}

// Tests the segment a-b thickened by r. It succeeds up to `margin` beyond touching, so depth can
// be negative; the normal points from the box towards the segment.
bool BoxCollider::contact(Vector3 a, Vector3 b, float r, float margin, Contact& out) const {
    Vector3 c, ax[3], h;
    frame(c, ax, h);
    auto toBox = [&](Vector3 p) {
        Vector3 d = p - c;
        return Vector3{Vector3::Dot(d, ax[0]), Vector3::Dot(d, ax[1]), Vector3::Dot(d, ax[2])};
    };
    Vector3 la = toBox(a), lb = toBox(b);
    // Signed distance to the box, convex along the segment: a ternary search finds its minimum.
    auto signedDistance = [&](Vector3 p) {
        // With half sizes 1, p (1.5, 0, 0) gives q (0.5, -1, -1) and distance 0.5; p (0.8, 0, 0)
        // gives q (-0.2, -1, -1) and distance -0.2, the gap to the nearest face.
        Vector3 q{std::fabs(p.x) - h.x, std::fabs(p.y) - h.y, std::fabs(p.z) - h.z};
        Vector3 outside = Vector3::Max(q, Vector3{});
        float inside = std::fmin(std::fmax(q.x, std::fmax(q.y, q.z)), 0.0f);
        return outside.magnitude() + inside;
    };
    float lo = 0, hi = 1;
    if ((lb - la).sqrMagnitude() > 1e-12f) {
        // Each round keeps two thirds of the range, so 40 rounds narrow it to about 1e-7 of the
        // segment. A segment of almost no length skips the search and is tested as a point.
        for (int i = 0; i < 40; ++i) {
            float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (signedDistance(Vector3::LerpUnclamped(la, lb, m1)) <
                signedDistance(Vector3::LerpUnclamped(la, lb, m2)))
                hi = m2;
            else
                lo = m1;
        }
    }
    Vector3 p = Vector3::LerpUnclamped(la, lb, (lo + hi) * 0.5f);
    float sd = signedDistance(p);
    if (sd > r + margin) return false;
    Vector3 q = Vector3::Max(Vector3{-h.x, -h.y, -h.z}, Vector3::Min(h, p));
    Vector3 nLocal;
    if (sd > 1e-6f) {
        nLocal = (p - q).normalized();
    } else {
        // Inside: leave through the nearest face.
        int best = 0;
        float bestGap = Mathf::Infinity;
        for (int i = 0; i < 3; ++i) {
            // For half sizes 1 and p (0.8, 0.1, -0.3) the gaps are 0.2, 0.9 and 0.7, so x wins and
            // q becomes (1, 0.1, -0.3). On a tie the lower axis stays.
            float gap = h[i] - std::fabs(p[i]);
            if (gap < bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        nLocal = Vector3{};
        nLocal[best] = p[best] >= 0 ? 1.0f : -1.0f;
        q = p;
        q[best] = h[best] * nLocal[best];
    }
    out.normal = ax[0] * nLocal.x + ax[1] * nLocal.y + ax[2] * nLocal.z;
    // The faces the point lies on; the most upward one tells the ground from a wall at an edge.
    out.surfaceNormal = out.normal;
    float bestUp = -2;
    for (int i = 0; i < 3; ++i) {
        // On an edge several faces pass: for an unturned box with half sizes 1, q (1, 1, 0.2) lies
        // on +x and +y, and +y is reported.
        if (std::fabs(q[i]) < h[i] - 1e-5f) continue;
        Vector3 f = ax[i] * (q[i] >= 0 ? 1.0f : -1.0f);
        if (f.y > bestUp) {
            bestUp = f.y;
            out.surfaceNormal = f;
        }
    }
    out.point = c + ax[0] * q.x + ax[1] * q.y + ax[2] * q.z;
    out.distance = std::fmax(sd, 0.0f);
    // Uses the unclamped distance, so depth grows inside the box: r 0.5 gives 0.1 at sd 0.4 and
    // 0.7 at sd -0.2.
    out.depth = r - sd;
    return true;
}

bool BoxCollider::raycastShape(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // In local space the box is axis aligned; the ray parameter stays the world distance.
    const Affine& inv = toLocal();
    // The direction must not be renormalised here: at scale 2 a unit direction becomes 0.5 long,
    // and t still counts world units for the comparison with maxDistance.
    Vector3 o = inv.point(ray.origin) - center, d = inv.vector(ray.direction);
    Vector3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    float t;
    Vector3 nLocal;
    if (!Geometry::RayBox(o, d, h, t, nLocal) || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.GetPoint(t);
    hit.normal = inv.transposedVector(nLocal).normalized();
    return true;
}

Bounds BoxCollider::shapeBounds() const {
    const uint64_t pose = poseGeneration();
    // Vector3's == would accept changes below 1e-5 and return an outdated box.
    if (pose == boundsPose_ && exactly(size, boundsSize_) && exactly(center, boundsCenter_)) return bounds_;
    const Affine& m = toWorld();
    Vector3 h = Vector3{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)} * 0.5f;
    // Sums the absolute reach of each column: half sizes 1 turned 45 degrees about z reach 0.707 +
    // 0.707 = 1.414 in x and y, and 1 in z.
    Vector3 e{std::fabs(m.c0.x) * h.x + std::fabs(m.c1.x) * h.y + std::fabs(m.c2.x) * h.z,
              std::fabs(m.c0.y) * h.x + std::fabs(m.c1.y) * h.y + std::fabs(m.c2.y) * h.z,
              std::fabs(m.c0.z) * h.x + std::fabs(m.c1.z) * h.y + std::fabs(m.c2.z) * h.z};
    bounds_ = Bounds(m.point(center), e * 2.0f);
    boundsPose_ = pose;
    boundsSize_ = size;
    boundsCenter_ = center;
    return bounds_;
}

Vector3 BoxCollider::closestPointShape(Vector3 p) const {
    Vector3 c, ax[3], h;
    frame(c, ax, h);
    Vector3 d = p - c;
    Vector3 out = c;
    // Clamping each coordinate leaves a point inside the box where it is and brings one outside to
    // the surface.
    for (int i = 0; i < 3; ++i) out += ax[i] * Mathf::Clamp(Vector3::Dot(d, ax[i]), -h[i], h[i]);
    return out;
}
