// The libFuzzer target: each input is one shading call of one class, decoded by the request
// generator from the input's bytes and checked by the harness. It runs the library as a host
// does, through dlopen.
//
// Environment:
//   OXA_FUZZ_CLASS    the class to fuzz; unset, the input's first byte picks one of every listed
//                     class
//   OXA_FUZZ_MODE     "hostile" (the default) or "tame"
//   OXA_FUZZ_LIBRARY  the library to load; unset, the one built beside this program
// At exit it prints the calls each method received.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "testhost/Loader.h"
#include "tools/fuzz/Harness.h"

namespace {

std::unique_ptr<oxa::testhost::ShaderLibrary> g_library;
std::vector<std::unique_ptr<oxa::fuzz::ClassHarness>> g_harnesses;

void printCalls() {
    for (const auto& h : g_harnesses) std::fprintf(stderr, "calls: %s\n", h->callSummary().c_str());
}

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0' ? v : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace oxa;
    const char* lib = env("OXA_FUZZ_LIBRARY");
    const std::string path =
        lib != nullptr ? testhost::commandLineLibraryPath(lib) : testhost::libraryBesideProgram();
    g_library = std::make_unique<testhost::ShaderLibrary>(path);
    testhost::GenMode mode = testhost::GenMode::Hostile;
    if (const char* m = env("OXA_FUZZ_MODE")) {
        if (!fuzz::parseMode(m, mode)) {
            std::fprintf(stderr, "fuzz: OXA_FUZZ_MODE is \"tame\" or \"hostile\", not \"%s\"\n", m);
            std::exit(2);
        }
    }
    if (const char* c = env("OXA_FUZZ_CLASS")) {
        const testhost::ClassEntry* e = fuzz::findClass(c);
        if (e == nullptr) std::exit(2);
        g_harnesses.push_back(std::make_unique<fuzz::ClassHarness>(*g_library, *e, mode));
    } else {
        for (const testhost::ClassEntry& e : testhost::listedClasses())
            g_harnesses.push_back(std::make_unique<fuzz::ClassHarness>(*g_library, e, mode));
    }
    std::atexit(printCalls);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    oxa::fuzz::ClassHarness* h = g_harnesses.front().get();
    if (g_harnesses.size() > 1) {
        if (size == 0) return 0;
        h = g_harnesses[data[0] % g_harnesses.size()].get();
        ++data;
        --size;
    }
    if (h->run(data, size) != oxa::fuzz::Fault::None) std::abort();
    return 0;
}
