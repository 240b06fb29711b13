// The shading methods a host may call on a shader of each kind, in slot order, with the
// capability bit that says a class overrides it.
#pragma once

#include <vector>

#include "frame/IShaderBase.h"
#include "testhost/Loader.h"

namespace oxa {
namespace testhost {

struct ShadingMethod {
    const char* name;  // "shade", "transmission", "transfer", "sample", "specularity", ...
    int capability;    // its bit in the capability mask; 0 for a method without one
    void (*call)(IShaderBase* shader, IShaderAPI* api, ShadeState& state);
};

// Every method of the kind's base class, in slot order.
const std::vector<ShadingMethod>& shadingMethods(ShaderKind kind);

// The methods the capability mask declares overridden, in slot order. A material's shade is
// pure virtual, so it is among them whatever the mask says.
std::vector<ShadingMethod> declaredMethods(ShaderKind kind, int mask);

}  // namespace testhost
}  // namespace oxa
