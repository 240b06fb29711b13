// 3-D texture-coordinate generator placing the solid textures of the procedural bumps.
#include "library/xyz_generator.h"

#include <cmath>

namespace oxa {

namespace {

// Columns a and b of every row become (c*col_a - s*col_b, s*col_a + c*col_b).
void rotateColumns(float (&M)[3][4], int a, int b, float angle) {
    const float c = cosf(angle);
    const float s = sinf(angle);
    for (auto& row : M) {
        const float ca = row[a];
        const float cb = row[b];
        row[a] = c * ca - s * cb;
        row[b] = s * ca + c * cb;
    }
}

}  // namespace

Vec3f f_vexa_quor_XYZGenerator(IShaderAPI* /*api*/, const ShadeState& /*state*/, int mode,
                               Vec3f point, const Mat3f& transform, Vec4f offset, Vec3f scale,
                               Vec3f angles, float /*extraA*/, float /*extraB*/) {
    // 1. The matrix times the point as a column vector, in mode 0 only.
    Vec3f q = point;
    if (mode == 0) {
        const Mat3f& m = transform;
        q = Vec3f{point.x * m[0] + m[1] * point.y + m[2] * point.z,
                  m[3] * point.x + m[4] * point.y + m[5] * point.z,
                  m[6] * point.x + m[7] * point.y + m[8] * point.z};
    }

    // 2. Scale-and-shift rows; the zeros are multiplied by the scale as they have always been,
    // so a non-finite scale spreads exactly as before. Only the first three rows reach the
    // result.
    const float sx = scale.x;
    const float sy = scale.y;
    const float sz = scale.z;
    float M[3][4] = {{sx, 0.0f * sx, 0.0f * sx, offset.x * sx},
                     {0.0f * sy, sy, 0.0f * sy, offset.y * sy},
                     {0.0f * sz, 0.0f * sz, sz, offset.z * sz}};

    // 3. Column rotations, x then y then z. The y rotation takes its pair in the order
    // (2, 0): column 0 becomes c*col0 + s*col2 and column 2 c*col2 - s*col0.
    rotateColumns(M, 1, 2, angles.x);
    rotateColumns(M, 2, 0, angles.y);
    rotateColumns(M, 0, 1, angles.z);

    // 4. The first three rows times (q, 1).
    Vec3f r;
    r.x = q.x * M[0][0] + q.y * M[0][1] + q.z * M[0][2] + M[0][3];
    r.y = q.x * M[1][0] + q.y * M[1][1] + q.z * M[1][2] + M[1][3];
    r.z = q.x * M[2][0] + q.y * M[2][1] + q.z * M[2][2] + M[2][3];
    return r;
}

}  // namespace oxa
