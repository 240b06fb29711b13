/*
 * Feeds pseudo-random or fuzzer-supplied bytes to one shader class and checks what each call does.
 * The constructor creates the instance, its parameter layout and the outputs allowed for each
 * method; run() then decodes a request, applies its parameters, makes the call and compares the
 * state and instance with what they were before. A table of host preconditions serves tame mode in
 * two ways: some rows repair the request before the call, others excuse a non-finite result
 * afterwards. The request, log and snapshot buffers are members reused from call to call, so one
 * harness handles one call at a time.
 */
#include "tools/fuzz/Harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "support/alloc_counter.h"
#include "testhost/ByteSource.h"
#include "testhost/Methods.h"
#include "testhost/RequestText.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace fuzz {

namespace {

using testhost::ClassLayout;
using testhost::ParamKind;
using testhost::ParamSlot;
using testhost::Request;

// The bytes of the request's parameter, or null.
const unsigned char* valueOf(const ClassLayout& layout, const Request& r, const char* name,
                             ParamKind kind) {
    // Name and kind must both match, so a parameter declared with another kind counts as absent.
    // The pointer leads into r.values and holds only as long as that buffer is not resized.
    for (const ParamSlot& p : layout.params)
        if (p.name == name && p.kind == kind) return r.values.data() + p.valueOffset;
    return nullptr;
}

// An absent parameter reads as false, which lets the predicates below ask for a switch that a
// class may not have.
bool boolOf(const ClassLayout& layout, const Request& r, const char* name) {
    const unsigned char* v = valueOf(layout, r, name, ParamKind::Bool);
    return v != nullptr && v[0] != 0;
}

float floatOf(const ClassLayout& layout, const Request& r, const char* name) {
    const unsigned char* v = valueOf(layout, r, name, ParamKind::Float);
    float f = 0.0f;
    // The value sits in a plain byte buffer, so it is copied out rather than read through a float
    // pointer, which could break alignment and aliasing rules. An absent parameter stays 0.
    if (v != nullptr) std::memcpy(&f, v, sizeof f);
    return f;
}

std::int32_t intOf(const ClassLayout& layout, const Request& r, const char* name) {
    const unsigned char* v = valueOf(layout, r, name, ParamKind::Int);
    std::int32_t i = 0;
    if (v != nullptr) std::memcpy(&i, v, sizeof i);
    return i;
}

// A host that enables the background's tone mapping sets its whole group and the camera group
// to working values first: the divisors away from zero, the camera's image plane and focal
// distance positive. The values drawn stay where they already are sound.
void keepToneMappingGroup(const ClassLayout& layout, Request& r) {
    // Without the switch, or with it off, the group is left exactly as drawn, so unusual values
    // still reach the shader when the mapping is disabled.
    if (!boolOf(layout, r, "u_tm_enabled")) return;
    auto atLeast = [&](const char* name, ParamKind kind, int n, float lo) {
        // valueOf returns a const pointer, but r itself is not const here, so writing through the
        // cast is allowed.
        auto* at = const_cast<unsigned char*>(valueOf(layout, r, name, kind));
        if (at == nullptr) return;
        for (int i = 0; i < n; ++i) {
            float v;
            std::memcpy(&v, at + 4 * i, sizeof v);
            // With lo = 0.25, a draw of -2 becomes 2.25 and 0.1 becomes 0.35, while 0.25 and above
            // stay. Adding the magnitude keeps the repaired values varied instead of gathering
            // them all at the bound.
            if (!(v >= lo)) v = lo + std::fabs(v);  // a tame draw is finite
            std::memcpy(at + 4 * i, &v, sizeof v);
        }
    };
    atLeast("u_tm_exposure", ParamKind::Float, 1, 0.25f);
    atLeast("u_tm_whiteColor", ParamKind::Vec3f, 3, 0.25f);
    atLeast("u_tm_saturation", ParamKind::Float, 1, 0.25f);
    atLeast("u_tm_gamma", ParamKind::Float, 1, 0.25f);
    atLeast("u_cam_imagePlaneWidth", ParamKind::Float, 1, 0.25f);
    atLeast("u_cam_imagePlaneHeight", ParamKind::Float, 1, 0.25f);
    atLeast("u_cam_focalDistance", ParamKind::Float, 1, 0.25f);
}

// The thin glass divides its reflectance by "u_level" unguarded: a host keeps it positive.
void keepLevelPositive(const ClassLayout& layout, Request& r) {
    auto* at = const_cast<unsigned char*>(valueOf(layout, r, "u_level", ParamKind::Float));
    if (at == nullptr) return;
    float v;
    std::memcpy(&v, at, sizeof v);
    // Zero, negative values and NaN all fail the comparison and are replaced. A tiny positive
    // level is kept, which is why a large power of the transmittance still needs its own row in
    // the table.
    if (!(v > 0.0f)) v = 1.0f;  // the default
    std::memcpy(at, &v, sizeof v);
}

// The pearl term raises the viewing cosine (-rayDir).normal to a non-integer power: a hit seen
// from behind makes it not a number.
bool pearlSeenFromBehind(const ClassLayout& layout, const Request& r) {
    // With rayDir and normal both (0, 0, 1), cv is -1 and the result is excused if "u_pearl" is
    // above 0. A grazing hit with cv equal to 0 is not excused; the negated comparison also takes
    // in a cv that is NaN.
    const ShadeState& s = r.state;
    const float cv =
        -((s.rayDir.x * s.normal.x + s.rayDir.y * s.normal.y) + s.rayDir.z * s.normal.z);
    return intOf(layout, r, "u_pearl") > 0 && !(cv >= 0.0f);
}

// The thin glass's transmission highlight has equal indices on both sides: toward the straight-
// through direction its half vector vanishes and the term grows without bound.
bool along(const Vec3f& a, const Vec3f& b) {
    // Compares the squared cosine with 1 - 1e-6, which needs no square root or unit vectors and
    // accepts an angle of up to about 0.001 radian. For a = (0, 0, 2) and b = (0, 0, 3), d is 6
    // and 36 passes against about 35.99996. The test d > 0 is needed because squaring loses the
    // sign: an opposite direction would pass otherwise, and so would a zero vector.
    const float d = (a.x * b.x + a.y * b.y) + a.z * b.z;
    const float la = (a.x * a.x + a.y * a.y) + a.z * a.z;
    const float lb = (b.x * b.x + b.y * b.y) + b.z * b.z;
    return d > 0.0f && d * d >= (la * lb) * (1.0f - 1.0e-6f);
}

// The layout goes unused but keeps the signature that the predicates in the table share.
bool scatterStraightThrough(const ClassLayout&, const Request& r) {
    return along(r.state.rayDir, r.state.scatterDir);
}

bool lightStraightThrough(const ClassLayout&, const Request& r) {
    // One sample along the ray is enough to excuse the result, as the shaded output may take in
    // its term. Samples of the diffuse-only kind are passed over, and a request without lights is
    // never excused.
    for (int i = 0; i < r.lightCount; ++i)
        if (r.lights[i].kind != LIGHT_KIND_DIFFUSE_ONLY &&
            along(r.state.rayDir, r.lights[i].direction))
            return true;
    return false;
}

// A transmittance above 1 (amount times texel) makes the glass amplify: the solid glass's factor
// 10^(d * -log(m) / coef) grows without bound over long paths and small coefficients, the thin
// glass's m^(1 / "u_level") over small levels.
bool glassAmplifies(const ClassLayout& layout, const Request& r) {
    // Two classes share this predicate, but only the solid glass has the extra conditions: its
    // result is excused just when the ray is not entering and the falloff is enabled. For the
    // other class, the map switch and the amount decide alone. An amount of exactly 1 is not
    // excused.
    const bool solid = layout.name == "vexa_quor_Mtl_Dielectric";
    if (solid && (r.state.entering || !boolOf(layout, r, "u_falloffEnable"))) return false;
    return boolOf(layout, r, "u_transmittanceMapEnable") &&
           floatOf(layout, r, "u_transmittanceAmount") > 1.0f;
}

// An empty list means that the method may change no field at all, so a method missing from the
// contract gets the strictest check rather than none.
std::vector<std::string> outputsOf(const testhost::ClassContract* c, const char* method) {
    if (c == nullptr) return {};
    for (const testhost::MethodOutputs& m : c->outputs)
        if (m.method == method) return m.fields;
    return {};
}

}  // namespace

