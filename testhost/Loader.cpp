/*
 * Finds the shader library, opens it with dlopen and turns class names into calls on its exported
 * entry points. A tool picks a path with libraryBesideProgram or commandLineLibraryPath, then
 * opens it by the constructor, which aborts on failure, or by open, which reports the error.
 * apiVersion and create build an entry point's name from the class name and look it up through
 * symbol. Instances run code from the library, so they must be destroyed before the ShaderLibrary
 * closes it.
 */
#include "testhost/Loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

std::vector<ClassEntry> listedClasses() {
    return {
#define OXA_CLASS(name, kind) ClassEntry{#name, ShaderKind::kind},
#include "frame/shader_classes.def"
#undef OXA_CLASS
    };
}

std::string libraryBesideProgram() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        // readlink writes no terminator; the size passed above leaves one byte for it.
        self[n] = '\0';
        std::string folder(self);
        // Keeps the slash: "/opt/x/tool" becomes "/opt/x/".
        folder.erase(folder.rfind('/') + 1);
        for (const char* dir : {OXA_INSTALLED_LIBRARY_DIR, OXA_BUILT_LIBRARY_DIR}) {
            const std::string candidate = folder + dir + "/" + OXA_LIBRARY_FILE_NAME;
            if (access(candidate.c_str(), F_OK) == 0) return candidate;
        }
    }
    return OXA_LIBRARY_FILE_NAME;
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
    // dlopen searches the library path for a name without a slash, so "./" turns it into a path.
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
