/*
 * Answers the geometric questions of the renderer: what a ray meets first, and which ray belongs
 * to a raster position. intersect tests the sphere and then the ground, lowering the distance
 * limit after a sphere hit so that the ground has to be nearer to replace it. A hit carries
 * everything shading needs, including a pointer to the material slot inside the scene, so the
 * scene must outlive it.
 */
#include "testhost/render/Scene.h"

#include <cmath>

#include "testhost/render/Vec.h"

namespace oxa {
namespace render {

namespace {
// Smallest distance that counts as a hit. Rays often start on a surface, and without this gap
// rounding would let them meet that same surface again at once.
constexpr float kTMin = 1.0e-4f;
constexpr float kPi = 3.14159265f;
}  // namespace

// Replays the recorded registrations: a later capabilities entry replaces an earlier one, while
// vertex inputs add up in order. The slot's other settings keep their defaults for the caller to
// change.
MaterialSlot materialSlot(const MaterialShader* shader, const testhost::RecordingManager& reg) {
    MaterialSlot slot;
    slot.shader = shader;
    for (const testhost::Registration& r : reg.calls) {
        if (r.op == testhost::Registration::Op::Capabilities) slot.capabilities = r.mask;
        if (r.op == testhost::Registration::Op::VertexInput) slot.vertexInputs.push_back(r);
    }
    return slot;
}

// The direction must have unit length, because the quadratic below leaves out its squared length.
// On a miss, hit is left untouched.
bool Scene::intersect(const Vec3f& origin, const Vec3f& dir, float tmax, Hit& hit) const {
    bool found = false;
    // Sphere: |o + t d - c|^2 = r^2.
    const Vec3f oc = origin - sphereCentre;
    const float b = dot3(oc, dir);
    const float c = dot3(oc, oc) - sphereRadius * sphereRadius;
    // Half the usual b is used, so the roots are -b - s and -b + s. From (0, 1, 4) looking along
    // -z at the default sphere, b = -4, c = 15 and disc = 1, giving t = 3 and t = 5.
    const float disc = b * b - c;
    if (disc > 0.0f) {
        const float s = std::sqrt(disc);
        float t = -b - s;
        // The near root lies behind the start when the ray begins inside the sphere or on it, so
        // the far side is tried.
        if (!(t > kTMin)) t = -b + s;
        if (t > kTMin && t < tmax) {
            tmax = t;
            found = true;
            hit.t = t;
            hit.sphere = true;
            hit.slot = &sphere;
            hit.position = origin + dir * t;
            const Vec3f q = normalized(hit.position - sphereCentre);
            hit.outward = q;
            hit.objectPoint = q * sphereRadius;
            // Longitude and latitude; the tangent follows u, the bitangent v.
            const float phi = std::atan2(q.x, q.z);
            // Rounding in the normalization could push q.y just past 1, where asin has no value.
            const float theta = std::asin(std::fmax(-1.0f, std::fmin(1.0f, q.y)));
            hit.uv = Vec2f{0.5f + phi / (2.0f * kPi), 0.5f + theta / kPi};
            hit.tangent = Vec3f{std::cos(phi), 0.0f, -std::sin(phi)};
            hit.bitangent = Vec3f{-std::sin(theta) * std::sin(phi), std::cos(theta),
                                  -std::sin(theta) * std::cos(phi)};
            // Orange in front turning violet round the back, lighter towards the top.
            const float back = 0.5f - 0.5f * std::cos(phi);
            const float lift = 0.85f + 0.15f * q.y;
            hit.vertexColor = Vec4f{(1.0f - 0.45f * back) * lift, (0.55f - 0.4f * back) * lift,
                                    (0.1f + 0.85f * back) * lift, 1.0f};
        }
    }
    // Ground: y = 0 inside the square.
    if (dir.y != 0.0f) {
        // Works from above and from below; a ray parallel to the plane was ruled out before this
        // division.
        const float t = -origin.y / dir.y;
        if (t > kTMin && t < tmax) {
            const Vec3f p = origin + dir * t;
            if (std::fabs(p.x) < groundExtent && std::fabs(p.z) < groundExtent) {
                found = true;
                hit.t = t;
                hit.sphere = false;
                hit.slot = &ground;
                hit.position = Vec3f{p.x, 0.0f, p.z};
                hit.outward = Vec3f{0.0f, 1.0f, 0.0f};
                hit.objectPoint = hit.position;
                hit.uv = Vec2f{p.x * 0.5f, p.z * 0.5f};
                hit.tangent = Vec3f{1.0f, 0.0f, 0.0f};
                hit.bitangent = Vec3f{0.0f, 0.0f, -1.0f};
                hit.vertexColor = Vec4f{0.8f, 0.8f, 0.8f, 1.0f};
            }
        }
    }
    return found;
}

Vec3f Scene::cameraDirection(float x, float y, int width, int height) const {
    const Vec3f forward = normalized(camera.target - camera.eye);
    const Vec3f right = normalized(cross(forward, Vec3f{0.0f, 1.0f, 0.0f}));
    const Vec3f up = cross(right, forward);
    // Dividing by 360 halves the angle and converts it to radians in one step. The default 38
    // degrees give a half height of tan 19°, about 0.344, and at 320 by 240 a half width of about
    // 0.459. The raster centre (160, 120) yields exactly the forward direction; y is flipped
    // because rows count downwards. The view must not be vertical, or the cross product for right
    // vanishes.
    const float h = std::tan(camera.fovY * kPi / 360.0f);
    const float w = h * static_cast<float>(width) / static_cast<float>(height);
    const float sx = (2.0f * x / static_cast<float>(width) - 1.0f) * w;
    const float sy = (1.0f - 2.0f * y / static_cast<float>(height)) * h;
    return normalized(forward + right * sx + up * sy);
}

}  // namespace render
}  // namespace oxa
