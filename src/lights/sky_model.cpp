// The daylight sky model: the Preetham clear-sky colour and the sun's transmittance.
#include "lights/sky_model.h"

#include <cmath>

#include "library/clamps.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"

namespace oxa {
namespace sky_model {

namespace {

// The five Perez coefficients of one channel.
struct Perez {
    float A, B, C, D, E;
};

// (1 + A e^(B / cosθ)) (1 + C e^(Dγ) + E cos²γ); at the zenith cosθ is 1, so the same routine
// gives the denominator.
float perez(const Perez& p, float cosTheta, float gamma, float cosGamma) {
    // Towards the horizon B / cosθ falls far below the point where expf rounds to 0.
    return (1.0f + p.A * expfUnderflowing(p.B / cosTheta)) *
           (1.0f + p.C * expf(p.D * gamma) + p.E * (cosGamma * cosGamma));
}

float cubic(float a3, float a2, float a1, float a0, float t, float t2, float t3) {
    return a3 * t3 + a2 * t2 + a1 * t + a0;
}

}  // namespace

Vec4f skyColor(Vec3f S, Vec3f V, float T) {
    // Sun zenith angle and the zenith luminance. The 1000 scales the tangent term alone. The
    // sun vector may come unnormalised: its z is clamped into the cosine's range for the angle.
    const float thetaS = acosf(clampSignedNanPasses(S.z));
    const float chi = (T / -120.0f + 0.44444445f) * (thetaS * -2.0f + PI);
    const float Yz = 1000.0f * (4.0453f * T - 4.971f) * tanf(chi) - 0.2155f * T + 2.4192f;

    // Zenith chromaticities.
    const float t2 = thetaS * thetaS;
    const float t3 = t2 * thetaS;
    const float TT = T * T;
    const float xz = cubic(0.00165f, -0.003742f, 0.002088f, 0.0f, thetaS, t2, t3) * TT +
                     cubic(-0.029028f, 0.063773f, -0.03202f, 0.003948f, thetaS, t2, t3) * T +
                     cubic(0.116936f, -0.21196f, 0.060523f, 0.258852f, thetaS, t2, t3);
    const float yz = cubic(0.002759f, -0.006105f, 0.003162f, 0.0f, thetaS, t2, t3) * TT +
                     cubic(-0.042149f, 0.089701f, -0.041536f, 0.005158f, thetaS, t2, t3) * T +
                     cubic(0.153467f, -0.267568f, 0.066698f, 0.266881f, thetaS, t2, t3);

    // The sun-height term of x's first coefficient has no real value for a sun below the
    // horizon; such a sun takes the value of one on the horizon. Written so that every other
    // height, one that is not a number included, goes through the root unchanged.
    const float sunHeight = S.z < 0.0f ? 0.0f : powf(S.z, 0.5f);
    const Perez pY{0.178721f * T - 1.463037f, -0.355402f * T + 0.427494f,
                   -0.022669f * T + 5.325056f, 0.120647f * T - 2.577052f,
                   -0.066967f * T + 0.370275f};
    const Perez px{-0.019257f * T - (0.29f - 0.09f * sunHeight), -0.066513f * T + 0.000818f,
                   -0.000417f * T + 0.212479f, -0.064097f * T - 0.898875f,
                   -0.003251f * T + 0.045178f};
    const Perez py{-0.016698f * T - 0.260787f, -0.094958f * T + 0.009213f,
                   -0.007928f * T + 0.21023f, -0.04405f * T - 1.653694f,
                   -0.010922f * T + 0.052919f};

    // Sun-view cosine: a cosine above 1 (float error) folds back below it; luminance alone sees
    // no angle beyond 90 degrees. One below -1 (float error, or a sun vector just past unit
    // length) is taken as -1, where acosf has its last number.
    const float c = dot(S, V);
    float cY = c;
    if (c < 0.0f) {
        cY = 0.0f;
    } else if (c > 1.0f) {
        cY = 2.0f - c;
    }
    const float cC = c > 1.0f ? 2.0f - c : (c < -1.0f ? -1.0f : c);
    const float gammaY = acosf(cY);
    const float gammaC = acosf(cC);

    const float Y = Yz * (perez(pY, V.z, gammaY, cY) / perez(pY, 1.0f, thetaS, S.z));
    const float x = xz * (perez(px, V.z, gammaC, cC) / perez(px, 1.0f, thetaS, S.z));
    const float y = yz * (perez(py, V.z, gammaC, cC) / perez(py, 1.0f, thetaS, S.z));

    // xyY to XYZ to linear RGB.
    const float X = (x / y) * Y;
    const float Z = ((1.0f - x) - y) / y * Y;
    const float R = 3.241f * X + -1.537f * Y + -0.499f * Z;
    const float G = -0.969f * X + 1.876f * Y + 0.042f * Z;
    const float B = 0.056f * X + -0.204f * Y + 1.057f * Z;
    return Vec4f{PI * R, PI * G, PI * B, 0.0f};
}

Vec3f sunTransmittance(Vec3f S, float T) {
    if (S.z <= 0.0f) return Vec3f{0.0f, 0.0f, 0.0f};
    // Relative air mass from the sun's elevation in degrees.
    const float theta = acosf(clampSignedNanPasses(S.z));
    const float a = theta * 180.0f / -PI + 93.885f;
    const float m = 1.0f / (S.z + 0.15f * powf(a, -1.253f));
    const float beta = 0.04608f * T - 0.04586f;

    float E[3];
    for (int i = 0; i < 3; ++i) {
        const SunBand& b = kSunBands[i];
        const float tauR = expf(b.rayleighPower * (-0.008735f * m));
        const float tauA = expf(b.aerosolPower * (-m * beta));
        const float tauO = expf(-m * b.k * 0.0035f);
        E[i] = tauR * tauA * tauO * b.E0;
    }
    return Vec3f{E[0], E[1], E[2]};
}

}  // namespace sky_model
}  // namespace oxa
