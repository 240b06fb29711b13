// vexa_quor_Mtl_Metal: metal with patina, flecks, finish modes, cut-outs and frame bumps.
#include "materials/vexa_quor_Mtl_Metal.h"

#include <cmath>

#include "library/clamps.h"
#include "library/frame_routines.h"
#include "library/lattice_noise.h"
#include "library/texture_lookup.h"
#include "library/ward_brdf.h"
#include "materials/flakes.h"
#include "materials/metal_maps.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"

namespace oxa {

namespace {

inline Vec3f times(const Vec3f& a, const Vec3f& b) {
    return Vec3f{a.x * b.x, a.y * b.y, a.z * b.z};
}

inline Vec3f times(const Vec3f& a, float k) { return Vec3f{a.x * k, a.y * k, a.z * k}; }

inline Vec3f clampColour(const Vec3f& c) {
    return Vec3f{clampUnitNanToZero(c.x), clampUnitNanToZero(c.y), clampUnitNanToZero(c.z)};
}

// Share t of the patina in a blend: full from p = 0.3, quadratic below, none at p = 0.
// Returns false when there is no patina (p not above 0).
inline bool patinaShare(float p, float& t) {
    if (p > 0.0f && p < 0.3f) {
        const float r = p / 0.3f;
        t = r * r;
        return true;
    }
    if (p >= 0.3f) {
        t = 1.0f;
        return true;
    }
    return false;
}

// Turns T and B about N; N enters neither sum.
inline void rotateFrame(Frame& frame, float angle) {
    const float s = sinf(angle);
    const float c = cosf(angle);
    const Vec3f T = frame[0];
    const Vec3f B = frame[1];
    frame[0] = Vec3f{s * B.x + c * T.x, s * B.y + c * T.y, s * B.z + c * T.z};
    frame[1] = Vec3f{c * B.x - s * T.x, c * B.y - s * T.y, c * B.z - s * T.z};
}

// Red + green + blue of a texel, the height of the pattern bump.
inline float texelSum(const TextureSampler2D& map, const Vec2f& at) {
    const Vec4f c = lookupSampler(map, at);
    return (c.x + c.y) + c.z;
}

// The finish-bump height: the box-distance ramp at the fractional point, as a grey.
float finishHeight(IShaderAPI* api, const ShadeState& state, const Vec2f& p) {
    const Vec2f f{p.x - floorf(p.x), p.y - floorf(p.y)};
    const Vec4f c = f_vexa_quor_gradient_ramp_color(
        api, state, metal::RAMP_BOX, f, 4, 1, 0.0f, Vec4f{0.0f, 0.0f, 0.0f, 0.0f}, 0.5f,
        Vec4f{0.5f, 0.5f, 0.5f, 0.5f}, 1.0f, Vec4f{1.0f, 1.0f, 1.0f, 1.0f});
    return ONE_THIRD * ((c.x + c.y) + c.z);
}

}  // namespace

// ---- Shading frame ------------------------------------------------------------------------

void vexa_quor_Mtl_Metal::f_computeShadingFrameNative(IShaderAPI* api, const ShadeState& state,
                                                      Vec3f /*position*/, Vec3f normal,
                                                      const Mat3f& M, Frame& shadingFrame) const {
    Frame& F = shadingFrame;
    const Vec2f uv = physical::uvOf(state);

    // 1. Base frame: the object-space tangent as a row vector times M.
    const Vec3f t = state.vertexVec3f(physical::kTangentInput);
    F[0] = Vec3f{(t.x * M[0] + t.y * M[3]) + t.z * M[6], (t.x * M[1] + t.y * M[4]) + t.z * M[7],
                 (t.x * M[2] + t.y * M[5]) + t.z * M[8]};
    F[2] = normal;
    f_basisOrthonormalize(api, state, F);

    // 2. Pattern bump: differences of the height map, not divided by the step.
    if (u_patternEnable) {
        const Mat3f& m = u_patternTransform;
        const Vec2f q{(uv.x * m[0] + uv.y * m[3]) + m[6], (uv.x * m[1] + uv.y * m[4]) + m[7]};
        const float h0 = texelSum(u_patternMap, q);
        const float h1 = texelSum(u_patternMap, Vec2f{q.x + 0.001f, q.y});
        const float h2 = texelSum(u_patternMap, Vec2f{q.x, q.y + 0.001f});
        const float du = h0 - h1;
        const float dv = h0 - h2;
        // A difference that is not a number counts as large.
        if (!(fabsf(du) < 1e-5f) || !(fabsf(dv) < 1e-5f)) {
            const float s = u_patternAmount * BUMP_SCALE;
            const Vec3f& T = F[0];
            const Vec3f& B = F[1];
            const Vec3f N = F[2];
            F[2] = Vec3f{N.x + s * (dv * B.x + du * T.x), N.y + s * (dv * B.y + du * T.y),
                         N.z + s * (dv * B.z + du * T.z)};
        }
        F[2] = sl_lib_normalize(F[2]);
        f_basisOrthonormalize(api, state, F);
    }

    // 3. Finish bump: forward differences of the pyramid ramp; N keeps its length.
    if (u_bumpSwitcher == metal::BUMP_FINISH) {
        const float s = u_uvScale;
        const Vec2f p{(s * uv.x) * 0.5f, (uv.y * s) * 0.5f};
        const float g0 = finishHeight(api, state, p);
        const float g1 = finishHeight(api, state, Vec2f{p.x + 0.001f, p.y + 0.0f});
        const float g2 = finishHeight(api, state, Vec2f{p.x + 0.0f, p.y + 0.001f});
        const float du = (((g1 - g0) / 0.001f) * 0.5f) * u_patternAmount;
        const float dv = (((g2 - g0) / 0.001f) * 0.5f) * u_patternAmount;
        const Vec3f& T = F[0];
        const Vec3f& B = F[1];
        const Vec3f N = F[2];
        F[2] = Vec3f{(N.x + du * T.x) + dv * B.x, (N.y + du * T.y) + dv * B.y,
                     (N.z + du * T.z) + dv * B.z};
        f_basisOrthonormalize(api, state, F);
    }
}

// ---- Shared values of shade, sample and transfer -----------------------------------------

float vexa_quor_Mtl_Metal::patinaAmount(IShaderAPI* api, const ShadeState& state) const {
    if (!u_patinaEnable) return 0.0f;
    const Vec2f uv = physical::uvOf(state);
    const float n = f_getPerlinNoise(api, state, Vec2f{u_uvScale * uv.x, u_uvScale * uv.y});
    const float q = n_patinaPercent;
    // Full patina above the threshold 1 - q, falling to none over a band 0.2 q wide below it.
    if (n >= 1.0f - q) return q;
    const float d = (1.0f - q) - n;
    if (0.2f * q < d) return 0.0f;
    return (d / (q * (-0.2f)) + 1.0f) * q;
}

void vexa_quor_Mtl_Metal::lobeWidths(IShaderAPI* api, const ShadeState& state, float p, float& ax,
                                     float& ay) const {
    const Vec2f uv = physical::uvOf(state);
    float r = u_roughValue;
    if (u_roughMapEnable) r = f_lookupTexture2D(api, state, uv, u_roughMap, u_roughTransform).x;
    float t;
    if (patinaShare(p, t)) {
        ax = p >= 0.3f ? u_patinaGlossy : (1.0f - t) * r + u_patinaGlossy * t;
    } else {
        ax = r;
    }
    float a = u_anisotropyValue;
    if (u_anisotropyMapEnable)
        a = f_lookupTexture2D(api, state, uv, u_anisotropyMap, u_anisotropyTransform).x;
    ay = a * ax;
}

float vexa_quor_Mtl_Metal::defaultAngle(IShaderAPI* api, const ShadeState& state) const {
    if (u_anisoRotationMapEnable)
        return f_lookupTexture2D(api, state, physical::uvOf(state), u_anisoRotationMap,
                                 u_anisoRotationTransform)
            .x;
    return u_anisoRotationValue;
}

float vexa_quor_Mtl_Metal::f_computeWardLobeColors(IShaderAPI* /*api*/, const ShadeState& /*state*/,
                                                   Vec3f localIncident, Vec3f& lobeDiffuse,
                                                   Vec3f& lobeSpecular) const {
    const float p = lobeDiffuse.x;
    const Vec3f S0 = lobeSpecular;

    // 1. The diffuse colour; the brushed finish takes the specular colour instead.
    Vec3f D = u_reflectSwitcher == metal::FINISH_BRUSH ? S0 : u_diffuseColor;

    // 2. Seen from behind: no colour at all.
    const float c = -localIncident.z;
    if (c < 0.0f) {
        lobeDiffuse = Vec3f{0.0f, 0.0f, 0.0f};
        lobeSpecular = Vec3f{0.0f, 0.0f, 0.0f};
        return 0.0f;
    }

    // 3, 4. Patina: its colour over the plain diffuse colour, its reflectivity over r0.
    float r0 = u_brdf00Reflectivity;
    if (u_patinaEnable) {
        const Vec3f& d = u_diffuseColor;
        const Vec3f& pc = u_patinaColor;
        D = clampColour(
            Vec3f{d.x + (pc.x - d.x) * p, d.y + (pc.y - d.y) * p, d.z + (pc.z - d.z) * p});
        float t;
        if (patinaShare(p, t)) {
            const float g = u_patinaBrdf00Reflectivity;
            r0 = p >= 0.3f ? g : g * t + (1.0f - t) * r0;
        }
    }

    // 5. Reflect-colour modes: the luminance of S0 moves into the diffuse factor.
    Vec3f S = S0;
    if (u_reflectSwitcher > 0 && u_reflectSwitcher != metal::FINISH_BRUSH) {
        const float Y = (0.212671f * S0.x + 0.71516f * S0.y) + 0.072169f * S0.z;
        const float k = (1.0f - Y) + u_diffuseWeight;
        if (!u_patinaEnable) S = times(S0, D);
        D = clampColour(times(D, k));
    }

    // 6, 7. The reflectivity curve at the incident cosine splits the two lobes.
    const float x = c <= 0.0f ? 1.0f : (c > 1.0f ? 0.0f : 1.0f - c);
    const float fresnel =
        (u_brdf90Reflectivity - r0) * powfZeroExponentOne(x, u_brdfCurvePower) + r0;
    lobeSpecular = times(S, fresnel);
    lobeDiffuse = times(D, 1.0f - fresnel);
    return fresnel;
}

// ---- Colour computation and shade --------------------------------------------------------

void vexa_quor_Mtl_Metal::f_calculateColors(IShaderAPI* api, const ShadeState& state,
                                            Vec3f texturePoint, Vec3f normal, Vec3f rayDir,
                                            Vec3f geometricNormal, Vec3f position,
                                            const Mat4f& objectToWorld, MaterialColors& out) const {
    const Vec3f& I = rayDir;
    const Vec3f& P = position;
    const Vec2f uv = physical::uvOf(state);

    // 1. Presets, before any early return.
    presetMaterialColors(out);
    Vec4f passThroughColor{0.0f, 0.0f, 0.0f, 0.0f};

    // 2. Cut-out; a full hole shows only what lies behind.
    float cutoutOpacity = 1.0f;
    if (u_cutoutsSwitcher > 0)
        cutoutOpacity = f_qvMetalCutoutOpacity(api, state, u_cutoutsSwitcher, uv, u_otherScale,
                                               u_cutoutMap, u_cutoutTransform, u_cutoutsCenter,
                                               u_cutoutsSpace, u_cutoutsSize);
    if (!(cutoutOpacity == 1.0f)) {
        passThroughColor = api->traceTransmission(P, I, 1.0f - cutoutOpacity);
        if (cutoutOpacity == 0.0f) {
            passStraightThrough(passThroughColor, out);
            return;
        }
    }

    // 3. The shading frame with both bumps.
    const Mat3f M = upperLeft3x3(objectToWorld);
    Frame shadingFrame;
    shadingFrame.count = 3;
    f_computeShadingFrameNative(api, state, P, normal, M, shadingFrame);

    // 4, 5. Finish modes: the specular colour and the lobe rotation from the finish maps.
    Vec3f baseSpecular = u_specularColor;
    float rotationAngle;
    if (u_reflectSwitcher > 0 || u_bumpMapColorEnable) {
        const Vec3f white{1.0f, 1.0f, 1.0f};
        const Vec3f black{0.0f, 0.0f, 0.0f};
        const Vec3f bumpColour =
            u_bumpMapColorEnable
                ? f_lookupTexture2D(api, state, uv, u_bumpMapColor, u_bumpMapColorTransform)
                : white;
        const Vec3f brushColour =
            u_brushMapEnable ? f_lookupTexture2D(api, state, uv, u_brushMap, u_brushTransform)
                             : black;
        const Vec3f breakColour =
            u_breakMapEnable ? f_lookupTexture2D(api, state, uv, u_breakMap, u_breakTransform)
                             : black;
        const bool anodized = u_reflectSwitcher == metal::FINISH_ANODIZED ||
                              u_anisoSwitcher == metal::FINISH_ANODIZED ||
                              u_anisoRotSwitcher == metal::FINISH_ANODIZED;
        const Vec3f anodizedGrey =
            anodized ? f_qvMetalNoiseAnodized(api, state, texturePoint, u_noiseanodized_tiling)
                     : black;

        if (u_bumpMapColorEnable) {
            baseSpecular = times(u_reflectColor, bumpColour);
        } else if (u_reflectSwitcher == metal::FINISH_BRUSH) {
            baseSpecular = times(u_reflectColor, brushColour);
        } else if (u_reflectSwitcher == metal::FINISH_BREAK) {
            baseSpecular = breakColour;
        } else if (u_reflectSwitcher == metal::FINISH_ANODIZED) {
            baseSpecular = anodizedGrey;
        } else {
            baseSpecular = u_reflectColor;
        }
        baseSpecular = times(baseSpecular, u_reflMapAmount);

        float finishAngle = 0.0f;
        if (u_anisoRotSwitcher == metal::FINISH_BREAK) finishAngle = breakColour.x;
        if (u_anisoRotSwitcher == metal::FINISH_ANODIZED) finishAngle = anodizedGrey.x;
        finishAngle = finishAngle * u_anisorotMapAmount;
        // A finish angle that is not a number is taken.
        rotationAngle = !(finishAngle < 0.0001f) ? finishAngle : defaultAngle(api, state);
    } else {
        rotationAngle = defaultAngle(api, state);
    }

    // 6. The lobe rotation turns T and B about N.
    if (rotationAngle != 0.0f) rotateFrame(shadingFrame, rotationAngle);
    const Vec3f& T = shadingFrame[0];
    const Vec3f& B = shadingFrame[1];
    const Vec3f& N = shadingFrame[2];

    // 7, 8. Patina amount, then the Ward widths it shapes.
    const float p = patinaAmount(api, state);
    float ax;
    float ay;
    lobeWidths(api, state, p, ax, ay);

    // 9, 10. The lobe colours at the incident direction; lobeDiffuse carries the patina in.
    const Vec3f localIncident = toFrameLocal(shadingFrame, I);
    Vec3f lobeDiffuse{p, p, p};
    Vec3f lobeSpecular = baseSpecular;
    const float fresnel =
        f_computeWardLobeColors(api, state, localIncident, lobeDiffuse, lobeSpecular);

    // 11. Flecks: lattice noise at a cell of the position warped by the noise gradient.
    float fleckMask = 1.0f;
    bool flecksActive = false;
    if (u_flecksEnable && hasFlakes(u_flecksSize)) {
        fleckMask = flakeIntensity(api, state, P, u_flecksSize, u_flecksDensity);
        flecksActive = fleckMask >= 0.02f && fleckMask <= 0.5f;
    }

    // 12. An active fleck adds its diffuse colour to the unreflected share.
    if (flecksActive && isNonZero(u_flecksDiffuseColor)) {
        const Vec3f& fd = u_flecksDiffuseColor;
        const float k = 1.0f - fresnel;
        lobeDiffuse =
            Vec3f{lobeDiffuse.x + (fleckMask * fd.x) * k, lobeDiffuse.y + (fleckMask * fd.y) * k,
                  lobeDiffuse.z + (fleckMask * fd.z) * k};
    }
    const bool specularActive = largest(lobeSpecular) > 1e-5f;
    if (!specularActive && u_bumpMapColorEnable) lobeDiffuse = u_reflectColor;

    // 13. Light loop. The ramp weighs every term; radiance is not tested and the diffuse term
    // is not divided by pi. The lobe widths are kept above zero here only: a zero width (the
    // default roughness and anisotropy) would make every highlight not a number.
    const float lobeX = positiveWidth(ax);
    const float lobeY = positiveWidth(ay);
    for (const LightSample* s = api->getLightSamples(0, P, N); s != nullptr; s = s->next) {
        const float w = terminatorRamp(dot(N, s->direction)) * s->weight;
        if (w < 0.0f) continue;
        const Vec3f& L = s->radiance;
        if (s->kind != LIGHT_KIND_DIFFUSE_ONLY) {
            const Vec3f localLight = toFrameLocal(shadingFrame, s->direction);
            if (localIncident.z < 0.0f && localLight.z > 0.0f && specularActive) {
                const Vec3f f = f_ward(api, state, localIncident, localLight,
                                       Vec3f{0.0f, 0.0f, 0.0f}, lobeSpecular, lobeX, lobeY);
                out.directSpecular.x = out.directSpecular.x + (f.x * w) * L.x;
                out.directSpecular.y = out.directSpecular.y + (f.y * w) * L.y;
                out.directSpecular.z = out.directSpecular.z + (f.z * w) * L.z;
            }
        }
        out.directDiffuse.x = out.directDiffuse.x + (w * lobeDiffuse.x) * L.x;
        out.directDiffuse.y = out.directDiffuse.y + (w * lobeDiffuse.y) * L.y;
        out.directDiffuse.z = out.directDiffuse.z + (w * lobeDiffuse.z) * L.z;
    }

    // 14. The diffuse weight is the lobe colour itself.
    out.directDiffuseWeight = lobeDiffuse;

    // 15, 16. One anisotropic reflection along T and B; a fleck reflects its own colour.
    if (specularActive && !u_reflectionHighlightOnly) {
        const Vec3f R = reflectionBend(I, N, geometricNormal);
        if (flecksActive && isNonZero(u_flecksSpecularColor))
            lobeSpecular = times(u_flecksSpecularColor, fresnel);
        const Vec4f colour = api->traceAnisotropicReflection(P, R, T, B, u_glossyValueU,
                                                             u_glossyValueV, largest(lobeSpecular));
        out.reflectionColor.x = lobeSpecular.x * colour.x;
        out.reflectionColor.y = lobeSpecular.y * colour.y;
        out.reflectionColor.z = lobeSpecular.z * colour.z;
    }
    out.reflectionWeight = lobeSpecular;

    // 17. Ambient before indirect: the host may draw random numbers.
    if (isNonZero(lobeDiffuse)) {
        const Vec3f ambient = api->getAmbientLight(P, N);
        const Vec3f indirect = api->getIndirectDiffuse(P, N, largest(lobeDiffuse));
        const Vec3f s{ambient.x + indirect.x, ambient.y + indirect.y, ambient.z + indirect.z};
        if (isNonZero(s)) {
            const Vec3f ws = times(s, lobeDiffuse);
            const Vec3f o = api->getOcclusion(P, N, largest(ws));
            out.indirectDiffuse.x = o.x * ws.x;
            out.indirectDiffuse.y = o.y * ws.y;
            out.indirectDiffuse.z = o.z * ws.z;
        }
    }
    out.indirectDiffuseWeight = lobeDiffuse;

    // 18. Cut-out blend; the weights and alphas stay.
    if (u_cutoutsSwitcher > 0) {
        Vec4f* lit[4] = {&out.directDiffuse, &out.directSpecular, &out.indirectDiffuse,
                         &out.reflectionColor};
        for (Vec4f* o : lit) {
            o->x = o->x * cutoutOpacity;
            o->y = o->y * cutoutOpacity;
            o->z = o->z * cutoutOpacity;
        }
        const float k = 1.0f - cutoutOpacity;
        Vec4f& t = out.transmissionColor;
        t.x = k * passThroughColor.x + cutoutOpacity * t.x;
        t.y = k * passThroughColor.y + cutoutOpacity * t.y;
        t.z = k * passThroughColor.z + cutoutOpacity * t.z;
    }
}

void vexa_quor_Mtl_Metal::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    MaterialColors c;
    f_calculateColors(api, state, state.texturePoint, state.normal, state.rayDir,
                      state.geometricNormal, state.position, state.objectToWorld, c);
    writeMaterialShadeResult(c, u_commonTintEnable, u_commonTintColor, state);
}

