#pragma once
// Closest-point and ray tests on primitive shapes, all in one space chosen by the caller.
#include "engine/math/Vector.h"

namespace Geometry {

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p, float* t = nullptr);
// Closest points of segments p1-q1 and p2-q2; returns their squared distance.
float ClosestPointsSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);
Vector3 ClosestPointOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);
// Closest points of segment p-q and triangle abc; returns their squared distance (0 when they cross).
float ClosestPointsSegmentTriangle(Vector3 p, Vector3 q, Vector3 a, Vector3 b, Vector3 c, Vector3& onSegment,
                                   Vector3& onTriangle);

// Ray tests report the ray parameter t (the distance for a unit direction). A ray starting inside a
// solid (sphere, capsule, box) does not hit it.
bool RayTriangle(Vector3 origin, Vector3 dir, Vector3 a, Vector3 b, Vector3 c, bool twoSided, float& t,
                 float& u, float& v);
bool RaySphere(Vector3 origin, Vector3 dir, Vector3 center, float radius, float& t);
bool RayCapsule(Vector3 origin, Vector3 dir, Vector3 a, Vector3 b, float radius, float& t, Vector3& normal);
// Box centred on the origin with half sizes h; normal is the entered face's axis.
bool RayBox(Vector3 origin, Vector3 dir, Vector3 h, float& t, Vector3& normal);

}  // namespace Geometry
