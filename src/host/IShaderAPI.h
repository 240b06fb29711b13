// The host's shading services, as the shaders see them. The slot order is the interface:
// reserved positions are declared so that every used operation keeps its position.
#pragma once

#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

class IShaderAPI {
public:
    virtual void reserved0() = 0;
    virtual void reserved1() = 0;
    virtual const LightSample* getLightSamples(int flags, const Vec3f& P,
                                               const Vec3f& N) = 0;  // 2
    virtual void reserved3() = 0;
    virtual Vec3f getAmbientLight(const Vec3f& P, const Vec3f& N) = 0;       // 4
    virtual Vec3f traceShadow(const Vec3f& P, const Vec3f& lightPoint) = 0;  // 5
    virtual void reserved6() = 0;
    virtual Vec4f traceReflection(const Vec3f& P, const Vec3f& dir, float importance) = 0;  // 7
    virtual Vec4f traceTransmission(const Vec3f& P, const Vec3f& dir,
                                    float importance) = 0;  // 8
    virtual Vec4f traceGlossyReflection(const Vec3f& P, const Vec3f& dir, float roughness,
                                        float importance) = 0;  // 9
    virtual Vec4f traceAnisotropicReflection(const Vec3f& P, const Vec3f& dir, const Vec3f& U,
                                             const Vec3f& V, float roughnessU, float roughnessV,
                                             float importance) = 0;  // 10
    virtual Vec4f traceGlossyRefraction(const Vec3f& P, const Vec3f& dir, float roughness,
                                        float importance) = 0;  // 11
    virtual void reserved12() = 0;
    virtual Vec3f getOcclusion(const Vec3f& P, const Vec3f& N, float importance) = 0;  // 13
    virtual Vec3f getIndirectDiffuse(const Vec3f& P, const Vec3f& N,
                                     float importance) = 0;  // 14
    virtual float getRandom1() = 0;                          // 15
    virtual Vec2f getRandom2() = 0;                          // 16
    virtual float getNoise1(float x) = 0;                    // 17
    virtual float getNoise2(const Vec2f& p) = 0;             // 18
    virtual float getNoise3(const Vec3f& p) = 0;             // 19
    virtual float getNoise4(const Vec4f& p) = 0;             // 20
    virtual void reserved21() = 0;
    virtual void reserved22() = 0;
    virtual void reserved23() = 0;
    virtual void reserved24() = 0;
    virtual void reserved25() = 0;
    virtual void reserved26() = 0;
    virtual void reserved27() = 0;
    virtual void reserved28() = 0;
    virtual void reserved29() = 0;
    virtual void reserved30() = 0;
    virtual void reserved31() = 0;
    virtual void reserved32() = 0;
    virtual void reserved33() = 0;
    virtual void reserved34() = 0;
    virtual void reserved35() = 0;
    virtual void reserved36() = 0;
    virtual void reserved37() = 0;
    virtual void reserved38() = 0;
    virtual void reserved39() = 0;
    virtual void reserved40() = 0;
    virtual void reserved41() = 0;
    virtual void reserved42() = 0;
    virtual void reserved43() = 0;
    virtual void reserved44() = 0;
    virtual void reserved45() = 0;
    virtual void reserved46() = 0;
    virtual void reserved47() = 0;
    virtual void reserved48() = 0;
    virtual void reserved49() = 0;
    virtual void reserved50() = 0;
    virtual float getLatticeValue(const Vec3f& latticePoint) = 0;  // 51
    virtual void reserved52() = 0;
    virtual void reserved53() = 0;
    virtual void reserved54() = 0;
    virtual void reserved55() = 0;
    virtual void reserved56() = 0;
    virtual void reserved57() = 0;
    virtual void reserved58() = 0;
    virtual Vec3f getCellNoise(const Vec3f& cellCentre) = 0;  // 59

protected:
    ~IShaderAPI() = default;
};

}  // namespace oxa
