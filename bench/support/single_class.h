// What the benchmarks of single classes (bench_ward, bench_metal, bench_variants_*, ...) share:
// the hit a material is shaded at, instances made once and never released, the Ward family's
// usual settings and graph nodes, and the registration of one timed call.
#pragma once

#include <string>
#include <vector>

#include "support/harness.h"

namespace oxa {
namespace bench {

// The hit the benchmarks of single materials shade: the stand-in host's state with the physical
// vertex inputs of a surface whose bitangent is y and tangent x at uv (0.25, 0.75), and a ray
// going down into it at a point off the origin.
ShadeState materialHit();

// Registers `name`: `call` at `state`, each run on a null host of its own with four light
// samples.
benchmark::internal::Benchmark* addCall(const std::string& name, const Call& call,
                                        const ShadeState& state);

// Registers `name`: `method` of `shader` at `state`, as addCall does.
benchmark::internal::Benchmark* addMethod(const std::string& name, const IShaderBase& shader,
                                          Method method, const ShadeState& state);

// For each method in turn, "<prefix><method>/defaults" on `plain` and "<prefix><method><suffix>"
// on `set`, both at `state`.
void addDefaultsAndSet(const std::string& prefix, const std::vector<Method>& methods,
                       const IShaderBase& plain, const IShaderBase& set, const std::string& suffix,
                       const ShadeState& state);

// The methods most material benchmarks measure, in the order they are registered.
const std::vector<Method>& shadeSampleTransfer();

// A default-constructed instance of M, made once.
template <class M>
const M& atDefaults() {
    static const M* m = new M();
    return *m;
}

// An instance of M as SetUp leaves it, made once.
template <class M, void (*SetUp)(M&)>
const M& setUpBy() {
    static const M* m = [] {
        auto* x = new M();
        SetUp(*x);
        return x;
    }();
    return *m;
}

// addDefaultsAndSet on the instance of M at its defaults and the one SetUp leaves.
template <class M, void (*SetUp)(M&)>
void addDefaultsAndSetUp(const std::string& prefix, const std::vector<Method>& methods,
                         const std::string& suffix, const ShadeState& state) {
    addDefaultsAndSet(prefix, methods, atDefaults<M>(), setUpBy<M, SetUp>(), suffix, state);
}

// The Ward lobes of the set-up variants: a warm diffuse colour, rough and anisotropic.
template <class M>
void wardLobes(M& m) {
    m.u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
    m.u_roughValue = 0.2f;
    m.u_anisotropyValue = 0.5f;
}

// Both normal slots on, the second at half the first's amount.
template <class M>
void bothNormalSlots(M& m) {
    m.u_normal0MapEnable = true;
    m.u_normal1MapEnable = true;
    m.u_normal0Amount = 0.1f;
    m.u_normal1Amount = 0.05f;
}

// A bitmap node of a graph reading the shared constant texture, untransformed.
#define OXA_BENCH_BITMAP_NODE(m, node, amount_, gain_)                                          \
    do {                                                                                        \
        (m).node##_xform = ::oxa::bench::identity4();                                           \
        (m).node##_texture = ::oxa::TextureSampler2D{&::oxa::bench::constantTexture2D(), 1, 0}; \
        (m).node##_amount = (amount_);                                                          \
        (m).node##_gain = (gain_);                                                              \
    } while (false)

// The diffuse colour as a noise over two bitmap nodes, the second at half amount and reddened.
template <class M>
void noiseOverBitmapsDiffuse(M& m) {
    m._ward_diffuse_color_Noise_xform = identity4();
    m._ward_diffuse_color_Noise_size = 0.5f;
    m._ward_diffuse_color_Noise_thresholdHigh = 1.0f;
    OXA_BENCH_BITMAP_NODE(m, _ward_diffuse_color_Noise_color1_UnifiedBitmap, 1.0f,
                          (Vec3f{1, 1, 1}));
    OXA_BENCH_BITMAP_NODE(m, _ward_diffuse_color_Noise_color2_UnifiedBitmap, 0.5f,
                          (Vec3f{1, 0.5f, 0.5f}));
}

}  // namespace bench
}  // namespace oxa
