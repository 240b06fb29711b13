// bitdiff against two loads of the same build (no difference) and against a copy of the build
// with one float constant moved by one ulp (caught, and named by class and method).
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testhost/Loader.h"

namespace oxa {
namespace {

struct Result {
    int status;  // the exit status, or -1 when the tool did not exit normally
    std::string output;
};

// Runs the tool and returns its exit status and standard output.
Result bitdiff(const std::string& arguments) {
    const std::string file = ::testing::TempDir() + "bitdiff." + std::to_string(getpid()) + ".out";
    const std::string command = "'" OXA_BITDIFF_PATH "' " + arguments + " > '" + file + "'";
    const int raw = std::system(command.c_str());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(file.c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::string writeCopy(const std::vector<unsigned char>& bytes, const std::string& name) {
    const std::string path = ::testing::TempDir() + name + "." + std::to_string(getpid()) + ".so";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

// The file range of the section of that name in a 64-bit ELF image, or {0, 0}.
std::pair<std::size_t, std::size_t> section(const std::vector<unsigned char>& elf,
                                            const char* wanted) {
    Elf64_Ehdr h;
    if (elf.size() < sizeof h) return {0, 0};
    std::memcpy(&h, elf.data(), sizeof h);
    if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != ELFCLASS64)
        return {0, 0};
    auto header = [&](std::size_t i) {
        Elf64_Shdr s;
        std::memcpy(&s, elf.data() + h.e_shoff + i * h.e_shentsize, sizeof s);
        return s;
    };
    const Elf64_Shdr names = header(h.e_shstrndx);
    for (std::size_t i = 0; i < h.e_shnum; ++i) {
        const Elf64_Shdr s = header(i);
        const char* n = reinterpret_cast<const char*>(elf.data() + names.sh_offset + s.sh_name);
        if (std::strcmp(n, wanted) == 0) return {s.sh_offset, s.sh_offset + s.sh_size};
    }
    return {0, 0};
}

// Moves every copy of the float in the read-only data up by one ulp; returns how many.
int bumpConstant(std::vector<unsigned char>& elf, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const auto range = section(elf, ".rodata");
    int found = 0;
    for (std::size_t at = (range.first + 3) / 4 * 4; at + 4 <= range.second; at += 4) {
        std::uint32_t u;
        std::memcpy(&u, elf.data() + at, 4);
        if (u != bits) continue;
        ++u;
        std::memcpy(elf.data() + at, &u, 4);
        ++found;
    }
    return found;
}

TEST(Bitdiff, TwoLoadsOfOneBuildDoNotDiffer) {
    // A copy at another path, so the two are really loaded twice.
    const std::string copy = writeCopy(readFile(OXA_LIBRARY_PATH), "liboxa_copy");
    for (const char* mode : {"tame", "hostile"}) {
        const Result r = bitdiff("'" OXA_LIBRARY_PATH "' '" + copy + "' --calls 40000 --mode " +
                                 mode + " --threads 4");
        EXPECT_EQ(r.status, 0) << r.output;
        const std::string summary = "bitdiff: 40000 calls over " +
                                    std::to_string(testhost::listedClasses().size()) + " classes";
        EXPECT_NE(r.output.find(summary), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("no difference"), std::string::npos) << r.output;
        // Every method of every class was driven: the table has no zero count.
        EXPECT_EQ(r.output.find(" 0\n"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(" 0  "), std::string::npos) << r.output;
    }
    std::remove(copy.c_str());
}

TEST(Bitdiff, OneUlpInTheWardLobeNormalisationIsCaught) {
    std::vector<unsigned char> elf = readFile(OXA_LIBRARY_PATH);
    // 4 pi as the Ward lobe and the metal's anisotropic lobe normalise with it.
    ASSERT_GE(bumpConstant(elf, 12.566372f), 1) << "the constant is not in .rodata";
    const std::string patched = writeCopy(elf, "liboxa_ulp");

    const Result r =
        bitdiff("'" OXA_LIBRARY_PATH "' '" + patched + "' --calls 40000 --mode tame --quiet");
    EXPECT_EQ(r.status, 1) << r.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.output, m,
        std::regex(
            R"(DIFFERENCE at call (\d+) \(seed 1, tame request\): class (\S+), method (\S+))")))
        << r.output;
    // Only the physically based materials evaluate that lobe.
    EXPECT_EQ(m[2].str().rfind("vexa_quor_Mtl_", 0), 0u) << r.output;
    EXPECT_TRUE(m[3] == "shade" || m[3] == "transfer" || m[3] == "sample") << r.output;
    EXPECT_NE(r.output.find("ShadeState field"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--replay " + m[1].str()), std::string::npos) << r.output;

    // The replay of that call finds the same difference; classes that never use the constant
    // see none.
    const Result replay =
        bitdiff("'" OXA_LIBRARY_PATH "' '" + patched + "' --mode tame --replay " + m[1].str());
    EXPECT_EQ(replay.status, 1) << replay.output;
    EXPECT_NE(replay.output.find("class " + m[2].str() + ", method " + m[3].str()),
              std::string::npos)
        << replay.output;
    const Result others = bitdiff("'" OXA_LIBRARY_PATH "' '" + patched +
                                  "' --calls 20000 --class BasicMaterial,PhongReflective,"
                                  "SolidEffect,PointLight,SpotLight,vexa_quor_Lgt_Spot,"
                                  "vexa_quor_Env_Sky --quiet");
    EXPECT_EQ(others.status, 0) << others.output;
    std::remove(patched.c_str());
}

}  // namespace
}  // namespace oxa
