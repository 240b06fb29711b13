// The Ward shading frame: base frame, normal maps, the procedure-map kinds with the host calls
// each makes, and the anisotropy rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/request_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::physicalState;
using test::unit;

struct Frames {
    Frame shading;
    Frame normal0;
};

const Mat3f kIdentity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};

void build(const vexa_quor_Mtl_Ward& m, testhost::ScriptedShaderAPI& api, const ShadeState& s,
           Frames& f, Vec3f N0 = Vec3f{0, 0, 1}, const Mat3f& M = kIdentity) {
    f.shading.count = 3;
    f.normal0.count = 3;
    ward::f_computeShadingFrame(m, &api, s, s.position, N0, M, f.shading, f.normal0,
                                s.texturePoint);
}

void expectSameFrame(const Frame& a, const Frame& b) {
    for (int i = 0; i < 3; ++i) EXPECT_VEC3_EQ(a[i], b[i]);
}

TEST(WardFrame, PlainFrameIsTheOrthonormalisedBase) {
    vexa_quor_Mtl_Ward m;
    testhost::ScriptedShaderAPI api;
    ShadeState s = physicalState();
    testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0.5f}, Vec2f{0.25f, 0.75f});
    // Row vector t times M: (1, 0, 0.5) times these rows gives (1, 2, 0.5).
    const Mat3f M{{1, 2, 0, 0, 1, 0, 0, 0, 1}};
    Frames f;
    build(m, api, s, f, Vec3f{0, 0, 1}, M);
    EXPECT_VEC3_NEAR(f.shading[0], unit(1, 2, 0), 3e-7f);
    EXPECT_VEC3_NEAR(f.shading[1], unit(-2, 1, 0), 3e-7f);
    EXPECT_VEC3_EQ(f.shading[2], (Vec3f{0, 0, 1}));
    expectSameFrame(f.shading, f.normal0);
    EXPECT_TRUE(api.log.empty());

    // N0 itself is kept, not normalised.
    build(m, api, s, f, Vec3f{0, 0, 2});
    EXPECT_VEC3_EQ(f.shading[2], (Vec3f{0, 0, 2}));
    EXPECT_VEC3_EQ(f.normal0[2], (Vec3f{0, 0, 2}));
}

TEST(WardFrame, NormalMapTiltsAlongTAndB) {
    vexa_quor_Mtl_Ward m;
    testhost::ScriptedShaderAPI api;
    testhost::Texture2D flat = testhost::Texture2D::constant(Vec4f{0, 0, 1, 1});
    testhost::Texture2D half = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 1, 1});
    m.u_normal0MapEnable = true;
    m.u_normal0Amount = 1.0f;
    m.u_normal0Map = flat.sampler();
    Frames f;
    build(m, api, physicalState(), f, Vec3f{0, 0, 2});
    EXPECT_VEC3_EQ(f.shading[2], (Vec3f{0, 0, 1}));  // unchanged, then normalised

    m.u_normal0Map = half.sampler();
    m.u_normal0Transform = Mat3f{{2, 0, 0, 0, 2, 0, 0.1f, 0.2f, 1}};
    build(m, api, physicalState(), f);
    EXPECT_VEC3_NEAR(f.shading[2], unit(1.665f, 1.665f, 1.0f), 1e-6f);
    EXPECT_VEC3_NEAR(f.normal0[2], unit(1.665f, 1.665f, 1.0f), 1e-6f);
    ASSERT_EQ(half.reads.size(), 1u);
    EXPECT_EQ(half.reads[0].x, 0.25f * 2 + 0.1f);
    EXPECT_EQ(half.reads[0].y, 0.75f * 2 + 0.2f);

    // The amount map's red scales the strength; unbound it gives 0.
    m.u_normal0AmountMapEnable = true;
    build(m, api, physicalState(), f);
    EXPECT_VEC3_EQ(f.shading[2], (Vec3f{0, 0, 1}));
}

