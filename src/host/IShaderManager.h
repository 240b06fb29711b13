// The host's registration interface, as the shaders see it. The slot order is the interface:
// reserved positions are declared so that every used operation keeps its position.
#pragma once

#include "runtime/types.h"

namespace oxa {

class IShaderBase;

class IShaderManager {
public:
    virtual void reserved0() = 0;
    virtual void reserved1() = 0;
    virtual void declareCapabilities(IShaderBase* shader, int mask) = 0;                // 2
    virtual void registerBool(IShaderBase* shader, const char* name, bool* field) = 0;  // 3
    virtual void reserved4() = 0;
    virtual void reserved5() = 0;
    virtual void reserved6() = 0;
    virtual void registerInt(IShaderBase* shader, const char* name, int* field) = 0;  // 7
    virtual void reserved8() = 0;
    virtual void reserved9() = 0;
    virtual void reserved10() = 0;
    virtual void registerFloat(IShaderBase* shader, const char* name, float* field) = 0;  // 11
    virtual void registerVec2f(IShaderBase* shader, const char* name, Vec2f* field) = 0;  // 12
    virtual void registerVec3f(IShaderBase* shader, const char* name, Vec3f* field) = 0;  // 13
    virtual void registerVec4f(IShaderBase* shader, const char* name, Vec4f* field) = 0;  // 14
    virtual void reserved15() = 0;
    virtual void registerMat3f(IShaderBase* shader, const char* name, Mat3f* field) = 0;  // 16
    virtual void registerMat4f(IShaderBase* shader, const char* name, Mat4f* field) = 0;  // 17
    virtual void registerSampler1D(IShaderBase* shader, const char* name,
                                   TextureSampler1D* field) = 0;  // 18
    virtual void registerSampler2D(IShaderBase* shader, const char* name,
                                   TextureSampler2D* field) = 0;  // 19
    virtual void reserved20() = 0;
    virtual void registerSamplerCube(IShaderBase* shader, const char* name,
                                     TextureSamplerCube* field) = 0;  // 21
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
    virtual void registerVertexInput(IShaderBase* shader, int kind, const char* name,
                                     int offset) = 0;  // 41

protected:
    // Not virtual: the host owns its manager, and a destructor would add two slots.
    ~IShaderManager() = default;
};

}  // namespace oxa
