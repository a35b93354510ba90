/*
 * Builds, combines, applies and inverts transforms. Since vectors are columns, a product applies
 * its right-hand factor first, and TRS() and any camera chain depend on that order. Projections
 * leave a divisor in w, which MultiplyPoint() divides by, while the 3x4 and vector forms skip the
 * bottom row and suit affine matrices only. Elements are reached through operator() or by raw
 * index, and both must agree on the column-major layout.
 */
#pragma once
// A 4x4 single-precision matrix for column vectors (p' = M * p), stored column by column. mRC is row R,
// column C. Projections follow the OpenGL clip conventions (camera looks down -z, depth -1..1).
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

struct Matrix4x4 {
    // A default matrix is all zeros, not the identity; inverse() and Perspective() rely on this.
    // The translation sits in m[12] to m[14].
    float m[16] = {0};  // column-major: m[c * 4 + r]

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4x4 identity() {
        Matrix4x4 r;
        r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1;
        return r;
    }
    static Matrix4x4 Translate(Vector3 t) {
        Matrix4x4 r = identity();
        r(0, 3) = t.x;
        r(1, 3) = t.y;
        r(2, 3) = t.z;
        return r;
    }
    static Matrix4x4 Scale(Vector3 s) {
        Matrix4x4 r;
        r(0, 0) = s.x;
        r(1, 1) = s.y;
        r(2, 2) = s.z;
        r(3, 3) = 1;
        return r;
    }
    // Built from the rotated axes so that it agrees exactly with Quaternion * Vector3.
    static Matrix4x4 Rotate(Quaternion q) {
        // The columns of a rotation matrix are the images of the three axes.
        Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
        Matrix4x4 r = identity();
        r.SetColumn(0, x.x, x.y, x.z, 0);
        r.SetColumn(1, y.x, y.y, y.z, 0);
        r.SetColumn(2, z.x, z.y, z.z, 0);
        return r;
    }
    // Translation * rotation * scale: scale first, then rotate, then move.
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s) {
        // Read from right to left. With scale 2, no rotation and position 10, a point at x = 1
        // goes to 2 and then to 12.
        return Translate(pos) * Rotate(q) * Scale(s);
    }

    // fovY in degrees; aspect = width / height.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar) {
        // Starts from zeros rather than the identity, because element (3, 3) must be 0 for w to
        // depend on depth alone.
        Matrix4x4 r;
        // The cotangent of half the field of view: 90 degrees gives 1, and a narrower view gives a
        // larger value and so more magnification.
        float f = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
        // Negative when zNear < zFar. With planes 1 and 3 it is -2, so the depth row is -2 and -3:
        // z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. Equal planes take the fallback
        // values instead of dividing by zero.
        float depth = zNear - zFar;
        r(0, 0) = aspect != 0 ? f / aspect : f;
        r(1, 1) = f;
        r(2, 2) = depth != 0 ? (zFar + zNear) / depth : -1;
        r(2, 3) = depth != 0 ? 2.0f * zFar * zNear / depth : 0;
        // Puts -z into w, so that the later divide shrinks things in proportion to their distance
        // in front of the camera.
        r(3, 2) = -1;
        return r;
    }
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
        Matrix4x4 r = identity();
        // An axis with no extent gets zero scale and offset, which flattens it to 0 instead of
        // producing infinities.
        float w = right - left, h = top - bottom, d = zFar - zNear;
        // For left 0 and right 800 the scale is 0.0025 and the offset -1, so x = 0 maps to -1 and
        // x = 800 to 1.
        r(0, 0) = w != 0 ? 2.0f / w : 0;
        r(1, 1) = h != 0 ? 2.0f / h : 0;
        // Negative because the view runs down -z: z = -zNear maps to -1 and z = -zFar to 1.
        r(2, 2) = d != 0 ? -2.0f / d : 0;
        r(0, 3) = w != 0 ? -(right + left) / w : 0;
        r(1, 3) = h != 0 ? -(top + bottom) / h : 0;
        r(2, 3) = d != 0 ? -(zFar + zNear) / d : 0;
        return r;
    }

    // The four values run from row 0 to row 3. The column index is not checked.
    void SetColumn(int c, float a, float b, float d, float e) {
        m[c * 4 + 0] = a;
        m[c * 4 + 1] = b;
        m[c * 4 + 2] = d;
        m[c * 4 + 3] = e;
    }
    Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    // Neighbours in a row lie four elements apart: row 1 is m[1], m[5], m[9] and m[13].
    Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }

    // (A * B) * v equals A * (B * v) up to rounding. The result is gathered in a separate matrix,
    // so both operands may be the same object.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
                r(row, c) = s;
            }
        return r;
    }
    // The translation column is weighted by v.w: 1 moves the vector as a point, 0 leaves it
    // unmoved as a direction.
    Vector4 operator*(Vector4 v) const {
        const Matrix4x4& a = *this;
        return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
                a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
                a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
                a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
    }
    // A point with the projective divide (a point on the w = 0 plane is returned undivided).
    Vector3 MultiplyPoint(Vector3 p) const {
        Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
        // Only an exact zero is caught; a small w gives very large coordinates, and a negative w,
        // behind a perspective camera, flips the signs.
        if (r.w == 0) return {r.x, r.y, r.z};
        return {r.x / r.w, r.y / r.w, r.z / r.w};
    }
    // A point through an affine matrix (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        // Ignores the bottom row, which is right only when it is 0, 0, 0, 1. For a projection use
        // MultiplyPoint().
        const Matrix4x4& a = *this;
        return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
                a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
                a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
    }
    // For directions: the translation is left out, but scale still changes the length. Under
    // uneven scale, surface normals need the inverse transpose instead.
    Vector3 MultiplyVector(Vector3 v) const {
        const Matrix4x4& a = *this;
        return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
                a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
    }

    Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
        return r;
    }
    // The inverse; a singular matrix gives the zero matrix (as the engine's).
    Matrix4x4 inverse() const {
        // Works by cofactors on the raw array. Inverting a transpose gives the transpose of the
        // inverse, so the same formulas serve row-major and column-major storage.
        const float* a = m;
        float inv[16];
        // Each entry of inv is a signed 3x3 determinant, already placed in transposed position, so
        // that dividing by the determinant is all that remains.
        inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
                 a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
        inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
                 a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
        inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
                 a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
        inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
                  a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
        inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
                 a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
        inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
                 a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
        inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
                 a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
        inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
                  a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
        inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
                 a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
        inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
                 a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
        inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
                  a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
        inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
                  a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
        inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
                 a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
        inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
                 a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
        inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
                  a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
        inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
                  a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
        // Reuses four of the cofactors just computed. A uniform scale of 2 has inv[0] = 4 and det
        // = 8, which gives 4 / 8 = 0.5 on the diagonal.
        float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
        Matrix4x4 r;
        // Still all zeros at this point. The test is for exactly zero, infinite or NaN; a nearly
        // singular matrix goes on and yields very large entries.
        if (det == 0 || !std::isfinite(det)) return r;
        float s = 1.0f / det;
        for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * s;
        return r;
    }
};
