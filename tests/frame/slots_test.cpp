// The host calls every interface by slot position; these pin the positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "frame/IShaderBase.h"
#include "host/ITexture.h"

namespace oxa {
namespace {

// Under the Itanium C++ ABI a pointer to a virtual member holds 1 + its vtable byte offset.
template <typename PMF>
long slotOf(PMF pmf) {
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    static_assert(sizeof(pmf) == sizeof(rep), "Itanium member pointer");
    std::memcpy(&rep, &pmf, sizeof rep);
    return static_cast<long>((rep.ptr - 1) / sizeof(void*));
}

TEST(Slots, ShaderObjectModel) {
    EXPECT_EQ(slotOf(&IShaderBase::registerShader), 2);
    EXPECT_EQ(slotOf(&IShaderBase::copy), 3);
    EXPECT_EQ(slotOf(&IShaderBase::getVersion), 4);
    EXPECT_EQ(slotOf(&IShaderBase::getType), 5);
    EXPECT_EQ(slotOf(&MaterialShader::shade), 6);
    EXPECT_EQ(slotOf(&MaterialShader::transmission), 7);
    EXPECT_EQ(slotOf(&MaterialShader::transfer), 8);
    EXPECT_EQ(slotOf(&MaterialShader::sample), 9);
    EXPECT_EQ(slotOf(&MaterialShader::specularity), 10);
    EXPECT_EQ(slotOf(&LightShader::illumination), 6);
    EXPECT_EQ(slotOf(&EnvironmentShader::shade), 6);
}

TEST(Slots, RegistrationInterface) {
    EXPECT_EQ(slotOf(&IShaderManager::declareCapabilities), 2);
    EXPECT_EQ(slotOf(&IShaderManager::registerBool), 3);
    EXPECT_EQ(slotOf(&IShaderManager::registerInt), 7);
    EXPECT_EQ(slotOf(&IShaderManager::registerFloat), 11);
    EXPECT_EQ(slotOf(&IShaderManager::registerVec2f), 12);
    EXPECT_EQ(slotOf(&IShaderManager::registerVec3f), 13);
    EXPECT_EQ(slotOf(&IShaderManager::registerVec4f), 14);
    EXPECT_EQ(slotOf(&IShaderManager::registerMat3f), 16);
    EXPECT_EQ(slotOf(&IShaderManager::registerMat4f), 17);
    EXPECT_EQ(slotOf(&IShaderManager::registerSampler1D), 18);
    EXPECT_EQ(slotOf(&IShaderManager::registerSampler2D), 19);
    EXPECT_EQ(slotOf(&IShaderManager::registerSamplerCube), 21);
    EXPECT_EQ(slotOf(&IShaderManager::registerVertexInput), 41);
}

TEST(Slots, ShadingServices) {
    EXPECT_EQ(slotOf(&IShaderAPI::getLightSamples), 2);
    EXPECT_EQ(slotOf(&IShaderAPI::getAmbientLight), 4);
    EXPECT_EQ(slotOf(&IShaderAPI::traceShadow), 5);
    EXPECT_EQ(slotOf(&IShaderAPI::traceReflection), 7);
    EXPECT_EQ(slotOf(&IShaderAPI::traceTransmission), 8);
    EXPECT_EQ(slotOf(&IShaderAPI::traceGlossyReflection), 9);
    EXPECT_EQ(slotOf(&IShaderAPI::traceAnisotropicReflection), 10);
    EXPECT_EQ(slotOf(&IShaderAPI::traceGlossyRefraction), 11);
    EXPECT_EQ(slotOf(&IShaderAPI::getOcclusion), 13);
    EXPECT_EQ(slotOf(&IShaderAPI::getIndirectDiffuse), 14);
    EXPECT_EQ(slotOf(&IShaderAPI::getRandom1), 15);
    EXPECT_EQ(slotOf(&IShaderAPI::getRandom2), 16);
    EXPECT_EQ(slotOf(&IShaderAPI::getNoise1), 17);
    EXPECT_EQ(slotOf(&IShaderAPI::getNoise2), 18);
    EXPECT_EQ(slotOf(&IShaderAPI::getNoise3), 19);
    EXPECT_EQ(slotOf(&IShaderAPI::getNoise4), 20);
    EXPECT_EQ(slotOf(&IShaderAPI::getLatticeValue), 51);
    EXPECT_EQ(slotOf(&IShaderAPI::getCellNoise), 59);
}

TEST(Slots, TextureObjects) {
    EXPECT_EQ(slotOf(&ITexture1D::lookup), 2);
    EXPECT_EQ(slotOf(&ITexture2D::lookup), 2);
    EXPECT_EQ(slotOf(&ITextureCube::lookup), 2);
}

}  // namespace
}  // namespace oxa
