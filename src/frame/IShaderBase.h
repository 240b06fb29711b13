// The shader object model: the root interface and the three kind bases, in the slot order the
// host calls them by.
#pragma once

#include "host/IShaderAPI.h"
#include "host/IShaderManager.h"
#include "host/ShadeState.h"
#include "runtime/constants.h"

namespace oxa {

// Trailing numbers give each function's vtable slot. The virtual destructor fills two, so
// registerShader is slot 2; a virtual function inserted above another moves every later slot.
class IShaderBase {
public:
    virtual ~IShaderBase();                                    // 0, 1
    // The OXA_SHADER_BODY version hands the manager the addresses of fields inside this very
    // object.
    virtual void registerShader(IShaderManager* manager) = 0;  // 2
    // The source must be of the same concrete class: the OXA_SHADER_BODY version casts it without
    // a check.
    virtual void copy(const IShaderBase* source) = 0;          // 3
    virtual int getVersion() const = 0;                        // 4
    virtual int getType() const = 0;                           // 5

protected:
    // Protected, so only derived classes construct or assign through the base; their defaulted
    // copy-assignment, which copy() relies on, needs these.
    IShaderBase() = default;
    IShaderBase(const IShaderBase&) = default;
    IShaderBase& operator=(const IShaderBase&) = default;
};

class MaterialShader : public IShaderBase {
public:
    ~MaterialShader() override;
    int getVersion() const override;
    int getType() const override;
    virtual void shade(IShaderAPI* api, ShadeState& state) const = 0;  // 6
    // The defaults return at once, so every output keeps the host's preset.
    virtual void transmission(IShaderAPI* api, ShadeState& state) const;  // 7
    virtual void transfer(IShaderAPI* api, ShadeState& state) const;      // 8
    virtual void sample(IShaderAPI* api, ShadeState& state) const;        // 9
    virtual void specularity(IShaderAPI* api, ShadeState& state) const;   // 10

protected:
    MaterialShader() = default;
    MaterialShader(const MaterialShader&) = default;
    MaterialShader& operator=(const MaterialShader&) = default;
};

// Slot 6 is illumination here but shade in the other two kinds, with the same signature, so a
// caller has to know the kind before using that slot.
class LightShader : public IShaderBase {
public:
    ~LightShader() override;
    int getVersion() const override;
    int getType() const override;
    virtual void illumination(IShaderAPI* api, ShadeState& state) const = 0;  // 6

protected:
    LightShader() = default;
    LightShader(const LightShader&) = default;
    LightShader& operator=(const LightShader&) = default;
};

class EnvironmentShader : public IShaderBase {
public:
    ~EnvironmentShader() override;
    int getVersion() const override;
    int getType() const override;
    virtual void shade(IShaderAPI* api, ShadeState& state) const = 0;  // 6

protected:
    EnvironmentShader() = default;
    EnvironmentShader(const EnvironmentShader&) = default;
    EnvironmentShader& operator=(const EnvironmentShader&) = default;
};

// A data member added to a base would shift every field of the concrete shaders, which start right
// after the vtable pointer.
static_assert(sizeof(IShaderBase) == sizeof(void*), "the base classes hold no data");
static_assert(sizeof(MaterialShader) == sizeof(void*), "the base classes hold no data");
static_assert(sizeof(LightShader) == sizeof(void*), "the base classes hold no data");
static_assert(sizeof(EnvironmentShader) == sizeof(void*), "the base classes hold no data");

}  // namespace oxa
