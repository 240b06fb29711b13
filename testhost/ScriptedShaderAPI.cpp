/*
 * Plays the host for a shader under test: each interface call appends an ApiCall to the log and
 * then answers from a public field, a replaceable function or the random source. Answers set by
 * fields do not depend on the arguments, while noise, lattice and cell answers are computed from
 * the point asked for. The query methods read the same log, which grows until it is cleared. Light
 * samples have to be set before the shader asks for them, or it gets a null list.
 */
#include "testhost/ScriptedShaderAPI.h"

#include <cmath>
#include <cstdint>

#include "testhost/FloatBits.h"

namespace oxa {
namespace testhost {

namespace {

// Flattens a vector into x, y, z, which fixes the argument positions that tests index in
// ApiCall::args.
void push(std::vector<float>& a, const Vec3f& v) {
    a.push_back(v.x);
    a.push_back(v.y);
    a.push_back(v.z);
}

// Mixes the bits by xor-shifts and odd multiplications, steps that can each be undone, so
// different inputs never collide. Zero maps to zero.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

}  // namespace

float hashToUnit(float x, float y, float z) {
    // Nesting makes the result depend on the order of the coordinates. The added constant matters
    // at the origin: mix keeps 0 at 0, so without it (0, 0, 0) would hash to 0.
    const std::uint32_t h = mix(bitsOf(x) ^ mix(bitsOf(y) ^ mix(bitsOf(z) + 0x9e3779b9U)));
    // The top 24 bits fit a float exactly, so the result stays below 1: h = 0x80000000 gives
    // 8388608 / 16777216 = 0.5.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

// Sum of a few incommensurate waves: smooth, cheap and bounded by 1.
float smoothNoise(const Vec4f& p) {
    // The phase offsets keep the origin from being a zero of the noise; there the result is about
    // 0.665.
    const float a = std::sin(1.37f * p.x + 2.11f * p.y + 0.53f * p.z + 0.71f * p.w + 0.3f);
    const float b = std::sin(0.61f * p.x - 1.73f * p.y + 2.29f * p.z - 1.19f * p.w + 1.1f);
    const float c = std::sin(-2.03f * p.x + 0.47f * p.y + 1.31f * p.z + 1.67f * p.w + 2.2f);
    return (a + b + c) * (1.0f / 3.0f);
}

ScriptedShaderAPI::ScriptedShaderAPI() {
    noise = smoothNoise;
    lattice = [](const Vec3f& p) { return 2.0f * hashToUnit(p.x, p.y, p.z) - 1.0f; };
    // Each component hashes a rotated point, and the shifts of 17 and 31 keep the three inputs
    // distinct even where x, y and z are equal.
    cell = [](const Vec3f& p) {
        return Vec3f{hashToUnit(p.x, p.y, p.z), hashToUnit(p.y, p.z, p.x + 17.0f),
                     hashToUnit(p.z, p.x, p.y + 31.0f)};
    };
}

// Replaces the whole list, so pointers handed out earlier must not be used afterwards. An empty
// list makes lightSamples() return null.
void ScriptedShaderAPI::setLightSamples(const std::vector<LightSpec>& specs) {
    // The vector gets its full size before any links are made; growing it later could move the
    // elements and leave the next pointers dangling.
    samples_.assign(specs.size(), LightSample{});
    for (std::size_t i = 0; i < specs.size(); ++i) {
        samples_[i].direction = specs[i].direction;
        samples_[i].weight = specs[i].weight;
        samples_[i].radiance = specs[i].radiance;
        samples_[i].kind = specs[i].kind;
        samples_[i].next = i + 1 < specs.size() ? &samples_[i + 1] : nullptr;
    }
}

std::vector<std::string> ScriptedShaderAPI::ops() const {
    std::vector<std::string> out;
    for (const ApiCall& c : log) out.push_back(c.op);
    return out;
}

std::vector<std::string> ScriptedShaderAPI::opsWithNanArguments() const {
    std::vector<std::string> out;
    for (const ApiCall& c : log)
        for (float a : c.args)
            if (std::isnan(a)) {
                out.push_back(c.op);
                // One NaN is enough, so a call is listed once however many of its arguments are
                // NaN.
                break;
            }
    return out;
}

std::vector<ApiCall> ScriptedShaderAPI::callsOf(const std::string& op) const {
    std::vector<ApiCall> out;
    for (const ApiCall& c : log)
        if (c.op == op) out.push_back(c);
    return out;
}

// The flags are logged as a float at index 0, with P at 1 to 3 and N at 4 to 6. The full list
// comes back whatever the flags are.
const LightSample* ScriptedShaderAPI::getLightSamples(int flags, const Vec3f& P, const Vec3f& N) {
    ApiCall c{"getLightSamples", {static_cast<float>(flags)}};
    push(c.args, P);
    push(c.args, N);
    log.push_back(c);
    return lightSamples();
}

Vec3f ScriptedShaderAPI::getAmbientLight(const Vec3f& P, const Vec3f& N) {
    ApiCall c{"getAmbientLight", {}};
    push(c.args, P);
    push(c.args, N);
    log.push_back(c);
    return ambientLight;
}

Vec3f ScriptedShaderAPI::traceShadow(const Vec3f& P, const Vec3f& lightPoint) {
    ApiCall c{"traceShadow", {}};
    push(c.args, P);
    push(c.args, lightPoint);
    log.push_back(c);
    return shadow;
}

Vec4f ScriptedShaderAPI::traceReflection(const Vec3f& P, const Vec3f& dir, float importance) {
    ApiCall c{"traceReflection", {}};
    push(c.args, P);
    push(c.args, dir);
    c.args.push_back(importance);
    log.push_back(c);
    return reflection;
}

Vec4f ScriptedShaderAPI::traceTransmission(const Vec3f& P, const Vec3f& dir, float importance) {
    ApiCall c{"traceTransmission", {}};
    push(c.args, P);
    push(c.args, dir);
    c.args.push_back(importance);
    log.push_back(c);
    return transmissionTrace;
}

Vec4f ScriptedShaderAPI::traceGlossyReflection(const Vec3f& P, const Vec3f& dir, float roughness,
                                               float importance) {
    ApiCall c{"traceGlossyReflection", {}};
    push(c.args, P);
    push(c.args, dir);
    c.args.push_back(roughness);
    c.args.push_back(importance);
    log.push_back(c);
    return glossyReflection;
}

Vec4f ScriptedShaderAPI::traceAnisotropicReflection(const Vec3f& P, const Vec3f& dir,
                                                    const Vec3f& U, const Vec3f& V,
                                                    float roughnessU, float roughnessV,
                                                    float importance) {
    // Logs 15 values: P from index 0, dir from 3, U from 6, V from 9, then the two roughnesses at
    // 12 and 13 and importance at 14.
    ApiCall c{"traceAnisotropicReflection", {}};
    push(c.args, P);
    push(c.args, dir);
    push(c.args, U);
    push(c.args, V);
    c.args.push_back(roughnessU);
    c.args.push_back(roughnessV);
    c.args.push_back(importance);
    log.push_back(c);
    return anisotropicReflection;
}

Vec4f ScriptedShaderAPI::traceGlossyRefraction(const Vec3f& P, const Vec3f& dir, float roughness,
                                               float importance) {
    ApiCall c{"traceGlossyRefraction", {}};
    push(c.args, P);
    push(c.args, dir);
    c.args.push_back(roughness);
    c.args.push_back(importance);
    log.push_back(c);
    return glossyRefraction;
}

Vec3f ScriptedShaderAPI::getOcclusion(const Vec3f& P, const Vec3f& N, float importance) {
    ApiCall c{"getOcclusion", {}};
    push(c.args, P);
    push(c.args, N);
    c.args.push_back(importance);
    log.push_back(c);
    return occlusion;
}

Vec3f ScriptedShaderAPI::getIndirectDiffuse(const Vec3f& P, const Vec3f& N, float importance) {
    ApiCall c{"getIndirectDiffuse", {}};
    push(c.args, P);
    push(c.args, N);
    c.args.push_back(importance);
    log.push_back(c);
    return indirectDiffuse;
}

// Queued values are returned as they are, with no range check, and leave the generator state
// untouched, so the generated sequence starts at the same place however many values were queued.
float ScriptedShaderAPI::nextRandom() {
    if (!randoms.empty()) {
        const float r = randoms.front();
        randoms.pop_front();
        return r;
    }
    // This xorshift step would stay at zero for ever from a zero state, so the seed must be
    // nonzero.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    return static_cast<float>(rng_ >> 40) * (1.0f / 16777216.0f);
}

// Having no arguments, the random calls log the values they hand out instead.
float ScriptedShaderAPI::getRandom1() {
    const float r = nextRandom();
    log.push_back(ApiCall{"getRandom1", {r}});
    return r;
}

Vec2f ScriptedShaderAPI::getRandom2() {
    // x is drawn before y, so a queue of 0.25, 0.75 answers (0.25, 0.75) and leaves one log entry.
    const float x = nextRandom();
    const float y = nextRandom();
    log.push_back(ApiCall{"getRandom2", {x, y}});
    return Vec2f{x, y};
}

float ScriptedShaderAPI::getNoise1(float x) {
    log.push_back(ApiCall{"getNoise1", {x}});
    return noise(Vec4f{x, 0.0f, 0.0f, 0.0f});
}

float ScriptedShaderAPI::getNoise2(const Vec2f& p) {
    log.push_back(ApiCall{"getNoise2", {p.x, p.y}});
    return noise(Vec4f{p.x, p.y, 0.0f, 0.0f});
}

float ScriptedShaderAPI::getNoise3(const Vec3f& p) {
    log.push_back(ApiCall{"getNoise3", {p.x, p.y, p.z}});
    return noise(Vec4f{p.x, p.y, p.z, 0.0f});
}

float ScriptedShaderAPI::getNoise4(const Vec4f& p) {
    log.push_back(ApiCall{"getNoise4", {p.x, p.y, p.z, p.w}});
    return noise(p);
}

float ScriptedShaderAPI::getLatticeValue(const Vec3f& latticePoint) {
    log.push_back(ApiCall{"getLatticeValue", {latticePoint.x, latticePoint.y, latticePoint.z}});
    return lattice(latticePoint);
}

Vec3f ScriptedShaderAPI::getCellNoise(const Vec3f& cellCentre) {
    log.push_back(ApiCall{"getCellNoise", {cellCentre.x, cellCentre.y, cellCentre.z}});
    return cell(cellCentre);
}

}  // namespace testhost
}  // namespace oxa