// The one list of what a tame host must know, each entry with the README host note it follows.
const std::vector<HostPrecondition>& hostPreconditions() {
    // Each row sets exactly one of its last two entries: a function that repairs the request, or a
    // predicate that excuses the named outputs. A null method stands for every method of the
    // class. Class, method and output names are matched as text, so a renamed class or field
    // silently loses its row unless the row is changed too.
    static const std::vector<HostPrecondition> list = {
        // Kept: a tame host sets the group before it enables the mapping.
        {"SimpleBackground",
         "shade",
         {},
         "SimpleBackground's tone mapping divides by \"u_tm_saturation\", \"u_tm_exposure\", each "
         "\"u_tm_whiteColor\" component and the image size as they are: a host sets that group "
         "and the camera group before it enables the mapping",
         keepToneMappingGroup,
         nullptr},
        // Kept: the level is a divisor the host must keep positive.
        {"vexa_quor_Mtl_Glazing",
         nullptr,
         {},
         "vexa_quor_Mtl_Glazing divides \"u_reflectance\" squared by \"u_level\" unguarded: a host "
         "keeps \"u_level\" positive",
         keepLevelPositive,
         nullptr},
        // Excused: a back-facing hit is a request a sound host sends.
        {"vexa_quor_Mtl_MetallicPaint",
         "shade",
         {"shadeResult"},
         "vexa_quor_Mtl_MetallicPaint's pearl term (\"u_pearl\" > 0) at a hit seen from behind "
         "(rayDir.normal > 0) is not a number",
         nullptr,
         pearlSeenFromBehind},
        // Excused: the amount is a free scale of the texel.
        {"vexa_quor_Mtl_Dielectric",
         nullptr,
         {"shadeResult", "scatterBsdf"},
         "vexa_quor_Mtl_Dielectric's absorption through the transmittance map with an amount "
         "above 1 amplifies along the path and may overflow to infinity",
         nullptr,
         glassAmplifies},
        {"vexa_quor_Mtl_Glazing",
         "transfer",
         {"scatterBsdf"},
         "vexa_quor_Mtl_Glazing's transfer toward the straight-through direction (scatterDir along "
         "rayDir) meets the singular point of its transmission highlight: infinity",
         nullptr,
         scatterStraightThrough},
        {"vexa_quor_Mtl_Glazing",
         "shade",
         {"shadeResult"},
         "vexa_quor_Mtl_Glazing's highlight of a light sample in the straight-through direction "
         "(its direction along rayDir) meets the same singular point: infinity",
         nullptr,
         lightStraightThrough},
        {"vexa_quor_Mtl_Glazing",
         nullptr,
         {"shadeResult", "transmissionResult", "scatterBsdf"},
         "vexa_quor_Mtl_Glazing's transmittance map raised to 1 / \"u_level\" with an amount above "
         "1 "
         "may overflow to infinity for a small level",
         nullptr,
         glassAmplifies},
    };
    return list;
}

