// shaderinfo: lists what a shader library offers. For each class: its kind, capability mask,
// vertex inputs and every parameter with its kind and default, read through the addresses the
// instance registered, as a host sees them.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "testhost/Loader.h"
#include "testhost/RecordingManager.h"

namespace oxa {
namespace {

using testhost::ParamKind;
using testhost::Registration;

// Creates an instance of each requested class, lets it register itself with a recording manager,
// sorts the recorded calls into a description and prints that as text or JSON. Text is printed
// class by class, while JSON is gathered first and written as one document at the end. Parameter
// values are read through addresses inside the instance, so each description must be formatted
// before the loop lets go of its shader. A class the library lacks is reported on stderr and makes
// the exit status 1, but the remaining classes are still listed.
const char* typeName(int type) {
    switch (type) {
        case SHADER_TYPE_MATERIAL:
            return "material";
        case SHADER_TYPE_LIGHT:
            return "light";
        case SHADER_TYPE_ENVIRONMENT:
            return "environment";
    }
    return "unknown";
}

// Names come out in table order, separated by spaces: CAP_SAMPLE | CAP_SHADE gives "shade sample".
// A bit outside the table adds no word, which is why the listings show the number as well.
std::string capabilityNames(int mask) {
    static const struct {
        int bit;
        const char* name;
    } bits[] = {{CAP_SHADE, "shade"},
                {CAP_TRANSMISSION, "transmission"},
                {CAP_TRANSFER, "transfer"},
                {CAP_SAMPLE, "sample"},
                {CAP_ILLUMINATION, "illumination"},
                {CAP_ENVIRONMENT, "environment"}};
    std::string out;
    for (const auto& b : bits)
        if (mask & b.bit) out += (out.empty() ? "" : " ") + std::string(b.name);
    return out;
}

const char* vertexKindName(int kind) {
    switch (kind) {
        case VERTEX_INPUT_VEC2F:
            return "Vec2f";
        case VERTEX_INPUT_VEC3F:
            return "Vec3f";
        case VERTEX_INPUT_VEC4F:
            return "Vec4f";
    }
    return "?";
}

// A float as text: the shortest form that reads back as the same float; JSON has no words for
// values that are not finite, so those become strings there.
std::string number(float v, bool json) {
    if (!std::isfinite(v)) {
        // NaN is tested first because `v > 0` is false for it, which would label it "-inf".
        const char* word = std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
        return json ? std::string("\"") + word + "\"" : word;
    }
    char buf[32];
    // Nine significant digits are enough to bring any finite float back exactly, so the loop
    // always leaves a faithful text in `buf`. 0.1f stops at one digit with "0.1", where nine would
    // print 0.100000001.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

// Formats `n` floats that lie one after another in memory, as "(1, 0, 0.5)" in text and "[1, 0,
// 0.5]" in JSON.
std::string list(const float* v, int n, bool json) {
    std::string out = json ? "[" : "(";
    for (int i = 0; i < n; ++i) out += (i ? ", " : "") + number(v[i], json);
    return out + (json ? "]" : ")");
}

// Serves the three sampler types, which share the `texture` and `textureId` members. A sampler
// counts as unbound only when both are unset; a null texture with a real id is still shown with
// that id.
template <typename Sampler>
std::string sampler(const void* address, bool json) {
    const Sampler& s = *static_cast<const Sampler*>(address);
    if (s.texture == nullptr && s.textureId == TEXTURE_ID_NONE) return json ? "null" : "unbound";
    const std::string id = std::to_string(s.textureId);
    if (json)
        return "{\"bound\": " + std::string(s.texture ? "true" : "false") +
               ", \"textureId\": " + id + "}";
    return std::string(s.texture ? "bound" : "no texture") + ", textureId " + id;
}

// The value held at a registered field.
std::string value(const Registration& r, bool json) {
    // The address carries no type, so each case must cast to exactly the type its kind stands for.
    // The vector cases pass the address of `x` and rely on the other components following it
    // directly.
    const void* a = r.address;
    switch (r.kind) {
        case ParamKind::Bool:
            return *static_cast<const bool*>(a) ? "true" : "false";
        case ParamKind::Int:
            return std::to_string(*static_cast<const int*>(a));
        case ParamKind::Float:
            return number(*static_cast<const float*>(a), json);
        case ParamKind::Vec2f:
            return list(&static_cast<const Vec2f*>(a)->x, 2, json);
        case ParamKind::Vec3f:
            return list(&static_cast<const Vec3f*>(a)->x, 3, json);
        case ParamKind::Vec4f:
            return list(&static_cast<const Vec4f*>(a)->x, 4, json);
        case ParamKind::Mat3f:
        case ParamKind::Mat4f: {
            // A matrix is read as a flat run of 9 or 16 floats and listed in storage order.
            const int n = r.kind == ParamKind::Mat3f ? 9 : 16;
            const float* m = static_cast<const float*>(a);
            bool zero = true;
            // A negative zero compares equal to 0.0f, so the sign bit is tested too and such a
            // matrix is printed in full. JSON always gets the whole array, so its readers meet one
            // shape.
            for (int i = 0; i < n; ++i) zero = zero && m[i] == 0.0f && !std::signbit(m[i]);
            if (zero && !json) return "zero";
            return list(m, n, json);
        }
        case ParamKind::Sampler1D:
            return sampler<TextureSampler1D>(a, json);
        case ParamKind::Sampler2D:
            return sampler<TextureSampler2D>(a, json);
        case ParamKind::SamplerCube:
            return sampler<TextureSamplerCube>(a, json);
    }
    return "?";
}

// A string as a JSON string literal, quotes included.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// What one class registered, in call order within `inputs` and `params`. The records are copies,
// but their addresses still point into the shader instance, so values can be read only while it
// lives.
struct Described {
    std::string name;
    int type = -1;
    int mask = 0;
    // Stays false for a class with no vertex inputs, so it means something only when `inputs` is
    // not empty.
    bool vertexFirst = false;
    std::vector<Registration> inputs;
    std::vector<Registration> params;
};

void printText(const Described& d) {
    std::printf("%s\n  kind          %s\n  capabilities  %d (%s)\n", d.name.c_str(),
                typeName(d.type), d.mask, capabilityNames(d.mask).c_str());
    std::printf("  vertex inputs");
    if (d.inputs.empty()) std::printf("  none");
    for (const Registration& v : d.inputs)
        std::printf("  %s (%s, offset %d)", v.name.c_str(), vertexKindName(v.vertexKind),
                    v.vertexOffset);
    if (!d.inputs.empty()) std::printf("; %s the parameters", d.vertexFirst ? "before" : "after");
    std::printf("\n  parameters    %zu\n", d.params.size());
    // The longest name sets the column width, handed to printf through `*`, which takes an int.
    std::size_t width = 0;
    for (const Registration& p : d.params) width = std::max(width, p.name.size());
    int i = 0;
    for (const Registration& p : d.params)
        std::printf("  %4d  %-*s  %-18s  %s\n", ++i, static_cast<int>(width), p.name.c_str(),
                    testhost::kindName(p.kind), value(p, false).c_str());
}

// Gives one element of the "classes" array without a comma or newline after it; main adds those,
// since only it knows whether another element follows.
std::string jsonListing(const Described& d) {
    std::string out = "    {\"name\": " + quoted(d.name) + ", \"kind\": \"" + typeName(d.type) +
                      "\", \"capabilities\": " + std::to_string(d.mask) + ",\n";
    out += "     \"vertexInputsFirst\": " + std::string(d.vertexFirst ? "true" : "false") +
           ", \"vertexInputs\": [";
    for (std::size_t i = 0; i < d.inputs.size(); ++i)
        out += std::string(i ? ", " : "") + "{\"name\": " + quoted(d.inputs[i].name) +
               ", \"kind\": \"" + vertexKindName(d.inputs[i].vertexKind) +
               "\", \"offset\": " + std::to_string(d.inputs[i].vertexOffset) + "}";
    out += "],\n     \"parameters\": [\n";
    // JSON allows no comma after the last element. The test is written `i + 1 < size` because
    // `size - 1` would wrap round for an empty unsigned size.
    for (std::size_t i = 0; i < d.params.size(); ++i)
        out += "       {\"name\": " + quoted(d.params[i].name) + ", \"kind\": \"" +
               testhost::kindName(d.params[i].kind) +
               "\", \"offset\": " + std::to_string(d.params[i].offset) +
               ", \"default\": " + value(d.params[i], true) + "}" +
               (i + 1 < d.params.size() ? "," : "") + "\n";
    return out + "     ]}";
}

int fail(const std::string& message) {
    std::fprintf(stderr, "shaderinfo: %s\n", message.c_str());
    return 1;
}

}  // namespace
}  // namespace oxa

int main(int argc, char** argv) {
    using namespace oxa;
    bool json = false;
    std::string path;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--help" || a == "-h" || (!a.empty() && a[0] == '-')) {
            // Any other argument with a leading dash ends the run here: help goes to stdout with
            // status 0, an unknown option to stderr with status 2.
            const bool help = a == "--help" || a == "-h";
            std::fprintf(help ? stdout : stderr,
                         "usage: shaderinfo [--json] [LIBRARY [CLASS...]]\n"
                         "  LIBRARY   the shader library (default: the one beside the tool)\n"
                         "  CLASS...  the classes to list (default: every class of the class "
                         "list)\n");
            if (!help) std::fprintf(stderr, "shaderinfo: unknown option %s\n", a.c_str());
            return help ? 0 : 2;
        } else if (path.empty()) {
            // The first bare argument is the library and later ones are classes, so naming a class
            // requires naming the library too.
            path = a;
        } else {
            names.push_back(a);
        }
    }
    path = path.empty() ? testhost::libraryBesideProgram() : testhost::commandLineLibraryPath(path);
    std::vector<std::string> listed;
    for (const testhost::ClassEntry& e : testhost::listedClasses()) listed.push_back(e.name);
    // `listed` is kept beside `names` because the library check below needs the full class list
    // even when only some classes were asked for.
    if (names.empty()) names = listed;

    // Gives a plainer message than the loader's for a missing file. A name without a slash is let
    // through, since dlopen looks for such names in its own search directories.
    if (access(path.c_str(), F_OK) != 0 && path.find('/') != std::string::npos)
        return fail("no file " + path);
    std::string error;
    const std::unique_ptr<testhost::ShaderLibrary> library =
        testhost::ShaderLibrary::open(path, error);
    if (!library) return fail("cannot open " + path + " as a library: " + error);
    // Both entry points must be present; the loop below calls `create` only for names that pass
    // this test.
    const auto exported = [&](const std::string& name) {
        return library->symbol(name + "_create") != nullptr &&
               library->symbol(name + "_getAPIVersion") != nullptr;
    };
    // Fails only when neither the class list nor the requested names match anything. A library
    // that has other listed classes goes on, and each absent name gets its own message.
    if (std::none_of(listed.begin(), listed.end(), exported) &&
        std::none_of(names.begin(), names.end(), exported))
        return fail(path + " is not a shader library: it exports none of the " +
                    std::to_string(listed.size()) + " classes of the class list");

    std::vector<std::string> listings;
    int status = 0;
    for (const std::string& name : names) {
        testhost::ShaderPtr shader = exported(name) ? library->create(name) : nullptr;
        if (!shader) {
            std::fprintf(stderr, "shaderinfo: %s has no class %s\n", path.c_str(), name.c_str());
            status = 1;
            continue;
        }
        // A fresh manager for each class keeps the records of one class out of the next.
        testhost::RecordingManager reg;
        shader->registerShader(&reg);
        Described d;
        d.name = name;
        d.type = shader->getType();
        // The calls are walked in the order they were made. If capabilities are recorded more than
        // once, the last mask wins.
        for (const Registration& r : reg.calls) {
            if (r.op == Registration::Op::Capabilities) d.mask = r.mask;
            if (r.op == Registration::Op::VertexInput) {
                // Set when an input arrives before any parameter and never cleared: input,
                // parameter, input still counts as inputs first.
                if (d.params.empty()) d.vertexFirst = true;
                d.inputs.push_back(r);
            }
            if (r.op == Registration::Op::Param) d.params.push_back(r);
        }
        // Values are read while the instance is alive: the addresses point into it.
        if (json) {
            listings.push_back(jsonListing(d));
        } else {
            if (!listings.empty()) std::printf("\n");
            printText(d);
            // In text mode the entry only marks that something was printed, so blank lines fall
            // between listed classes and a missing class leaves no gap.
            listings.push_back(name);
        }
    }
    // Written even when classes were missing, so the output is still a complete document, with an
    // empty array if none was found; the status tells the caller.
    if (json) {
        std::printf("{\"library\": %s, \"classes\": [\n", quoted(path).c_str());
        for (std::size_t i = 0; i < listings.size(); ++i)
            std::printf("%s%s\n", listings[i].c_str(), i + 1 < listings.size() ? "," : "");
        std::printf("]}\n");
    }
    return status;
}
