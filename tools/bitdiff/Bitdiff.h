// The differential run of two builds of the shader library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oxa {
namespace bitdiff {

enum class RunMode { Tame, Hostile, Both };

struct Options {
    std::string libraryA;
    std::string libraryB;
    std::uint64_t seed = 1;
    long long calls = 100000;          // in all
    long long callsPerClass = 0;       // when set, instead of `calls`
    std::vector<std::string> classes;  // empty: every listed class
    RunMode mode = RunMode::Both;
    int threads = 0;        // 0: every core
    long long replay = -1;  // the one call to run and print, or -1
    bool minimize = false;  // with replay: cut the request down while it still differs
    bool quiet = false;
    // Two NaNs in a float position (a ShadeState float, a float argument of a host call or a
    // texture coordinate) count as equal whatever their sign and payload; every other bit still
    // counts. The calls that differed only so are counted and reported.
    bool nanEqual = false;
    // +0 and -0 in a float position count as equal; counted and reported like --nan-equal.
    bool zeroSignEqual = false;
    // Hostile requests and answers carry quiet NaNs only (see GenOptions::signallingNaNs).
    bool quietNaNs = false;
    // Runs every call and tallies the differing ones by class and method.
    bool keepGoing = false;
};

// Runs the comparison and prints its report; the exit status: 0 no difference, 1 a difference,
// 2 a usage error.
int run(const Options& options);

}  // namespace bitdiff
}  // namespace oxa
