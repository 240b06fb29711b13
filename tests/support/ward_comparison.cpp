/*
 * Sets up the fixed host for a comparison and judges two recorded runs against each other.
 * expectSameRun drops the variant's graph calls, hands the rest to expectSameCalls or compares
 * operation names alone, then compares the final states. sameCalls applies the same test as
 * expectSameCalls but returns the answer and records no test failure.
 */
#include "support/ward_comparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "testhost/StateBuilder.h"

namespace oxa {
namespace test {

std::vector<std::string> MethodRun::ops() const {
    std::vector<std::string> r;
    for (const testhost::ApiCall& c : log) r.push_back(c.op);
    return r;
}

// Both runs of a pair need the same noise here, or a difference between the hosts would look like
// a difference between the materials.
void prepareComparisonHost(testhost::ScriptedShaderAPI& api, const HostNoise& noise) {
    const float l = std::sqrt(0.2f * 0.2f + 0.1f * 0.1f + 1.0f);
    api.setLightSamples(
        {testhost::LightSpec{Vec3f{0.2f / l, 0.1f / l, 1.0f / l}, 1, Vec3f{1, 1, 1}}});
    api.ambientLight = Vec3f{0.1f, 0.2f, 0.3f};
    api.randoms = {0.7f, 0.3f, 0.6f, 0.2f};
    api.transmissionTrace = Vec4f{0.5f, 0.4f, 0.3f, 1};
    api.glossyReflection = Vec4f{0.2f, 0.3f, 0.4f, 1};
    api.noise = noise;
}

namespace {

// Bytes are compared, so 0 and -0 differ while identical NaNs match. Empty lists never reach
// memcmp, since their data pointer may be null.
bool sameArguments(const testhost::ApiCall& a, const testhost::ApiCall& b) {
    return a.args.size() == b.args.size() &&
           (a.args.empty() ||
            std::memcmp(a.args.data(), b.args.data(), a.args.size() * sizeof(float)) == 0);
}

}  // namespace

bool sameCalls(const std::vector<testhost::ApiCall>& a, const std::vector<testhost::ApiCall>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].op != b[i].op || !sameArguments(a[i], b[i])) return false;
    return true;
}

void expectSameCalls(const std::vector<testhost::ApiCall>& a,
                     const std::vector<testhost::ApiCall>& b, const std::string& where) {
    // A length mismatch leaves only this function, so expectSameRun still goes on to compare the
    // states.
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].op, b[i].op) << where << " call " << i;
        EXPECT_TRUE(sameArguments(a[i], b[i])) << where << " call " << i << " " << a[i].op;
    }
}

void expectSameRun(const MethodRun& variant, const MethodRun& ward, const Comparison& c,
                   const std::string& where) {
    std::vector<testhost::ApiCall> own;
    for (const testhost::ApiCall& call : variant.log)
        if (!c.isGraphCall || !c.isGraphCall(call)) own.push_back(call);
    // A graph call by the Ward material would stay in its log while the variant's was removed, so
    // it is reported here by name.
    if (c.isGraphCall) {
        for (const testhost::ApiCall& call : ward.log) {
            EXPECT_FALSE(c.isGraphCall(call)) << where << " " << call.op;
        }
    }
    if (c.withArguments) {
        expectSameCalls(own, ward.log, where);
    } else {
        std::vector<std::string> a, b;
        for (const testhost::ApiCall& call : own) a.push_back(call.op);
        for (const testhost::ApiCall& call : ward.log) b.push_back(call.op);
        EXPECT_EQ(a, b) << where;
    }
    EXPECT_EQ(testhost::changedFields(variant.state, ward.state), std::vector<std::string>{})
        << where;
}

}  // namespace test
}  // namespace oxa
