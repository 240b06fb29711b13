/*
 * Evaluates Lambert, Ward and Preetham sky models as pure functions, then wraps them as methods
 * that read directions from a ShadeState and write the results back into it. The wrappers around
 * the library's two Ward routines pass the same material constants and fill the same fields, so
 * both sides of a pair do matching work. The two check functions run the pure functions beside the
 * library on fixed inputs, stop at the first mismatch and return its description. The kernels keep
 * no state between calls.
 */
#include "support/reference.h"

#include <cmath>
#include <cstdio>

#include "library/ward_brdf.h"
#include "lights/vexa_quor_Env_Sky.h"
#include "runtime/constants.h"

namespace oxa {
namespace bench {
namespace ref {

namespace {

// The material every reference method evaluates: a grey diffuse base under a clear lobe twice as
// wide along T as along B.
constexpr Vec3f kDiffuse{0.5f, 0.5f, 0.5f};
constexpr Vec3f kSpecular{0.25f, 0.25f, 0.25f};
constexpr float kAlphaX = 0.2f;
constexpr float kAlphaY = 0.1f;

Vec3f scaled(const Vec3f& c, float k) { return Vec3f{c.x * k, c.y * k, c.z * k}; }
Vec3f sum(const Vec3f& a, const Vec3f& b) { return Vec3f{a.x + b.x, a.y + b.y, a.z + b.z}; }

}  // namespace

Vec3f lambert(const Vec3f& L, const Vec3f& diffuse) {
    // Written as a negated comparison so that a NaN cosine also returns zero, as does a direction
    // exactly on the horizon.
    if (!(L.z > 0.0f)) return Vec3f{0.0f, 0.0f, 0.0f};
    return scaled(diffuse, INV_PI);
}

Vec3f wardHalfVector(const Vec3f& I, const Vec3f& L, const Vec3f& diffuse, const Vec3f& specular,
                     float alphaX, float alphaY) {
    const float cosI = -I.z;
    const float cosO = L.z;
    if (!(cosI > 0.0f) || !(cosO > 0.0f)) return Vec3f{0.0f, 0.0f, 0.0f};
    // Past the guard h.z is cosI + cosO, hence positive, so the division by its square below is
    // defined.
    const Vec3f h{L.x - I.x, L.y - I.y, L.z - I.z};
    const float tx = h.x / alphaX;
    const float ty = h.y / alphaY;
    // With I = (0, 0, -1), L = (0, 0.6, 0.8) and widths 0.2 and 0.1, h is (0, 0.6, 1.8), ty is 6
    // and the exponent is -36 / 3.24, about -11.1.
    const float exponent = -(tx * tx + ty * ty) / (h.z * h.z);
    const float lobe = std::exp(exponent) / (4.0f * PI * alphaX * alphaY * std::sqrt(cosI * cosO));
    return sum(scaled(diffuse, INV_PI), scaled(specular, lobe));
}

void cosineHemisphere(const Vec2f& u, Vec3f& dir, float& pdf) {
    const float r = std::sqrt(u.x);
    const float phi = TWO_PI * u.y;
    // Lifts a uniform point of the unit disk onto the hemisphere: u.x = 0.25 gives r = 0.5, z =
    // 0.866 and a density of 0.276. The fmax keeps the root real should u.x exceed 1.
    const float z = std::sqrt(std::fmax(0.0f, 1.0f - u.x));
    dir = Vec3f{r * std::cos(phi), r * std::sin(phi), z};
    pdf = z * INV_PI;
}

bool wardSampleNoTrig(const Vec3f& I, const Vec3f& diffuse, const Vec3f& specular, float alphaX,
                      float alphaY, const Vec2f& u, Vec3f& value, Vec3f& L, float& pdf) {
    // Azimuth of the half vector: tan(phi_h) = (alphaY / alphaX) tan(2 pi u1), in the quadrant
    // of 2 pi u1, read off the direction (alphaX cos, alphaY sin).
    const float phi = TWO_PI * u.x;
    const float px = alphaX * std::cos(phi);
    const float py = alphaY * std::sin(phi);
    // Cosine and sine do not vanish together, so nonzero widths keep this finite. For u.x = 0.125
    // and widths 0.2 and 0.1 the normalised pair is (0.894, 0.447), whose tangent is alphaY /
    // alphaX = 0.5.
    const float inv = 1.0f / std::sqrt(px * px + py * py);
    const float cosPhiH = px * inv;
    const float sinPhiH = py * inv;
    // Elevation: tan^2(theta_h) = -log(1 - u2) / d.
    const float e = std::log(1.0f - u.y);
    const float d =
        (cosPhiH * cosPhiH) / (alphaX * alphaX) + (sinPhiH * sinPhiH) / (alphaY * alphaY);
    // The logarithm is at most zero and d is positive, so this lies in (0, 1] for u.y below 1.
    // With u = (0.125, 0.625) and widths 0.2 and 0.1, e is -0.981, d is 40 and the squared cosine
    // is 0.976; u.y = 0 gives the normal itself.
    const float cos2ThetaH = 1.0f / (1.0f - e / d);
    const float cosThetaH = std::sqrt(cos2ThetaH);
    const float sinThetaH = std::sqrt(std::fmax(0.0f, 1.0f - cos2ThetaH));
    const Vec3f h{cosPhiH * sinThetaH, sinPhiH * sinThetaH, cosThetaH};
    const float ih = (I.x * h.x + I.y * h.y) + I.z * h.z;
    L = Vec3f{I.x - 2.0f * ih * h.x, I.y - 2.0f * ih * h.y, I.z - 2.0f * ih * h.z};
    // Rejects a reflection at or below the surface and near-zero cosines that would blow up the
    // divisions below. The negated form also catches NaN.
    if (!(L.z > 0.0f) || !(-ih >= 0.0001f) || !(-I.z >= 0.0001f)) {
        value = Vec3f{0.0f, 0.0f, 0.0f};
        pdf = -1.0f;
        return false;
    }
    const float norm = alphaX * 12.566372f * alphaY;
    const float k = 1.0f / (std::sqrt(-I.z * L.z) * norm);
    // The exponential of the lobe at L is 1 - u2 by construction of theta_h.
    value = sum(scaled(specular, (1.0f - u.y) * k), scaled(diffuse, INV_PI));
    // Density of L in solid angle: the half vector's density divided by the 4 (-ih) of the
    // reflection. At normal incidence with u.y = 0 and widths 0.2 and 0.1 it is 1 / 0.2513, about
    // 3.98.
    pdf = (1.0f - u.y) / (cosThetaH * (norm * (-ih) * cos2ThetaH));
    return true;
}

namespace {

// The five coefficients of the Perez distribution of one quantity.
struct Perez {
    // The three functions below fill these by position, so changing the order would silently
    // exchange coefficients.
    float A, B, C, D, E;
};

// The published tables: each coefficient a linear function of the turbidity.
Perez perezLuminance(float T) {
    // At T = 6 this gives A = -0.391, B = -1.705, C = 5.189, D = -1.854 and E = -0.032.
    return Perez{0.1787f * T - 1.4630f, -0.3554f * T + 0.4275f, -0.0227f * T + 5.3251f,
                 0.1206f * T - 2.5771f, -0.0670f * T + 0.3703f};
}
Perez perezChromaticityX(float T) {
    return Perez{-0.0193f * T - 0.2592f, -0.0665f * T + 0.0008f, -0.0004f * T + 0.2125f,
                 -0.0641f * T - 0.8989f, -0.0033f * T + 0.0452f};
}
Perez perezChromaticityY(float T) {
    return Perez{-0.0167f * T - 0.2608f, -0.0950f * T + 0.0092f, -0.0079f * T + 0.2102f,
                 -0.0441f * T - 1.6537f, -0.0109f * T + 0.0529f};
}

// F(theta, gamma) = (1 + A e^(B / cos theta)) (1 + C e^(D gamma) + E cos^2 gamma), theta the
// view's zenith angle and gamma its angle to the sun.
float perez(const Perez& p, float cosTheta, float gamma, float cosGamma) {
    // Needs cosTheta above zero. With a negative B the first exponential fades to zero towards the
    // horizon, whereas a negative cosine would make it grow instead.
    return (1.0f + p.A * std::exp(p.B / cosTheta)) *
           (1.0f + p.C * std::exp(p.D * gamma) + p.E * cosGamma * cosGamma);
}

// Zenith chromaticities: (T^2, T, 1) M (thetaS^3, thetaS^2, thetaS, 1)^t.
constexpr float kZenithX[3][4] = {{0.00166f, -0.00375f, 0.00209f, 0.0f},
                                  {-0.02903f, 0.06377f, -0.03202f, 0.00394f},
                                  {0.11693f, -0.21196f, 0.06052f, 0.25886f}};
constexpr float kZenithY[3][4] = {{0.00275f, -0.00610f, 0.00317f, 0.0f},
                                  {-0.04214f, 0.08970f, -0.04153f, 0.00516f},
                                  {0.15346f, -0.26756f, 0.06670f, 0.26688f}};

float zenithChromaticity(const float (&m)[3][4], float T, float thetaS) {
    // With the sun at the zenith the powers of thetaS vanish and the last column alone counts: for
    // kZenithX at T = 6 that is 6 * 0.00394 + 0.25886 = 0.2825.
    const float t[4] = {thetaS * thetaS * thetaS, thetaS * thetaS, thetaS, 1.0f};
    const float w[3] = {T * T, T, 1.0f};
    float z = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) z += w[i] * m[i][j] * t[j];
    return z;
}

}  // namespace

SkyxyY preethamSky(const Vec3f& S, const Vec3f& V, float T) {
    const float thetaS = std::acos(S.z);
    // Rounding can push the dot product of two unit vectors just past 1, notably when looking
    // straight at the sun, and acos would then return NaN.
    const float cosGamma = std::fmin(1.0f, std::fmax(-1.0f, S.x * V.x + S.y * V.y + S.z * V.z));
    const float gamma = std::acos(cosGamma);

    // For S.z = 0.8 and T = 6, thetaS is 0.6435 and chi is 0.7315, which makes the zenith
    // luminance Yz about 18.45.
    const float chi = (4.0f / 9.0f - T / 120.0f) * (PI - 2.0f * thetaS);
    const float Yz = (4.0453f * T - 4.9710f) * std::tan(chi) - 0.2155f * T + 2.4192f;
    const float xz = zenithChromaticity(kZenithX, T, thetaS);
    const float yz = zenithChromaticity(kZenithY, T, thetaS);

    // Each quantity is its zenith value times the distribution here over the one at the zenith.
    const auto relative = [&](const Perez& p) {
        // The denominator is the same distribution for a view at the zenith, where the angle to
        // the sun equals thetaS. Looking at the zenith therefore gives a ratio of 1 and the plain
        // zenith values.
        return perez(p, V.z, gamma, cosGamma) / perez(p, 1.0f, thetaS, S.z);
    };
    return SkyxyY{xz * relative(perezChromaticityX(T)), yz * relative(perezChromaticityY(T)),
                  Yz * relative(perezLuminance(T))};
}

Vec3f linearRGB(const SkyxyY& c) {
    const float Y = c.Y;
    // Needs a nonzero chromaticity y. The result is not clamped, so a colour outside the sRGB
    // gamut comes out with a negative component.
    const float X = c.x / c.y * Y;
    const float Z = (1.0f - c.x - c.y) / c.y * Y;
    return Vec3f{3.2406f * X - 1.5372f * Y - 0.4986f * Z, -0.9689f * X + 1.8758f * Y + 0.0415f * Z,
                 0.0557f * X - 0.2040f * Y + 1.0570f * Z};
}

void lambertMethod(IShaderAPI*, ShadeState& state) {
    state.scatterBsdf = lambert(state.scatterDir, kDiffuse);
    state.scatterCos = state.scatterDir.z;
}

void wardHalfVectorMethod(IShaderAPI*, ShadeState& state) {
    state.scatterBsdf =
        wardHalfVector(state.rayDir, state.scatterDir, kDiffuse, kSpecular, kAlphaX, kAlphaY);
    state.scatterCos = state.scatterDir.z;
}

void cosineSampleMethod(IShaderAPI* api, ShadeState& state) {
    Vec3f dir;
    float pdf;
    cosineHemisphere(api->getRandom2(), dir, pdf);
    state.scatterDir = dir;
    // The value times the cosine over the density is kDiffuse whatever the direction: (0.5 / pi) *
    // z * (pi / z) = 0.5.
    state.scatterBsdf = lambert(dir, kDiffuse);
    state.scatterCos = dir.z;
    state.scatterInvPdf = 1.0f / pdf;
    state.scatterType = SCATTER_REFLECT_DIFFUSE;
}

void wardSampleMethod(IShaderAPI* api, ShadeState& state) {
    Vec3f value;
    Vec3f dir;
    float pdf;
    const bool ok = wardSampleNoTrig(state.rayDir, kDiffuse, kSpecular, kAlphaX, kAlphaY,
                                     api->getRandom2(), value, dir, pdf);
    state.scatterDir = dir;
    state.scatterBsdf = value;
    state.scatterCos = dir.z;
    // A failed draw has pdf -1; writing 0 instead of its reciprocal makes the sample's weight zero
    // rather than negative.
    state.scatterInvPdf = ok ? 1.0f / pdf : 0.0f;
    state.scatterType = ok ? SCATTER_REFLECT_GLOSSY : SCATTER_INVALID;
}

void preethamSkyMethod(IShaderAPI*, ShadeState& state) {
    const Vec3f& d = state.rayDir;
    // Swapping y and z turns the host's y-up direction into the sky's z-up frame, so host (0, 1,
    // 0) looks at the zenith. kSkySun is already in the sky's frame and is not swapped.
    const Vec3f rgb = linearRGB(preethamSky(kSkySun, Vec3f{d.x, d.z, d.y}, kSkyTurbidity));
    state.shadeResult = Vec4f{rgb.x, rgb.y, rgb.z, 1.0f};
}

void libraryWardMethod(IShaderAPI* api, ShadeState& state) {
    state.scatterBsdf =
        f_ward(api, state, state.rayDir, state.scatterDir, kDiffuse, kSpecular, kAlphaX, kAlphaY);
    state.scatterCos = state.scatterDir.z;
}

void libraryWardSampleMethod(IShaderAPI* api, ShadeState& state) {
    Vec3f value;
    Vec3f dir{0.0f, 0.0f, 1.0f};
    float pdf;
    f_ward_sample_glossy_lobe(api, state, state.rayDir, kDiffuse, kSpecular, kAlphaX, kAlphaY,
                              api->getRandom2(), value, dir, pdf);
    // Success is read from the sign of the density, the same test checkAgainstLibrary applies to
    // this sampler.
    const bool ok = pdf > 0.0f;
    state.scatterDir = dir;
    state.scatterBsdf = value;
    state.scatterCos = dir.z;
    state.scatterInvPdf = ok ? 1.0f / pdf : 0.0f;
    state.scatterType = ok ? SCATTER_REFLECT_GLOSSY : SCATTER_INVALID;
}

namespace {

// The tolerance is absolute for |b| up to 1 and relative beyond: 0.0001 at b = 0.5 but 0.005 at b
// = 50. A NaN on either side compares as different.
bool near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::fmax(1.0f, std::fabs(b)); }
bool near(const Vec3f& a, const Vec3f& b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

Vec3f unit(float x, float y, float z) {
    const float k = 1.0f / std::sqrt(x * x + y * y + z * z);
    return Vec3f{x * k, y * k, z * k};
}

std::string describe(const char* what, int i, const Vec3f& ours, const Vec3f& theirs) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s, case %d: (%g, %g, %g) against the library's (%g, %g, %g)",
                  what, i, static_cast<double>(ours.x), static_cast<double>(ours.y),
                  static_cast<double>(ours.z), static_cast<double>(theirs.x),
                  static_cast<double>(theirs.y), static_cast<double>(theirs.z));
    return buf;
}

}  // namespace