// There is no default case, so a compiler that checks enum switches can point out an enumerator
// added without a name. The final return covers values outside the enumeration.
const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::None:
            return "none";
        case Fault::OutsideOutputs:
            return "write outside the method's outputs";
        case Fault::InstanceChanged:
            return "write to the instance";
        case Fault::Allocation:
            return "heap allocation";
        case Fault::NonFinite:
            return "non-finite output in tame mode";
    }
    return "?";
}

const testhost::ClassEntry* findClass(const std::string& name) {
    // The list is built once and never changed, so the returned pointer stays valid until the
    // program ends. An unknown name gives null after the listed names have been printed.
    static const std::vector<testhost::ClassEntry> listed = testhost::listedClasses();
    for (const testhost::ClassEntry& e : listed)
        if (e.name == name) return &e;
    std::fprintf(stderr, "fuzz: no class %s; the classes listed are:\n", name.c_str());
    for (const testhost::ClassEntry& e : listed) std::fprintf(stderr, "  %s\n", e.name.c_str());
    return nullptr;
}

// The match is exact and case-sensitive, and mode keeps its old value when the text is not
// recognised.
bool parseMode(const std::string& text, testhost::GenMode& mode) {
    if (text == "tame") {
        mode = testhost::GenMode::Tame;
        return true;
    }
    if (text == "hostile") {
        mode = testhost::GenMode::Hostile;
        return true;
    }
    return false;
}

