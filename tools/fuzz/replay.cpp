// fuzz_replay: runs inputs through the fuzzing harness without libFuzzer, so the checked-in seed
// corpora and every input that once failed replay as ordinary tests in every build; it also
// drives the harness from a pseudo-random stream and writes seed corpora.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testhost/ByteSource.h"
#include "testhost/Loader.h"
#include "tools/fuzz/Harness.h"

namespace {

using oxa::fuzz::ClassHarness;
using oxa::fuzz::Fault;
using oxa::testhost::GenMode;

void usage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: fuzz_replay --class NAME [options] [INPUT...]\n"
        "Runs each INPUT (a file, or every file of a folder) through the fuzzing harness of the\n"
        "class: one shading call each, checked for writes outside the method's outputs, writes\n"
        "to the instance, heap allocations and, in tame mode, non-finite outputs. Exits 0 when\n"
        "every input passes, 1 at a fault, 2 on a usage error.\n"
        "  --mode M           tame or hostile (default hostile)\n"
        "  --library PATH     the library to load (default: the one built beside this program)\n"
        "  --root DIR         replay DIR/corpus/NAME in both modes and DIR/regressions/MODE/NAME\n"
        "                     in its mode, where they exist\n"
        "  --prng N           also run N inputs drawn from a pseudo-random stream\n"
        "  --seed S           the stream's seed (default 1)\n"
        "  --write-seeds DIR  with --prng: write the inputs that pass into DIR, one file each\n"
        "  --timeout S        seconds one input may take (default 20)\n"
        "  --print            print each request replayed\n");
}

// The whole of `s` as a whole number no larger than `max` (decimal, or hexadecimal after 0x).
bool parseWhole(const std::string& s, unsigned long long max, unsigned long long& out) {
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (*end != '\0' || errno == ERANGE || v > max) return false;
    out = v;
    return true;
}

const char* g_current = "?";
unsigned g_timeout = 20;
bool g_print = false;

extern "C" void onAlarm(int) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, "fuzz_replay: %s took more than %u s\n", g_current,
                                g_timeout);
    if (n > 0) {
        const ssize_t w = write(2, buf, static_cast<std::size_t>(n));
        (void)w;
    }
    _exit(1);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The files of a folder in name order; the path itself when it is a file.
std::vector<std::string> inputsOf(const std::string& path) {
    if (!isDirectory(path)) return {path};
    std::vector<std::string> out;
    if (DIR* d = opendir(path.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.empty() || name[0] == '.') continue;
            const std::string full = path + "/" + name;
            if (!isDirectory(full)) out.push_back(full);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

struct Tally {
    long long passed = 0;
    long long failed = 0;
};

void replay(ClassHarness& h, const std::vector<std::string>& paths, Tally& t) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& p : paths) {
        for (const std::string& f : inputsOf(p)) {
            if (!readFile(f, bytes)) {
                std::fprintf(stderr, "fuzz_replay: cannot read %s\n", f.c_str());
                ++t.failed;
                continue;
            }
            g_current = f.c_str();
            alarm(g_timeout);
            const Fault fault = h.run(bytes.data(), bytes.size());
            alarm(0);
            if (g_print) h.printLastRequest();
            if (fault == Fault::None) {
                ++t.passed;
            } else {
                std::fprintf(stderr, "fuzz_replay: %s (%s): %s fails\n", h.className().c_str(),
                             oxa::testhost::modeName(h.mode()), f.c_str());
                ++t.failed;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string className, library, root, seedsDir;
    GenMode mode = GenMode::Hostile;
    long long prng = 0;
    std::uint64_t seed = 1;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage(stderr);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--class") {
            className = value();
        } else if (a == "--mode") {
            if (!oxa::fuzz::parseMode(value(), mode)) {
                usage(stderr);
                return 2;
            }
        } else if (a == "--library") {
            library = value();
        } else if (a == "--root") {
            root = value();
        } else if (a == "--prng" || a == "--seed" || a == "--timeout") {
            const std::string text = value();
            unsigned long long v = 0;
            const unsigned long long max = a == "--prng"   ? LLONG_MAX
                                           : a == "--seed" ? ULLONG_MAX
                                                           : UINT_MAX;
            if (!parseWhole(text, max, v) || (a == "--timeout" && v == 0)) {
                std::fprintf(stderr, "fuzz_replay: %s takes a whole number%s, not \"%s\"\n",
                             a.c_str(), a == "--timeout" ? " of seconds from 1" : "", text.c_str());
                return 2;
            }
            if (a == "--prng") prng = static_cast<long long>(v);
            if (a == "--seed") seed = v;
            if (a == "--timeout") g_timeout = static_cast<unsigned>(v);
        } else if (a == "--write-seeds") {
            seedsDir = value();
        } else if (a == "--print") {
            g_print = true;
        } else if (!a.empty() && a[0] == '-') {
            usage(stderr);
            return 2;
        } else {
            inputs.push_back(a);
        }
    }
    if (className.empty()) {
        usage(stderr);
        return 2;
    }
    const oxa::testhost::ClassEntry* entry = oxa::fuzz::findClass(className);
    if (entry == nullptr) return 2;
    std::signal(SIGALRM, onAlarm);
    oxa::testhost::ShaderLibrary lib(library.empty()
                                         ? oxa::testhost::libraryBesideProgram()
                                         : oxa::testhost::commandLineLibraryPath(library));
    Tally t;
    ClassHarness h(lib, *entry, mode);
    replay(h, inputs, t);
    if (!root.empty()) {
        const std::string corpus = root + "/corpus/" + className;
        if (isDirectory(corpus)) {
            ClassHarness tame(lib, *entry, GenMode::Tame);
            ClassHarness hostile(lib, *entry, GenMode::Hostile);
            replay(tame, {corpus}, t);
            replay(hostile, {corpus}, t);
        }
        for (GenMode m : {GenMode::Tame, GenMode::Hostile}) {
            const std::string reg =
                root + "/regressions/" + oxa::testhost::modeName(m) + "/" + className;
            if (!isDirectory(reg)) continue;
            ClassHarness r(lib, *entry, m);
            replay(r, {reg}, t);
        }
    }
    // Inputs from a stream: each a buffer of pseudo-random bytes, as a fuzzer's input.
    std::vector<std::uint8_t> buf(16384);
    for (long long k = 0; k < prng; ++k) {
        oxa::testhost::PrngSource src(seed, static_cast<std::uint64_t>(k));
        src.nextBytes(buf.data(), buf.size());
        oxa::testhost::BufferSource bytes(buf.data(), buf.size());
        g_current = "a pseudo-random input";
        alarm(g_timeout);
        const Fault fault = h.run(bytes);
        alarm(0);
        if (fault != Fault::None) {
            std::fprintf(stderr, "fuzz_replay: pseudo-random input %lld (seed %llu) fails\n", k,
                         static_cast<unsigned long long>(seed));
            ++t.failed;
            continue;
        }
        ++t.passed;
        if (seedsDir.empty()) continue;
        // The bytes the request was decoded from; past them the input is not read.
        const std::size_t used = buf.size() - bytes.remaining();
        char name[64];
        std::snprintf(name, sizeof name, "/seed-%llu-%lld", static_cast<unsigned long long>(seed),
                      k);
        std::ofstream out(seedsDir + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(buf.data()), static_cast<std::streamsize>(used));
    }
    if (prng > 0) std::fprintf(stderr, "calls: %s\n", h.callSummary().c_str());
    std::printf("fuzz_replay %s: %lld passed, %lld failed\n", className.c_str(), t.passed,
                t.failed);
    return t.failed == 0 ? 0 : 1;
}