std::string checkAgainstLibrary() {
    ShadeState unused{};
    // These directions all point down and the lights below all point up, so the comparisons of
    // wardHalfVector exercise its lobe and not its zero branch.
    const Vec3f incident[] = {unit(0.0f, 0.0f, -1.0f), unit(0.3f, -0.2f, -1.0f),
                              unit(-0.6f, 0.5f, -0.4f)};
    const Vec3f toLight[] = {unit(0.0f, 0.6f, 0.8f), unit(0.2f, 0.1f, 1.0f),
                             unit(-0.7f, 0.3f, 0.2f)};
    const Vec2f randoms[] = {{0.5f, 0.25f}, {0.125f, 0.625f}, {0.875f, 0.0625f}, {0.3f, 0.9f}};
    // Counts evaluations and draws together: each incident direction takes three lights and then
    // four random pairs, so case 7 is the second direction with the first light.
    int n = 0;
    for (const Vec3f& I : incident) {
        for (const Vec3f& L : toLight) {
            const Vec3f ours = wardHalfVector(I, L, kDiffuse, kSpecular, kAlphaX, kAlphaY);
            const Vec3f theirs =
                f_ward(nullptr, unused, I, L, kDiffuse, kSpecular, kAlphaX, kAlphaY);
            if (!near(ours, theirs)) return describe("wardHalfVector", n, ours, theirs);
            ++n;
        }
        for (const Vec2f& u : randoms) {
            Vec3f value, dir, theirValue, theirDir{0.0f, 0.0f, 0.0f};
            float pdf, theirPdf;
            const bool ok =
                wardSampleNoTrig(I, kDiffuse, kSpecular, kAlphaX, kAlphaY, u, value, dir, pdf);
            f_ward_sample_glossy_lobe(nullptr, unused, I, kDiffuse, kSpecular, kAlphaX, kAlphaY, u,
                                      theirValue, theirDir, theirPdf);
            // Agreement on success comes first. The later comparisons run for failed draws too, so
            // both samplers must then agree on direction, value and pdf.
            if (ok != (theirPdf > 0.0f))
                return describe("wardSampleNoTrig (success)", n, dir, theirDir);
            if (!near(dir, theirDir))
                return describe("wardSampleNoTrig (direction)", n, dir, theirDir);
            if (!near(value, theirValue))
                return describe("wardSampleNoTrig (value)", n, value, theirValue);
            if (!near(pdf, theirPdf))
                return describe("wardSampleNoTrig (pdf)", n, Vec3f{pdf, 0.0f, 0.0f},
                                Vec3f{theirPdf, 0.0f, 0.0f});
            ++n;
        }
    }
    return std::string();
}

