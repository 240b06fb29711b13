// bitdiff: loads two builds of the shader library side by side and drives every class and
// method through both with the same pseudo-random requests. After each call it compares the
// whole ShadeState, the ordered log of host calls with their arguments and every texture lookup
// with its coordinate, bit for bit (NaN payloads included), and reports the first differing call.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/bitdiff/Bitdiff.h"

namespace {

using oxa::bitdiff::Options;

// The caller picks the stream: --help prints to stdout and ends with status 0, while a bad command
// line prints the same text to stderr and ends with status 2. The defaults quoted in the text are
// repeated by hand from Options, so a change to either has to be made in both.
void usage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: bitdiff LIBRARY_A LIBRARY_B [options]\n"
        "Drives every class and method of two builds of the shader library with the same\n"
        "pseudo-random requests and compares, bit for bit, the whole ShadeState after each call,\n"
        "every host call with its arguments and every texture lookup with its coordinate.\n"
        "Exits 0 when nothing differs, 1 at the first difference (reported with its seed, call\n"
        "index, class, method and field), 2 on a usage error.\n"
        "  --seed N             seed of the request stream (default 1)\n"
        "  --calls N            calls in all, spread over the classes in turn (default 100000)\n"
        "  --calls-per-class N  instead: N calls of each class\n"
        "  --class NAME         only this class (repeatable, or NAME,NAME,...)\n"
        "  --mode M             tame, hostile or both (default both: alternate rounds)\n"
        "  --threads N          worker threads (default: every core)\n"
        "  --replay INDEX       run only call INDEX (same seed, mode and classes as the run it\n"
        "                       came from) and print its request and both results\n"
        "  --minimize           with --replay: cut the request down (parameters to their\n"
        "                       defaults, record inputs to a plain hit, fewer light records)\n"
        "                       while it still differs, and print what is left\n"
        "  --quiet              no table of calls per class and method\n"
        "  --keep-going         run every call; tally the differing ones by class and method\n"
        "  --nan-equal          two NaNs in a float position (a ShadeState float, a float\n"
        "                       argument of a host call, a texture coordinate) count as equal\n"
        "                       whatever their sign and payload; every other bit still counts.\n"
        "                       The calls that differed only there are counted and listed.\n"
        "  --zero-sign-equal    +0 and -0 in a float position count as equal; counted and\n"
        "                       listed the same way\n"
        "  --quiet-nans         hostile requests and host answers carry quiet NaNs only\n"
        "Call INDEX shades class INDEX mod C of the C selected classes; in mode both, rounds of C\n"
        "calls alternate between tame and hostile requests, starting tame.\n");
}

// Reads the whole string as a non-negative number and leaves out untouched on failure. Going
// through double lets "1e6" give 1000000, and the cast drops a fraction, so "2.9" gives 2. Empty
// text, trailing characters and negative numbers are refused.
bool parseCount(const char* s, long long& out) {
    char* end = nullptr;
    const double v = std::strtod(s, &end);  // accepts 1e6
    // Writing the test as !(v >= 0.0) also refuses "nan", which compares false with everything.
    // The upper bound refuses "inf" and stays below 2^63 (about 9.22e18), so the cast to long long
    // cannot overflow.
    if (end == s || *end != '\0' || !(v >= 0.0) || v > 9.0e18) return false;
    out = static_cast<long long>(v);
    return true;
}

}  // namespace

// Options and library paths may come in any order, since whatever does not start with a dash is
// collected as a path. A repeated option overwrites its earlier value, except --class, which adds
// to the list. The exit status is that of run() once the command line has been accepted.
int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the current option and moves i onto it, so the loop does not
        // read it again as an option or path. It must be called just once per option; in the
        // conditions below, && makes sure it runs only after the name has matched.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage(stderr);
                std::exit(2);
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (a == "--seed") {
            // Base 0 lets the prefix choose the radix: "0x10" is 16, "010" is 8 and "10" is 10.
            o.seed = std::strtoull(value(), nullptr, 0);
        } else if (a == "--calls" && parseCount(value(), n)) {
            o.calls = n;
        } else if (a == "--calls-per-class" && parseCount(value(), n)) {
            o.callsPerClass = n;
        } else if (a == "--class") {
            std::string list = value();
            std::size_t from = 0;
            // Splits at commas and skips empty names, so "A,,B" and "A,B," both add A and B. The
            // bound is <= because a trailing comma leaves from equal to the size, where substr
            // still gives a valid empty string.
            while (from <= list.size()) {
                const std::size_t comma = list.find(',', from);
                const std::string name = list.substr(
                    from, comma == std::string::npos ? std::string::npos : comma - from);
                if (!name.empty()) o.classes.push_back(name);
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else if (a == "--mode") {
            const std::string m = value();
            if (m == "tame") {
                o.mode = oxa::bitdiff::RunMode::Tame;
            } else if (m == "hostile") {
                o.mode = oxa::bitdiff::RunMode::Hostile;
            } else if (m == "both") {
                o.mode = oxa::bitdiff::RunMode::Both;
            } else {
                usage(stderr);
                return 2;
            }
        } else if (a == "--threads" && parseCount(value(), n)) {
            o.threads = static_cast<int>(n);
        } else if (a == "--replay" && parseCount(value(), n)) {
            // parseCount refuses negative numbers, so the default of -1 can only mean that no
            // replay was asked for.
            o.replay = n;
        } else if (a == "--minimize") {
            o.minimize = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--nan-equal") {
            o.nanEqual = true;
        } else if (a == "--zero-sign-equal") {
            o.zeroSignEqual = true;
        } else if (a == "--quiet-nans") {
            o.quietNaNs = true;
        } else if (a == "--keep-going") {
            o.keepGoing = true;
        } else if (!a.empty() && a[0] == '-') {
            // Reached by unknown options and also by a known one whose count did not parse: its
            // condition fails after the name matched, and the chain falls through to here.
            usage(stderr);
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        usage(stderr);
        return 2;
    }
    // The order on the command line decides which build is A and which is B.
    o.libraryA = positional[0];
    o.libraryB = positional[1];
    return oxa::bitdiff::run(o);
}
