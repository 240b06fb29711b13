// The smallest host of liboxa_shaders: opens the library with dlopen, creates a BasicMaterial and
// a SimplePointLight, sets a few parameters, shades one point lit by the light and prints the
// colour. Run with the library's path as the argument, or none for the installed library.
#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/IShaderBase.h"

namespace {

using namespace oxa;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "oxa_example_host: %s\n", what.c_str());
    std::exit(1);
}

// Registration: where each parameter of one instance lives, and its vertex inputs.
class Parameters final : public IShaderManager {
public:
    void declareCapabilities(IShaderBase*, int mask) override { capabilities = mask; }
    void registerBool(IShaderBase*, const char* name, bool* f) override { add(name, f); }
    void registerInt(IShaderBase*, const char* name, int* f) override { add(name, f); }
    void registerFloat(IShaderBase*, const char* name, float* f) override { add(name, f); }
    void registerVec2f(IShaderBase*, const char* name, Vec2f* f) override { add(name, f); }
    void registerVec3f(IShaderBase*, const char* name, Vec3f* f) override { add(name, f); }
    void registerVec4f(IShaderBase*, const char* name, Vec4f* f) override { add(name, f); }
    void registerMat3f(IShaderBase*, const char* name, Mat3f* f) override { add(name, f); }
    void registerMat4f(IShaderBase*, const char* name, Mat4f* f) override { add(name, f); }
    void registerSampler1D(IShaderBase*, const char* name, TextureSampler1D* f) override {
        add(name, f);
    }
    void registerSampler2D(IShaderBase*, const char* name, TextureSampler2D* f) override {
        add(name, f);
    }
    void registerSamplerCube(IShaderBase*, const char* name, TextureSamplerCube* f) override {
        add(name, f);
    }
    void registerVertexInput(IShaderBase*, int kind, const char* name, int offset) override {
        vertexInputs.push_back({name, kind, offset});
    }

    // The field of a parameter, in the type it was registered with.
    template <class T>
    T& field(const std::string& name) {
        for (const Entry& e : entries_)
            if (e.name == name && e.size == sizeof(T)) return *static_cast<T*>(e.address);
        fail("no parameter " + name);
    }

    struct VertexInput {
        std::string name;
        int kind;
        int offset;
    };
    int capabilities = 0;
    std::vector<VertexInput> vertexInputs;

private:
    struct Entry {
        std::string name;
        void* address;
        std::size_t size;
    };
    template <class T>
    void add(const char* name, T* f) {
        entries_.push_back({name, f, sizeof(T)});
    }
    std::vector<Entry> entries_;
};