TEST(WardFrame, NormalMapOneReplacesTheProcedureMapAndStaysOutOfNormal0Frame) {
    vexa_quor_Mtl_Ward m;
    testhost::ScriptedShaderAPI api;
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{0.3f, 0, 1, 1});
    m.u_normal1MapEnable = true;
    m.u_normal1Map = tex.sampler();
    m.u_normal1Amount = 1.0f;
    m.u_procedureMapAmount = 1.0f;
    for (int kind = 0; kind <= 8; ++kind) {
        m.u_procedureMapEnable = kind;
        api.clearLog();
        Frames f;
        build(m, api, physicalState(), f);
        EXPECT_TRUE(api.log.empty()) << kind;
        EXPECT_VEC3_NEAR(f.shading[2], unit(0.3f * 3.33f, 0, 1), 1e-6f);
        EXPECT_VEC3_EQ(f.normal0[2], (Vec3f{0, 0, 1}));
    }
}

// The cellular search, typed from its rules: slabs i, rows j, cells k, each skipped (and the
// search going on with the next index) when its lower bound is not below d2.
std::vector<Vec3f> expectedCells(const Vec3f& q, const std::function<Vec3f(const Vec3f&)>& cell) {
    std::vector<Vec3f> visited;
    float d1 = 1e10f, d2 = 1e10f;
    const float fl[3] = {std::floor(q.x), std::floor(q.y), std::floor(q.z)};
    const float qq[3] = {q.x, q.y, q.z};
    float L[3][3];
    for (int a = 0; a < 3; ++a) {
        const float f = qq[a] - fl[a];
        L[a][0] = f * f;
        L[a][1] = 0.0f;
        L[a][2] = (1 - f) * (1 - f);
    }
    for (int i = 0; i < 3; ++i) {
        if (!(d2 > L[0][i])) continue;
        for (int j = 0; j < 3; ++j) {
            if (!(d2 > L[1][j])) continue;
            for (int k = 0; k < 3; ++k) {
                if (!(d2 > L[0][i] + L[1][j] + L[2][k])) continue;
                const Vec3f c{fl[0] - 0.5f + i, fl[1] - 0.5f + j, fl[2] - 0.5f + k};
                visited.push_back(c);
                const Vec3f v = cell(c);
                const float dx = 0.5f * v.x + (c.x - q.x), dy = 0.5f * v.y + (c.y - q.y),
                            dz = 0.5f * v.z + (c.z - q.z);
                const float s = dx * dx + dy * dy + dz * dz;
                if (s < d1) {
                    d2 = d1;
                    d1 = s;
                } else if (s < d2) {
                    d2 = s;
                }
            }
        }
    }
    return visited;
}

TEST(WardFrame, CellularBumpSearchesCellsThenSmoke) {
    vexa_quor_Mtl_Ward m;
    m.u_procedureMapEnable = ward::PROCEDURE_MAP_CELLULAR;
    m.u_procedureMapAmount = 1.0f;
    m.u_procedureMapTiling = Vec3f{2, 1, 1};
    // Points whose fractions put the feature points near and far from the cell walls.
    const Vec3f points[] = {{0.3f, 0.2f, 0.1f}, {1.6f, 3.3f, -2.0f}, {3.4f, 2.6f, 3.15f}};
    for (const Vec3f& P : points) {
        testhost::ScriptedShaderAPI api;
        ShadeState s = physicalState();
        s.position = P;
        Frames f;
        build(m, api, s, f);
        const Vec3f q{(P.x * 2) * 0.285714f, (P.y * 1) * 0.285714f, (P.z * 1) * 0.285714f};
        const std::vector<Vec3f> cells = expectedCells(q, api.cell);
        ASSERT_GE(cells.size(), 1u);
        ASSERT_LT(cells.size(), 27u) << "the lower bounds must prune some cells";
        const auto calls = api.log;
        ASSERT_EQ(calls.size(), cells.size() + 20) << "cells, then 4 smoke points of 5 octaves";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(calls[i].op, "getCellNoise");
            EXPECT_EQ(calls[i].args, (std::vector<float>{cells[i].x, cells[i].y, cells[i].z}));
        }
        for (std::size_t i = cells.size(); i < calls.size(); ++i)
            EXPECT_EQ(calls[i].op, "getNoise3");
        // The first smoke point is p * 100 * 0.0005.
        const auto& first = calls[cells.size()].args;
        EXPECT_EQ(first[0], ((P.x * 2) * 100.0f) * 0.0005f);
        EXPECT_EQ(first[1], (P.y * 100.0f) * 0.0005f);
    }
}

