/*
 * Runs a shell command with its two outputs sent to scratch files, then reads those files back and
 * deletes them. The names are unique per process and call, so concurrent runs do not share files.
 */
#include "support/run_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace oxa {
namespace test {

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

std::string scratchName(const char* what) {
    // One name per process and call: ctest runs the tests of an executable side by side.
    static std::atomic<int> counter{0};
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/oxa-run." +
           std::to_string(getpid()) + "." + std::to_string(counter++) + "." + what;
}

}  // namespace

std::string shellWord(const std::string& text) {
    std::string out = "'";
    // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
    // quote added and the word reopened: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

CommandResult runCommand(const std::string& command) {
    const std::string out = scratchName("out"), err = scratchName("err");
    // The parentheses make the redirections cover a whole list such as "a; b", not just its last
    // command.
    const std::string line =
        "( " + command + " ) < /dev/null > " + shellWord(out) + " 2> " + shellWord(err);
    const int status = std::system(line.c_str());
    CommandResult r;
    r.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

}  // namespace test
}  // namespace oxa
