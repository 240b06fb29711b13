// SimpleBackground: the background seen by rays that leave the scene (a colour, a screen image or
// a cube image), with an optional reverse photographic tone mapping.
#include "basic/SimpleBackground.h"

#include <cmath>

#include "host/ITexture.h"
#include "runtime/runtime.h"

namespace oxa {

void SimpleBackground::shade(IShaderAPI* api, ShadeState& state) const {
    // When the host draws the lights itself, indirect rays see black, untouched by the tone
    // mapping and before any depth test.
    if (u_hasLightRepresentation && state.rayKind == RAY_KIND_INDIRECT) {
        state.shadeResult = Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }

    // The images serve only rays below their depth limit; the cube image takes precedence and
    // serves every ray kind, the screen image only camera and transparency rays. An unbound image
    // reads black, not the background colour.
    bool imaged = false;
    if (state.traceDepth < state.traceDepthLimit) {
        if (useBackgroundCubeImage) {
            // The matrix times the direction as a column vector, not normalised.
            const Vec3f& v = state.rayDir;
            const Mat3f& m = cubeMatrix;
            const Vec3f dir{(m[0] * v.x + m[1] * v.y) + m[2] * v.z,
                            (m[3] * v.x + m[4] * v.y) + m[5] * v.z,
                            (m[6] * v.x + m[7] * v.y) + m[8] * v.z};
            state.shadeResult = lookupSampler(backgroundCubeImage, dir);
            state.shadeResult.w = 1.0f;
            imaged = true;
        } else if (useBackgroundImage &&
                   (state.rayKind == RAY_KIND_CAMERA || state.rayKind == RAY_KIND_TRANSPARENCY)) {
            // The reciprocal times the coordinate, not a quotient: the two round differently.
            const float w = static_cast<float>(state.imageSize.x);
            const float h = static_cast<float>(state.imageSize.y);
            const Vec2f uv{(1.0f / w) * state.pixelPosition.x,
                           1.0f - (1.0f / h) * state.pixelPosition.y};
            state.shadeResult = lookupSampler(backgroundImage, uv);
            state.shadeResult.w = 1.0f;
            imaged = true;
        }
    }
    if (!imaged) {
        state.shadeResult = Vec4f{backgroundColor.x, backgroundColor.y, backgroundColor.z, 1.0f};
    }

    // Every "u_tm_type" other than 1 means no tone mapping. The alpha stays 1.
    if (u_tm_enabled && u_tm_type == 1) {
        const Vec3f mapped = f_reversePhotographicToneMapping(
            api, state, Vec3f{state.shadeResult.x, state.shadeResult.y, state.shadeResult.z},
            state.pixelPosition, state.imageSize);
        state.shadeResult.x = mapped.x;
        state.shadeResult.y = mapped.y;
        state.shadeResult.z = mapped.z;
    }
}

namespace {

inline float luminance(float r, float g, float b) {
    return (0.2126f * r + 0.7152f * g) + 0.0722f * b;
}

}  // namespace

// Guards only the square roots and the zero channels of the burnt highlights; the saturation,
// exposure, white colour, vignetting factor and image size are divided by as the host set them.
Vec3f SimpleBackground::f_reversePhotographicToneMapping(IShaderAPI*, const ShadeState&,
                                                         Vec3f color, Vec2f pixel,
                                                         Vec2i size) const {
    // 1. Gamma.
    float c[3] = {powf(color.x, u_tm_gamma), powf(color.y, u_tm_gamma), powf(color.z, u_tm_gamma)};

    // 2, 3. Luminance and its square root; a luminance that is not > 0 (or not a number) gives 0.
    float L = luminance(c[0], c[1], c[2]);
    const float s = L > 0.0f ? sqrtf(L) : 0.0f;

    // 4. Crushed blacks, only below full luminance. The grouping of the terms is part of the
    // result; do not tidy.
    if (s < 1.0f) {
        const float cb = u_tm_crushBlacks;
        const float e = (cb + cb) + 1.0f;
        const float a = cb * 0.4f;
        const float k = 1.0f - s;
        for (float& ch : c) {
            ch = ((ch + ch) + a * (powf(ch, 0.2f) - powf(ch, 0.3f))) - (powf(ch, e) * k + s * ch);
        }
        L = luminance(c[0], c[1], c[2]);
    }

    // 5. Saturation about the latest luminance.
    const float m = (1.0f - u_tm_saturation) * L;
    const float invSaturation = 1.0f / u_tm_saturation;
    for (float& ch : c) ch = (ch - m) * invSaturation;

    // 6. Burnt highlights; a channel of exactly 0 stays 0. A channel made negative by a
    // saturation below 1 can leave h^2 + beta below 0: its root is taken as 0.
    for (float& ch : c) {
        if (ch == 0.0f) continue;
        const float beta = ch * u_tm_burnHighlightsInv;
        const float h = ((1.0f / ch - 1.0f) * 0.5f) * beta;
        const float q = h * h + beta;
        ch = sqrtf(q < 0.0f ? 0.0f : q) - h;
    }

    // 7. Vignetting: the cosine of the pixel's ray with the optical axis, to the exponent. Here
    // the pixel position is a true quotient of the image size.
    float f = 1.0f;
    if (u_tm_vignetting > 0.0f) {
        const float w = static_cast<float>(size.x);
        const float h = static_cast<float>(size.y);
        const Vec3f d = sl_lib_normalize(Vec3f{(pixel.x / w - 0.5f) * u_cam_imagePlaneWidth,
                                               (pixel.y / h - 0.5f) * u_cam_imagePlaneHeight,
                                               u_cam_focalDistance});
        f = powf(d.z, u_tm_vignetting);
    }

    // 8. Exposure and white balance, divided out last.
    return Vec3f{c[0] / ((u_tm_exposure * u_tm_whiteColor.x) * f),
                 c[1] / ((u_tm_exposure * u_tm_whiteColor.y) * f),
                 c[2] / ((u_tm_exposure * u_tm_whiteColor.z) * f)};
}

}  // namespace oxa

OXA_EXPORT_SHADER(SimpleBackground)
