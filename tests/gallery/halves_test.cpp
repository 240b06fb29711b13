// The two halves of every class's picture, compared at a small size with many samples: over the
// sphere, the path render's mean over the `shade` render's is what the preset table states within
// its tolerance, its blocks differ no more than the table allows (a pattern on one half only) and
// it has no pure-black pixels that the `shade` render lacks; on the ground round the sphere's
// foot the two means compare as the table states (light where contact should be darkest). A new
// difference between a class's `shade` and its `sample` and `transfer` (or between the renderer's
// two integrators) fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "support/library.h"
#include "tools/gallery/Gallery.h"
#include "tools/gallery/Presets.h"

namespace oxa {
namespace testhost {
void PrintTo(const ClassEntry& e, std::ostream* os) { *os << e.name; }
}  // namespace testhost

namespace {

using gallery::HalvesExpectation;
using testhost::ClassEntry;

HalvesExpectation expectation(const std::string& name) {
    const gallery::Preset* preset = gallery::findPreset(name);
    return preset != nullptr ? preset->halves : HalvesExpectation{};
}

class Halves : public ::testing::TestWithParam<ClassEntry> {};

TEST_P(Halves, AgreeOverTheSphereAsThePresetTableStates) {
    render::RenderSettings s;
    // Big enough that a crescent at the rim is whole pixels, with samples enough for the means.
    s.width = 96;
    s.height = 72;
    s.samplesPerPixel = 16;
    render::Image picture;
    const gallery::ClassResult r =
        gallery::renderClass(test::library(), GetParam(), s, nullptr, picture);
    ASSERT_TRUE(r.rendered);
    ASSERT_GT(r.halves.pixels, 100) << "the sphere should fill part of the picture";
    ASSERT_GT(r.halves.shadeMean, 0.0) << "the shade half of the sphere is black";
    const HalvesExpectation e = expectation(GetParam().name);
    EXPECT_NEAR(r.halves.ratio(), e.ratio, e.tolerance)
        << "path mean " << r.halves.pathMean << ", shade mean " << r.halves.shadeMean
        << (e.reason != nullptr ? std::string("; expected because ") + e.reason
                                : std::string("; the halves should agree"));
    EXPECT_LE(r.halves.blockDifference, e.blocks)
        << "the halves show different things on the sphere";
    EXPECT_LE(r.halves.pathOnlyBlack, e.pathOnlyBlack)
        << "pure-black sphere pixels on the path half only";
    ASSERT_GT(r.halves.contactPixels, 20) << "the ground round the sphere's foot is in view";
    EXPECT_NEAR(r.halves.contactRatio(), e.contact, e.contactTolerance)
        << "on the ground round the sphere's foot: path mean " << r.halves.contactPathMean
        << ", shade mean " << r.halves.contactShadeMean;
}

// A difference between the halves is a claim about the class: wherever the table expects one,
// it says why.
TEST(HalvesTable, EveryDepartureFromTheDefaultGivesItsReason) {
    for (const ClassEntry& c : testhost::listedClasses()) {
        const HalvesExpectation e = expectation(c.name);
        const bool departs = e.ratio != 1.0f || e.tolerance > gallery::kHalvesTolerance ||
                             e.blocks > gallery::kHalvesBlocks || e.contact != 1.0f ||
                             e.contactTolerance > gallery::kHalvesContactTolerance ||
                             e.pathOnlyBlack > gallery::kHalvesPathOnlyBlack;
        if (departs) {
            EXPECT_NE(e.reason, nullptr) << c.name;
        }
        EXPECT_GT(e.tolerance, 0.0f) << c.name;
        EXPECT_GT(e.contactTolerance, 0.0f) << c.name;
        EXPECT_LT(std::fabs(e.ratio - 1.0f), 1.0f) << c.name;
    }
}

std::string className(const ::testing::TestParamInfo<ClassEntry>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Listed, Halves, ::testing::ValuesIn(testhost::listedClasses()), className);

}  // namespace
}  // namespace oxa
