/*
 * Builds the rotation, scale and combined placement matrices described in the header. All of them
 * are plain 16-float arrays written element by element.
 */
#include "gameservices/entities/EntityMatrix.h"

#include <cmath>
#include <cstring>

namespace GameServices::Entities {

namespace {

// The 16 listed values land at indices 0 to 15, so each group of four is one row.
void SetRows(Matrix44& m, const f32 (&rows)[16]) {
    memcpy(m, rows, sizeof(Matrix44));
}

}  // namespace

void MatrixIdentity(Matrix44& m) {
    SetRows(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

void MatrixRotationX(Matrix44& m, f32 a) {
    const f32 c = std::cos(a), s = std::sin(a);
    // The row vector (0,1,0) times this matrix gives (0,c,s); with a = pi/2 that is (0,0,1).
    SetRows(m, {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
}

void MatrixRotationY(Matrix44& m, f32 a) {
    const f32 c = std::cos(a), s = std::sin(a);
    SetRows(m, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}

void MatrixRotationZ(Matrix44& m, f32 a) {
    const f32 c = std::cos(a), s = std::sin(a);
    SetRows(m, {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

void MatrixMultiply(Matrix44& m, const Matrix44& t) {
    Matrix44 r;
    // r starts as a copy of m, so column 3 (indices 3, 7, 11 and 15) is never overwritten and
    // survives the product.
    MatrixCopy(r, m);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            f32 sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += m[row * 4 + k] * t[k * 4 + col];
            // Only the translation row adds t's translation, as if m's column 3 were (0,0,0,1).
            // For example, m's row 3 = (1,2,3) with t a pure translation by (5,0,0) gives (6,2,3).
            if (row == 3)
                sum += t[12 + col];
            r[row * 4 + col] = sum;
        }
    }
    // The results go to r first because m is still being read while they are computed.
    MatrixCopy(m, r);
}

void MatrixScale(Matrix44& m, const AGVec3& s) {
    const f32 factors[3] = {s.x, s.y, s.z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            m[row * 4 + col] *= factors[row];
}

void MatrixCopy(Matrix44& dst, const Matrix44& src) {
    memcpy(dst, src, sizeof(Matrix44));
}

void ComposeRotationTranslation(Matrix44& m, f32 rotationX, f32 rotationY, f32 rotationZ, f32 k,
                                const AGVec3& position) {
    MatrixIdentity(m);
    Matrix44 rotation;
    // Each angle is multiplied by k, so with k = pi/180 an angle of 90 becomes pi/2.
    if (rotationX != 0.0f) {
        MatrixRotationX(rotation, rotationX * k);
        MatrixMultiply(m, rotation);
    }
    if (rotationY != 0.0f) {
        MatrixRotationY(rotation, rotationY * k);
        MatrixMultiply(m, rotation);
    }
    if (rotationZ != 0.0f) {
        MatrixRotationZ(rotation, rotationZ * k);
        MatrixMultiply(m, rotation);
    }
    // The translation is written after the rotations, which leave it at the zero set by the
    // identity.
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
}

}  // namespace GameServices::Entities
