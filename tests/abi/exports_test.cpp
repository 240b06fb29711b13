// What the built library shows a loader: exactly the entry points of the class list, and no
// writable data of ours.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "testhost/Loader.h"

namespace oxa {
namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

TEST(Exports, ExactlyTheEntryPointsOfTheClassList) {
    std::set<std::string> expected;
    for (const testhost::ClassEntry& e : testhost::listedClasses()) {
        expected.insert(e.name + "_getAPIVersion");
        expected.insert(e.name + "_create");
    }
    // Defined symbols in the dynamic table, less the version node the linker adds.
    std::istringstream in(run("nm -D --defined-only '" OXA_LIBRARY_PATH "'"));
    std::set<std::string> actual;
    std::string address, type, name;
    while (in >> address >> type >> name) {
        if (type == "A") continue;  // absolute: version nodes
        actual.insert(name);
    }
    EXPECT_EQ(actual, expected);
}

TEST(Exports, NoWritableGlobalsOfOurs) {
    // Data objects in .data or .bss; what the C and C++ runtimes put there is not ours (the
    // unwinder's reference to the C++ personality routine appears where a build's code has
    // cleanups on the unwinding path, as the sanitizers' scope checks add).
    const std::set<std::string> runtime = {"completed.0",
                                           "__dso_handle",
                                           "__TMC_END__",
                                           "__bss_start",
                                           "_edata",
                                           "_end",
                                           "DW.ref.__gxx_personality_v0"};
    std::istringstream in(run("objdump -t '" OXA_LIBRARY_PATH "'"));
    std::string line;
    std::vector<std::string> ours;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        std::string w;
        while (fields >> w) f.push_back(w);
        if (f.size() < 5) continue;
        std::string section;
        for (const std::string& x : f)
            if (x == ".data" || x == ".bss" || x == ".tbss" || x == ".tdata") section = x;
        if (section.empty()) continue;
        if (runtime.count(f.back()) != 0 || f.back() == section) continue;
        ours.push_back(f.back() + " in " + section);
    }
    EXPECT_EQ(ours, std::vector<std::string>{});
}

}  // namespace
}  // namespace oxa