Vec3f minus(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The host's services for one thread: one point light, nothing in the way, no ambient or
// indirect light, nothing behind the surface. The library calls back into these while it shades.
class Services final : public IShaderAPI {
public:
    Services(const LightShader* light, const Vec3f& lightPosition)
        : light_(light), lightPosition_(lightPosition) {}

    // The light's own illumination says what it sends towards P; the host turns that into a
    // light sample with its cosine in the weight.
    const LightSample* getLightSamples(int, const Vec3f& P, const Vec3f& N) override {
        ShadeState s{};
        s.position = P;
        s.normal = N;
        s.lightPoint = lightPosition_;
        const Vec3f toPoint = minus(P, lightPosition_);
        s.lightDistance = std::sqrt(dot(toPoint, toPoint));
        if (!(s.lightDistance > 0.0f)) return nullptr;
        const float r = 1.0f / s.lightDistance;
        s.lightToPoint = {toPoint.x * r, toPoint.y * r, toPoint.z * r};
        s.lightColor = {0.0f, 0.0f, 0.0f};          // kept if the light returns early
        s.lightTransmittance = {1.0f, 1.0f, 1.0f};  // kept if it traces no shadow
        light_->illumination(this, s);

        sample_ = LightSample{};
        sample_.direction = {-s.lightToPoint.x, -s.lightToPoint.y, -s.lightToPoint.z};
        sample_.weight = std::fmax(0.0f, dot(N, sample_.direction));
        sample_.radiance = {s.lightColor.x * s.lightTransmittance.x,
                            s.lightColor.y * s.lightTransmittance.y,
                            s.lightColor.z * s.lightTransmittance.z};
        sample_.next = nullptr;
        return &sample_;
    }
    Vec3f getAmbientLight(const Vec3f&, const Vec3f&) override { return {0.0f, 0.0f, 0.0f}; }
    Vec3f traceShadow(const Vec3f&, const Vec3f&) override { return {1.0f, 1.0f, 1.0f}; }
    Vec4f traceReflection(const Vec3f&, const Vec3f&, float) override { return kBlack; }
    Vec4f traceTransmission(const Vec3f&, const Vec3f&, float) override { return kBlack; }
    Vec4f traceGlossyReflection(const Vec3f&, const Vec3f&, float, float) override {
        return kBlack;
    }
    Vec4f traceAnisotropicReflection(const Vec3f&, const Vec3f&, const Vec3f&, const Vec3f&, float,
                                     float, float) override {
        return kBlack;
    }
    Vec4f traceGlossyRefraction(const Vec3f&, const Vec3f&, float, float) override {
        return kBlack;
    }
    Vec3f getOcclusion(const Vec3f&, const Vec3f&, float) override { return {1.0f, 1.0f, 1.0f}; }
    Vec3f getIndirectDiffuse(const Vec3f&, const Vec3f&, float) override {
        return {0.0f, 0.0f, 0.0f};
    }
    // A real host draws these from its sampler; fixed values keep the example repeatable.
    float getRandom1() override { return 0.5f; }
    Vec2f getRandom2() override { return {0.5f, 0.5f}; }
    float getNoise1(float) override { return 0.0f; }
    float getNoise2(const Vec2f&) override { return 0.0f; }
    float getNoise3(const Vec3f&) override { return 0.0f; }
    float getNoise4(const Vec4f&) override { return 0.0f; }
    float getLatticeValue(const Vec3f&) override { return 0.0f; }
    Vec3f getCellNoise(const Vec3f&) override { return {0.0f, 0.0f, 0.0f}; }

private:
    static constexpr Vec4f kBlack{0.0f, 0.0f, 0.0f, 1.0f};
    const LightShader* light_;
    Vec3f lightPosition_;
    LightSample sample_{};
};

// A new instance of a class through its two entry points.
IShaderBase* create(void* library, const std::string& className, int type) {
    auto version =
        reinterpret_cast<int (*)()>(dlsym(library, (className + "_getAPIVersion").c_str()));
    auto make =
        reinterpret_cast<IShaderBase* (*)()>(dlsym(library, (className + "_create").c_str()));
    if (version == nullptr || make == nullptr) fail("the library has no class " + className);
    if (version() != SHADER_API_VERSION) fail(className + " has another interface version");
    IShaderBase* shader = make();
    if (shader->getType() != type) fail(className + " is not of the expected kind");
    return shader;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : OXA_EXAMPLE_LIBRARY;
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) fail(std::string("cannot open the library: ") + dlerror());

    // Create, register, then set parameters through the registered addresses.
    auto* material =
        static_cast<MaterialShader*>(create(library, "BasicMaterial", SHADER_TYPE_MATERIAL));
    auto* light = static_cast<LightShader*>(create(library, "SimplePointLight", SHADER_TYPE_LIGHT));
    Parameters materialParameters;
    Parameters lightParameters;
    material->registerShader(&materialParameters);
    light->registerShader(&lightParameters);
    materialParameters.field<Vec3f>("diffuse") = {0.8f, 0.4f, 0.2f};
    lightParameters.field<Vec3f>("color") = {1.0f, 1.0f, 1.0f};

    // One hit: the origin of a surface facing +z, seen from straight above, lit from (0, 3, 4).
    Services services(light, {0.0f, 3.0f, 4.0f});
    ShadeState state{};
    state.rayOrigin = {0.0f, 0.0f, 5.0f};
    state.rayDir = {0.0f, 0.0f, -1.0f};
    state.position = {0.0f, 0.0f, 0.0f};
    state.normal = state.geometricNormal = {0.0f, 0.0f, 1.0f};
    state.texturePoint = state.position;
    state.iorIncident = 1.0f;
    state.iorTransmitted = 1.5f;
    for (int i = 0; i < 4; ++i) state.objectToWorld[5 * i] = 1.0f;
    state.entering = true;
    // Every vertex input the material registered, at its offset: uv (0.5, 0.5), a white colour.
    for (const Parameters::VertexInput& v : materialParameters.vertexInputs) {
        const float value[4] = {v.name == "uv" ? 0.5f : 1.0f, v.name == "uv" ? 0.5f : 1.0f, 1.0f,
                                1.0f};
        const int count = v.kind == VERTEX_INPUT_VEC2F ? 2 : v.kind == VERTEX_INPUT_VEC3F ? 3 : 4;
        std::memcpy(state.vertexInputs + v.offset, value, sizeof(float) * count);
    }
    // Outputs: preset, since a method may leave them as they are; `discarded` always cleared.
    state.shadeResult = {0.0f, 0.0f, 0.0f, 0.0f};
    state.discarded = false;

    material->shade(&services, state);
    if (state.discarded) {
        std::printf("the hit was discarded\n");
    } else {
        std::printf("colour %.4f %.4f %.4f %.4f\n", state.shadeResult.x, state.shadeResult.y,
                    state.shadeResult.z, state.shadeResult.w);
    }

    // Instances go back through the library's deleting destructor, before the library closes.
    delete light;
    delete material;
    dlclose(library);
    return 0;
}
