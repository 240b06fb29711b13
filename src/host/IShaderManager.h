// The host's registration interface, as the shaders see it. The slot order is the interface:
// reserved positions are declared so that every used operation keeps its position, each with
// a body that stops the program (host/ReservedSlot.h), so a host overrides only the operations.
#pragma once

#include "host/ReservedSlot.h"
#include "runtime/types.h"

namespace oxa {

class IShaderBase;

// A shader reaches these operations from registerShader. The params::reg overloads choose the one
// that fits a field's C++ type, so a new parameter type needs both an operation here and an
// overload there.
class IShaderManager {
public:
    virtual void reserved0() { reservedSlotCalled("IShaderManager", 0); }
    virtual void reserved1() { reservedSlotCalled("IShaderManager", 1); }
    // The first call that OXA_SHADER_BODY makes, ahead of parameters and vertex inputs; the mask
    // is the class's kCapabilities.
    virtual void declareCapabilities(IShaderBase* shader, int mask) = 0;                // 2
    // For this and the other parameter operations, `name` is the field's identifier turned into a
    // string by OXA_PARAM_REGISTER, so renaming a field renames the parameter the host sees.
    // `field` points into the shader itself and is valid only while that object lives.
    virtual void registerBool(IShaderBase* shader, const char* name, bool* field) = 0;  // 3
    virtual void reserved4() { reservedSlotCalled("IShaderManager", 4); }
    virtual void reserved5() { reservedSlotCalled("IShaderManager", 5); }
    virtual void reserved6() { reservedSlotCalled("IShaderManager", 6); }
    virtual void registerInt(IShaderBase* shader, const char* name, int* field) = 0;  // 7
    virtual void reserved8() { reservedSlotCalled("IShaderManager", 8); }
    virtual void reserved9() { reservedSlotCalled("IShaderManager", 9); }
    virtual void reserved10() { reservedSlotCalled("IShaderManager", 10); }
    virtual void registerFloat(IShaderBase* shader, const char* name, float* field) = 0;  // 11
    virtual void registerVec2f(IShaderBase* shader, const char* name, Vec2f* field) = 0;  // 12
    virtual void registerVec3f(IShaderBase* shader, const char* name, Vec3f* field) = 0;  // 13
    virtual void registerVec4f(IShaderBase* shader, const char* name, Vec4f* field) = 0;  // 14
    virtual void reserved15() { reservedSlotCalled("IShaderManager", 15); }
    virtual void registerMat3f(IShaderBase* shader, const char* name, Mat3f* field) = 0;  // 16
    virtual void registerMat4f(IShaderBase* shader, const char* name, Mat4f* field) = 0;  // 17
    // Samplers are registered like plain values, by the address of the field. They start unbound,
    // with a null texture, and lookupSampler handles that state.
    virtual void registerSampler1D(IShaderBase* shader, const char* name,
                                   TextureSampler1D* field) = 0;  // 18
    virtual void registerSampler2D(IShaderBase* shader, const char* name,
                                   TextureSampler2D* field) = 0;  // 19
    // The sampler operations are not contiguous: this placeholder sits between the 2D one at 19
    // and the cube one at 21.
    virtual void reserved20() { reservedSlotCalled("IShaderManager", 20); }
    virtual void registerSamplerCube(IShaderBase* shader, const char* name,
                                     TextureSamplerCube* field) = 0;  // 21
    // Nineteen placeholders, 22 to 40, hold registerVertexInput at slot 41, which is byte 328 of a
    // vtable with 8-byte entries.
    virtual void reserved22() { reservedSlotCalled("IShaderManager", 22); }
    virtual void reserved23() { reservedSlotCalled("IShaderManager", 23); }
    virtual void reserved24() { reservedSlotCalled("IShaderManager", 24); }
    virtual void reserved25() { reservedSlotCalled("IShaderManager", 25); }
    virtual void reserved26() { reservedSlotCalled("IShaderManager", 26); }
    virtual void reserved27() { reservedSlotCalled("IShaderManager", 27); }
    virtual void reserved28() { reservedSlotCalled("IShaderManager", 28); }
    virtual void reserved29() { reservedSlotCalled("IShaderManager", 29); }
    virtual void reserved30() { reservedSlotCalled("IShaderManager", 30); }
    virtual void reserved31() { reservedSlotCalled("IShaderManager", 31); }
    virtual void reserved32() { reservedSlotCalled("IShaderManager", 32); }
    virtual void reserved33() { reservedSlotCalled("IShaderManager", 33); }
    virtual void reserved34() { reservedSlotCalled("IShaderManager", 34); }
    virtual void reserved35() { reservedSlotCalled("IShaderManager", 35); }
    virtual void reserved36() { reservedSlotCalled("IShaderManager", 36); }
    virtual void reserved37() { reservedSlotCalled("IShaderManager", 37); }
    virtual void reserved38() { reservedSlotCalled("IShaderManager", 38); }
    virtual void reserved39() { reservedSlotCalled("IShaderManager", 39); }
    virtual void reserved40() { reservedSlotCalled("IShaderManager", 40); }
    // Takes an offset and no field address, because a vertex input has no member in the shader:
    // its value arrives with each hit in ShadeState::vertexInputs. For the same reason copy() has
    // nothing to carry over for it.
    virtual void registerVertexInput(IShaderBase* shader, int kind, const char* name,
                                     int offset) = 0;  // 41

protected:
    // Not virtual: the host owns its manager, and a destructor would add two slots.
    ~IShaderManager() = default;
};

}  // namespace oxa