// ---- Transmission, transfer and sample ---------------------------------------------------

void vexa_quor_Mtl_Metal::transmission(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    float x = 0.0f;
    if (u_cutoutsSwitcher > 0) {
        // The shadow pattern is scaled by u_uvDefScale as well, unlike the one shade shows.
        const float o = f_qvMetalCutoutOpacity(
            api, state, u_cutoutsSwitcher, physical::uvOf(state), u_otherScale * u_uvDefScale,
            u_cutoutMap, u_cutoutTransform, u_cutoutsCenter, u_cutoutsSpace, u_cutoutsSize);
        if (!(o == 1.0f)) x = 1.0f - o;
    }
    state.transmissionResult = Vec3f{x, x, x};
}

void vexa_quor_Mtl_Metal::scatterFrame(IShaderAPI* api, const ShadeState& state,
                                       Frame& shadingFrame) const {
    shadingFrame.count = 3;
    f_computeShadingFrameNative(api, state, state.position, state.normal,
                                upperLeft3x3(state.objectToWorld), shadingFrame);
    const float angle = defaultAngle(api, state);
    if (angle != 0.0f) rotateFrame(shadingFrame, angle);
}

float vexa_quor_Mtl_Metal::scatterCosine(const ShadeState& state, const Vec3f& L,
                                         const Vec3f& world) const {
    return u_cosineUsesBump ? L.z : dot(world, state.normal);
}

