// Every class of the class list through the gallery, as a host loads it: a finite, non-empty
// picture from both integrators, the same picture on one thread and on many sharing the
// instance, and PNG files that read back at their size.
#include "tools/gallery/Gallery.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/library.h"

namespace oxa {
namespace testhost {
// Test listings name the class, not its bytes.
void PrintTo(const ClassEntry& e, std::ostream* os) { *os << e.name; }
}  // namespace testhost

namespace {

using gallery::ClassResult;
using render::Image;
using testhost::ClassEntry;

class GalleryClass : public ::testing::TestWithParam<ClassEntry> {};

render::RenderSettings tiny(int threads) {
    render::RenderSettings s;
    s.width = 12;
    s.height = 9;
    s.samplesPerPixel = 2;
    s.threads = threads;
    return s;
}

TEST_P(GalleryClass, RendersAFiniteNonEmptyPicture) {
    Image picture;
    const ClassResult r =
        gallery::renderClass(test::library(), GetParam(), tiny(4), nullptr, picture);
    ASSERT_TRUE(r.rendered) << (r.problems.empty() ? "" : r.problems.front());
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    EXPECT_EQ(r.pixels, 2L * 12 * 9);
    EXPECT_EQ(r.nonFinite, 0);
    EXPECT_GT(r.brightest, 0.0f) << "both renders are black";

    const std::string path = ::testing::TempDir() + GetParam().name + ".png";
    ASSERT_TRUE(render::writePng(path, picture));
    Image back;
    ASSERT_TRUE(render::readPng(path, back));
    EXPECT_EQ(back.width, picture.width);
    EXPECT_EQ(back.height, picture.height);
    std::remove(path.c_str());
}

// The instance is shared by every render thread; rows are seeded by their index, so any
// difference comes from shading that is not const and stateless.
TEST_P(GalleryClass, SharedInstanceGivesTheSamePictureOnManyThreads) {
    Image one, many;
    gallery::renderClass(test::library(), GetParam(), tiny(1), nullptr, one);
    gallery::renderClass(test::library(), GetParam(), tiny(6), nullptr, many);
    ASSERT_EQ(one.pixels.size(), many.pixels.size());
    for (std::size_t i = 0; i < one.pixels.size(); ++i) {
        const Vec3f& a = one.pixels[i];
        const Vec3f& b = many.pixels[i];
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << "pixel " << i;
    }
}

std::string className(const ::testing::TestParamInfo<ClassEntry>& info) { return info.param.name; }

const ClassEntry* listed(const std::string& name) {
    static const std::vector<ClassEntry> classes = testhost::listedClasses();
    for (const ClassEntry& e : classes)
        if (e.name == name) return &e;
    return nullptr;
}

// The two halves of a class's picture agree where the class's `shade` and its `sample` and
// `transfer` describe the same surface: the neutral BasicMaterial (a diffuse lobe and a faint
// highlight) under one point light. This holds the path tracer's light scale and its use of the
// sampled weights to the host's light samples.
TEST(Integrators, AgreeOnTheNeutralSceneUnderAPointLight) {
    const ClassEntry* light = listed("SimplePointLight");
    if (light == nullptr || listed("BasicMaterial") == nullptr)
        GTEST_SKIP() << "needs BasicMaterial and SimplePointLight";
    render::RenderSettings s = tiny(0);
    s.width = 32;
    s.height = 24;
    s.samplesPerPixel = 32;
    Image picture;
    ASSERT_TRUE(gallery::renderClass(test::library(), *light, s, nullptr, picture).rendered);
    double left = 0.0, right = 0.0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const Vec3f& a = picture.at(x, y);
            const Vec3f& b = picture.at(picture.width - s.width + x, y);
            left += static_cast<double>(a.x + a.y + a.z);
            right += static_cast<double>(b.x + b.y + b.z);
        }
    ASSERT_GT(left, 0.0);
    // Not closer: `shade` adds the highlight and softens the terminator with its ramp, which
    // `transfer` does not; a wrong light scale or a cosine counted twice is off by far more.
    EXPECT_NEAR(right / left, 1.0, 0.15);
}

INSTANTIATE_TEST_SUITE_P(Listed, GalleryClass, ::testing::ValuesIn(testhost::listedClasses()),
                         className);

}  // namespace
}  // namespace oxa
