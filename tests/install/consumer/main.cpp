// A host built against the installed package: opens the library with dlopen and creates every
// class of the installed class list through its two entry points.
#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "frame/IShaderBase.h"

int main() {
    void* lib = dlopen(OXA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        std::fprintf(stderr, "cannot open %s: %s\n", OXA_LIBRARY, dlerror());
        return 1;
    }
    std::ifstream list(OXA_CLASS_LIST);
    const std::regex row(R"(^OXA_CLASS\(\s*([A-Za-z0-9_]+)\s*,)");
    std::string line;
    int created = 0;
    while (std::getline(list, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, row)) continue;
        const std::string name = m[1];
        auto version = reinterpret_cast<int (*)()>(dlsym(lib, (name + "_getAPIVersion").c_str()));
        auto create =
            reinterpret_cast<oxa::IShaderBase* (*)()>(dlsym(lib, (name + "_create").c_str()));
        if (version == nullptr || create == nullptr || version() != oxa::SHADER_API_VERSION) {
            std::fprintf(stderr, "%s: missing entry points or wrong version\n", name.c_str());
            return 1;
        }
        oxa::IShaderBase* shader = create();
        if (shader->getVersion() != oxa::SHADER_VERSION) return 1;
        delete shader;
        ++created;
    }
    std::printf("%d classes created\n", created);
    return 0;
}