void vexa_quor_Mtl_Metal::scatterLobes(IShaderAPI* api, const ShadeState& state,
                                       const Vec3f& localIncident, float& ax, float& ay,
                                       Vec3f& lobeDiffuse, Vec3f& lobeSpecular) const {
    const float p = patinaAmount(api, state);
    lobeWidths(api, state, p, ax, ay);
    lobeDiffuse = Vec3f{p, p, p};
    lobeSpecular = u_specularColor;
    f_computeWardLobeColors(api, state, localIncident, lobeDiffuse, lobeSpecular);
}

void vexa_quor_Mtl_Metal::transfer(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    Frame shadingFrame;
    scatterFrame(api, state, shadingFrame);
    const Vec3f localIncident = toFrameLocal(shadingFrame, state.rayDir);

    // 1, 2. A light below the frame, or a view from behind it, transfers nothing.
    const Vec3f localLight = toFrameLocal(shadingFrame, state.scatterDir);
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    if (localLight.z <= 0.0f || localIncident.z >= 0.0f) {
        state.scatterCos = 0.0f;
        state.scatterBsdf = zero;
        return;
    }

    // 3. Widths and lobe colours of the request.
    float ax;
    float ay;
    Vec3f lobeDiffuse;
    Vec3f lobeSpecular;
    scatterLobes(api, state, localIncident, ax, ay, lobeDiffuse, lobeSpecular);

    // 4. The scattering cosine; one not above 0 transfers nothing.
    const float cosine = scatterCosine(state, localLight, state.scatterDir);
    if (!(cosine > 0.0f)) {
        state.scatterCos = 0.0f;
        state.scatterBsdf = zero;
        return;
    }
    state.scatterCos = cosine;

    // 5. As in the light loop, a zero width is kept above zero so the value stays a number.
    state.scatterBsdf = f_ward(api, state, localIncident, localLight, lobeDiffuse, lobeSpecular,
                               positiveWidth(ax), positiveWidth(ay));
}