TEST(WardFrame, CellularSearchGoesOnAfterASkippedRow) {
    // All feature points at the far corner of their cell (v = (1, 1, 1)) and q with a large y
    // fraction: after the first slab, the row j = 0 of the next slab is skipped but its row
    // j = 1 is still searched.
    vexa_quor_Mtl_Ward m;
    m.u_procedureMapEnable = ward::PROCEDURE_MAP_CELLULAR;
    m.u_procedureMapAmount = 1.0f;
    testhost::ScriptedShaderAPI api;
    api.cell = [](const Vec3f&) { return Vec3f{1, 1, 1}; };
    ShadeState s = physicalState();
    s.position = Vec3f{0.35f / 0.285714f, 0.9f / 0.285714f, 0.5f / 0.285714f};
    Frames f;
    build(m, api, s, f);
    const auto cells = api.callsOf("getCellNoise");
    bool skippedThenSearched = false;
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const bool newSlab = cells[i].args[0] != cells[i - 1].args[0];
        const float rowOffset = cells[i].args[1] - (std::floor(0.9f) - 0.5f);
        if (newSlab && rowOffset == 1.0f) skippedThenSearched = true;
    }
    EXPECT_TRUE(skippedThenSearched);
}

TEST(WardFrame, NoiseGradientSamplesFourShapedNoisesInOrder) {
    vexa_quor_Mtl_Ward m;
    m.u_procedureMapEnable = ward::PROCEDURE_MAP_NOISE_GRADIENT;
    m.u_procedureMapAmount = 2.0f;
    m.u_procedureMapTiling = Vec3f{1, 2, 3};
    testhost::ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.position = Vec3f{0.5f, -1.5f, 2.0f};
    testhost::setPhysicalVertexInputs(s, Vec3f{0, 2, 0}, Vec3f{1, 0, 0}, Vec2f{0, 0});
    const Vec3f N0{0, 0, 1};
    Frames f;
    build(m, api, s, f, N0);
    const Vec3f p3{((0.5f * 1) * 0.02f) * 10.0f, ((-1.5f * 2) * 0.02f) * 10.0f,
                   ((2.0f * 3) * 0.02f) * 10.0f};
    const std::vector<std::vector<float>> expected = {
        {p3.x, p3.y, p3.z, 0},
        {p3.x + 0.1f * 1, p3.y + 0.1f * 0, p3.z + 0.1f * 0, 0},
        {p3.x + 0.1f * 0, p3.y + 0.1f * 2, p3.z + 0.1f * 0, 0},  // the raw bitangent
        {p3.x + 0.1f * 0, p3.y + 0.1f * 0, p3.z + 0.1f * 1, 0}};
    ASSERT_EQ(api.log.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(api.log[i].op, "getNoise4");
        EXPECT_EQ(api.log[i].args, expected[i]) << i;
    }
    // With a host noise of +1 at every point the four samples agree: no bump.
    testhost::ScriptedShaderAPI constant;
    constant.noise = [](const Vec4f&) { return 1.0f; };
    build(m, constant, s, f, N0);
    EXPECT_VEC3_EQ(f.shading[2], N0);
}

TEST(WardFrame, NoiseBumpKindsAskForTheirOctaves) {
    vexa_quor_Mtl_Ward m;
    m.u_procedureMapAmount = 1.0f;
    // Kind 1: size 1.3 caps the 2 levels at log2(2.6), one sample per evaluation. Kinds 5 to 7:
    // 5 levels of noise type 0, 1 and 2: one, or five, samples per evaluation.
    const struct {
        int kind;
        std::size_t calls;
    } cases[] = {{1, 4}, {5, 4}, {6, 20}, {7, 20}};
    for (const auto& c : cases) {
        m.u_procedureMapEnable = c.kind;
        testhost::ScriptedShaderAPI api;
        ShadeState s = physicalState();
        s.position = Vec3f{0.3f, 0.7f, 0.1f};
        Frames f;
        build(m, api, s, f);
        EXPECT_EQ(api.log.size(), c.calls) << c.kind;
        for (const auto& call : api.log) EXPECT_EQ(call.op, "getNoise4") << c.kind;
    }
    // Kinds outside 1 to 7 and the plain kind make no call and leave N alone.
    for (int kind : {0, 4, 8, -1}) {
        m.u_procedureMapEnable = kind;
        testhost::ScriptedShaderAPI api;
        Frames f;
        build(m, api, physicalState(), f);
        EXPECT_TRUE(api.log.empty()) << kind;
        EXPECT_VEC3_EQ(f.shading[2], (Vec3f{0, 0, 1}));
    }
}

