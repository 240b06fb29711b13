// The four lights without falloff: AmbientLight, SimplePointLight, DirectionalLight and
// DiffuseIBL, through the library.
#include <gtest/gtest.h>

#include <cmath>

#include "basic/lights/fixture.h"

namespace oxa {
namespace test {
namespace lights {
namespace {

using ::testing::Ref;
using ::testing::Return;

// A light sample with its outputs poisoned.
ShadeState sampleState() { return testhost::makeState(); }

TEST(AmbientLight, WritesItsColourAndNothingElse) {
    Shader l("AmbientLight");
    ASSERT_TRUE(l.loaded());
    StrictApi api;
    ShadeState s = sampleState();
    const ShadeState before = s;
    l.light()->illumination(&api, s);
    expectVec(s.lightColor, Vec3f{1.0f, 1.0f, 1.0f}, "default lightColor");
    EXPECT_EQ(changed(before, s), Names{"lightColor"});  // transmittance stays as preset

    l.vec3("color") = Vec3f{0.25f, -2.0f, 7.5f};
    l.light()->illumination(&api, s);
    expectVec(s.lightColor, Vec3f{0.25f, -2.0f, 7.5f}, "lightColor");
}

// The host's answer is stored whole, with no clamping, and the query gets the record's own
// fields, not copies.
TEST(SimplePointLight, TracesTheShadowOnEveryCall) {
    Shader l("SimplePointLight");
    ASSERT_TRUE(l.loaded());
    l.vec3("color") = Vec3f{0.5f, 0.25f, 2.0f};
    StrictApi api;
    ShadeState s = sampleState();
    EXPECT_CALL(api, traceShadow(Ref(s.position), Ref(s.lightPoint)))
        .Times(2)
        .WillOnce(Return(Vec3f{0.25f, 1.5f, -0.5f}))
        .WillOnce(Return(Vec3f{0.0f, 0.0f, 0.0f}));
    const ShadeState before = s;
    l.light()->illumination(&api, s);
    expectVec(s.lightTransmittance, Vec3f{0.25f, 1.5f, -0.5f}, "lightTransmittance");
    expectVec(s.lightColor, Vec3f{0.5f, 0.25f, 2.0f}, "lightColor");
    EXPECT_EQ(changed(before, s), (Names{"lightColor", "lightTransmittance"}));

    // Fully shadowed: the colour is still written as it is; the light folds nothing in.
    l.light()->illumination(&api, s);
    expectVec(s.lightTransmittance, Vec3f{0.0f, 0.0f, 0.0f}, "lightTransmittance");
    expectVec(s.lightColor, Vec3f{0.5f, 0.25f, 2.0f}, "lightColor");
}

TEST(DirectionalLight, NewInstanceIsNotWhite) {
    Shader l("DirectionalLight");
    ASSERT_TRUE(l.loaded());
    StrictApi api;
    EXPECT_CALL(api, traceShadow).WillOnce(Return(Vec3f{1.0f, 1.0f, 1.0f}));
    ShadeState s = sampleState();
    l.light()->illumination(&api, s);
    expectVec(s.lightColor, Vec3f{0.5f, 0.1f, 1.0f}, "lightColor");
}

TEST(DirectionalLight, ShadowSwitch) {
    Shader l("DirectionalLight");
    ASSERT_TRUE(l.loaded());
    {
        SCOPED_TRACE("castShadows on: the host's result, unclamped");
        StrictApi api;
        ShadeState s = sampleState();
        EXPECT_CALL(api, traceShadow(Ref(s.position), Ref(s.lightPoint)))
            .WillOnce(Return(Vec3f{2.0f, -0.25f, 0.5f}));
        l.light()->illumination(&api, s);
        expectVec(s.lightTransmittance, Vec3f{2.0f, -0.25f, 0.5f}, "lightTransmittance");
    }
    {
        SCOPED_TRACE("castShadows off: unoccluded, and the host is not asked");
        l.flag("castShadows") = false;
        StrictApi api;
        ShadeState s = sampleState();
        const ShadeState before = s;
        l.light()->illumination(&api, s);
        expectVec(s.lightTransmittance, Vec3f{1.0f, 1.0f, 1.0f}, "lightTransmittance");
        expectVec(s.lightColor, Vec3f{0.5f, 0.1f, 1.0f}, "lightColor");
        EXPECT_EQ(changed(before, s), (Names{"lightColor", "lightTransmittance"}));
    }
}

// A cube image that keeps where its direction argument lives as well as its value.
class AddressCube final : public ITextureCube {
public:
    explicit AddressCube(const Vec4f& texel) : texel_(texel) {}
    void lookup(Vec4f& out, const Vec3f& d) override {
        ++lookups;
        at = &d;
        value = d;
        out = texel_;
    }
    TextureSamplerCube sampler() { return TextureSamplerCube{this, 7, 0}; }
    int lookups = 0;
    const Vec3f* at = nullptr;
    Vec3f value{kNaN, kNaN, kNaN};

private:
    Vec4f texel_;
};

Mat4f identity() {
    Mat4f m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// The normal as a row vector (nx, ny, nz, 0) times the row-stored matrix, not normalised; the
// result replaces the normal and is where the image is read.
TEST(DiffuseIBL, TransformsTheNormalIntoTheRecordAndReadsThere) {
    struct Case {
        const char* what;
        Mat4f transform;
        Vec3f normal;
        Vec3f expected;
    };
    Mat4f translated = identity();
    translated[12] = 5.0f;
    translated[13] = -3.0f;
    translated[14] = 0.5f;
    Mat4f scaled{};
    scaled[0] = scaled[5] = scaled[10] = 2.0f;
    scaled[15] = 1.0f;
    // Rows (1, 2, 3, 4), (5, 6, 7, 8), (9, 10, 11, 12), (13, 14, 15, 16): a column-vector
    // product would read along the rows instead.
    Mat4f general{};
    for (int i = 0; i < 16; ++i) general[i] = static_cast<float>(i + 1);
    const Vec3f n{0.6f, 0.0f, 0.8f};
    const Case cases[] = {
        {"identity", identity(), n, n},
        {"zero start", Mat4f{}, n, Vec3f{0.0f, 0.0f, 0.0f}},
        {"translation only", translated, n, n},
        {"uniform scale 2", scaled, n, Vec3f{1.2f, 0.0f, 1.6f}},
        {"general", general, Vec3f{1.0f, 2.0f, 3.0f},
         Vec3f{(1.0f * 1.0f + 2.0f * 5.0f) + 3.0f * 9.0f,
               (1.0f * 2.0f + 2.0f * 6.0f) + 3.0f * 10.0f,
               (1.0f * 3.0f + 2.0f * 7.0f) + 3.0f * 11.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shader l("DiffuseIBL");
        ASSERT_TRUE(l.loaded());
        AddressCube cube(Vec4f{0.5f, 0.25f, 1.0f, 0.3f});
        l.mat4("transform") = c.transform;
        l.samplerCube("diffuseMap") = cube.sampler();
        StrictApi api;
        ShadeState s = sampleState();
        s.normal = c.normal;
        const ShadeState before = s;
        l.light()->illumination(&api, s);
        expectVec(s.normal, c.expected, "normal");
        ASSERT_EQ(cube.lookups, 1);
        EXPECT_EQ(cube.at, &s.normal);  // the field just written, not a copy
        expectVec(cube.value, c.expected, "lookup direction");
        expectVec(s.lightColor, Vec3f{0.5f, 0.25f, 1.0f}, "lightColor");
        // Never the transmittance; the normal shows as changed only where the transform moves it.
        const bool moved =
            c.expected.x != c.normal.x || c.expected.y != c.normal.y || c.expected.z != c.normal.z;
        EXPECT_EQ(changed(before, s),
                  (moved ? Names{"normal", "lightColor"} : Names{"lightColor"}));
    }
}

TEST(DiffuseIBL, GainPerChannelDropsTheAlpha) {
    Shader l("DiffuseIBL");
    ASSERT_TRUE(l.loaded());
    testhost::TextureCube cube = testhost::TextureCube::constant(Vec4f{0.5f, 0.5f, 0.5f, 0.3f});
    l.mat4("transform") = identity();
    l.vec3("gain") = Vec3f{2.0f, 1.0f, 0.0f};
    l.samplerCube("diffuseMap") = cube.sampler();
    StrictApi api;
    ShadeState s = sampleState();
    l.light()->illumination(&api, s);
    expectVec(s.lightColor, Vec3f{1.0f, 0.5f, 0.0f}, "lightColor");
}

// Unbound, the image reads (0, 0, 0, 1): black light, but the normal is still written.
TEST(DiffuseIBL, UnboundImageGivesBlackAndStillWritesTheNormal) {
    Shader l("DiffuseIBL");
    ASSERT_TRUE(l.loaded());
    Mat4f m = identity();
    m[0] = 3.0f;
    l.mat4("transform") = m;
    l.vec3("gain") = Vec3f{4.0f, 4.0f, 4.0f};
    StrictApi api;
    ShadeState s = sampleState();
    s.normal = Vec3f{1.0f, 0.0f, 0.0f};
    const ShadeState before = s;
    l.light()->illumination(&api, s);
    expectVec(s.lightColor, Vec3f{0.0f, 0.0f, 0.0f}, "lightColor");
    expectVec(s.normal, Vec3f{3.0f, 0.0f, 0.0f}, "normal");
    EXPECT_EQ(changed(before, s), (Names{"normal", "lightColor"}));
}

}  // namespace
}  // namespace lights
}  // namespace test
}  // namespace oxa
