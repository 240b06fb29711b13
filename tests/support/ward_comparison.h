// The comparison of a Ward variant with the Ward material: the four methods run on one scripted
// host, on an entering and a leaving hit, and the variant must write the Ward material's record
// bit for bit and make its host calls, once the variant's own graph calls are taken out. The
// Ward material is set up by the test to stand for the graph (a texture holding the graph
// colour, say).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace test {

enum WardMethod { kShade, kTransmission, kTransfer, kSample };
constexpr const char* kWardMethodNames[] = {"shade", "transmission", "transfer", "sample"};

using HostNoise = std::function<float(const Vec4f&)>;

struct MethodRun {
    std::vector<testhost::ApiCall> log;
    ShadeState state;
    std::vector<std::string> ops() const;
};

// The host every comparison runs on: one light sample, an ambient light, a fixed cycle of
// random numbers, traced colours, and `noise` for every noise request.
void prepareComparisonHost(testhost::ScriptedShaderAPI& api, const HostNoise& noise);

// One method on one request.
template <class M>
MethodRun runWardMethod(const M& m, int method, const ShadeState& request, const HostNoise& noise) {
    testhost::ScriptedShaderAPI api;
    prepareComparisonHost(api, noise);
    ShadeState s = request;
    if (method == kShade) m.shade(&api, s);
    if (method == kTransmission) m.transmission(&api, s);
    if (method == kTransfer) m.transfer(&api, s);
    if (method == kSample) m.sample(&api, s);
    return MethodRun{api.log, s};
}

struct Comparison {
    std::function<ShadeState(bool entering)> request;
    HostNoise noise;
    // The variant's own graph calls, taken out of its log before the logs are compared; the
    // Ward material must make none of them.
    std::function<bool(const testhost::ApiCall&)> isGraphCall;
    bool withArguments = true;  // compare the calls' arguments too, bit for bit
    std::string what;
};

// The same operations with the same arguments, bit for bit, in the same order.
bool sameCalls(const std::vector<testhost::ApiCall>& a, const std::vector<testhost::ApiCall>& b);
void expectSameCalls(const std::vector<testhost::ApiCall>& a,
                     const std::vector<testhost::ApiCall>& b, const std::string& where);

// One run of each against the other.
void expectSameRun(const MethodRun& variant, const MethodRun& ward, const Comparison& c,
                   const std::string& where);

// Every method on entering and leaving hits; returns the variant's runs, entering first, in
// method order.
template <class V, class W>
std::vector<MethodRun> expectSameAsWard(const V& variant, const W& ward, const Comparison& c) {
    std::vector<MethodRun> runs;
    for (bool entering : {true, false}) {
        for (int method = 0; method < 4; ++method) {
            const ShadeState request = c.request(entering);
            MethodRun v = runWardMethod(variant, method, request, c.noise);
            const MethodRun w = runWardMethod(ward, method, request, c.noise);
            expectSameRun(v, w, c,
                          c.what + (c.what.empty() ? "" : " ") + kWardMethodNames[method] +
                              (entering ? " entering" : " leaving"));
            runs.push_back(std::move(v));
        }
    }
    return runs;
}

}  // namespace test
}  // namespace oxa
