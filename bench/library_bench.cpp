// Cost per call of the shared shading routines: the Ward lobe and its sampling, the noise
// texture by octave count, and the lattice noise, on the null host.
#include <benchmark/benchmark.h>

#include <cmath>

#include "library/lattice_noise.h"
#include "library/noise.h"
#include "library/ward_brdf.h"
#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace {

using namespace oxa;

// Eight incident and outgoing directions around the lobe, so the branch pattern is not fixed.
struct Directions {
    Vec3f I[8], L[8];
    Directions() {
        for (int i = 0; i < 8; ++i) {
            const float a = 0.7853982f * static_cast<float>(i);
            const float s = 0.15f + 0.08f * static_cast<float>(i);
            const float c = std::sqrt(1.0f - s * s);
            I[i] = Vec3f{s * std::cos(a), s * std::sin(a), -c};
            L[i] = Vec3f{-s * std::cos(a + 0.3f), -s * std::sin(a + 0.3f), c};
        }
    }
};

const Vec3f kDiffuse{0.4f, 0.3f, 0.2f};
const Vec3f kSpecular{0.6f, 0.6f, 0.6f};

void wardEval(benchmark::State& st) {
    const Directions d;
    const ShadeState state = testhost::makeState();
    int i = 0;
    for (auto _ : st) {
        // No host is built for this loop. If f_ward ever comes to use its API pointer, a
        // NullShaderAPI is needed here, as in noiseTexture.
        Vec3f r = f_ward(nullptr, state, d.I[i], d.L[i], kDiffuse, kSpecular, 0.2f, 0.4f);
        benchmark::DoNotOptimize(r);
        // The mask wraps 7 back to 0; it works because the table length is a power of two.
        i = (i + 1) & 7;
    }
}

void wardSample(benchmark::State& st) {
    const Directions d;
    const ShadeState state = testhost::makeState();
    unsigned k = 1;
    int i = 0;
    for (auto _ : st) {
        // Unsigned overflow wraps by definition, so the sequence is the same in every run. The
        // shift leaves 24 bits, which a float holds exactly, and the scale by 2^-24 keeps u below
        // 1: the first k is 1015568748, whose top bits 3967065 give u.x of about 0.236.
        k = k * 1664525u + 1013904223u;
        const Vec2f u{static_cast<float>(k >> 8) * (1.0f / 16777216.0f),
                      static_cast<float>((k * 747796405u) >> 8) * (1.0f / 16777216.0f)};
        Vec3f value{0, 0, 0}, L{0, 0, 0};
        float pdf = -1.0f;
        f_ward_sample_glossy_lobe(nullptr, state, d.I[i], kDiffuse, kSpecular, 0.2f, 0.4f, u, value,
                                  L, pdf);
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(L);
        benchmark::DoNotOptimize(pdf);
        i = (i + 1) & 7;
    }
}

void noiseTexture(benchmark::State& st) {
    const float levels = static_cast<float>(st.range(0));
    testhost::NullShaderAPI api;
    const ShadeState state = testhost::makeState();
    Vec3f p{0.3f, 1.7f, -2.2f};
    for (auto _ : st) {
        float v = f_noiseFunction(&api, state, p, levels, 0.05f, NOISE_MEAN, NOISE_TYPE_FRACTAL,
                                  1.5f, 0.2f, 0.9f, 0.1256065f);
        benchmark::DoNotOptimize(v);
        // Moving the point gives the next iteration a new input, so the call cannot be folded into
        // one repeated result.
        p.x += 0.001f;
    }
}

void latticeNoise(benchmark::State& st) {
    testhost::NullShaderAPI api;
    const ShadeState state = testhost::makeState();
    float x = 0.37f;
    for (auto _ : st) {
        float gx, gy, gz;
        float v = f_vexa_noise_3d_grad(&api, state, x, 2.4f, -5.1f, gx, gy, gz);
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(gx);
        benchmark::DoNotOptimize(gy);
        benchmark::DoNotOptimize(gz);
        x += 0.013f;
    }
}

// The initialiser runs during static initialisation, so the benchmarks are known before main
// starts running them.
[[maybe_unused]] const bool registered = [] {
    bench::configure(benchmark::RegisterBenchmark("library/f_ward", wardEval));
    bench::configure(benchmark::RegisterBenchmark("library/f_ward_sample_glossy_lobe", wardSample));
    // configure hands back the pointer it was given, so the arguments chain onto it; each one
    // reaches noiseTexture through st.range(0).
    bench::configure(benchmark::RegisterBenchmark("library/f_noiseFunction", noiseTexture))
        ->ArgName("octaves")
        ->Arg(1)
        ->Arg(4)
        ->Arg(16);
    bench::configure(benchmark::RegisterBenchmark("library/f_vexa_noise_3d_grad", latticeNoise));
    return true;
}();

}  // namespace