std::string checkSkyAgainstLibrary() {
    const vexa_quor_Env_Sky sky;
    const ShadeState unused{};
    // The chromaticity and the luminance of the library's colour: its factor pi off, and back
    // from linear RGB to XYZ with the sRGB primaries' matrix.
    const auto library = [&](const Vec3f& S, const Vec3f& V, float T) {
        const Vec4f c = sky.f_compute_sky_color(nullptr, unused, S, V, T);
        const double r = static_cast<double>(c.x / PI);
        const double g = static_cast<double>(c.y / PI);
        const double b = static_cast<double>(c.z / PI);
        const double X = 0.4124 * r + 0.3576 * g + 0.1805 * b;
        const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double Z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
        return SkyxyY{static_cast<float>(X / (X + Y + Z)), static_cast<float>(Y / (X + Y + Z)),
                      static_cast<float>(Y)};
    };
    // The library's coefficients and colour matrix are rounded otherwise than the published
    // tables: on the cases below its chromaticities differ by up to 0.6 % (most at a low sun and
    // a turbidity of 12, from the T^2 rows of the zenith polynomials), its luminances by up to
    // 0.08 %.
    const auto agree = [](float ours, float theirs, float tolerance) {
        // Purely relative, unlike near, because sky luminances span a wide range. NaN fails the
        // test, so an undefined chromaticity is reported as a mismatch.
        return std::fabs(ours - theirs) <= tolerance * std::fabs(theirs);
    };
    constexpr float kChromaticity = 1e-2f;
    constexpr float kLuminance = 2e-3f;
    const Vec3f suns[] = {kSkySun, unit(0.3f, -0.4f, 0.866f), unit(-0.7f, 0.2f, 0.3f),
                          unit(0.05f, 0.1f, 0.99f), unit(0.9f, 0.0f, 0.15f)};
    const float turbidities[] = {2.0f, kSkyTurbidity, 12.0f};
    const Vec3f zenith{0.0f, 0.0f, 1.0f};
    int n = 0;
    for (const Vec3f& S : suns) {
        // Rebuilt for each sun because the sun's own direction is one of the views, which covers
        // an angle of zero between the two.
        const Vec3f views[] = {zenith,
                               S,
                               unit(0.5f, 0.1f, 0.8f),
                               unit(-0.3f, 0.6f, 0.5f),
                               unit(0.2f, -0.9f, 0.15f),
                               unit(0.9f, 0.3f, 0.2f),
                               unit(-0.6f, -0.6f, 0.05f)};
        for (float T : turbidities) {
            const SkyxyY ourZenith = preethamSky(S, zenith, T);
            const SkyxyY theirZenith = library(S, zenith, T);
            // At the zenith both distributions are 1: x is xz, whatever the library's sun-height
            // term of x's first coefficient does elsewhere. Its luminance is in cd/m^2 with the
            // factor 1000 on the tangent term alone.
            const float offset = 2.4192f - 0.2155f * T;
            // For kSkySun at T = 6 our 18.45 less the offset 1.126 is the tangent term, which is
            // scaled by 1000 before the offset returns, giving about 17300.
            if (!agree(ourZenith.x, theirZenith.x, kChromaticity) ||
                !agree(1000.0f * (ourZenith.Y - offset) + offset, theirZenith.Y, kLuminance))
                return describe("preethamSky (zenith x, Y)", n, Vec3f{ourZenith.x, ourZenith.Y, T},
                                Vec3f{theirZenith.x, theirZenith.Y, T});
            for (const Vec3f& V : views) {
                const SkyxyY ours = preethamSky(S, V, T);
                const SkyxyY theirs = library(S, V, T);
                // The library gives the luminance of views more than 90 degrees from the sun that
                // of a view at 90 degrees.
                const bool facing = S.x * V.x + S.y * V.y + S.z * V.z >= 0.0f;
                // Dividing by the zenith luminance cancels Yz and its units, leaving the ratio of
                // distributions. x is not compared here because of the sun-height term noted
                // above.
                if (!agree(ours.y, theirs.y, kChromaticity) ||
                    (facing && !agree(ours.Y / ourZenith.Y, theirs.Y / theirZenith.Y, kLuminance)))
                    return describe("preethamSky (y, Y over the zenith's)", n,
                                    Vec3f{ours.y, ours.Y / ourZenith.Y, T},
                                    Vec3f{theirs.y, theirs.Y / theirZenith.Y, T});
                // Seven views per turbidity and three turbidities per sun: case 30 is the second
                // sun, second turbidity and third view, counting from case 0.
                ++n;
            }
        }
    }
    return std::string();
}

}  // namespace ref
}  // namespace bench
}  // namespace oxa