void vexa_quor_Mtl_Metal::sample(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    Frame shadingFrame;
    scatterFrame(api, state, shadingFrame);
    const Vec3f localIncident = toFrameLocal(shadingFrame, state.rayDir);

    // 1. From behind the frame; a z that is not a number goes on.
    if (localIncident.z >= 0.0f) {
        state.scatterType = SCATTER_INVALID;
        return;
    }

    // 2. Widths and lobe colours of the request.
    float ax;
    float ay;
    Vec3f lobeDiffuse;
    Vec3f lobeSpecular;
    scatterLobes(api, state, localIncident, ax, ay, lobeDiffuse, lobeSpecular);

    // 3. Neither diffuse nor glossy requested: the Ward lobe alone, reported as specular.
    if (!state.reflectLobes[GLOSSY] && !state.reflectLobes[DIFFUSE]) {
        const Vec2f u = api->getRandom2();
        Vec3f L{0.0f, 0.0f, 0.0f};
        float pdf = -1.0f;
        // The widths are kept above zero as in shade and transfer: at the default anisotropy
        // of 0 the raw widths give no direction at all.
        f_ward_sample_glossy_lobe(api, state, localIncident, lobeDiffuse, lobeSpecular,
                                  positiveWidth(ax), positiveWidth(ay), u, state.scatterBsdf, L,
                                  pdf);
        if (pdf <= 0.0f || L.z < 0.0f) {
            state.scatterType = SCATTER_INVALID;
            return;
        }
        state.scatterDir = fromFrameLocal(shadingFrame, L);
        state.scatterCos = scatterCosine(state, L, state.scatterDir);
        state.scatterInvPdf = 1.0f / pdf;
        state.scatterType = SCATTER_REFLECT_SPECULAR;
        const Vec3f& v = state.scatterBsdf;
        state.scatterBsdf = Vec3f{v.x - lobeDiffuse.x * INV_PI, v.y - lobeDiffuse.y * INV_PI,
                                  v.z - lobeDiffuse.z * INV_PI};
        return;
    }

    // 4. Mixture of a cosine-distributed diffuse direction and the Ward lobe.
    float Pd;
    if (largest(lobeDiffuse) == 0.0f) {
        Pd = 0.0f;
    } else {
        // A largest specular component that is not a number counts as not 0.
        Pd = largest(lobeSpecular) == 0.0f ? 1.0f : 0.5f;
    }
    const float r = api->getRandom1();
    Vec3f L{0.0f, 0.0f, 0.0f};
    float pdfLobe = -1.0f;
    if (r > Pd) {
        // 4.2. A failure leaves pdfLobe at -1 and ends in the invalid branch below. The widths
        // are kept above zero as everywhere else.
        const Vec2f u = api->getRandom2();
        f_ward_sample_glossy_lobe(api, state, localIncident, lobeDiffuse, lobeSpecular,
                                  positiveWidth(ax), positiveWidth(ay), u, state.scatterBsdf, L,
                                  pdfLobe);
    } else {
        // 4.3. The half vector is normalised here, so the grazing test differs from f_ward's.
        const Vec2f u = api->getRandom2();
        L = concentricDiskDirection(u);
        const Vec3f& li = localIncident;
        const Vec3f h = sl_lib_normalize(Vec3f{L.x - li.x, L.y - li.y, L.z - li.z});
        const bool sameSign = (L.z > 0.0f && li.z > 0.0f) || (L.z < 0.0f && li.z < 0.0f);
        if (!hasPositiveLength(h) || (h.z > -0.0001f && h.z < 0.0001f) ||
            (li.z > -0.0001f && li.z < 0.0001f) || sameSign) {
            state.scatterBsdf = Vec3f{0.0f, 0.0f, 0.0f};
            state.scatterType = SCATTER_INVALID;
            return;
        }
        // Widths kept above zero as in the light loop: with the default roughness a diffuse
        // metal would otherwise leave a value that is not a number here.
        const float wx = positiveWidth(ax);
        const float wy = positiveWidth(ay);
        const float hx = h.x / wx;
        const float hy = h.y / wy;
        const float E = expf(-(hx * hx + hy * hy) / (h.z * h.z));
        const float k = 1.0f / (((wx * 12.566372f) * wy) * sqrtf(-li.z * L.z));
        state.scatterBsdf = Vec3f{(lobeSpecular.x * k) * E + lobeDiffuse.x * INV_PI,
                                  (lobeSpecular.y * k) * E + lobeDiffuse.y * INV_PI,
                                  (lobeSpecular.z * k) * E + lobeDiffuse.z * INV_PI};
        pdfLobe = E / ((((12.566372f * wx) * wy) * -dot(li, h)) * ((h.z * h.z) * h.z));
    }

    // 4.4. Both lobes: the mixture density of L. A lobe density that underflows to 0 is left
    // to the mixture density; only a failed branch (-1, or not a number) is invalid here.
    if (!(pdfLobe >= 0.0f)) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    state.scatterDir = fromFrameLocal(shadingFrame, L);
    state.scatterCos = scatterCosine(state, L, state.scatterDir);
    const float pdf = (Pd * L.z) * INV_PI + (1.0f - Pd) * pdfLobe;
    if (state.scatterCos >= 0.0f && pdf > 0.0f) {
        state.scatterInvPdf = 1.0f / pdf;
        state.scatterType = SCATTER_REFLECT_GLOSSY;
    } else {
        state.scatterType = SCATTER_INVALID;
    }
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Metal)
