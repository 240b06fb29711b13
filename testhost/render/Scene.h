// The stand-in renderer's scene: a sphere over a checkered ground plane, a camera, lights and an
// environment. Shader instances are borrowed: the scene never owns or changes them.
#pragma once

#include <vector>

#include "frame/IShaderBase.h"
#include "testhost/RecordingManager.h"
#include "testhost/render/Textures.h"

namespace oxa {
namespace render {

constexpr int RAY_KIND_REFLECTION = 2;
constexpr int RAY_KIND_SHADOW = 8;

// Surfaces the host shades itself, where no library material is set.
enum class HostSurface { Checker, Mirror, Grey };

struct MaterialSlot {
    const MaterialShader* shader = nullptr;  // null: the host surface below
    HostSurface host = HostSurface::Grey;
    int capabilities = 0;
    std::vector<testhost::Registration> vertexInputs;  // as the class registered them
    float ior = 1.5f;                                  // of the object's inside
    // The class's `sample` leaves its cut-out to `transmission` (it never drops the hit or
    // passes light through for it): the path tracer then takes the share of the ray that goes
    // straight through from `transmission`, as a shadow ray does. Off for a class whose `sample`
    // expresses its own see-through part (by `discarded` or a transmitted direction).
    bool cutoutByTransmission = false;
};

// Fills a slot from a registered material: its capabilities and vertex inputs.
MaterialSlot materialSlot(const MaterialShader* shader, const testhost::RecordingManager& reg);

// Where the host places a light's samples.
enum class Placement {
    Point,        // at `position`; `axis` is the direction it points (spot lights)
    Directional,  // from far away along -`axis`
    Dome,         // from every direction of the hemisphere above the shading normal
    // As Dome, for a light that stands in for the light arriving indirectly (an ambient or
    // irradiance light, which casts no shadow): it lights the surfaces a view reaches, and not
    // those reached by a diffuse or glossy bounce, whose own tracing brings that light.
    Ambient,
    Disk,    // an area of radius `radius` at `position`, emitting along `axis`
    Sphere,  // a ball of radius `radius` at `position`
};

struct SceneLight {
    const LightShader* shader = nullptr;  // null: a plain host light of colour `color`
    Placement placement = Placement::Point;
    Vec3f position{0.0f, 5.0f, 0.0f};
    Vec3f axis{0.0f, -1.0f, 0.0f};
    float radius = 0.0f;
    Vec3f color{1.0f, 1.0f, 1.0f};
};

struct Camera {
    Vec3f eye{0.0f, 1.45f, 4.6f};
    Vec3f target{0.0f, 0.85f, 0.0f};
    float fovY = 38.0f;  // degrees
};

struct Hit {
    float t = 0.0f;
    Vec3f position{};
    Vec3f outward{};  // the surface's outward unit normal
    Vec2f uv{};
    Vec3f tangent{}, bitangent{};
    Vec4f vertexColor{};
    Vec3f objectPoint{};  // the hit in the object's own space
    const MaterialSlot* slot = nullptr;
    bool sphere = false;
};

struct Scene {
    Camera camera;
    Vec3f sphereCentre{0.0f, 1.0f, 0.0f};
    float sphereRadius = 1.0f;
    float groundExtent = 14.0f;  // half width of the ground square
    MaterialSlot sphere;
    MaterialSlot ground{nullptr, HostSurface::Checker, 0, {}, 1.0f};
    std::vector<SceneLight> lights;
    const EnvironmentShader* environment = nullptr;  // null: `sky`, or black without one
    const SkyCubeTexture* sky = nullptr;
    Vec3f ambient{0.0f, 0.0f, 0.0f};  // getAmbientLight, where a view reaches (see Ambient)
    int depthLimit = 4;

    // The nearest hit along the ray with tmin < t < tmax.
    bool intersect(const Vec3f& origin, const Vec3f& dir, float tmax, Hit& hit) const;
    // The camera ray through raster position (x, y) of a width × height image.
    Vec3f cameraDirection(float x, float y, int width, int height) const;
};

}  // namespace render
}  // namespace oxa
