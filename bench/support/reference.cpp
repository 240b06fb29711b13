#include "support/reference.h"

#include <cmath>
#include <cstdio>

#include "library/ward_brdf.h"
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
    if (!(L.z > 0.0f)) return Vec3f{0.0f, 0.0f, 0.0f};
    return scaled(diffuse, INV_PI);
}

Vec3f wardTextbook(const Vec3f& I, const Vec3f& L, const Vec3f& diffuse, const Vec3f& specular,
                   float alphaX, float alphaY) {
    const float cosI = -I.z;
    const float cosO = L.z;
    if (!(cosI > 0.0f) || !(cosO > 0.0f)) return Vec3f{0.0f, 0.0f, 0.0f};
    const Vec3f v{L.x - I.x, L.y - I.y, L.z - I.z};
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const Vec3f h{v.x / len, v.y / len, v.z / len};
    const float thetaH = std::acos(h.z);
    const float phiH = std::atan2(h.y, h.x);
    const float tanThetaH = std::tan(thetaH);
    const float cosPhiH = std::cos(phiH);
    const float sinPhiH = std::sin(phiH);
    const float exponent = -(tanThetaH * tanThetaH) * ((cosPhiH * cosPhiH) / (alphaX * alphaX) +
                                                       (sinPhiH * sinPhiH) / (alphaY * alphaY));
    const float lobe = std::exp(exponent) / (4.0f * PI * alphaX * alphaY * std::sqrt(cosI * cosO));
    return sum(scaled(diffuse, INV_PI), scaled(specular, lobe));
}

void cosineHemisphere(const Vec2f& u, Vec3f& dir, float& pdf) {
    const float r = std::sqrt(u.x);
    const float phi = TWO_PI * u.y;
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
    const float inv = 1.0f / std::sqrt(px * px + py * py);
    const float cosPhiH = px * inv;
    const float sinPhiH = py * inv;
    // Elevation: tan^2(theta_h) = -log(1 - u2) / d.
    const float e = std::log(1.0f - u.y);
    const float d =
        (cosPhiH * cosPhiH) / (alphaX * alphaX) + (sinPhiH * sinPhiH) / (alphaY * alphaY);
    const float cos2ThetaH = 1.0f / (1.0f - e / d);
    const float cosThetaH = std::sqrt(cos2ThetaH);
    const float sinThetaH = std::sqrt(std::fmax(0.0f, 1.0f - cos2ThetaH));
    const Vec3f h{cosPhiH * sinThetaH, sinPhiH * sinThetaH, cosThetaH};
    const float ih = (I.x * h.x + I.y * h.y) + I.z * h.z;
    L = Vec3f{I.x - 2.0f * ih * h.x, I.y - 2.0f * ih * h.y, I.z - 2.0f * ih * h.z};
    if (!(L.z > 0.0f) || !(-ih >= 0.0001f) || !(-I.z >= 0.0001f)) {
        value = Vec3f{0.0f, 0.0f, 0.0f};
        pdf = -1.0f;
        return false;
    }
    const float norm = alphaX * 12.566372f * alphaY;
    const float k = 1.0f / (std::sqrt(-I.z * L.z) * norm);
    // The exponential of the lobe at L is 1 - u2 by construction of theta_h.
    value = sum(scaled(specular, (1.0f - u.y) * k), scaled(diffuse, INV_PI));
    pdf = (1.0f - u.y) / (cosThetaH * (norm * (-ih) * cos2ThetaH));
    return true;
}

void lambertMethod(IShaderAPI*, ShadeState& state) {
    state.scatterBsdf = lambert(state.scatterDir, kDiffuse);
    state.scatterCos = state.scatterDir.z;
}

void wardTextbookMethod(IShaderAPI*, ShadeState& state) {
    state.scatterBsdf =
        wardTextbook(state.rayDir, state.scatterDir, kDiffuse, kSpecular, kAlphaX, kAlphaY);
    state.scatterCos = state.scatterDir.z;
}

void cosineSampleMethod(IShaderAPI* api, ShadeState& state) {
    Vec3f dir;
    float pdf;
    cosineHemisphere(api->getRandom2(), dir, pdf);
    state.scatterDir = dir;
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
    state.scatterInvPdf = ok ? 1.0f / pdf : 0.0f;
    state.scatterType = ok ? SCATTER_REFLECT_GLOSSY : SCATTER_INVALID;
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
    const bool ok = pdf > 0.0f;
    state.scatterDir = dir;
    state.scatterBsdf = value;
    state.scatterCos = dir.z;
    state.scatterInvPdf = ok ? 1.0f / pdf : 0.0f;
    state.scatterType = ok ? SCATTER_REFLECT_GLOSSY : SCATTER_INVALID;
}

namespace {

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
    const Vec3f incident[] = {unit(0.0f, 0.0f, -1.0f), unit(0.3f, -0.2f, -1.0f),
                              unit(-0.6f, 0.5f, -0.4f)};
    const Vec3f toLight[] = {unit(0.0f, 0.6f, 0.8f), unit(0.2f, 0.1f, 1.0f),
                             unit(-0.7f, 0.3f, 0.2f)};
    const Vec2f randoms[] = {{0.5f, 0.25f}, {0.125f, 0.625f}, {0.875f, 0.0625f}, {0.3f, 0.9f}};
    int n = 0;
    for (const Vec3f& I : incident) {
        for (const Vec3f& L : toLight) {
            const Vec3f ours = wardTextbook(I, L, kDiffuse, kSpecular, kAlphaX, kAlphaY);
            const Vec3f theirs =
                f_ward(nullptr, unused, I, L, kDiffuse, kSpecular, kAlphaX, kAlphaY);
            if (!near(ours, theirs)) return describe("wardTextbook", n, ours, theirs);
            ++n;
        }
        for (const Vec2f& u : randoms) {
            Vec3f value, dir, theirValue, theirDir{0.0f, 0.0f, 0.0f};
            float pdf, theirPdf;
            const bool ok =
                wardSampleNoTrig(I, kDiffuse, kSpecular, kAlphaX, kAlphaY, u, value, dir, pdf);
            f_ward_sample_glossy_lobe(nullptr, unused, I, kDiffuse, kSpecular, kAlphaX, kAlphaY, u,
                                      theirValue, theirDir, theirPdf);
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

}  // namespace ref
}  // namespace bench
}  // namespace oxa