TEST(WardFrame, BandNoiseNeverTiltsTowardsNegativeAxes) {
    vexa_quor_Mtl_Ward m;
    m.u_procedureMapEnable = 5;
    m.u_procedureMapAmount = 1.0f;
    for (float slope : {-4.0f, 4.0f}) {
        testhost::ScriptedShaderAPI api;
        api.noise = [slope](const Vec4f& p) { return std::tanh(slope * (p.x + p.y)); };
        ShadeState s = physicalState();
        s.position = Vec3f{0.001f, 0.002f, 0.0f};
        Frames f;
        build(m, api, s, f);
        // N = (0, 0, 1) + clamped bump: no negative T or B component.
        EXPECT_GE(f.shading[2].x, 0.0f);
        EXPECT_GE(f.shading[2].y, 0.0f);
        EXPECT_GE(f.shading[2].z, 1.0f);
    }
}

TEST(WardFrame, NoiseBumpLeavesNUnnormalised) {
    vexa_quor_Mtl_Ward m;
    m.u_procedureMapEnable = ward::PROCEDURE_MAP_NOISE_GRADIENT;
    m.u_procedureMapAmount = 5.0f;
    testhost::ScriptedShaderAPI api;
    api.noise = [](const Vec4f& p) { return std::sin(40.0f * p.x + 30.0f * p.y); };
    ShadeState s = physicalState();
    s.position = Vec3f{0.3f, 0.4f, 0.0f};
    Frames f;
    build(m, api, s, f);
    const Vec3f& N = f.shading[2];
    EXPECT_GT(std::fabs(std::sqrt(N.x * N.x + N.y * N.y + N.z * N.z) - 1.0f), 1e-3f);
    EXPECT_VEC3_EQ(f.normal0[2], (Vec3f{0, 0, 1}));
    // The frame was rebuilt about the bumped N: B = N x T, both unit length.
    EXPECT_NEAR(dot(f.shading[1], N), 0.0f, 1e-5f);
    EXPECT_NEAR(dot(f.shading[0], f.shading[0]), 1.0f, 1e-6f);
    EXPECT_NEAR(dot(f.shading[1], f.shading[1]), 1.0f, 1e-6f);
}

TEST(WardFrame, PlainKindReorthonormalisesNormal0FrameOnly) {
    vexa_quor_Mtl_Ward m;
    testhost::ScriptedShaderAPI api;
    m.u_anisoRotationValue = 0.7f;
    Frames plain, none;
    build(m, api, physicalState(), none);
    m.u_procedureMapEnable = ward::PROCEDURE_MAP_PLAIN;
    build(m, api, physicalState(), plain);
    expectSameFrame(plain.shading, none.shading);
    for (int i = 0; i < 3; ++i) EXPECT_VEC3_NEAR(plain.normal0[i], none.normal0[i], 1e-6f);
}

TEST(WardFrame, AnisotropyRotationTurnsBothFrames) {
    vexa_quor_Mtl_Ward m;
    testhost::ScriptedShaderAPI api;
    m.u_anisoRotationValue = 1.5707964f;
    Frames f;
    build(m, api, physicalState(), f);
    for (const Frame* fr : {&f.shading, &f.normal0}) {
        EXPECT_VEC3_NEAR((*fr)[0], (Vec3f{0, 1, 0}), 1e-6f);
        EXPECT_VEC3_NEAR((*fr)[1], (Vec3f{-1, 0, 0}), 1e-6f);
    }
    // Map enabled but unbound: angle 0, whatever the value says.
    m.u_anisoRotationMapEnable = true;
    build(m, api, physicalState(), f);
    EXPECT_VEC3_EQ(f.shading[0], (Vec3f{1, 0, 0}));
    EXPECT_VEC3_EQ(f.normal0[1], (Vec3f{0, 1, 0}));
}

}  // namespace
}  // namespace oxa
