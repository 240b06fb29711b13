/*
 * Gives the shader bases their out-of-line bodies: each kind base answers the shared version and
 * its own type code, so a concrete shader inherits both.
 */
#include "frame/IShaderBase.h"

namespace oxa {

// A destructor defined here, not in the header, keeps the class's vtable in this one object file.
IShaderBase::~IShaderBase() = default;

MaterialShader::~MaterialShader() = default;
int MaterialShader::getVersion() const { return SHADER_VERSION; }
int MaterialShader::getType() const { return SHADER_TYPE_MATERIAL; }
void MaterialShader::transmission(IShaderAPI*, ShadeState&) const {}
void MaterialShader::transfer(IShaderAPI*, ShadeState&) const {}
void MaterialShader::sample(IShaderAPI*, ShadeState&) const {}
void MaterialShader::specularity(IShaderAPI*, ShadeState&) const {}

LightShader::~LightShader() = default;
int LightShader::getVersion() const { return SHADER_VERSION; }
int LightShader::getType() const { return SHADER_TYPE_LIGHT; }

EnvironmentShader::~EnvironmentShader() = default;
int EnvironmentShader::getVersion() const { return SHADER_VERSION; }
int EnvironmentShader::getType() const { return SHADER_TYPE_ENVIRONMENT; }

}  // namespace oxa
