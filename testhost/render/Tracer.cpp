/*
 * Follows rays through the scene in two ways that share the same services. radiance lets a
 * material's shade compute the light, with this object passed in for it to call back, while
 * pathTrace runs the bounces itself in a loop. Both use surfaceState to turn a hit into what a
 * shader reads. depth_ and indirect_ describe the ray being shaded: radiance saves and restores
 * them around each shaded hit, and pathTrace clears them at its end. With these members, the
 * random generator and the sample lists all changing during a trace, a Tracer serves one thread at
 * a time.
 */
#include "testhost/render/Tracer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "testhost/render/Vec.h"

namespace oxa {
namespace render {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFar = std::numeric_limits<float>::infinity();

// Picks the side of the surface the ray comes from; a ray leaving the sphere gets the inward
// normal.
Vec3f facing(const Vec3f& outward, const Vec3f& dir) {
    return dot3(dir, outward) < 0.0f ? outward : -outward;
}

Vec3f reflect(const Vec3f& dir, const Vec3f& N) { return dir - N * (2.0f * dot3(dir, N)); }

// The kind of the ray a host mirror reflects: an indirect ray stays indirect.
int mirrorKind(int rayKind) {
    return rayKind == RAY_KIND_INDIRECT ? RAY_KIND_INDIRECT : RAY_KIND_REFLECTION;
}

bool finite(const Vec3f& c) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
}

template <typename T>
void putVertexInput(ShadeState& s, int offset, const T& value) {
    // The sign is tested before the cast, since a negative offset would turn into a huge unsigned
    // one. An input that does not fit is left out, and its bytes stay zero.
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof value > sizeof s.vertexInputs)
        return;
    std::memcpy(s.vertexInputs + offset, &value, sizeof value);
}

// Squares of half a unit: (0.7, 0.2) has indices 1 and 0, an odd sum, and is light. The floor
// keeps the pattern regular across zero, where a plain cast would join two squares.
Vec3f checker(const Vec3f& p) {
    const bool odd =
        (static_cast<long>(std::floor(p.x * 2.0f)) + static_cast<long>(std::floor(p.z * 2.0f))) & 1;
    return odd ? Vec3f{0.62f, 0.6f, 0.56f} : Vec3f{0.22f, 0.22f, 0.24f};
}

}  // namespace

Tracer::Tracer(const Scene& scene, std::uint64_t seed) : scene_(scene), random_(seed) {
    // Making room up front means that filling a list later needs no allocation while the number of
    // lights stays the same.
    for (auto& list : samples_) list.reserve(scene.lights.size());
}

// Stores the raster position and image size for the shader states built further down, and starts
// with indirect_ cleared, as a camera ray is a direct view.
Vec3f Tracer::pixel(Integrator integrator, float x, float y, int width, int height) {
    pixel_ = Vec2f{x, y};
    imageSize_ = Vec2i{width, height};
    indirect_ = false;
    const Vec3f dir = scene_.cameraDirection(x, y, width, height);
    if (integrator == Integrator::Path) return pathTrace(scene_.camera.eye, dir);
    return rgb(radiance(scene_.camera.eye, dir, RAY_KIND_CAMERA, 0));
}

