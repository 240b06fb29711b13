// The metallic paint's flake lobe takes four times the base roughness as its width, capped at 1:
// its bits at roughnesses beyond the cap (above 0.25), on it and just below it, at inputs found
// by a small search where the flake lobe wins the highlight and a dropped, moved or early cap
// gives other bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "library/material_colors.h"
#include "materials/vexa_quor_Mtl_MetallicPaint.h"
#include "support/float_order.h"
#include "support/request_fixture.h"
#include "support/ward_reference.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

using namespace test;

// Every lattice value; at the whole-numbered flake cell the spline weights (1/8, 3/4, 1/8) sum
// it exactly, so the flake intensity is |v|^2.5.
constexpr float kLattice = -0.75f;

enum class Cap {
    Stated,        // 4a below 1, else 1
    Uncapped,      // 4a
    OnRoughness,   // 4·min(a, 1): the cap taken before the factor
    AtTwo,         // the cap moved up: 4a below 2, else 2
    AtNineTenths,  // the cap moved down: 4a below 0.9, else 0.9
};

float flakeWidth(float a, Cap g) {
    const float w = 4.0f * a;
    switch (g) {
        case Cap::Uncapped:
            return w;
        case Cap::OnRoughness:
            return 4.0f * (a < 1.0f ? a : 1.0f);
        case Cap::AtTwo:
            return w < 2.0f ? w : 2.0f;
        case Cap::AtNineTenths:
            return w < 0.9f ? w : 0.9f;
        default:
            return w < 1.0f ? w : 1.0f;
    }
}

struct FlakeCase {
    Vec3f I, d, radiance, flakes;
    float rough, reflectivity, weight;
};

// The direct highlight of one light: the base lobe of weight W = r (a flat curve, no top coat)
// against the flake lobe, the larger per channel, times the ramped weight and the radiance.
Vec3f highlightAs(const FlakeCase& c, Cap g) {
    const Vec3f Ic = unit3(c.I);
    const Vec3f Lc = unit3(c.d);
    const float W = c.reflectivity;
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    const Vec3f H = test::wardLobe(Ic, Lc, zero, Vec3f{W, W, W}, c.rough, c.rough);
    const float af = flakeWidth(c.rough, g);
    const float f = test::wardLobe(Ic, Lc, zero, Vec3f{1.0f, 1.0f, 1.0f}, af, af).x;
    const float fi = f * std::pow(std::fabs(kLattice), 2.5f);
    const float w = c.weight * ramp(c.d.z);
    Vec3f out{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const float h = std::max(component(H, i), fi * component(c.flakes, i));
        component(out, i) = 0.0f + (w * h) * component(c.radiance, i);
    }
    return out;
}

Vec3f directSpecular(const FlakeCase& c) {
    vexa_quor_Mtl_MetallicPaint m;
    m.u_baseColor = Vec4f{0.5f, 0.5f, 0.5f, 1.0f};
    m.u_base00Reflectivity = c.reflectivity;
    m.u_base90Reflectivity = c.reflectivity;
    m.u_baseRoughValue = c.rough;
    m.u_topcoatEnable = false;
    m.u_flecksEnable = true;
    m.u_flecksSize = 0.5f;
    m.u_flecksColor = Vec4f{c.flakes.x, c.flakes.y, c.flakes.z, 0.0f};
    ScriptedShaderAPI api;
    api.lattice = [](const Vec3f&) { return kLattice; };
    api.setLightSamples({LightSpec{c.d, c.weight, c.radiance}});
    ShadeState s = physicalState();
    s.rayDir = c.I;
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    MaterialColors out;
    m.f_calculateColors(&api, s, s.normal, s.rayDir, s.geometricNormal, s.position, s.objectToWorld,
                        out);
    return Vec3f{out.directSpecular.x, out.directSpecular.y, out.directSpecular.z};
}

FlakeCase flakeCase(Rng& r, float roughLo, float roughHi) {
    FlakeCase c;
    c.I = r.direction(-0.95f, -0.3f);
    c.d = r.direction(0.3f, 0.95f);
    c.radiance = r.vec3(0.1f, 3.0f);
    c.flakes = r.vec3(0.1f, 1.0f);
    c.rough = r.uniform(roughLo, roughHi);
    c.reflectivity = r.uniform(0.01f, 0.3f);
    c.weight = r.uniform(0.3f, 2.0f);
    return c;
}

TEST(PaintFlakeOrder, FlakeWidthIsCappedAtOneAboveAQuarterRoughnessAndNotBelow) {
    // Conditions: the stated width against each other cap in some channel, and against the cap
    // moved down once more below the bound. Roughnesses drawn beyond the bound (up to 1.5, past
    // the cap on the roughness too) and just below it.
    const Cap caps[] = {Cap::Uncapped, Cap::OnRoughness, Cap::AtTwo, Cap::AtNineTenths,
                        Cap::AtNineTenths};
    const int n = static_cast<int>(std::size(caps));
    const std::vector<FlakeCase> cases = test::coverInputs(
        n,
        [](Rng& r) {
            const int band = static_cast<int>(r.next() % 3);
            return band == 0   ? flakeCase(r, 0.2251f, 0.25f)
                   : band == 1 ? flakeCase(r, 0.2501f, 0.5f)
                               : flakeCase(r, 0.5f, 1.5f);
        },
        [&](const FlakeCase& c, int i) {
            if (i == n - 1 && !(c.rough < 0.25f)) return false;
            return !test::sameBits(highlightAs(c, Cap::Stated), highlightAs(c, caps[i]));
        });
    // Only a roughness above 0.25 tells the uncapped width apart, and the last condition is
    // met below it: both sides of the bound are among the cases.
    ASSERT_FALSE(cases.empty());
    for (const FlakeCase& c : cases)
        EXPECT_SAME_BITS(directSpecular(c), highlightAs(c, Cap::Stated)) << "roughness " << c.rough;

    // On the bound 4a is 1 itself, and the float below it keeps 4a, just under 1; at both the
    // flake lobe shows in the highlight.
    const FlakeCase first = cases.front();
    for (const float a : {0.25f, std::nextafter(0.25f, 0.0f)}) {
        FlakeCase c = first;
        c.rough = a;
        ASSERT_FALSE(
            test::sameBits(highlightAs(c, Cap::Stated), highlightAs(c, Cap::AtNineTenths)));
        EXPECT_SAME_BITS(directSpecular(c), highlightAs(c, Cap::Stated)) << "roughness " << a;
    }
}

}  // namespace
}  // namespace oxa
