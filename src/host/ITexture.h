// The host's texture objects. Callers preset the colour to (0, 0, 0, 1) and skip the call when a
// sampler is unbound.
#pragma once

#include "host/ReservedSlot.h"
#include "runtime/types.h"

namespace oxa {

class ITexture1D {
public:
    virtual void reserved0() { reservedSlotCalled("ITexture1D", 0); }
    virtual void reserved1() { reservedSlotCalled("ITexture1D", 1); }
    // The result comes back through `out`, so a texture that writes nothing leaves the caller's
    // preset in place. The 2D and cube classes keep lookup at the same slot.
    virtual void lookup(Vec4f& out, float u) = 0;  // 2

protected:
    // Protected, so code holding a sampler cannot delete the host's texture.
    ~ITexture1D() = default;
};

class ITexture2D {
public:
    virtual void reserved0() { reservedSlotCalled("ITexture2D", 0); }
    virtual void reserved1() { reservedSlotCalled("ITexture2D", 1); }
    virtual void lookup(Vec4f& out, const Vec2f& uv) = 0;  // 2

protected:
    ~ITexture2D() = default;
};

class ITextureCube {
public:
    virtual void reserved0() { reservedSlotCalled("ITextureCube", 0); }
    virtual void reserved1() { reservedSlotCalled("ITextureCube", 1); }
    virtual void lookup(Vec4f& out, const Vec3f& direction) = 0;  // 2

protected:
    ~ITextureCube() = default;
};

// The shared read of a bound or unbound sampler.
inline Vec4f lookupSampler(const TextureSampler1D& s, float u) {
    // The preset is also the result for an unbound sampler. globalClippingTest depends on it: with
    // no map bound the plane count read from x is 0, which fails n >= 1, so nothing is clipped.
    Vec4f c{0.0f, 0.0f, 0.0f, 1.0f};
    if (s.texture != nullptr) s.texture->lookup(c, u);
    return c;
}

inline Vec4f lookupSampler(const TextureSampler2D& s, const Vec2f& uv) {
    // Note that w is 1, not 0, when no texture is bound.
    Vec4f c{0.0f, 0.0f, 0.0f, 1.0f};
    if (s.texture != nullptr) s.texture->lookup(c, uv);
    return c;
}

inline Vec4f lookupSampler(const TextureSamplerCube& s, const Vec3f& direction) {
    Vec4f c{0.0f, 0.0f, 0.0f, 1.0f};
    if (s.texture != nullptr) s.texture->lookup(c, direction);
    return c;
}

}  // namespace oxa
