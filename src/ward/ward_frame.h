// The shading frames of the Ward pipeline: the base frame from the vertex tangent, the two normal
// maps, the procedural bumps, the anisotropy rotation, and the bumped-normal correction that the
// colour computation applies.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/clamps.h"
#include "library/frame_routines.h"
#include "library/noise.h"
#include "library/noise_bump.h"
#include "library/physical_inputs.h"
#include "library/texture_lookup.h"
#include "library/xyz_generator.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"
#include "runtime/types.h"
#include "ward/ward_hooks.h"

namespace oxa {
namespace ward {

template <class M>
void rotateByAnisotropy(const M& m, IShaderAPI* api, const ShadeState& state, Frame& frame) {
    // Without the map an angle of exactly 0 leaves the frame as it is: no call.
    if (!m.u_anisoRotationMapEnable && m.u_anisoRotationValue == 0.0f) return;
    f_anisoRotateFrame(api, state, frame, m.u_anisoRotationValue, m.u_anisoRotationMapEnable,
                       m.u_anisoRotationMap, m.u_anisoRotationTransform, m.u_anisoRotationAmount);
}

// N of the frame tilted along T and B by a normal-map texel (red and green used as they come),
// then normalised.
inline void tiltByNormalTexel(Frame& frame, const Vec4f& c, float amount) {
    const float k = BUMP_SCALE * amount;
    const Vec3f& T = frame[0];
    const Vec3f& B = frame[1];
    const Vec3f N = frame[2];
    frame[2] =
        sl_lib_normalize(Vec3f{N.x + k * (c.x * T.x + c.y * B.x), N.y + k * (c.x * T.y + c.y * B.y),
                               N.z + k * (c.x * T.z + c.y * B.z)});
}

// The cellular bump: nearest and second-nearest feature points over the 27 cells around q,
// shaped by the distance and modulated by smoke.
template <class M>
Vec3f cellularBump(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                   const Vec3f& N0) {
    const Vec3f t = state.vertexVec3f(physical::kTangentInput);
    const Vec3f b = state.vertexVec3f(physical::kBitangentInput);
    const Vec3f& tiling = m.u_procedureMapTiling;
    const Vec3f p{P.x * tiling.x, P.y * tiling.y, P.z * tiling.z};
    const Vec3f q{p.x * 0.285714f, p.y * 0.285714f, p.z * 0.285714f};

    float d1 = 1e10f;
    float d2 = 1e10f;
    const Vec3f fl{floorf(q.x), floorf(q.y), floorf(q.z)};
    const Vec3f f{q.x - fl.x, q.y - fl.y, q.z - fl.z};
    const float Lx[3] = {f.x * f.x, 0.0f, (1.0f - f.x) * (1.0f - f.x)};
    const float Ly[3] = {f.y * f.y, 0.0f, (1.0f - f.y) * (1.0f - f.y)};
    const float Lz[3] = {f.z * f.z, 0.0f, (1.0f - f.z) * (1.0f - f.z)};
    // g is set by the first cell nearer than 1e10; zero if the host gives no finite vector.
    Vec3f g{0.0f, 0.0f, 0.0f};
    // A slab, row or cell whose lower bound is not below d2 (read afresh at each test) is
    // skipped and the search goes on with the next index.
    for (int i = 0; i < 3; ++i) {
        if (!(d2 > Lx[i])) continue;
        for (int j = 0; j < 3; ++j) {
            if (!(d2 > Ly[j])) continue;
            for (int k = 0; k < 3; ++k) {
                if (!(d2 > (Lx[i] + Ly[j]) + Lz[k])) continue;
                const Vec3f c{(fl.x - 0.5f) + static_cast<float>(i),
                              (fl.y - 0.5f) + static_cast<float>(j),
                              (fl.z - 0.5f) + static_cast<float>(k)};
                const Vec3f v = api->getCellNoise(c);
                const Vec3f delta{0.5f * v.x + (c.x - q.x), 0.5f * v.y + (c.y - q.y),
                                  0.5f * v.z + (c.z - q.z)};
                const float s = dot(delta, delta);
                if (s < d1) {
                    d2 = d1;
                    d1 = s;
                    g = Vec3f{-delta.x, -delta.y, -delta.z};
                } else if (s < d2) {
                    d2 = s;
                }
            }
        }
    }

    // Soften the cell borders.
    const float e = (d2 - d1) * 10.0f;
    if (0.0f <= e && e < 1.0f) g = Vec3f{g.x * e, g.y * e, g.z * e};
    const float D = d1 * 2.555556f;
    g = Vec3f{g.x * 2.555556f, g.y * 2.555556f, g.z * 2.555556f};

    // Distance shaping.
    if (D < 0.0f || D > 1.2f) {
        g = Vec3f{0.0f, 0.0f, 0.0f};
    } else if (0.0f <= D && D < 0.2f) {
        const float k = 5.0f * D;
        g = Vec3f{g.x * k, g.y * k, g.z * k};
    } else if (1.0f < D && D <= 1.2f) {
        const float k = 6.0f - 5.0f * D;
        g = Vec3f{g.x * k, g.y * k, g.z * k};
    }
    const Vec3f gl{dot(g, t), dot(g, b), dot(g, N0)};

    float w = 1.0f;
    if (0.0f <= D && D < 0.3f) {
        w = 1.0f - D / 0.3f;
    } else if (0.3f <= D && D <= 1.0f) {
        w = (D - 0.3f) / 0.7f;
    }

    // Smoke at four points, in this order.
    const Vec3f base{(p.x * 100.0f) * 0.0005f, (p.y * 100.0f) * 0.0005f, (p.z * 100.0f) * 0.0005f};
    const TextureSampler1D& smoke = m.u_smokeMap;
    const float s0 = f_smokeFunc(api, state, base, smoke);
    const float sT = f_smokeFunc(
        api, state, Vec3f{base.x + 0.1f * t.x, base.y + 0.1f * t.y, base.z + 0.1f * t.z}, smoke);
    const float sB = f_smokeFunc(
        api, state, Vec3f{base.x + 0.1f * b.x, base.y + 0.1f * b.y, base.z + 0.1f * b.z}, smoke);
    const float sN = f_smokeFunc(
        api, state, Vec3f{base.x + 0.1f * N0.x, base.y + 0.1f * N0.y, base.z + 0.1f * N0.z}, smoke);
    const Vec3f ds{(sT - s0) * 10.0f, (sB - s0) * 10.0f, (sN - s0) * 10.0f};

    const float A = m.u_procedureMapAmount;
    const float kd = 0.9f - w;
    const float kg = 1.0f - s0;
    return Vec3f{A * (kd * ds.x + kg * gl.x), A * (kd * ds.y + kg * gl.y),
                 A * (kd * ds.z + kg * gl.z)};
}

// Differences of four shaped noise samples along the raw tangent, bitangent and input normal.
template <class M>
Vec3f noiseGradientBump(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                        const Vec3f& N0) {
    const Vec3f t = state.vertexVec3f(physical::kTangentInput);
    const Vec3f b = state.vertexVec3f(physical::kBitangentInput);
    const Vec3f& tiling = m.u_procedureMapTiling;
    const Vec3f p3{((P.x * tiling.x) * 0.02f) * 10.0f, ((P.y * tiling.y) * 0.02f) * 10.0f,
                   ((P.z * tiling.z) * 0.02f) * 10.0f};
    constexpr float kWeight = 0.1695186f;
    const float n0 = f_noiseFunctionRegular(api, state, p3, kWeight);
    const float nT = f_noiseFunctionRegular(
        api, state, Vec3f{p3.x + 0.1f * t.x, p3.y + 0.1f * t.y, p3.z + 0.1f * t.z}, kWeight);
    const float nB = f_noiseFunctionRegular(
        api, state, Vec3f{p3.x + 0.1f * b.x, p3.y + 0.1f * b.y, p3.z + 0.1f * b.z}, kWeight);
    const float nN = f_noiseFunctionRegular(
        api, state, Vec3f{p3.x + 0.1f * N0.x, p3.y + 0.1f * N0.y, p3.z + 0.1f * N0.z}, kWeight);
    const float A = m.u_procedureMapAmount;
    return Vec3f{A * ((nT - n0) * 10.0f), A * ((nB - n0) * 10.0f), A * ((nN - n0) * 10.0f)};
}

// The procedure map of step 5. Returns true when a bump was added to N of shadingFrame (the
// frame is then re-orthonormalised by the caller).
template <class M>
bool addProcedureBump(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                      const Vec3f& N0, const Mat3f& M3, Frame& shadingFrame, Frame& normal0Frame) {
    const int kind = m.u_procedureMapEnable;
    const float A = m.u_procedureMapAmount;
    const Vec4f none{0.0f, 0.0f, 0.0f, 0.0f};
    const Vec3f footprint{0.5f, 0.5f, 0.5f};
    Vec3f v;
    if (kind == PROCEDURE_MAP_NOISE_BUMP) {
        const Vec3f q = f_vexa_quor_XYZGenerator(api, state, 1, P, M3, none, m.u_procedureMapTiling,
                                                 Vec3f{-0.6f, -0.6f, 0.5f}, 0.0f, 0.0f);
        const Vec3f r = f_noiseEvalNormalPerturb(
            api, state, q, 1.3f, 2.0f, false, none, none, Vec4f{0.0f, 0.0f, 0.0f, 1.0f},
            Vec4f{1.0f, 1.0f, 1.0f, 1.0f}, false, none, none, NOISE_TYPE_REGULAR, 0.0f, 0.0f, 1.0f,
            footprint, shadingFrame[0], shadingFrame[1], shadingFrame[2]);
        // Half strength.
        v = Vec3f{(A * r.x) * 0.5f, (A * r.y) * 0.5f, (A * r.z) * 0.5f};
    } else if (kind == PROCEDURE_MAP_CELLULAR) {
        v = cellularBump(m, api, state, P, N0);
    } else if (kind == PROCEDURE_MAP_NOISE_GRADIENT) {
        v = noiseGradientBump(m, api, state, P, N0);
    } else if (kind == PROCEDURE_MAP_PLAIN) {
        normal0Frame[2] = f_basisToWorld(api, state, normal0Frame, Vec3f{0.0f, 0.0f, 1.0f});
        f_basisOrthonormalize(api, state, normal0Frame);
        return false;
    } else if (kind >= PROCEDURE_MAP_BAND_NOISE && kind <= PROCEDURE_MAP_BAND_NOISE + 2) {
        const Vec3f q = f_vexa_quor_XYZGenerator(
            api, state, 1, Vec3f{P.x * 100.0f, P.y * 100.0f, P.z * 100.0f}, M3, none,
            m.u_procedureMapTiling, Vec3f{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
        const float lo = 0.135294f;
        const float hi = 0.901961f;
        const Vec3f r = f_noiseEvalNormalPerturb(
            api, state, q, 150.0f, 5.0f, false, none, none, Vec4f{lo, lo, lo, lo},
            Vec4f{hi, hi, hi, hi}, false, none, none, kind - PROCEDURE_MAP_BAND_NOISE, 1.5f, 0.2f,
            0.9f, footprint, shadingFrame[0], shadingFrame[1], shadingFrame[2]);
        // Never tilts towards -T, -B or -N.
        v = Vec3f{clampUnitNanToZero(A * r.x), clampUnitNanToZero(A * r.y),
                  clampUnitNanToZero(A * r.z)};
    } else {
        return false;
    }
    const Vec3f w = f_basisToWorld(api, state, shadingFrame, v);
    const Vec3f N = shadingFrame[2];
    shadingFrame[2] = Vec3f{N.x + w.x, N.y + w.y, N.z + w.z};
    return true;
}

// Both frames of a request. The caller has set their counts to 3.
template <class M>
OXA_ALWAYS_INLINE void f_computeShadingFrame(const M& m, IShaderAPI* api, const ShadeState& state,
                                             Vec3f position, Vec3f normal,
                                             const Mat3f& objectToWorld3x3, Frame& shadingFrame,
                                             Frame& normal0Frame, Vec3f texturePoint) {
    const Mat3f& M3 = objectToWorld3x3;
    const Vec2f uv = physical::uvOf(state);

    // 1. Base frame: the vertex tangent (row vector times M) about the input normal.
    const Vec3f t = state.vertexVec3f(physical::kTangentInput);
    shadingFrame[0] =
        Vec3f{(t.x * M3[0] + t.y * M3[3]) + t.z * M3[6], (t.x * M3[1] + t.y * M3[4]) + t.z * M3[7],
              (t.x * M3[2] + t.y * M3[5]) + t.z * M3[8]};
    shadingFrame[2] = normal;
    f_basisOrthonormalize(api, state, shadingFrame);

    // 2. Normal map 0 (the normal0 hook).
    if (m.u_normal0MapEnable) {
        float a = m.u_normal0Amount;
        if (m.u_normal0AmountMapEnable)
            a = f_lookupTexture2D(api, state, uv, m.u_normal0AmountMap, m.u_normal0AmountTransform)
                    .x *
                m.u_normal0Amount;
        const Vec4f c = normalRead(m, api, state, m.u_normal0Map,
                                   mapCoordinate(uv, m.u_normal0Transform), texturePoint);
        tiltByNormalTexel(shadingFrame, c, a);
        f_basisOrthonormalize(api, state, shadingFrame);
    }

    // 3, 4. normal0Frame: this frame, rotated; it never carries normal map 1 or a bump.
    normal0Frame[0] = shadingFrame[0];
    normal0Frame[1] = shadingFrame[1];
    normal0Frame[2] = shadingFrame[2];
    rotateByAnisotropy(m, api, state, normal0Frame);

    // 5, 6. Normal map 1 (the normal1 hook), or else the procedure map. After a procedural bump
    // N is left unnormalised.
    bool perturbed;
    if (m.u_normal1MapEnable) {
        const Vec4f c = normalRead(m, api, state, m.u_normal1Map,
                                   mapCoordinate(uv, m.u_normal1Transform), texturePoint);
        tiltByNormalTexel(shadingFrame, c, m.u_normal1Amount);
        perturbed = true;
    } else if (m.u_procedureMapEnable >= PROCEDURE_MAP_NOISE_BUMP &&
               m.u_procedureMapEnable <= PROCEDURE_MAP_BAND_NOISE + 2) {
        perturbed =
            addProcedureBump(m, api, state, position, normal, M3, shadingFrame, normal0Frame);
    } else {
        perturbed = false;  // no procedure map: nothing to add
    }
    if (perturbed) f_basisOrthonormalize(api, state, shadingFrame);

    // 7. The rotation map, when enabled, is read again.
    rotateByAnisotropy(m, api, state, shadingFrame);
}

// Both frames of a request, from the ShadeState fields (sample and transfer).
template <class M>
OXA_ALWAYS_INLINE void requestFrames(const M& m, IShaderAPI* api, const ShadeState& state,
                                     Frame& shadingFrame, Frame& normal0Frame) {
    shadingFrame.count = 3;
    normal0Frame.count = 3;
    f_computeShadingFrame(m, api, state, state.position, state.normal,
                          upperLeft3x3(state.objectToWorld), shadingFrame, normal0Frame,
                          state.texturePoint);
}

// A bumped normal that faces the viewer less than the unbumped one is turned back towards V.
inline Vec3f correctedBumpNormal(const Vec3f& I, const Vec3f& normal, const Vec3f& bumped) {
    // A frame normal with the very bits of the input normal (no map or bump moved it) normalises
    // to the same vector at the same cosine, so neither is formed twice.
    const bool unbumped = std::memcmp(&normal, &bumped, sizeof(Vec3f)) == 0;
    const Vec3f V = sl_lib_normalize(Vec3f{-I.x, -I.y, -I.z});
    const Vec3f n = sl_lib_normalize(normal);
    const Vec3f Nf = unbumped ? n : sl_lib_normalize(bumped);
    const float c0 = dot(V, n);
    const float c1 = unbumped ? c0 : dot(V, Nf);
    if (c1 >= c0) return Nf;
    // Two normalisations of one direction can meet at a cosine a step past 1: clamped for the
    // angles, so a view along the normal keeps its bump.
    const float a1 = acosf(clampSignedNanPasses(c1));
    const float a0 = acosf(clampSignedNanPasses(c0));
    float theta = a0 + c0 * (a1 - a0);
    if (theta > 0.0f) {
        theta = std::min(theta, 1.553343f);  // 89 degrees
    } else {
        theta = 0.0f;
    }
    if (!(fabsf(a1) < 0.08f)) {
        const float s = sinf(theta) / sinf(a1);
        const float k = cosf(theta) - c1 * s;
        return sl_lib_normalize(Vec3f{k * V.x + s * Nf.x, k * V.y + s * Nf.y, k * V.z + s * Nf.z});
    }
    const float k = 1.0f - c0;
    return sl_lib_normalize(Vec3f{k * V.x + c0 * Nf.x, k * V.y + c0 * Nf.y, k * V.z + c0 * Nf.z});
}

}  // namespace ward
}  // namespace oxa
