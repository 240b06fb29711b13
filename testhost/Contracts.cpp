/*
 * Holds a constant table of what each shader class registers and may write, and finds a row by
 * class name. Rows are put together from shared lists and two small helpers, so editing a shared
 * list changes every row built on it. The lists are copied into the table during static
 * initialization, which runs from top to bottom here, so they have to stay above the table. After
 * that nothing changes, and lookups only read.
 */
#include "testhost/Contracts.h"

namespace oxa {
namespace testhost {

namespace {

// The order of the names counts, since a row gives its vertex inputs in registration order.
const std::vector<std::string> kBasicInputs = {"uv", "vtxcolor"};
const std::vector<std::string> kPhysicalInputs = {"bitangent", "tangent", "uv"};

// These are the fields a sample may write, not ones it must: the Ward sample, for one, can stop
// early with SCATTER_INVALID before it has a direction or a density.
const std::vector<std::string> kSampleOutputs = {"scatterDir", "scatterBsdf", "scatterCos",
                                                 "scatterInvPdf", "scatterType"};
// For materials whose sample also stores the index on the far side of the surface. The Ward sample
// does so when u_transparency is set: entering with u_ior at 1.33 leaves iorTransmitted at 1.33.
const std::vector<std::string> kSampleOutputsWithIor = {
    "scatterDir", "scatterBsdf", "scatterCos", "scatterInvPdf", "scatterType", "iorTransmitted"};
// Both fields belong together: when the light is below the surface, the Ward transfer sets the
// cosine and the BSDF to zero rather than leaving old values.
const std::vector<std::string> kTransferOutputs = {"scatterBsdf", "scatterCos"};

// The full material: shade, transmission, transfer and sample.
std::vector<MethodOutputs> fullMaterial(bool writesIor = false) {
    // The flag changes the sample entry alone, by adding iorTransmitted; the other three methods
    // are the same for every caller.
    return {{"shade", {"shadeResult"}},
            {"transmission", {"transmissionResult"}},
            {"transfer", kTransferOutputs},
            {"sample", writesIor ? kSampleOutputsWithIor : kSampleOutputs}};
}

// Passing false drops lightTransmittance from the permitted fields, as the AmbientLight row does.
// DiffuseIBL writes a normal as well, so it spells out its own list instead.
std::vector<MethodOutputs> light(bool writesTransmittance = true) {
    if (writesTransmittance) return {{"illumination", {"lightColor", "lightTransmittance"}}};
    return {{"illumination", {"lightColor"}}};
}

// The basic materials with their own cut-away tests: the texture-space clip and the facing cull
// in shade, the clip and the random pass-through in sample and transfer all set `discarded`.
const std::vector<MethodOutputs> kBasicCutAway = {
    {"shade", {"shadeResult", "discarded"}},
    {"transmission", {"transmissionResult"}},
    {"transfer", {"scatterBsdf", "scatterCos", "discarded"}},
    {"sample",
     {"scatterDir", "scatterBsdf", "scatterCos", "scatterInvPdf", "scatterType", "discarded"}}};

// Only shade is listed, so for the rows that use this any other method must leave the record
// untouched.
const std::vector<MethodOutputs> kEnvironment = {{"shade", {"shadeResult"}}};

// clang-format off
const std::vector<ClassContract> kContracts = {
    {"AmbientLight", 32, 1, VertexPlace::None, {}, light(false)},
    {"BasicMaterial", 15, 23, VertexPlace::AfterParameters, kBasicInputs, kBasicCutAway},
    {"DiffuseIBL", 32, 3, VertexPlace::None, {},
        {{"illumination", {"lightColor", "normal"}}}},
    {"DirectionalLight", 32, 2, VertexPlace::None, {}, light()},
    {"PhongReflective", 3, 6, VertexPlace::None, {},
        {{"shade", {"shadeResult.rgb"}}}},
    {"PointLight", 32, 11, VertexPlace::None, {}, light()},
    {"SimpleBackground", 64, 19, VertexPlace::None, {}, kEnvironment},
    {"SimplePointLight", 32, 1, VertexPlace::None, {}, light()},
    {"SolidEffect", 15, 12, VertexPlace::AfterParameters, {"uv"}, kBasicCutAway},
    {"SpotLight", 32, 13, VertexPlace::None, {}, light()},
    {"VertexColorEffect", 3, 11, VertexPlace::AfterParameters, kBasicInputs,
        {{"shade", {"shadeResult", "discarded"}}, {"transmission", {"transmissionResult"}}}},
    {"vexa_quor_Mtl_Dielectric", 15, 32, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Glazing", 15, 13, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial()},
    {"vexa_quor_Mtl_Metal", 15, 78, VertexPlace::AfterParameters, kPhysicalInputs,
        fullMaterial()},
    {"vexa_quor_Mtl_MetallicPaint", 15, 27, VertexPlace::AfterCapabilities, kPhysicalInputs,
        {{"shade", {"shadeResult"}}, {"transfer", kTransferOutputs}, {"sample", kSampleOutputs}}},
    {"vexa_quor_Mtl_Mirror", 15, 5, VertexPlace::None, {},
        {{"shade", {"shadeResult"}}, {"sample", kSampleOutputs}}},
    {"vexa_quor_Mtl_Ward", 15, 96, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_120b7820", 15, 105, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_33632204", 15, 178, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_5592d496", 15, 118, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_5ba0bfff", 15, 105, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_82261344", 15, 118, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_aa598cb4", 15, 130, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_b9aac246", 15, 172, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_ccb3a2e6", 15, 113, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Mtl_Ward_f05db29e", 15, 133, VertexPlace::AfterCapabilities, kPhysicalInputs,
        fullMaterial(true)},
    {"vexa_quor_Env_Sky", 64, 22, VertexPlace::None, {}, kEnvironment},
    {"vexa_quor_Lgt_Diffuse", 32, 13, VertexPlace::None, {}, light()},
    {"vexa_quor_Lgt_Direction", 32, 3, VertexPlace::None, {}, light()},
    {"vexa_quor_Lgt_PhotometricWeb", 32, 16, VertexPlace::None, {}, light()},
    {"vexa_quor_Lgt_Sky", 32, 2, VertexPlace::None, {}, light()},
    {"vexa_quor_Lgt_Sphere", 32, 13, VertexPlace::None, {}, light()},
    {"vexa_quor_Lgt_Spot", 32, 16, VertexPlace::None, {}, light()},
};
// clang-format on

}  // namespace

// The name must match exactly, case included: a Ward variant with a suffix does not fall back to
// the plain Ward row, whose parameter count differs (96 against 105 for the first variant). The
// table keeps ownership of the row, and the pointer stays good while the program runs. Calling
// this from another source file's static initializer is unsupported, as the table may not be built
// yet.
const ClassContract* contractOf(const std::string& className) {
    // Iterating by reference matters, because the address of c is returned; a copy would be gone
    // once the loop ends.
    for (const ClassContract& c : kContracts)
        if (c.name == className) return &c;
    // An unknown class is reported as null, so callers need to test the result before reading a
    // row.
    return nullptr;
}

}  // namespace testhost
}  // namespace oxa