// The steps depend on each other: the layout needs the created shader, and the addresses and the
// host need the layout. A class missing from the library or from the contract table aborts the
// program, since no call could be judged without either.
ClassHarness::ClassHarness(const testhost::ShaderLibrary& library,
                           const testhost::ClassEntry& entry, testhost::GenMode mode)
    : entry_(entry), mode_(mode) {
    shader_ = library.create(entry.name);
    if (!shader_) {
        std::fprintf(stderr, "fuzz: the library has no class %s\n", entry.name.c_str());
        std::abort();
    }
    layout_ = testhost::layoutOf(entry, shader_.get(), manager_);
    addresses_ = testhost::parameterAddresses(layout_, manager_);
    host_ = std::make_unique<testhost::RequestHost>(layout_);
    contract_ = testhost::contractOf(entry.name);
    if (contract_ == nullptr) {
        std::fprintf(stderr, "fuzz: class %s has no row in the contract table\n",
                     entry.name.c_str());
        std::abort();
    }
    // outputs_ gets one list per method, in the order of layout_.methods, so that request_.method
    // can index both, and calls_ as well.
    for (const testhost::ShadingMethod& m : layout_.methods) {
        outputs_.push_back(outputsOf(contract_, m.name));
        // The clipping-plane test that opens each material operation the mask declares marks
        // the hit it removes (the contract suite's DiscardedHitWritesNothingElse); the table
        // lists `discarded` only where a class's own tests set it too.
        std::vector<std::string>& o = outputs_.back();
        const bool clips =
            entry.kind == testhost::ShaderKind::Material && (layout_.mask & m.capability) != 0;
        if (clips && std::find(o.begin(), o.end(), "discarded") == o.end())
            o.push_back("discarded");
    }
    log_ = std::make_unique<testhost::EventLog>();
    calls_.assign(layout_.methods.size(), 0);
}

// Only the class name selects a row here; its method does not narrow the repair. Rows that merely
// excuse a result have no keep function and are skipped.
void ClassHarness::keepPreconditions(Request& request) const {
    for (const HostPrecondition& p : hostPreconditions())
        if (p.keep != nullptr && entry_.name == p.className) p.keep(layout_, request);
}

// Looks at request_, so the answer concerns the request decoded last and must be asked for before
// the next one replaces it. Several rows may name the same class and output; one whose predicate
// holds is enough. The output is a plain field name, without the ".rgb" suffix that a contract may
// use.
bool ClassHarness::outputMayBeNonFinite(const char* method, const std::string& output) const {
    for (const HostPrecondition& p : hostPreconditions()) {
        if (p.applies == nullptr || entry_.name != p.className) continue;
        if (p.method != nullptr && std::strcmp(p.method, method) != 0) continue;
        if (std::find(p.outputs.begin(), p.outputs.end(), output) == p.outputs.end()) continue;
        if (p.applies(layout_, request_)) return true;
    }
    return false;
}

void ClassHarness::printRequest(const Request& request) const {
    testhost::printRequest(stderr, layout_, request);
}

// The counts include calls that ended in a fault, because run() adds to them before it makes the
// call.
std::string ClassHarness::callSummary() const {
    std::string out = entry_.name + " (" + testhost::modeName(mode_) + "):";
    for (std::size_t m = 0; m < layout_.methods.size(); ++m)
        out += std::string("  ") + layout_.methods[m].name + " " + std::to_string(calls_[m]);
    return out;
}

Fault ClassHarness::run(const std::uint8_t* data, std::size_t size) {
    testhost::BufferSource bytes(data, size);
    return run(bytes);
}

