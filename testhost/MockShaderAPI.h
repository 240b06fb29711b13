// A GoogleMock host for tests that count or constrain calls. Header-only, so only the tests that
// use it link GoogleMock.
#pragma once

#include <gmock/gmock.h>

#include "host/IShaderAPI.h"

namespace oxa {
namespace testhost {

// Stands in for the host with one mock method for each service, so a test sets expectations and
// return values before it hands the object to a shader. With override on each of them, a signature
// that no longer matches IShaderAPI fails to compile.
class MockShaderAPI : public IShaderAPI {
public:
    // GoogleMock derives its strict and nice wrappers from this class.
    virtual ~MockShaderAPI() = default;
    // Without an action set, GoogleMock returns null for a pointer, which here means no lights.
    MOCK_METHOD(const LightSample*, getLightSamples, (int, const Vec3f&, const Vec3f&), (override));
    MOCK_METHOD(Vec3f, getAmbientLight, (const Vec3f&, const Vec3f&), (override));
    MOCK_METHOD(Vec3f, traceShadow, (const Vec3f&, const Vec3f&), (override));
    MOCK_METHOD(Vec4f, traceReflection, (const Vec3f&, const Vec3f&, float), (override));
    MOCK_METHOD(Vec4f, traceTransmission, (const Vec3f&, const Vec3f&, float), (override));
    MOCK_METHOD(Vec4f, traceGlossyReflection, (const Vec3f&, const Vec3f&, float, float),
                (override));
    MOCK_METHOD(Vec4f, traceAnisotropicReflection,
                (const Vec3f&, const Vec3f&, const Vec3f&, const Vec3f&, float, float, float),
                (override));
    MOCK_METHOD(Vec4f, traceGlossyRefraction, (const Vec3f&, const Vec3f&, float, float),
                (override));
    MOCK_METHOD(Vec3f, getOcclusion, (const Vec3f&, const Vec3f&, float), (override));
    MOCK_METHOD(Vec3f, getIndirectDiffuse, (const Vec3f&, const Vec3f&, float), (override));
    // getRandom1 and getRandom2 are mocked apart: a call to one does not count towards an
    // expectation on the other, so a test that counts random draws must constrain both.
    MOCK_METHOD(float, getRandom1, (), (override));
    MOCK_METHOD(Vec2f, getRandom2, (), (override));
    MOCK_METHOD(float, getNoise1, (float), (override));
    MOCK_METHOD(float, getNoise2, (const Vec2f&), (override));
    MOCK_METHOD(float, getNoise3, (const Vec3f&), (override));
    MOCK_METHOD(float, getNoise4, (const Vec4f&), (override));
    MOCK_METHOD(float, getLatticeValue, (const Vec3f&), (override));
    MOCK_METHOD(Vec3f, getCellNoise, (const Vec3f&), (override));
};

}  // namespace testhost
}  // namespace oxa
