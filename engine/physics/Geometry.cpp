/*
 * Answers closest-point queries on segments and triangles and ray tests against triangles,
 * spheres, capsules and boxes, keeping no state. The larger queries build on the smaller ones:
 * segment against triangle tries a ray crossing, then both segment ends and the three edges, and
 * the capsule ray combines two sphere tests with a cylinder between them. Closest pairs come back
 * as squared distances, so callers take the root themselves. The ray tests return false for a miss
 * or a hit behind the origin, and t is a usable result only after true.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Geometry {

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p, float* tOut) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A segment shorter than about 1e-10 counts as a point, since dividing by its squared length
    // would blow up; t is then 0 and the result is a.
    float t = len2 > 1e-20f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    if (tOut) *tOut = t;
    return a + ab * t;
}

float ClosestPointsSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s, t;
    const float eps = 1e-20f;
    if (a <= eps && e <= eps) {
        c1 = p1;
        c2 = p2;
        return (c1 - c2).sqrMagnitude();
    }
    if (a <= eps) {
        s = 0;
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            t = 0;
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Vector3::Dot(d1, d2), denom = a * e - b * b;
            // Nearly parallel segments have no unique closest pair, so s starts at 0 and the step
            // for t settles the rest.
            s = denom > eps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            // The best point on the second segment for this s. When it falls outside 0..1 it is
            // clamped and s is solved again for that end, because the old s belonged to a point
            // off the segment.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).sqrMagnitude();
}

Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Voronoi regions of the vertices, edges and face.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // An edge wins when p projects between its ends and lies on its outer side. With d1 = 1 and d3
    // = -3 the point is 1 / (1 + 3) = 0.25 of the way from a to b.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float sum = va + vb + vc;
    if (std::fabs(sum) < 1e-30f) return a;  // degenerate triangle
    float v = vb / sum, w = vc / sum;
    return a + ab * v + ac * w;
}

float ClosestPointsSegmentTriangle(Vector3 p, Vector3 q, Vector3 a, Vector3 b, Vector3 c, Vector3& onSegment,
                                   Vector3& onTriangle) {
    Vector3 d = q - p;
    float t, u, v;
    float len = d.magnitude();
    // A crossing has to be caught first: where the segment pierces the inside of the face, none of
    // the pairs tried below has distance 0. The direction is made unit length so that t compares
    // directly with len.
    if (len > 1e-12f && RayTriangle(p, d / len, a, b, c, true, t, u, v) && t <= len) {
        onSegment = onTriangle = p + d * (t / len);
        return 0;
    }
    float best = Mathf::Infinity;
    auto consider = [&](Vector3 s, Vector3 tr) {
        float d2 = (s - tr).sqrMagnitude();
        if (d2 < best) {
            best = d2;
            onSegment = s;
            onTriangle = tr;
        }
    };
    consider(p, ClosestPointOnTriangle(p, a, b, c));
    consider(q, ClosestPointOnTriangle(q, a, b, c));
    // Without a crossing the nearest pair involves a segment end or a triangle edge, so the two
    // ends and these three edges are enough.
    const Vector3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (auto& e : edges) {
        Vector3 s, tr;
        ClosestPointsSegments(p, q, e[0], e[1], s, tr);
        consider(s, tr);
    }
    return best;
}

bool RayTriangle(Vector3 origin, Vector3 dir, Vector3 a, Vector3 b, Vector3 c, bool twoSided, float& t,
                 float& u, float& v) {
    Vector3 e1 = b - a, e2 = c - a;
    Vector3 pv = Vector3::Cross(dir, e2);
    float det = Vector3::Dot(e1, pv);
    // The front face's normal is Cross(e1, e2); det = -Dot(dir, Cross(e1, e2)), so a ray meets the
    // front when det is positive.
    if (twoSided) {
        // A det near zero means the ray runs parallel to the face or the triangle has no area;
        // either way the division below must not happen.
        if (std::fabs(det) < 1e-20f) return false;
    } else if (det < 1e-20f) {
        return false;
    }
    float inv = 1.0f / det;
    Vector3 tv = origin - a;
    u = Vector3::Dot(tv, pv) * inv;
    // A small overlap at the edges keeps rays through a shared edge from slipping between the two faces.
    const float eps = 1e-5f;
    if (u < -eps || u > 1 + eps) return false;
    Vector3 qv = Vector3::Cross(tv, e1);
    v = Vector3::Dot(dir, qv) * inv;
    if (v < -eps || u + v > 1 + eps) return false;
    t = Vector3::Dot(e2, qv) * inv;
    return t >= 0;
}

bool RaySphere(Vector3 origin, Vector3 dir, Vector3 center, float radius, float& t) {
    Vector3 m = origin - center;
    float c = m.sqrMagnitude() - radius * radius;
    if (c <= 0) return false;  // starts inside
    float b = Vector3::Dot(m, dir);
    if (b > 0) return false;
    float disc = b * b - c * dir.sqrMagnitude();
    if (disc < 0) return false;
    // The smaller root is the entry point. A unit ray starting 5 before the centre of a sphere of
    // radius 1 has c = 24, b = -5 and disc = 1, so t = 5 - 1 = 4.
    t = (-b - std::sqrt(disc)) / dir.sqrMagnitude();
    return t >= 0;
}

bool RayCapsule(Vector3 origin, Vector3 dir, Vector3 a, Vector3 b, float radius, float& t, Vector3& normal) {
    if ((origin - ClosestPointOnSegment(a, b, origin)).sqrMagnitude() <= radius * radius)
        return false;  // inside
    float best = Mathf::Infinity;
    Vector3 bestN;
    float ts;
    if (RaySphere(origin, dir, a, radius, ts) && ts < best) {
        best = ts;
        bestN = (origin + dir * ts - a).normalized();
    }
    if (RaySphere(origin, dir, b, radius, ts) && ts < best) {
        best = ts;
        bestN = (origin + dir * ts - b).normalized();
    }
    // The cylinder between the caps.
    Vector3 axis = b - a;
    float len2 = axis.sqrMagnitude();
    if (len2 > 1e-20f) {
        Vector3 m = origin - a;
        float md = Vector3::Dot(m, axis), nd = Vector3::Dot(dir, axis);
        Vector3 dPerp = dir - axis * (nd / len2), mPerp = m - axis * (md / len2);
        float qa = dPerp.sqrMagnitude(), qb = 2 * Vector3::Dot(dPerp, mPerp),
              qc = mPerp.sqrMagnitude() - radius * radius;
        float disc = qb * qb - 4 * qa * qc;
        if (qa > 1e-20f && disc >= 0) {
            // Only the entry root matters. An origin inside the endless cylinder but beyond one
            // end gets a negative root here, and a cap supplies the hit instead.
            float tc = (-qb - std::sqrt(disc)) / (2 * qa);
            if (tc >= 0 && tc < best) {
                Vector3 hit = origin + dir * tc;
                float s = Vector3::Dot(hit - a, axis) / len2;
                if (s >= 0 && s <= 1) {
                    best = tc;
                    bestN = (hit - (a + axis * s)).normalized();
                }
            }
        }
    }
    if (best == Mathf::Infinity) return false;
    t = best;
    normal = bestN;
    return true;
}

bool RayBox(Vector3 origin, Vector3 dir, Vector3 h, float& t, Vector3& normal) {
    if (std::fabs(origin.x) <= h.x && std::fabs(origin.y) <= h.y && std::fabs(origin.z) <= h.z) return false;
    float t0 = 0, t1 = Mathf::Infinity;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        float o = origin[i], d = dir[i];
        // A ray parallel to this slab never crosses its planes, so it either stays between them or
        // misses the box; dividing by d is avoided.
        if (std::fabs(d) < 1e-20f) {
            if (o < -h[i] || o > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d;
        float a = (-h[i] - o) * inv, b = (h[i] - o) * inv;
        float s = -1;
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        // The slab entered last gives the hit and its normal. From x = 3 with direction -1 and h.x
        // = 1, a and b are 4 and 2 before the swap, so the entry is 2 and the sign 1, the +x face.
        if (a > t0) {
            t0 = a;
            axis = i;
            sign = s;
        }
        t1 = std::fmin(t1, b);
        if (t0 > t1) return false;
    }
    if (axis < 0) return false;
    t = t0;
    normal = Vector3{};
    normal[axis] = sign;
    return true;
}

}  // namespace Geometry
