/*
 * Holds one fixed table of callable methods for each shader kind and filters it by a class's
 * capability mask. Each row's call casts the base pointer to the kind's class without a check, so
 * a row may be used only on a shader of the kind its table was asked for. declaredMethods copies
 * rows from shadingMethods and so keeps their order.
 */
#include "testhost/Methods.h"

namespace oxa {
namespace testhost {

namespace {

const MaterialShader* material(IShaderBase* s) { return static_cast<MaterialShader*>(s); }

}  // namespace

const std::vector<ShadingMethod>& shadingMethods(ShaderKind kind) {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::vector<ShadingMethod> materials = {
        {"shade", CAP_SHADE,
         [](IShaderBase* s, IShaderAPI* a, ShadeState& st) { material(s)->shade(a, st); }},
        {"transmission", CAP_TRANSMISSION,
         [](IShaderBase* s, IShaderAPI* a, ShadeState& st) { material(s)->transmission(a, st); }},
        {"transfer", CAP_TRANSFER,
         [](IShaderBase* s, IShaderAPI* a, ShadeState& st) { material(s)->transfer(a, st); }},
        {"sample", CAP_SAMPLE,
         [](IShaderBase* s, IShaderAPI* a, ShadeState& st) { material(s)->sample(a, st); }},
        {"specularity", 0,
         [](IShaderBase* s, IShaderAPI* a, ShadeState& st) { material(s)->specularity(a, st); }},
    };
    static const std::vector<ShadingMethod> lights = {
        {"illumination", CAP_ILLUMINATION, [](IShaderBase* s, IShaderAPI* a, ShadeState& st) {
             static_cast<LightShader*>(s)->illumination(a, st);
         }}};
    static const std::vector<ShadingMethod> environments = {
        {"shade", CAP_ENVIRONMENT, [](IShaderBase* s, IShaderAPI* a, ShadeState& st) {
             static_cast<EnvironmentShader*>(s)->shade(a, st);
         }}};
    switch (kind) {
        case ShaderKind::Material:
            return materials;
        case ShaderKind::Light:
            return lights;
        case ShaderKind::Environment:
            break;
    }
    return environments;
}

std::vector<ShadingMethod> declaredMethods(ShaderKind kind, int mask) {
    std::vector<ShadingMethod> out;
    for (const ShadingMethod& m : shadingMethods(kind)) {
        const bool pureVirtual = kind == ShaderKind::Material && m.capability == CAP_SHADE;
        // A row with bit 0, such as specularity, is left out whatever the mask; a material with
        // mask 0 yields shade alone.
        if (pureVirtual || (m.capability != 0 && (mask & m.capability) != 0)) out.push_back(m);
    }
    return out;
}

}  // namespace testhost
}  // namespace oxa
