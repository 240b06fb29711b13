// The host calls every interface by slot position; these pin the positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frame/IShaderBase.h"
#include "host/ITexture.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/RecordingManager.h"

namespace oxa {
namespace {

// Under the Itanium C++ ABI a pointer to a virtual member holds 1 + its vtable byte offset.
template <typename PMF>
long slotOf(PMF pmf) {
    // The fields stand in the order of the member pointer's two words because memcpy fills them by
    // position; only `ptr` is read afterwards.
    struct {
        std::uintptr_t ptr;
        std::ptrdiff_t adj;
    } rep;
    // A member pointer of another size would make the copy below read or fill the wrong bytes, so
    // such a build stops here.
    static_assert(sizeof(pmf) == sizeof(rep), "Itanium member pointer");
    std::memcpy(&rep, &pmf, sizeof rep);
    // With 8-byte pointers, slot 3 lies at byte offset 24 and is stored as 25, so (25 - 1) / 8
    // gives 3. A non-virtual member holds a code address instead, so the result means something
    // for virtual members only.
    return static_cast<long>((rep.ptr - 1) / sizeof(void*));
}

// `getType` at 5 is followed at 6 by the first method of each shader kind, which is why three
// methods share that number. A virtual method inserted ahead of them moves those after it.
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

// The numbers skipped here are the reserved ones listed in the death test below; the two lists
// together cover 0 to 41 with no gap and no overlap.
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

// With the reserved numbers of the death test these cover 0 to 59, again without a gap.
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

// Every reserved position sits where its number says and, if anything calls it, stops the program
// naming that position: the bodies hosts inherit from the installed headers.
template <class Interface>
struct Reserved {
    // The type fits only reserved methods that take nothing, return void and are not const.
    void (Interface::*slot)();
    int position;
};

template <class Interface, class Host>
void expectReserved(Host& host, const char* name, const std::vector<Reserved<Interface>>& slots) {
    // The conversion compiles only if the host derives from the interface. Calls through the
    // member pointer still dispatch on the host's own type, so an override there would be the body
    // that runs.
    Interface& object = host;
    for (const Reserved<Interface>& r : slots) {
        EXPECT_EQ(slotOf(r.slot), r.position) << name;
        const std::string message = "reserved slot " + std::to_string(r.position) + " of " + name;
        // The call runs in a child process, so the loop survives each stop and goes on. The
        // message is searched for in the child's error output; " of " after the number keeps slot
        // 4 from matching slot 40.
        EXPECT_DEATH((object.*r.slot)(), message) << name << " " << r.position;
    }
}

// One `n` makes both the method name and the expected number: OXA_SLOT(ITexture1D, 1) gives
// `&ITexture1D::reserved1` paired with 1, so the two cannot drift apart.
#define OXA_SLOT(Interface, n) \
    Reserved<Interface> { &Interface::reserved##n, n }

TEST(SlotsDeathTest, ReservedPositionsNameThemselvesAndStop) {
    // In this style each death check starts the test program afresh instead of only forking, which
    // is slower but holds up when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testhost::RecordingManager manager;
#define M(n) OXA_SLOT(IShaderManager, n)
    // The interface is named explicitly because it cannot be deduced from a braced list.
    expectReserved<IShaderManager>(
        manager, "IShaderManager",
        {M(0),  M(1),  M(4),  M(5),  M(6),  M(8),  M(9),  M(10), M(15), M(20),
         M(22), M(23), M(24), M(25), M(26), M(27), M(28), M(29), M(30), M(31),
         M(32), M(33), M(34), M(35), M(36), M(37), M(38), M(39), M(40)});
#undef M
    testhost::NullShaderAPI api;
#define A(n) OXA_SLOT(IShaderAPI, n)
    expectReserved<IShaderAPI>(
        api, "IShaderAPI",
        {A(0),  A(1),  A(3),  A(6),  A(12), A(21), A(22), A(23), A(24), A(25), A(26),
         A(27), A(28), A(29), A(30), A(31), A(32), A(33), A(34), A(35), A(36), A(37),
         A(38), A(39), A(40), A(41), A(42), A(43), A(44), A(45), A(46), A(47), A(48),
         A(49), A(50), A(52), A(53), A(54), A(55), A(56), A(57), A(58)});
#undef A
    // The colour has no bearing on the result: the textures are built only to have objects whose
    // reserved slots can be called.
    const Vec4f c{0.0f, 0.0f, 0.0f, 1.0f};
    testhost::ConstantTexture1D t1(c);
    testhost::ConstantTexture2D t2(c);
    testhost::ConstantTextureCube tc(c);
    expectReserved<ITexture1D>(t1, "ITexture1D",
                               {OXA_SLOT(ITexture1D, 0), OXA_SLOT(ITexture1D, 1)});
    expectReserved<ITexture2D>(t2, "ITexture2D",
                               {OXA_SLOT(ITexture2D, 0), OXA_SLOT(ITexture2D, 1)});
    expectReserved<ITextureCube>(tc, "ITextureCube",
                                 {OXA_SLOT(ITextureCube, 0), OXA_SLOT(ITextureCube, 1)});
}

#undef OXA_SLOT

}  // namespace
}  // namespace oxa
