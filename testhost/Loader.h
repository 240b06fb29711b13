// Opens the shader library with dlopen and finds classes by name, as a host does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/IShaderBase.h"

namespace oxa {
namespace testhost {

enum class ShaderKind { Material, Light, Environment };

struct ClassEntry {
    std::string name;
    ShaderKind kind;
};

const char* kindName(ShaderKind kind);

// The classes of the library's class list, as it was when this host was built.
std::vector<ClassEntry> listedClasses();

// The library a tool loads when it is given none: the one installed or built beside the running
// program, else the library's file name for dlopen's own search.
std::string libraryBesideProgram();

struct ShaderDeleter {
    void operator()(IShaderBase* s) const { delete s; }  // the library's deleting destructor
};
using ShaderPtr = std::unique_ptr<IShaderBase, ShaderDeleter>;

// A library named on a command line, as dlopen must be given it: a bare file name that exists is
// meant as that file, not as a name to look for on the library search path.
std::string commandLineLibraryPath(const std::string& path);

class ShaderLibrary {
public:
    // Opens the library; aborts with dlerror's message when it cannot be opened.
    explicit ShaderLibrary(const std::string& path);
    // Opens the library, or returns null with dlerror's message in `error`.
    static std::unique_ptr<ShaderLibrary> open(const std::string& path, std::string& error);
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    // The address of an exported symbol, or null.
    void* symbol(const std::string& name) const;
    // The class's `_getAPIVersion` result; -1 when the entry point is missing.
    int apiVersion(const std::string& className) const;
    // A new instance from the class's `_create`; null when the entry point is missing.
    ShaderPtr create(const std::string& className) const;

private:
    explicit ShaderLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace testhost
}  // namespace oxa
