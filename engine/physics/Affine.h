#pragma once
// A 3x4 affine map (linear part by columns plus a translation). Colliders cache their transform
// chain as one of these so queries do not walk the hierarchy for every point.
#include "engine/math/Quaternion.h"

class Transform;

struct Affine {
    Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1};  // images of the local x, y and z axes
    Vector3 t;

    static Affine TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Affine Of(const Transform* tr);  // local to world of that transform

    Vector3 point(Vector3 p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    Vector3 vector(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    // Multiplies by the transpose of the linear part (used with an inverse to map normals).
    Vector3 transposedVector(Vector3 v) const {
        return {Vector3::Dot(c0, v), Vector3::Dot(c1, v), Vector3::Dot(c2, v)};
    }
    float determinant() const { return Vector3::Dot(c0, Vector3::Cross(c1, c2)); }
    // A singular map (a zero scale) inverts to a map that sends everything to the local origin.
    Affine inverse() const;
    Affine operator*(const Affine& o) const;  // this after o
};
