#include "testhost/Loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

namespace oxa {
namespace testhost {

const char* kindName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Material:
            return "material";
        case ShaderKind::Light:
            return "light";
        case ShaderKind::Environment:
            return "environment";
    }
    return "?";
}

std::vector<ClassEntry> listedClasses(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "fatal: cannot read the class list %s\n", path.c_str());
        std::abort();
    }
    const std::regex row(
        R"(^OXA_CLASS\(\s*([A-Za-z0-9_]+)\s*,\s*(Material|Light|Environment)\s*\))");
    std::vector<ClassEntry> out;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const std::string kind = m[2];
        out.push_back(ClassEntry{m[1], kind == "Material" ? ShaderKind::Material
                                       : kind == "Light"  ? ShaderKind::Light
                                                          : ShaderKind::Environment});
    }
    return out;
}

ShaderLibrary::ShaderLibrary(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
        std::fprintf(stderr, "fatal: cannot open %s: %s\n", path.c_str(), dlerror());
        std::abort();
    }
}

std::unique_ptr<ShaderLibrary> ShaderLibrary::open(const std::string& path, std::string& error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : "cannot be opened";
        return nullptr;
    }
    return std::unique_ptr<ShaderLibrary>(new ShaderLibrary(handle));
}

std::string commandLineLibraryPath(const std::string& path) {
    if (path.find('/') == std::string::npos && access(path.c_str(), F_OK) == 0) return "./" + path;
    return path;
}

ShaderLibrary::~ShaderLibrary() { dlclose(handle_); }

void* ShaderLibrary::symbol(const std::string& name) const { return dlsym(handle_, name.c_str()); }

int ShaderLibrary::apiVersion(const std::string& className) const {
    void* f = symbol(className + "_getAPIVersion");
    if (f == nullptr) return -1;
    return reinterpret_cast<int (*)()>(f)();
}

ShaderPtr ShaderLibrary::create(const std::string& className) const {
    void* f = symbol(className + "_create");
    if (f == nullptr) return ShaderPtr();
    return ShaderPtr(reinterpret_cast<IShaderBase* (*)()>(f)());
}

}  // namespace testhost
}  // namespace oxa
