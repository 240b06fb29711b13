// Runs a command line through the shell, as a user types it, for the tests of the command-line
// tools.
#pragma once

#include <string>

namespace oxa {
namespace test {

struct CommandResult {
    int exitCode = -1;  // -1 when the command did not exit normally
    std::string out;    // its standard output
    std::string err;    // its standard error
};

// Runs `command` with /bin/sh, standard input empty, and collects both outputs.
CommandResult runCommand(const std::string& command);

// `text` as one word of a shell command line.
std::string shellWord(const std::string& text);

}  // namespace test
}  // namespace oxa
