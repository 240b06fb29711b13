/*
 * Multiplies row vectors by matrices and supplies the slow path of reflectionBend, taken when the
 * plain mirror direction leaves the geometric surface too flat.
 */
#include "runtime/runtime.h"

namespace oxa {

Vec4f operator*(const Vec4f& v, const Mat4f& m) {
    Vec4f r;
    r.x = ((v.x * m[0] + v.y * m[4]) + v.z * m[8]) + v.w * m[12];
    r.y = ((v.x * m[1] + v.y * m[5]) + v.z * m[9]) + v.w * m[13];
    r.z = ((v.x * m[2] + v.y * m[6]) + v.z * m[10]) + v.w * m[14];
    r.w = ((v.x * m[3] + v.y * m[7]) + v.z * m[11]) + v.w * m[15];
    return r;
}

Vec3f bentReflection(const Vec3f& I, const Vec3f& N, const Vec3f& Ng) {
    const float a = dot(Ng, I);
    const float b = dot(Ng, N);
    const float c = dot(I, N);
    // The order of these products is part of the result; do not tidy.
    const float qa = (b * b + a * a) + ((c * a) * (-2.0f)) * b;
    const float qb = (2.0f * (c * a - b)) * REFLECTION_BEND_LIMIT;
    const float limitSquared = REFLECTION_BEND_LIMIT * REFLECTION_BEND_LIMIT;
    const float qc = limitSquared - a * a;

    float t;
    if (qa == 0.0f) {
        if (qb == 0.0f) return N;
        t = -qc / qb;
    } else {
        const float D = qb * qb + (qa * (-4.0f)) * qc;
        if (D < 0.0f) return N;
        const float q = sqrtf(D);
        const float t1 = (-q - qb) / (qa + qa);
        const float t2 = (q - qb) / (qa + qa);
        // With N = Ng and a = -0.02 the roots are about 0.07 and 0.03: the larger gives s near 1,
        // the smaller s near -1, which would reverse I.
        t = t1 > t2 ? t1 : t2;
    }
    const float s = (REFLECTION_BEND_LIMIT - b * t) / a;
    return sl_lib_normalize(Vec3f{t * N.x + s * I.x, t * N.y + s * I.y, t * N.z + s * I.z});
}

}  // namespace oxa
