// The command-line tools at their edges, run as a user runs them: every bad argument, unknown
// class, unusable output folder or library file ends with a message and a non-zero exit, and
// nothing claims success; shaderinfo's JSON parses in every case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_command.h"

namespace oxa {
namespace {

using test::CommandResult;
using test::runCommand;
using test::shellWord;

// Some tests change folder before they start a tool, so the paths of the two tools have to be
// absolute.
const std::string kGallery = OXA_GALLERY_PATH;
const std::string kShaderInfo = OXA_SHADERINFO_PATH;
const std::string kLibrary = OXA_LIBRARY_PATH;

// True for a file and for a folder alike.
bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// A scratch folder of its own for each test.
std::string scratch(const std::string& name) {
    // The process id keeps test programs running at the same time apart, and `name` keeps the
    // tests of one program apart.
    const std::string dir =
        ::testing::TempDir() + "tools_test." + std::to_string(getpid()) + "." + name;
    // Anything left by an earlier run under the same process id is removed first, so a check that
    // a file is absent is not misled.
    runCommand("rm -rf " + shellWord(dir) + " && mkdir -p " + shellWord(dir));
    return dir;
}

// A small checker of JSON text (RFC 8259): true when `text` is exactly one JSON value.
class JsonChecker {
public:
    // Only a reference is kept, so the text must outlive the checker.
    explicit JsonChecker(const std::string& text) : s_(text) {}
    bool valid() {
        space();
        if (!value()) return false;
        space();
        // Anything left after the value makes the text invalid, as the last comma in `{"a": 1},`
        // does.
        return i_ == s_.size();
    }

private:
    // The first character decides the kind of value. On success each parser leaves `i_` just past
    // what it read; after a failure the position no longer matters, because the whole check ends.
    // The exception is `word`, which does not move when it fails, so the three words can be tried
    // in turn.
    bool value() {
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') return object();
        if (c == '[') return array();
        if (c == '"') return string();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return number();
        return word("true") || word("false") || word("null");
    }
    bool object() {
        // `members` skips the space before the key and after the value; the space round the colon
        // is skipped here.
        return members('}', [this] {
            if (!string()) return false;
            space();
            if (!peek(':')) return false;
            ++i_;
            space();
            return value();
        });
    }
    bool array() {
        return members(']', [this] { return value(); });
    }
    // After the opening bracket: nothing or `member`s parted by commas, then `close`.
    template <class Member>
    bool members(char close, Member member) {
        ++i_;
        space();
        // Only directly after the opening bracket may the closing one stand without a member
        // before it.
        if (peek(close)) return ++i_, true;
        for (;;) {
            space();
            if (!member()) return false;
            space();
            if (peek(close)) return ++i_, true;
            if (!peek(',')) return false;
            // Past a comma the loop demands another member, so `[1, 2,]` fails when `value` meets
            // the bracket.
            ++i_;
        }
    }
    bool string() {
        if (!peek('"')) return false;
        for (++i_; i_ < s_.size(); ++i_) {
            // Unsigned, because where char is signed the bytes of non-ASCII UTF-8 text would be
            // negative and be refused as control characters below.
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') return ++i_, true;
            if (c < 0x20) return false;
            if (c == '\\') {
                // Moves on to the escaped character, which the loop then steps over, so `\"` does
                // not end the string. A backslash as the last character of the text fails.
                if (++i_ >= s_.size()) return false;
                const char e = s_[i_];
                if (e == 'u') {
                    // Leaves `i_` on the fourth hex digit, not past it, because the loop's own
                    // step follows.
                    for (int k = 0; k < 4; ++k)
                        if (++i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_])))
                            return false;
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool number() {
        const std::size_t start = i_;
        if (peek('-')) ++i_;
        // A leading zero stands alone. For `01` this reads the 0 and succeeds, and the 1 left over
        // is refused by the caller, which expects a comma, a closing bracket or the end.
        if (peek('0')) {
            ++i_;
        } else if (!digits()) {
            return false;
        }
        // A point or an exponent needs at least one digit after it: `-2.5e3` passes through both
        // steps, while `2.` and `2e` fail.
        if (peek('.')) {
            ++i_;
            if (!digits()) return false;
        }
        if (peek('e') || peek('E')) {
            ++i_;
            if (peek('+') || peek('-')) ++i_;
            if (!digits()) return false;
        }
        return i_ > start;
    }
    // Fails when no digit was read, which is how a lone minus sign is refused.
    bool digits() {
        const std::size_t start = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        return i_ > start;
    }
    bool word(const char* w) {
        const std::string t(w);
        // `value` has already checked that `i_` is inside the text, which `compare` needs; a word
        // cut short by the end simply differs.
        if (s_.compare(i_, t.size(), t) != 0) return false;
        i_ += t.size();
        return true;
    }
    // False at the end of the text, so callers need no bounds check of their own.
    bool peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    void space() {
        while (i_ < s_.size() && std::string(" \t\r\n").find(s_[i_]) != std::string::npos) ++i_;
    }
    const std::string& s_;
    std::size_t i_ = 0;
};

bool validJson(const std::string& text) { return JsonChecker(text).valid(); }

TEST(JsonChecker, TellsJsonFromNearMisses) {
    // In a raw string the backslashes reach the checker as written, so this covers both the quote
    // escape and the four-digit one.
    EXPECT_TRUE(validJson(R"({"a": [1, -2.5e3, true, null, "x\"\u00e9"], "b": {}})"));
    EXPECT_FALSE(validJson(R"({"a": [1, 2,]})"));
    EXPECT_FALSE(validJson(R"({"a": 1},)"));
    EXPECT_FALSE(validJson(R"({"a": nan})"));
    EXPECT_FALSE(validJson(R"({"a": 01})"));
    EXPECT_FALSE(validJson(""));
}

// --- gallery ---------------------------------------------------------------------------------

// A run that must fail: non-zero, a message naming `mention`, no claim of a rendered gallery and
// no sheet in `out`.
void expectRefused(const CommandResult& r, const std::string& mention, const std::string& out) {
    EXPECT_NE(r.exitCode, 0) << r.out << r.err;
    // A run that did not exit normally would also be non-zero, so it is told apart here: a crash
    // is not a refusal.
    EXPECT_NE(r.exitCode, -1) << "did not exit normally: " << r.err;
    EXPECT_NE(r.err.find(mention), std::string::npos) << "message: " << r.err;
    // The tool's success line contains this word, as in "1 classes rendered into".
    EXPECT_EQ(r.out.find("rendered"), std::string::npos) << r.out;
    EXPECT_FALSE(exists(out + "/index.html"));
}

TEST(GalleryTool, RejectsCountsThatAreNotWholeNumbersAboveZero) {
    // `scratch` does not make the inner folder, so the tool is handed a path that does not exist
    // yet.
    const std::string out = scratch("counts") + "/out";
    // Several values begin with a valid number, such as "4x", "2.5" and "16x12x2", so reading only
    // the leading digits would accept them. The last is too large for a 32-bit int, whose limit is
    // 2147483647.
    const struct {
        const char* option;
        const char* value;
    } cases[] = {{"--spp", "0"},        {"--spp", "-4"},         {"--spp", "many"},
                 {"--spp", "2.5"},      {"--spp", ""},           {"--threads", "0"},
                 {"--threads", "-1"},   {"--threads", "4x"},     {"--size", "0x12"},
                 {"--size", "16x-12"},  {"--size", "16"},        {"--size", "wide"},
                 {"--size", "16x12x2"}, {"--spp", "99999999999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        const CommandResult r = runCommand(shellWord(kGallery) + " --out " + shellWord(out) + " " +
                                           c.option + " " + shellWord(c.value) + " BasicMaterial");
        expectRefused(r, c.option, out);
        // The message has to repeat the value as typed, in quotes; for the empty value that is a
        // bare pair of quotes.
        EXPECT_NE(r.err.find(std::string("\"") + c.value + "\""), std::string::npos) << r.err;
    }
    // Here the option is the last word, so there is no value to read at all.
    const CommandResult missing = runCommand(shellWord(kGallery) + " --spp");
    expectRefused(missing, "--spp", out);
}

// The valid class comes first, so the run must be refused as a whole and not leave a sheet for the
// part that could be drawn.
TEST(GalleryTool, AnUnknownClassIsAnErrorThatNamesIt) {
    const std::string out = scratch("unknown") + "/out";
    const CommandResult r = runCommand(shellWord(kGallery) + " --out " + shellWord(out) +
                                       " --size 4x3 --spp 1 BasicMaterial NoSuchClass");
    expectRefused(r, "NoSuchClass", out);
}

TEST(GalleryTool, AnOutputFolderThatCannotBeMadeOrWrittenFails) {
    const std::string dir = scratch("folders");
    const std::string file = dir + "/a-file";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a tool sees it.
    std::ofstream(file) << "not a folder\n";
    // Under a file no folder can be made; a file is no folder; /proc/self takes no files, even
    // from root.
    for (const std::string& out : {file + "/sub", file, std::string("/proc/self")}) {
        SCOPED_TRACE(out);
        const CommandResult r = runCommand(shellWord(kGallery) + " --out " + shellWord(out) +
                                           " --size 4x3 --spp 1 BasicMaterial");
        // The folder is passed twice: as the text the message must mention and as the place where
        // no sheet may appear.
        expectRefused(r, out, out);
    }
}

TEST(GalleryTool, TakesALibraryByARelativePathAndMakesTheFoldersOnTheWay) {
    const std::string dir = scratch("relative");
    // The bare name matters: dlopen looks up a name without a slash in the system's library
    // folders, not in the current one, so passing the argument straight on would not find this
    // copy.
    runCommand("cp " + shellWord(kLibrary) + " " + shellWord(dir + "/shaders.so"));
    const CommandResult r =
        runCommand("cd " + shellWord(dir) + " && " + shellWord(kGallery) +
                   " --library shaders.so --out made/on/the/way --size 4x3 --spp 1 BasicMaterial");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("1 classes rendered into made/on/the/way/index.html"), std::string::npos)
        << r.out;
    EXPECT_TRUE(exists(dir + "/made/on/the/way/BasicMaterial.png"));
    EXPECT_TRUE(exists(dir + "/made/on/the/way/index.html"));
}

// The three files fail at different stages: one does not exist, one cannot be loaded, and one
// loads but lacks the class entry points.
TEST(GalleryTool, ALibraryFileThatCannotBeUsedFails) {
    const std::string dir = scratch("library");
    std::ofstream(dir + "/text.so") << "not a library\n";
    for (const std::string& library :
         {dir + "/missing.so", dir + "/text.so", std::string(OXA_OTHER_LIBRARY_PATH)}) {
        SCOPED_TRACE(library);
        const CommandResult r =
            runCommand(shellWord(kGallery) + " --library " + shellWord(library) + " --out " +
                       shellWord(dir + "/out") + " --size 4x3 --spp 1 BasicMaterial");
        expectRefused(r, library, dir + "/out");
    }
}

// --- shaderinfo ------------------------------------------------------------------------------

TEST(ShaderInfoTool, JsonIsValidForOneClassEveryClassAndAnUnknownOne) {
    const CommandResult one =
        runCommand(shellWord(kShaderInfo) + " --json " + shellWord(kLibrary) + " BasicMaterial");
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_TRUE(validJson(one.out)) << one.out;

    // With no class named, the listing covers the whole library; a failure prints only its first
    // 400 characters.
    const CommandResult all = runCommand(shellWord(kShaderInfo) + " --json " + shellWord(kLibrary));
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_TRUE(validJson(all.out)) << all.out.substr(0, 400);

    // The unknown class last, where a listing written as it goes would leave a trailing comma.
    const CommandResult unknown = runCommand(shellWord(kShaderInfo) + " --json " +
                                             shellWord(kLibrary) + " BasicMaterial NoSuchClass");
    // An unknown name sets the exit code, yet the output must remain one complete JSON value that
    // still holds the class that was found.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("NoSuchClass"), std::string::npos) << unknown.err;
    EXPECT_TRUE(validJson(unknown.out)) << unknown.out;
    EXPECT_NE(unknown.out.find("\"BasicMaterial\""), std::string::npos);
}

TEST(ShaderInfoTool, JsonEscapesTheLibraryPath) {
    const std::string dir = scratch("quote");
    const std::string odd = dir + "/a \"quoted\" \\ name.so";
    runCommand("cp " + shellWord(kLibrary) + " " + shellWord(odd));
    const CommandResult r =
        runCommand(shellWord(kShaderInfo) + " --json " + shellWord(odd) + " SimplePointLight");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(validJson(r.out)) << r.out;
}

TEST(ShaderInfoTool, AFileThatIsNoShaderLibraryFailsWithAMessage) {
    const std::string dir = scratch("notlib");
    std::ofstream(dir + "/text.so") << "not a library\n";
    const struct {
        std::string file;
        const char* says;
    } cases[] = {{dir + "/missing.so", "no file"},
                 {dir + "/text.so", "cannot open"},
                 {OXA_OTHER_LIBRARY_PATH, "is not a shader library"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The option carries its own trailing space, so the command joins correctly with and
        // without it.
        for (const char* json : {"", "--json "}) {
            const CommandResult r =
                runCommand(shellWord(kShaderInfo) + " " + json + shellWord(c.file));
            EXPECT_EQ(r.exitCode, 1) << "exit " << r.exitCode << ": " << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.file), std::string::npos) << r.err;
            // Unlike an unknown class, an unusable file leaves standard output empty even with
            // --json.
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST(ShaderInfoTool, TakesALibraryByARelativePath) {
    const std::string dir = scratch("relinfo");
    runCommand("cp " + shellWord(kLibrary) + " " + shellWord(dir + "/shaders.so"));
    const CommandResult r = runCommand("cd " + shellWord(dir) + " && " + shellWord(kShaderInfo) +
                                       " shaders.so SimplePointLight");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Searching backwards from position 0 can match only there, so this tests that the output
    // starts with the class name on a line of its own.
    EXPECT_EQ(r.out.rfind("SimplePointLight\n", 0), 0u) << r.out;
}

}  // namespace
}  // namespace oxa