// Builds the complete input of a shader call from a hit. It starts from all zeros, so a vertex
// input with a name not listed below reads as zero. depth_ must already be that of the ray,
// because it is copied into the state.
ShadeState Tracer::surfaceState(const Hit& hit, const Vec3f& origin, const Vec3f& dir,
                                int rayKind) const {
    ShadeState s;
    std::memset(&s, 0, sizeof s);
    const bool entering = dot3(dir, hit.outward) < 0.0f;
    const Vec3f N = entering ? hit.outward : -hit.outward;
    s.rayOrigin = origin;
    s.rayDir = dir;
    s.position = hit.position;
    s.normal = N;
    s.geometricNormal = N;
    s.texturePoint = hit.objectPoint;
    s.pixelPosition = pixel_;
    s.imageSize = imageSize_;
    // The medium outside an object has index 1. With the default 1.5, a ray going in sees 1 to 1.5
    // and a ray coming out 1.5 to 1.
    s.iorIncident = entering ? 1.0f : hit.slot->ior;
    s.iorTransmitted = entering ? hit.slot->ior : 1.0f;
    // Every fifth element is the diagonal of the 4 by 4 matrix. The translation sits in elements
    // 12 to 14, so that texturePoint plus the sphere's centre gives back the position.
    for (int i = 0; i < 16; ++i) s.objectToWorld[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    if (hit.sphere) {
        s.objectToWorld[12] = scene_.sphereCentre.x;
        s.objectToWorld[13] = scene_.sphereCentre.y;
        s.objectToWorld[14] = scene_.sphereCentre.z;
    }
    s.rayKind = rayKind;
    s.traceDepth = depth_;
    s.traceDepthLimit = scene_.depthLimit;
    s.entering = entering;
    s.shadeResult = Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
    // These are the results a shader leaves behind if it writes nothing: opaque black, no
    // scattering and a hit that is not discarded. pathTrace relies on the invalid scatter type to
    // end a path.
    s.scatterType = SCATTER_INVALID;
    for (int i = 0; i < 3; ++i) s.reflectLobes[i] = s.transmitLobes[i] = true;
    s.lightTransmittance = Vec3f{1.0f, 1.0f, 1.0f};
    s.discarded = false;
    for (const testhost::Registration& r : hit.slot->vertexInputs) {
        if (r.name == "uv")
            putVertexInput(s, r.vertexOffset, hit.uv);
        else if (r.name == "vtxcolor")
            putVertexInput(s, r.vertexOffset, hit.vertexColor);
        else if (r.name == "tangent")
            putVertexInput(s, r.vertexOffset, hit.tangent);
        else if (r.name == "bitangent")
            putVertexInput(s, r.vertexOffset, hit.bitangent);
    }
    return s;
}

// --- What rays see -------------------------------------------------------------------------

Vec4f Tracer::radiance(const Vec3f& origin, const Vec3f& dir, int rayKind, int depth) {
    // The limit itself is still traced: with a depth limit of 4, depths 0 to 4 are shaded and 5 is
    // black. Material recursion ends here, as each trace service asks for depth_ + 1.
    if (depth > scene_.depthLimit || !(length(dir) > 0.0f)) return Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
    Vec3f from = origin;
    // Passing through a discarded hit does not raise the depth, so this separate bound is what
    // stops a long run of discarded hits.
    for (int pass = 0; pass < kMaxPassThrough; ++pass) {
        Hit hit;
        if (!scene_.intersect(from, dir, kFar, hit)) return environment(dir, rayKind, depth);
        // This call may sit in the middle of another hit's shading, which goes on tracing and
        // reading lights afterwards. Without putting both values back, that shading would continue
        // at the wrong depth.
        const int saved = depth_;
        const bool savedIndirect = indirect_;
        depth_ = depth;
        // Set but never cleared here, so everything traced below an indirect ray counts as
        // indirect too, mirror reflections included.
        if (rayKind == RAY_KIND_INDIRECT) indirect_ = true;
        bool gone = false;
        const Vec4f c = shadeHit(hit, from, dir, rayKind, gone);
        depth_ = saved;
        indirect_ = savedIndirect;
        if (!gone) return c;
        from = hit.position;  // a discarded hit lets the ray go on through it
    }
    return Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
}

Vec4f Tracer::shadeHit(const Hit& hit, const Vec3f& origin, const Vec3f& dir, int rayKind,
                       bool& gone) {
    gone = false;
    if (hit.slot->shader == nullptr)
        return rgba(shadeHostSurface(hit, dir, facing(hit.outward, dir), rayKind));
    // The state is local to this call, which matters because nested rays shade other hits before
    // it returns.
    ShadeState s = surfaceState(hit, origin, dir, rayKind);
    hit.slot->shader->shade(this, s);
    gone = s.discarded;
    return s.shadeResult;
}

Vec3f Tracer::shadeHostSurface(const Hit& hit, const Vec3f& dir, const Vec3f& N, int rayKind) {
    // A mirror passes an indirect ray's kind on: what it shows is still indirect light.
    if (hit.slot->host == HostSurface::Mirror)
        return rgb(radiance(hit.position, reflect(dir, N), mirrorKind(rayKind), depth_ + 1)) * 0.9f;
    const Vec3f albedo =
        hit.slot->host == HostSurface::Checker ? checker(hit.position) : Vec3f{0.6f, 0.6f, 0.6f};
    // Gathers the same kinds of light a library material can ask for: constant ambient light, one
    // indirect ray and the light samples. The albedo multiplies the sum without a division by pi,
    // following the convention nextEvent scales to.
    Vec3f light = getAmbientLight(hit.position, N) + getIndirectDiffuse(hit.position, N, 1.0f);
    for (const LightSample* s = getLightSamples(0, hit.position, N); s != nullptr; s = s->next)
        light += s->radiance * s->weight;
    return mul(albedo, light);
}

// Colour for a ray that leaves the scene. The environment shader comes before the sky. Its state
// has no surface data, just the direction, the pixel and the ray's kind and depth, with opaque
// black as the result if it writes nothing.
Vec4f Tracer::environment(const Vec3f& dir, int rayKind, int depth) {
    if (scene_.environment != nullptr) {
        ShadeState s;
        std::memset(&s, 0, sizeof s);
        s.rayDir = dir;
        s.pixelPosition = pixel_;
        s.imageSize = imageSize_;
        s.rayKind = rayKind;
        s.traceDepth = depth;
        s.traceDepthLimit = scene_.depthLimit;
        s.shadeResult = Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
        scene_.environment->shade(this, s);
        return s.shadeResult;
    }
    if (scene_.sky != nullptr) return rgba(scene_.sky->radiance(dir));
    return Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
}

// --- Lights --------------------------------------------------------------------------------

void Tracer::fillSample(const SceneLight& light, const Vec3f& P, const Vec3f& N, LightSample& out) {
    Vec3f point = light.position;
    switch (light.placement) {
        case Placement::Point:
            break;
        case Placement::Directional:
            // The point is placed relative to P, so the light arrives from the same direction
            // everywhere, and occluders up to 1000 units away can shadow it.
            point = P - normalized(light.axis) * 1000.0f;
            break;
        case Placement::Dome:
        case Placement::Ambient:
            point = P + cosineDirection(N) * 100.0f;
            break;
        case Placement::Disk: {
            Vec3f u, v;
            basisAround(normalized(light.axis), u, v);
            // The square root spreads the points evenly over the disk's area: a draw of 0.25 gives
            // half the radius, and the circle inside it holds a quarter of the area.
            const float r = light.radius * std::sqrt(random_.uniform());
            const float a = 2.0f * kPi * random_.uniform();
            point = light.position + u * (r * std::cos(a)) + v * (r * std::sin(a));
            break;
        }
        case Placement::Sphere: {
            // A height chosen evenly between -1 and 1 gives points spread evenly over the ball's
            // surface, because bands of equal height on a sphere have equal area.
            const float z = 1.0f - 2.0f * random_.uniform();
            const float a = 2.0f * kPi * random_.uniform();
            const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
            point = light.position + Vec3f{r * std::cos(a), r * std::sin(a), z} * light.radius;
            break;
        }
    }
    const Vec3f toLight = point - P;
    const float distance = length(toLight);
    // A light exactly at the shaded point has no direction, so the normal stands in and nothing is
    // divided by zero.
    const Vec3f L = distance > 0.0f ? toLight * (1.0f / distance) : N;

    out = LightSample{};
    out.direction = L;
    if (light.placement == Placement::Ambient && indirect_) return;  // weight and light 0

    ShadeState s;
    std::memset(&s, 0, sizeof s);
    s.position = P;
    s.normal = N;
    s.lightPoint = point;
    s.lightAxis = normalized(light.axis);
    s.lightToPoint = -L;
    s.lightDistance = distance;
    // A light shader that sets no colour thus brings no light, and one that leaves the
    // transmittance alone casts no shadow. Shadows are up to the shader; the host traces them
    // itself just for its plain lights.
    s.lightColor = Vec3f{0.0f, 0.0f, 0.0f};
    s.lightTransmittance = Vec3f{1.0f, 1.0f, 1.0f};
    if (light.shader != nullptr) {
        light.shader->illumination(this, s);
    } else {
        s.lightTransmittance = traceShadow(P, point);
        s.lightColor = light.color;
    }
    // The cosine factor is the host's: the library's light loops apply none of their own. A
    // dome sample is drawn cosine-distributed, so its cosine is already in the choice.
    const bool dome = light.placement == Placement::Dome || light.placement == Placement::Ambient;
    out.weight = dome ? 1.0f : std::fmax(0.0f, dot3(N, L));
    out.radiance = mul(s.lightColor, s.lightTransmittance);
}

// Returns a linked list, null when there are no lights. There is one list per depth, so a shader
// walking its samples can trace deeper rays without having the list overwritten. Another call at
// the same depth refills it, so a pointer should not be kept across such a call.
const LightSample* Tracer::getLightSamples(int, const Vec3f& P, const Vec3f& N) {
    std::vector<LightSample>& list = samples_[static_cast<std::size_t>(
        depth_ < 0 ? 0 : (depth_ > kMaxDepth + 1 ? kMaxDepth + 1 : depth_))];
    list.resize(scene_.lights.size());
    for (std::size_t i = 0; i < list.size(); ++i) fillSample(scene_.lights[i], P, N, list[i]);
    // Linked after all samples are filled, because fillSample resets the whole entry, next
    // included.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
    return list.empty() ? nullptr : list.data();
}

// Multiplies the filters of everything between P and the light, and returns white for a free path
// and black for a blocked one.
Vec3f Tracer::traceShadow(const Vec3f& P, const Vec3f& lightPoint) {
    Vec3f transmittance{1.0f, 1.0f, 1.0f};
    Vec3f from = P;
    const Vec3f toLight = lightPoint - P;
    float remaining = length(toLight);
    // With no distance to cover nothing can be in the way, and a direction could not be computed.
    if (!(remaining > 0.0f)) return transmittance;
    const Vec3f dir = toLight * (1.0f / remaining);
    for (int pass = 0; pass < kMaxPassThrough; ++pass) {
        Hit hit;
        // Stopping a thousandth short keeps a surface that lies at the light's own position from
        // shadowing it.
        if (!scene_.intersect(from, dir, remaining - 1.0e-3f, hit)) return transmittance;
        if (hit.slot->shader == nullptr) return Vec3f{0.0f, 0.0f, 0.0f};
        // The occluder's own filter; a hit it discards lets the light through unchanged.
        ShadeState s = surfaceState(hit, from, dir, RAY_KIND_SHADOW);
        hit.slot->shader->transmission(this, s);
        if (!s.discarded) transmittance = mul(transmittance, s.transmissionResult);
        // Nothing further along can bring light back, so the remaining occluders need not be
        // evaluated.
        if (isBlack(transmittance)) return transmittance;
        from = hit.position;
        // The distance shrinks with the new start: for a light 5 units away and a filter at 2, the
        // next segment covers 3. Otherwise objects behind the light would cast shadows.
        remaining -= hit.t;
    }
    // A path with too many layers counts as blocked.
    return Vec3f{0.0f, 0.0f, 0.0f};
}

// --- Traced services -----------------------------------------------------------------------

Vec3f Tracer::cosineDirection(const Vec3f& N) {
    const float u1 = random_.uniform();
    const float u2 = random_.uniform();
    const float r = std::sqrt(u2);
    const float a = 2.0f * kPi * u1;
    Vec3f u, v;
    basisAround(N, u, v);
    return normalized(u * (r * std::cos(a)) + v * (r * std::sin(a)) + N * std::sqrt(1.0f - u2));
}

Vec3f Tracer::spread(const Vec3f& dir, float roughnessU, float roughnessV, const Vec3f& U,
                     const Vec3f& V) {
    // A perfectly smooth surface keeps its direction and draws no random numbers. Written this
    // way, the test also treats a roughness that is not a number as smooth.
    if (!(roughnessU > 0.0f) && !(roughnessV > 0.0f)) return dir;
    const float r = std::sqrt(random_.uniform());
    const float a = 2.0f * kPi * random_.uniform();
    // With the roughness held to 1, an offset at right angles to a unit direction is at most as
    // long as that direction, which limits the tilt to 45 degrees.
    const float ru = std::fmin(std::fmax(roughnessU, 0.0f), 1.0f);
    const float rv = std::fmin(std::fmax(roughnessV, 0.0f), 1.0f);
    const Vec3f d = normalized(dir + U * (ru * r * std::cos(a)) + V * (rv * r * std::sin(a)));
    // Falls back to the unspread direction if the sum could not be normalized.
    return finite(d) ? d : dir;
}

Vec4f Tracer::traceReflection(const Vec3f& P, const Vec3f& dir, float) {
    return radiance(P, normalized(dir), RAY_KIND_REFLECTION, depth_ + 1);
}

Vec4f Tracer::traceTransmission(const Vec3f& P, const Vec3f& dir, float) {
    return radiance(P, normalized(dir), RAY_KIND_TRANSPARENCY, depth_ + 1);
}

Vec4f Tracer::traceGlossyReflection(const Vec3f& P, const Vec3f& dir, float roughness, float) {
    const Vec3f d = normalized(dir);
    Vec3f u, v;
    basisAround(d, u, v);
    // The lobe is sampled with one ray per call, so its blur appears in the average over the
    // pixel's samples. The same roughness on both axes makes it round.
    return radiance(P, spread(d, roughness, roughness, u, v), RAY_KIND_REFLECTION, depth_ + 1);
}

Vec4f Tracer::traceAnisotropicReflection(const Vec3f& P, const Vec3f& dir, const Vec3f& U,
                                         const Vec3f& V, float roughnessU, float roughnessV,
                                         float) {
    const Vec3f d = normalized(dir);
    // The caller's axes are normalized first, since their length would otherwise scale the spread
    // along with the roughness.
    return radiance(P, spread(d, roughnessU, roughnessV, normalized(U), normalized(V)),
                    RAY_KIND_REFLECTION, depth_ + 1);
}

Vec4f Tracer::traceGlossyRefraction(const Vec3f& P, const Vec3f& dir, float roughness, float) {
    const Vec3f d = normalized(dir);
    Vec3f u, v;
    basisAround(d, u, v);
    return radiance(P, spread(d, roughness, roughness, u, v), RAY_KIND_TRANSPARENCY, depth_ + 1);
}

// Surfaces reached by an indirect ray get none, because that ray already stands for the light this
// constant approximates.
Vec3f Tracer::getAmbientLight(const Vec3f&, const Vec3f&) {
    return indirect_ ? Vec3f{0.0f, 0.0f, 0.0f} : scene_.ambient;
}

// Each call tests a single random direction and answers black or white; intermediate shades come
// from averaging many samples.
Vec3f Tracer::getOcclusion(const Vec3f& P, const Vec3f& N, float) {
    Hit hit;
    // Occlusion looks half a unit out: contact shadows, not the whole room.
    const bool blocked = scene_.intersect(P, cosineDirection(N), 0.5f, hit);
    return blocked ? Vec3f{0.0f, 0.0f, 0.0f} : Vec3f{1.0f, 1.0f, 1.0f};
}

Vec3f Tracer::getIndirectDiffuse(const Vec3f& P, const Vec3f& N, float) {
    // Leaves before a direction is drawn, as radiance would return black at that depth anyway.
    if (depth_ + 1 > scene_.depthLimit) return Vec3f{0.0f, 0.0f, 0.0f};
    // One cosine-distributed ray: its radiance estimates the average light arriving over the
    // hemisphere, which is what a diffuse reflectance multiplies.
    return rgb(radiance(P, cosineDirection(N), RAY_KIND_INDIRECT, depth_ + 1));
}

// --- The path tracer -----------------------------------------------------------------------

Vec3f Tracer::nextEvent(const ShadeState& state, const MaterialShader& m) {
    Vec3f sum{0.0f, 0.0f, 0.0f};
    for (const LightSample* ls = getLightSamples(0, state.position, state.normal); ls != nullptr;
         ls = ls->next) {
        const float hostCos = dot3(state.normal, ls->direction);
        // Skips samples that can add nothing. The bound on hostCos also keeps the division below
        // from blowing up at grazing angles.
        if (!(ls->weight > 0.0f) || !(hostCos > 1.0e-4f) || isBlack(ls->radiance)) continue;
        ShadeState t = state;
        t.scatterDir = ls->direction;
        t.scatterBsdf = Vec3f{0.0f, 0.0f, 0.0f};
        t.scatterCos = 0.0f;
        m.transfer(this, t);
        if (t.discarded || !(t.scatterCos > 0.0f)) continue;
        // Light is scaled by pi so that a light of colour C brings a white diffuse surface that
        // faces it to C, as the `shade` light loops (whose diffuse term is not divided by pi) do.
        sum += mul(t.scatterBsdf, ls->radiance) * (t.scatterCos * kPi * (ls->weight / hostCos));
    }
    return sum;
}

// Follows one path without recursion for its bounces. throughput is the share of light that still
// reaches the camera from the current point, and whatever is found there is scaled by it and added
// to L. depth counts scattering events and passes counts surfaces crossed without one, so neither
// kind can keep the loop running forever.
Vec3f Tracer::pathTrace(Vec3f origin, Vec3f dir) {
    Vec3f L{0.0f, 0.0f, 0.0f};
    Vec3f throughput{1.0f, 1.0f, 1.0f};
    int rayKind = RAY_KIND_CAMERA;
    int passes = 0;
    for (int depth = 0; depth <= scene_.depthLimit;) {
        Hit hit;
        if (!scene_.intersect(origin, dir, kFar, hit)) {
            L += mul(throughput, rgb(environment(dir, rayKind, depth)));
            break;
        }
        // Set before any service is called: the light lists, the shader states and further rays
        // all take their depth from it.
        depth_ = depth;
        const MaterialSlot& slot = *hit.slot;
        const Vec3f N = facing(hit.outward, dir);
        if (slot.shader == nullptr) {
            if (slot.host == HostSurface::Mirror) {
                // A mirror keeps nine tenths of the light, so two in a row leave 0.81. indirect_
                // stays as it was, so a surface seen in a mirror still gets its ambient light.
                throughput = throughput * 0.9f;
                dir = reflect(dir, N);
                rayKind = mirrorKind(rayKind);
            } else {
                const Vec3f albedo = slot.host == HostSurface::Checker ? checker(hit.position)
                                                                       : Vec3f{0.6f, 0.6f, 0.6f};
                Vec3f light = getAmbientLight(hit.position, N);
                for (const LightSample* s = getLightSamples(0, hit.position, N); s != nullptr;
                     s = s->next)
                    light += s->radiance * s->weight;
                L += mul(throughput, mul(albedo, light));
                // No cosine or pi appears because the next direction is drawn cosine-distributed,
                // which cancels both. The light just added was scaled by the throughput before
                // this bounce.
                throughput = mul(throughput, albedo);
                dir = cosineDirection(N);
                indirect_ = true;
                rayKind = RAY_KIND_INDIRECT;
            }
            origin = hit.position;
            ++depth;
            continue;
        }
        if ((slot.capabilities & CAP_SAMPLE) == 0) {
            // A material that cannot be sampled shows what its `shade` computes.
            bool gone = false;
            // shade gathers its own lights and traces its own rays, recursing through radiance, so
            // its result completes the path and the loop ends after it.
            const Vec4f c = shadeHit(hit, origin, dir, rayKind, gone);
            if (gone) {
                origin = hit.position;
                // The count runs over the whole path and is not reset at a bounce.
                if (++passes > kMaxPassThrough) break;
                continue;
            }
            L += mul(throughput, rgb(c));
            break;
        }
        // Kept constant and copied for transmission, transfer and sample in turn, so that what one
        // call writes does not reach the next.
        const ShadeState state = surfaceState(hit, origin, dir, rayKind);
        if (slot.cutoutByTransmission && (slot.capabilities & CAP_TRANSMISSION)) {
            // The part of the ray the surface lets through goes straight on, filtered as a
            // shadow ray is; the rest meets the surface. One of the two is followed, chosen by
            // the filter's mean.
            ShadeState t = state;
            slot.shader->transmission(this, t);
            const Vec3f through = t.discarded ? Vec3f{1.0f, 1.0f, 1.0f} : t.transmissionResult;
            const float share =
                std::fmin(1.0f, std::fmax(0.0f, (through.x + through.y + through.z) / 3.0f));
            if (share > 0.0f) {
                if (random_.uniform() < share) {
                    // Dividing by the chance of this choice keeps the average right. A filter of
                    // (0.9, 0.3, 0.3) has a share of 0.5: going through scales by (1.8, 0.6, 0.6),
                    // staying by (0.2, 1.4, 1.4), and the two average to 1 in each channel.
                    throughput = mul(throughput, through * (1.0f / share));
                    origin = hit.position;
                    if (++passes > kMaxPassThrough) break;
                    continue;
                }
                // A share of 1 cannot get here, because uniform stays below 1 and the branch above
                // is then taken; the division is therefore never by zero.
                const Vec3f kept = Vec3f{1.0f, 1.0f, 1.0f} - through;
                throughput = mul(throughput, kept * (1.0f / (1.0f - share)));
            }
        }
        // Direct light is added before sampling, while throughput still describes the way to this
        // surface and not the bounce that follows.
        if (slot.capabilities & CAP_TRANSFER) L += mul(throughput, nextEvent(state, *slot.shader));
        ShadeState s = state;
        slot.shader->sample(this, s);
        if (s.discarded) {
            origin = hit.position;
            if (++passes > kMaxPassThrough) break;
            continue;
        }
        // The material absorbed the ray or chose no direction, so the path ends with the light
        // collected so far.
        if (s.scatterType == SCATTER_INVALID) break;
        // The usual estimate of reflected light: bsdf times cosine over the probability density.
        // For white diffuse with cosine-distributed sampling this is (1/pi) * cos * (pi/cos) = 1.
        throughput = mul(throughput, s.scatterBsdf * (s.scatterCos * s.scatterInvPdf));
        // A throughput that is not a number goes on, so that the picture shows the fault.
        if (isBlack(throughput)) break;
        origin = hit.position;
        dir = normalized(s.scatterDir);
        rayKind = RAY_KIND_INDIRECT;
        // A purely specular bounce still counts as a view, so ambient lights keep lighting what is
        // seen in a reflection or through glass. After any other bounce the flag stays set until
        // the path ends.
        if ((s.scatterType & (SCATTER_REFLECT_SPECULAR | SCATTER_TRANSMIT_SPECULAR)) == 0)
            indirect_ = true;
        ++depth;
    }
    // Every way out of the loop ends here, so the next path on this tracer starts from a clean
    // state.
    depth_ = 0;
    indirect_ = false;
    return L;
}

}  // namespace render
}  // namespace oxa
