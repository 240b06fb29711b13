// The host's shading services, as the shaders see them. The slot order is the interface:
// reserved positions are declared so that every used operation keeps its position, each with
// a body that stops the program (host/ReservedSlot.h), so a host overrides only the operations.
#pragma once

#include "host/ReservedSlot.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// Slots follow declaration order, starting at 0 because no virtual destructor comes first. The
// shaders are compiled against these positions, so a line that is added, removed or moved makes
// calls land on a different function in a host built with the former order.
class IShaderAPI {
public:
    // The name and number are literals used only in the abort message. They do not follow the
    // declaration, so they have to be kept equal to its real position by hand.
    virtual void reserved0() { reservedSlotCalled("IShaderAPI", 0); }
    virtual void reserved1() { reservedSlotCalled("IShaderAPI", 1); }
    // Returns the head of a list that is walked through LightSample::next. The samples are const:
    // a shader reads them in place and does not alter them.
    virtual const LightSample* getLightSamples(int flags, const Vec3f& P,
                                               const Vec3f& N) = 0;  // 2
    virtual void reserved3() { reservedSlotCalled("IShaderAPI", 3); }
    virtual Vec3f getAmbientLight(const Vec3f& P, const Vec3f& N) = 0;       // 4
    // The result has three components, so a shadow can be coloured; (1, 1, 1) means unoccluded,
    // the value writeShadow stores when shadows are off. writeShadow passes state.lightPoint,
    // which therefore has to be filled in before it runs.
    virtual Vec3f traceShadow(const Vec3f& P, const Vec3f& lightPoint) = 0;  // 5
    virtual void reserved6() { reservedSlotCalled("IShaderAPI", 6); }
    virtual Vec4f traceReflection(const Vec3f& P, const Vec3f& dir, float importance) = 0;  // 7
    virtual Vec4f traceTransmission(const Vec3f& P, const Vec3f& dir,
                                    float importance) = 0;  // 8
    // One roughness covers all directions around `dir`; the anisotropic variant below takes two
    // axes with a roughness for each.
    virtual Vec4f traceGlossyReflection(const Vec3f& P, const Vec3f& dir, float roughness,
                                        float importance) = 0;  // 9
    virtual Vec4f traceAnisotropicReflection(const Vec3f& P, const Vec3f& dir, const Vec3f& U,
                                             const Vec3f& V, float roughnessU, float roughnessV,
                                             float importance) = 0;  // 10
    // Neither the ShadeState nor an index of refraction is passed, so the host receives nothing
    // about the interface from this call beyond its four arguments.
    virtual Vec4f traceGlossyRefraction(const Vec3f& P, const Vec3f& dir, float roughness,
                                        float importance) = 0;  // 11
    virtual void reserved12() { reservedSlotCalled("IShaderAPI", 12); }
    virtual Vec3f getOcclusion(const Vec3f& P, const Vec3f& N, float importance) = 0;  // 13
    virtual Vec3f getIndirectDiffuse(const Vec3f& P, const Vec3f& N,
                                     float importance) = 0;  // 14
    // The digit in the getRandom names counts the values returned: one float here, a Vec2f in the
    // next slot. The functions are not const, so a call may change host state; merging or
    // reordering calls can change the results.
    virtual float getRandom1() = 0;                          // 15
    virtual Vec2f getRandom2() = 0;                          // 16
    // In the getNoise names the digit counts the input coordinates instead, and the result is one
    // float in each of the four.
    virtual float getNoise1(float x) = 0;                    // 17
    virtual float getNoise2(const Vec2f& p) = 0;             // 18
    virtual float getNoise3(const Vec3f& p) = 0;             // 19
    virtual float getNoise4(const Vec4f& p) = 0;             // 20
    // Slots 21 to 50 are thirty placeholders that hold getLatticeValue at 51. With 8-byte vtable
    // entries that is byte 408; dropping one line would put it at 400, where a host built with the
    // full list has reserved50.
    virtual void reserved21() { reservedSlotCalled("IShaderAPI", 21); }
    virtual void reserved22() { reservedSlotCalled("IShaderAPI", 22); }
    virtual void reserved23() { reservedSlotCalled("IShaderAPI", 23); }
    virtual void reserved24() { reservedSlotCalled("IShaderAPI", 24); }
    virtual void reserved25() { reservedSlotCalled("IShaderAPI", 25); }
    virtual void reserved26() { reservedSlotCalled("IShaderAPI", 26); }
    virtual void reserved27() { reservedSlotCalled("IShaderAPI", 27); }
    virtual void reserved28() { reservedSlotCalled("IShaderAPI", 28); }
    virtual void reserved29() { reservedSlotCalled("IShaderAPI", 29); }
    virtual void reserved30() { reservedSlotCalled("IShaderAPI", 30); }
    virtual void reserved31() { reservedSlotCalled("IShaderAPI", 31); }
    virtual void reserved32() { reservedSlotCalled("IShaderAPI", 32); }
    virtual void reserved33() { reservedSlotCalled("IShaderAPI", 33); }
    virtual void reserved34() { reservedSlotCalled("IShaderAPI", 34); }
    virtual void reserved35() { reservedSlotCalled("IShaderAPI", 35); }
    virtual void reserved36() { reservedSlotCalled("IShaderAPI", 36); }
    virtual void reserved37() { reservedSlotCalled("IShaderAPI", 37); }
    virtual void reserved38() { reservedSlotCalled("IShaderAPI", 38); }
    virtual void reserved39() { reservedSlotCalled("IShaderAPI", 39); }
    virtual void reserved40() { reservedSlotCalled("IShaderAPI", 40); }
    virtual void reserved41() { reservedSlotCalled("IShaderAPI", 41); }
    virtual void reserved42() { reservedSlotCalled("IShaderAPI", 42); }
    virtual void reserved43() { reservedSlotCalled("IShaderAPI", 43); }
    virtual void reserved44() { reservedSlotCalled("IShaderAPI", 44); }
    virtual void reserved45() { reservedSlotCalled("IShaderAPI", 45); }
    virtual void reserved46() { reservedSlotCalled("IShaderAPI", 46); }
    virtual void reserved47() { reservedSlotCalled("IShaderAPI", 47); }
    virtual void reserved48() { reservedSlotCalled("IShaderAPI", 48); }
    virtual void reserved49() { reservedSlotCalled("IShaderAPI", 49); }
    virtual void reserved50() { reservedSlotCalled("IShaderAPI", 50); }
    virtual float getLatticeValue(const Vec3f& latticePoint) = 0;  // 51
    // Seven more placeholders, 52 to 58, bring getCellNoise to slot 59.
    virtual void reserved52() { reservedSlotCalled("IShaderAPI", 52); }
    virtual void reserved53() { reservedSlotCalled("IShaderAPI", 53); }
    virtual void reserved54() { reservedSlotCalled("IShaderAPI", 54); }
    virtual void reserved55() { reservedSlotCalled("IShaderAPI", 55); }
    virtual void reserved56() { reservedSlotCalled("IShaderAPI", 56); }
    virtual void reserved57() { reservedSlotCalled("IShaderAPI", 57); }
    virtual void reserved58() { reservedSlotCalled("IShaderAPI", 58); }
    // Gives three values for a point where getLatticeValue gives one. This is the last declared
    // slot, so a function appended after it would take 60 and move nothing above.
    virtual Vec3f getCellNoise(const Vec3f& cellCentre) = 0;  // 59

protected:
    // Protected, so deleting through an IShaderAPI pointer does not compile: shaders borrow the
    // object and the host keeps it. Not being virtual, it takes no slot.
    ~IShaderAPI() = default;
};

}  // namespace oxa