// Faults are looked for in a fixed order: writes outside the outputs, allocations, a changed
// instance, then non-finite values. Each check runs only if the earlier ones found nothing, so one
// call reports one fault at most. A class without methods returns at once and reads no bytes.
Fault ClassHarness::run(testhost::ByteSource& bytes) {
    if (layout_.methods.empty()) return Fault::None;
    testhost::decodeRequest(bytes, layout_, mode_, request_);
    // The repair has to come before applyParameters, or the instance would still be given the
    // unrepaired values. Hostile requests go through as drawn.
    if (mode_ == testhost::GenMode::Tame) keepPreconditions(request_);
    const testhost::ShadingMethod& m = layout_.methods[static_cast<std::size_t>(request_.method)];
    const std::vector<std::string>& outputs = outputs_[static_cast<std::size_t>(request_.method)];
    ++calls_[static_cast<std::size_t>(request_.method)];

    host_->applyParameters(request_, addresses_);
    // The instance as the host left it, to see that shading keeps it.
    std::vector<unsigned char>& before = instanceBefore_;
    // Clearing keeps the vector's capacity, so later calls seldom need to allocate for the
    // snapshot. The parameters are packed one after another without their offsets; those with a
    // null address take no space.
    before.clear();
    for (std::size_t k = 0; k < layout_.params.size(); ++k) {
        const auto* at = static_cast<const unsigned char*>(addresses_[k]);
        if (at != nullptr) before.insert(before.end(), at, at + layout_.params[k].size);
    }

    // The shader works on a copy, which leaves request_.state as the reference for the checks and
    // the report below.
    ShadeState state = request_.state;
    host_->begin(request_, *log_);
    long allocations;
    {
        // The counter lives in its own block around the shader call, so that the preparation above
        // and the strings and vectors built by the checks below are not charged to the shader. The
        // count is read before the block ends.
        test::AllocationCounter counter;
        m.call(shader_.get(), host_.get(), state);
        allocations = counter.count();
    }

    Fault fault = Fault::None;
    std::string what;
    const std::vector<std::string> changed =
        testhost::changedOutside(request_.state, state, outputs);
    if (!changed.empty()) {
        fault = Fault::OutsideOutputs;
        // Only the first field is named here; the list of changed fields at the end of the report
        // shows the others.
        what = "wrote " + changed.front();
    }
    if (fault == Fault::None && allocations != 0) {
        fault = Fault::Allocation;
        what = std::to_string(allocations) + " allocations";
    }
    if (fault == Fault::None) {
        // Walks the snapshot in the order it was packed and has to skip the same null addresses.
        // With sizes 4, 8 and 12 and a null second address, the third parameter is compared from
        // byte 4. The comparison is by bytes, so even a change from +0 to -0 counts.
        std::size_t at = 0;
        for (std::size_t k = 0; k < layout_.params.size() && fault == Fault::None; ++k) {
            const auto* p = static_cast<const unsigned char*>(addresses_[k]);
            if (p == nullptr) continue;
            const std::size_t n = layout_.params[k].size;
            if (std::memcmp(p, before.data() + at, n) != 0) {
                fault = Fault::InstanceChanged;
                what = "parameter " + layout_.params[k].name + " changed";
            }
            at += n;
        }
    }
    // Hostile requests are exempt, since non-finite input may rightly lead to non-finite output.
    if (fault == Fault::None && mode_ == testhost::GenMode::Tame) {
        const auto* s = reinterpret_cast<const unsigned char*>(&state);
        for (const testhost::FieldRange& f : testhost::shadeStateFields()) {
            if (fault != Fault::None) break;
            // Counts the leading four-byte words the contract makes the method answer for: a
            // 16-byte field listed by its name gives 4, while the ".rgb" form gives 3 and leaves
            // the fourth word unchecked. A field that is not listed keeps 0 and is skipped.
            std::size_t words = 0;
            for (const std::string& o : outputs) {
                if (o == f.name) words = f.size / 4;
                if (o == std::string(f.name) + ".rgb") words = 3;
            }
            if (words == 0 || testhost::fieldType(f.name) != testhost::FieldType::Float) continue;
            for (std::size_t w = 0; w < words; ++w) {
                float v;
                std::memcpy(&v, s + f.offset + 4 * w, sizeof v);
                // The table is consulted only for a value that is not finite, so the predicates
                // cost nothing on ordinary results. An excused word does not end the loop; the
                // remaining words are still examined.
                if (std::isfinite(v) || outputMayBeNonFinite(m.name, f.name)) continue;
                fault = Fault::NonFinite;
                what = std::string(f.name) + " word " + std::to_string(w) + " is " +
                       testhost::floatText(testhost::bitsOf(v));
                break;
            }
        }
    }
    if (fault == Fault::None) return fault;

    std::fprintf(stderr, "fuzz: %s, method %s, %s request: %s: %s\n", entry_.name.c_str(), m.name,
                 testhost::modeName(mode_), faultName(fault), what.c_str());
    printRequest(request_);
    // Lists every field whose bytes differ between the request and the result, permitted outputs
    // included, so that a faulty write can be seen beside the rest of what the call did. The value
    // printed is the one after the call; the one before it belongs to the request.
    const auto* a = reinterpret_cast<const unsigned char*>(&request_.state);
    const auto* b = reinterpret_cast<const unsigned char*>(&state);
    std::fprintf(stderr, "  fields the call changed:\n");
    for (const testhost::FieldRange& f : testhost::shadeStateFields()) {
        if (std::memcmp(a + f.offset, b + f.offset, f.size) == 0) continue;
        std::fprintf(
            stderr, "    %-18s %s\n", f.name,
            testhost::fieldText(b + f.offset, f.size, testhost::fieldType(f.name)).c_str());
    }
    return fault;
}

}  // namespace fuzz
}  // namespace oxa
