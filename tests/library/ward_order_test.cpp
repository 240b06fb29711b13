// The Ward lobe and its sampling give the bits of their stated order of operations, at inputs
// found by a small search where each plausible regrouping rounds differently.
#include <gtest/gtest.h>

#include <vector>

#include "library/ward_brdf.h"
#include "support/float_order.h"
#include "support/ward_reference.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

using namespace test;

// One input to the lobe: the two directions, the two colours and the two widths that both the
// library and the reference are given.
struct LobeCase {
    Vec3f I, L, diffuse, specular;
    float ax, ay;
};

// Braced initialisation evaluates left to right, so the numbers are taken from `r` in field order;
// reordering the fields or the draws changes every case found. Both widths stay at 0.1 or above.
LobeCase lobeCase(Rng& r) {
    return LobeCase{r.direction(-0.95f, -0.2f), r.direction(0.2f, 0.95f), r.vec3(0.0f, 1.0f),
                    r.vec3(0.1f, 1.0f),         r.uniform(0.1f, 0.6f),    r.uniform(0.1f, 0.6f)};
}

TEST(WardLobeOrder, EveryGroupingOfTheLobeIsPinned) {
    const WardGrouping groupings[] = {WardGrouping::NormWidthsLast, WardGrouping::NormWidthsFirst,
                                      WardGrouping::LobeTimesKE, WardGrouping::RatioSplit,
                                      WardGrouping::ReciprocalSplit};
    // One condition per grouping and channel: that channel rounds differently.
    const int n = 3 * static_cast<int>(std::size(groupings));
    // Condition i stands for grouping i / 3 and channel i % 3, 15 in all: i = 7 asks for an input
    // where LobeTimesKE changes the y channel. Adding a grouping to the array extends the count by
    // itself.
    const std::vector<LobeCase> cases = coverInputs(n, lobeCase, [&](const LobeCase& c, int i) {
        const Vec3f s = test::wardLobe(c.I, c.L, c.diffuse, c.specular, c.ax, c.ay);
        const Vec3f o =
            test::wardLobe(c.I, c.L, c.diffuse, c.specular, c.ax, c.ay, groupings[i / 3]);
        // The condition holds when the regrouped reference differs from the default one in this
        // channel by even a single bit.
        return !sameBits(component(s, i % 3), component(o, i % 3));
    });
    // With no cases the loop below would pass without comparing anything.
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const LobeCase& c : cases) {
        // The library must match the default grouping bit for bit, so an implementation that used
        // one of the listed regroupings would fail on the case found for it.
        EXPECT_SAME_BITS(f_ward(nullptr, state, c.I, c.L, c.diffuse, c.specular, c.ax, c.ay),
                         test::wardLobe(c.I, c.L, c.diffuse, c.specular, c.ax, c.ay));
    }
}

// One input to the sampler. There is no L here because the sampler produces the direction, from
// the pair `u`.
struct DrawCase {
    Vec3f I, diffuse, specular;
    float ax, ay;
    Vec2f u;
};

// Everything the sampler writes, as one list of numbers.
std::vector<float> flat(const test::WardDraw& d) {
    return {d.value.x, d.value.y, d.value.z, d.dir.x, d.dir.y, d.dir.z, d.pdf};
}

TEST(WardSampleOrder, EveryGroupingOfTheSamplerIsPinned) {
    // The direction's starting value, given to the reference and to the library alike, so a
    // direction left unwritten compares equal only if the reference leaves it too.
    const Vec3f preset{7.0f, 7.0f, 7.0f};
    // Groupings that move the direction or the density: any output may show them. The value's
    // weight order is per channel.
    const WardGrouping anywhere[] = {WardGrouping::NormWidthsLast, WardGrouping::ReciprocalSplit,
                                     WardGrouping::SlopeSplit,     WardGrouping::WidthSquaresSplit,
                                     WardGrouping::ExponentDivide, WardGrouping::PdfCosineFirst};
    // Conditions 0 to 5 take one grouping each from the array; 6 to 8 are the three channels of
    // ValueWeightFirst, so i = 7 checks y.
    const int nAnywhere = static_cast<int>(std::size(anywhere));
    auto draw = [&](const DrawCase& c, WardGrouping g) {
        return test::wardDraw(c.I, c.diffuse, c.specular, c.ax, c.ay, c.u, preset, g);
    };
    const std::vector<DrawCase> cases = coverInputs(
        nAnywhere + 3,
        [](Rng& r) {
            return DrawCase{
                r.direction(-0.95f, -0.2f), r.vec3(0.0f, 1.0f),
                r.vec3(0.1f, 1.0f),         r.uniform(0.1f, 0.6f),
                r.uniform(0.1f, 0.6f),      Vec2f{r.uniform(0.0f, 1.0f), r.uniform(0.0f, 0.95f)}};
        },
        [&](const DrawCase& c, int i) {
            const test::WardDraw s = draw(c, WardGrouping::Stated);
            // Only draws with a positive density can meet a condition. Written as a negation, the
            // test turns away a NaN density as well as zero.
            if (!(s.pdf > 0.0f)) return false;
            if (i >= nAnywhere) {
                const test::WardDraw o = draw(c, WardGrouping::ValueWeightFirst);
                return !sameBits(component(s.value, i - nAnywhere),
                                 component(o.value, i - nAnywhere));
            }
            const std::vector<float> a = flat(s);
            const std::vector<float> b = flat(draw(c, anywhere[i]));
            // One differing number among the seven is enough, whether in the value, the direction
            // or the density.
            for (std::size_t k = 0; k < a.size(); ++k)
                if (!sameBits(a[k], b[k])) return true;
            return false;
        });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const DrawCase& c : cases) {
        // Value and density start at 9, a number the reference never receives, so an output the
        // library fails to write shows up as a mismatch.
        Vec3f value{9.0f, 9.0f, 9.0f};
        Vec3f dir = preset;
        float pdf = 9.0f;
        f_ward_sample_glossy_lobe(nullptr, state, c.I, c.diffuse, c.specular, c.ax, c.ay, c.u,
                                  value, dir, pdf);
        const test::WardDraw want = draw(c, WardGrouping::Stated);
        EXPECT_SAME_BITS(value, want.value);
        EXPECT_SAME_BITS(dir, want.dir);
        EXPECT_SAME_BITS(pdf, want.pdf);
    }
}

}  // namespace
}  // namespace oxa
