// The gallery's presets: for each class, the parameter values and the light placement that show
// what it does. One table, in Presets.cpp.
#pragma once

#include <string>
#include <vector>

#include "testhost/RecordingManager.h"
#include "testhost/render/Scene.h"
#include "testhost/render/Textures.h"

namespace oxa {
namespace gallery {

// The textures presets may bind; they outlive every instance that holds them.
struct Textures {
    render::CheckerTexture checker{{0.95f, 0.95f, 0.95f, 1.0f}, {0.55f, 0.55f, 0.6f, 1.0f}, 8.0f};
    render::CheckerTexture ground{{0.8f, 0.8f, 0.78f, 1.0f}, {0.28f, 0.28f, 0.3f, 1.0f}, 8.0f};
    // A cut-out mask: whole squares and squares that let 90% through.
    render::CheckerTexture mask{{1.0f, 1.0f, 1.0f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}, 8.0f};
    // White squares over the colour beneath (alpha 1) and squares that leave it (alpha 0).
    render::CheckerTexture decal{{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 8.0f};
    render::WebTexture web{6, 0.3f};
    render::UvGradientTexture gradient;
    render::BumpNormalTexture bumps{10.0f};
    // A float normal map of squares tilted one way and the other along the tangent.
    render::CheckerTexture tilts{{0.3f, 0.0f, 0.95f, 1.0f}, {-0.3f, 0.0f, 0.95f, 1.0f}, 8.0f};
    render::SkyCubeTexture sky{0.6f};
    render::SkyCubeTexture skyIrradiance{1.0f, true};
};

// Writes parameter values of one instance through the addresses it registered, by name. A
// name the class did not register, or registered with another kind, is reported in `problems`.
class Params {
public:
    Params(const testhost::RecordingManager& reg, std::vector<std::string>& problems)
        : reg_(reg), problems_(problems) {}
    void set(const char* name, bool v);
    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const Vec3f& v);
    void set(const char* name, const Vec4f& v);
    // A uv transform (Mat3f or Mat4f): texture coordinates scaled by `scale`, then moved by
    // (du, dv); the defaults give the identity.
    void identity(const char* name, float scale = 1.0f, float du = 0.0f, float dv = 0.0f);
    // Every Mat3f and Mat4f parameter set to the identity.
    void identityAll();
    void texture(const char* name, ITexture1D* t);
    void texture(const char* name, ITexture2D* t);
    void texture(const char* name, ITextureCube* t);

private:
    void* field(const char* name, testhost::ParamKind kind);
    const testhost::RecordingManager& reg_;
    std::vector<std::string>& problems_;
};

// How a light class is placed in its scene.
struct LightRig {
    render::Placement placement = render::Placement::Point;
    Vec3f position{-2.5f, 4.0f, 3.0f};
    Vec3f axis{0.45f, -0.75f, -0.5f};
    float radius = 0.0f;
};

// What the halves test expects of a class's two renders (Halves in Gallery.h): over the sphere,
// the path render's mean over the `shade` render's within a tolerance, blocks that differ by no
// more than `blocks`, and no more pure-black pixels on the path render that the `shade` render
// lacks than stated; on the ground round the sphere's foot, the path render's mean over the
// `shade` render's within its tolerance. Where a class departs from the defaults, `reason` says
// why its two halves differ.
constexpr float kHalvesTolerance = 0.06f;
constexpr float kHalvesBlocks = 0.16f;
constexpr float kHalvesContactTolerance = 0.1f;
constexpr long kHalvesPathOnlyBlack = 2;

struct HalvesExpectation {
    float ratio = 1.0f;
    float tolerance = kHalvesTolerance;
    float blocks = kHalvesBlocks;
    float contact = 1.0f;
    float contactTolerance = kHalvesContactTolerance;
    long pathOnlyBlack = kHalvesPathOnlyBlack;
    const char* reason = nullptr;
};

struct Preset {
    const char* className;
    const char* caption;  // what the picture shows
    void (*apply)(Params& p, Textures& t);
    LightRig rig;
    HalvesExpectation halves;
    // The class's `sample` leaves its cut-out to `transmission` (MaterialSlot).
    bool cutoutByTransmission = false;
    // Where the class is seen from.
    render::Camera camera{};
};

// The preset of a class, or null when it has none (it then renders with its defaults).
const Preset* findPreset(const std::string& className);

// The neutral BasicMaterial sphere and checkered ground of the light scenes.
void applyNeutral(Params& p, Textures& t);
void applyNeutralGround(Params& p, Textures& t);

}  // namespace gallery
}  // namespace oxa
