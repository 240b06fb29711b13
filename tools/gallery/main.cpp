// gallery: renders a picture of every class of the shader library into a folder, with an
// index.html contact sheet. The library is loaded with dlopen, as a host loads it.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/gallery/Gallery.h"

namespace {

// Turns the command line into render settings and a set of classes, has the library render them,
// and reduces the results to messages and an exit status. Class names are checked against the
// class list before the library is opened, and the output folder is prepared only once the library
// is known to export at least one chosen class, so a mistyped name or path leaves nothing on disk.
// Status 2 means a command line error, 1 a failure while loading or rendering, and 77 a skipped
// run. Diagnostics go to stderr, the halves table and the closing count to stdout.
void usage(FILE* to) {
    std::fprintf(to,
                 "usage: gallery [--out DIR] [--library PATH] [--size WxH] [--spp N]\n"
                 "               [--threads N] [--check] [--halves] [--skip-unless-env VAR]\n"
                 "               [CLASS...]\n"
                 "  --out DIR       where the PNGs and index.html go, made if missing\n"
                 "                  (default: gallery)\n"
                 "  --library PATH  the shader library to load (default: the one built with it)\n"
                 "  --size WxH      size of each of the two renders of a class (default 320x240)\n"
                 "  --spp N         samples per pixel (default 32)\n"
                 "  --threads N     render threads (default: every core)\n"
                 "  --check         fail unless every class rendered finite, non-empty pictures\n"
                 "                  and its preset matched the parameters it registers\n"
                 "  --halves        print each class's two renders compared over the sphere\n"
                 "  --skip-unless-env VAR  exit 77 (skipped) unless VAR is set\n"
                 "  CLASS...        only these classes of the class list (default: all)\n");
}

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "gallery: %s\n", message.c_str());
    return status;
}

// A whole number from 1 to INT_MAX written in full, such as "32"; false for anything else.
bool positive(const std::string& text, int& out) {
    // strtol would take a sign or a leading space, so "+8" and " 8" are turned away before it
    // runs.
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
    // strtol sets errno on overflow but never clears it, so an old value would look like a failure
    // here.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Text left after the digits, as in "32x", leaves `end` short of the terminator. The range is
    // tested while the value is still a long, before the cast could cut it down; `out` is written
    // only on success.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < 1 || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace oxa;
    std::string out = "gallery";
    std::string libraryPath = testhost::libraryBesideProgram();
    render::RenderSettings settings;
    bool check = false;
    bool halves = false;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool takesValue = a == "--out" || a == "--library" || a == "--size" || a == "--spp" ||
                                a == "--threads" || a == "--skip-unless-env";
        if (takesValue && i + 1 >= argc) return fail(a + " needs a value", 2);
        // The value is consumed here once for all options that take one, so the branches below
        // never move `i` themselves.
        const std::string v = takesValue ? argv[++i] : "";
        if (a == "--out") {
            if (v.empty()) return fail("--out needs a folder", 2);
            out = v;
        } else if (a == "--library") {
            libraryPath = testhost::commandLineLibraryPath(v);
        } else if (a == "--size") {
            // Splits at the first x: "320x240" gives "320" and "240". In "320x240x2" the second
            // part is "240x2", which `positive` rejects, as it does the empty part of "x240".
            const std::size_t x = v.find('x');
            if (x == std::string::npos || !positive(v.substr(0, x), settings.width) ||
                !positive(v.substr(x + 1), settings.height))
                return fail(
                    "--size needs WIDTHxHEIGHT, both whole numbers above 0, not \"" + v + "\"", 2);
        } else if (a == "--spp") {
            if (!positive(v, settings.samplesPerPixel))
                return fail("--spp needs a whole number above 0, not \"" + v + "\"", 2);
        } else if (a == "--threads") {
            if (!positive(v, settings.threads))
                return fail("--threads needs a whole number above 0, not \"" + v + "\"", 2);
        } else if (a == "--check") {
            check = true;
        } else if (a == "--halves") {
            halves = true;
        } else if (a == "--skip-unless-env") {
            // Takes effect as soon as it is reached: later arguments are not looked at, while an
            // error in an earlier one has already returned 2. A variable set to an empty string
            // counts as set.
            if (std::getenv(v.c_str()) == nullptr) return 77;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage(stderr);
            return fail("unknown option " + a, 2);
        } else {
            only.push_back(a);
        }
    }

    const std::vector<testhost::ClassEntry> listed = testhost::listedClasses();
    for (const std::string& name : only)
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const testhost::ClassEntry& e) { return e.name == name; }))
            return fail("no class " + name + " in the class list", 2);
    std::vector<testhost::ClassEntry> classes;
    // Walks the class list rather than `only`, so the order is the list's own and a name given
    // twice adds no second entry.
    for (const testhost::ClassEntry& e : listed)
        if (only.empty() || std::find(only.begin(), only.end(), e.name) != only.end())
            classes.push_back(e);
    // Names given by the user were all found above, so this happens only when the list itself is
    // empty.
    if (classes.empty()) return fail("the class list names no classes", 1);

    std::string error;
    const std::unique_ptr<testhost::ShaderLibrary> library =
        testhost::ShaderLibrary::open(libraryPath, error);
    if (!library) return fail("cannot open the library " + libraryPath + ": " + error, 1);
    // One exported class is enough to go on; a library that lacks some of the chosen classes is
    // still rendered.
    if (std::none_of(classes.begin(), classes.end(), [&](const testhost::ClassEntry& e) {
            return library->symbol(e.name + "_create") != nullptr;
        }))
        return fail(libraryPath + " is not a shader library: it has none of the classes asked for",
                    1);
    if (!gallery::prepareFolder(out, error)) return fail(error, 1);

    std::vector<std::string> errors;
    const std::vector<gallery::ClassResult> results =
        gallery::renderGallery(*library, classes, settings, out, errors);

    int failed = 0, missing = 0;
    for (const gallery::ClassResult& r : results) {
        // A class that did not render counts in both `failed` and `missing`. The two are kept
        // apart because a missing class fails every run, while the other defects fail it only
        // under --check.
        const bool bad = !r.rendered || r.nonFinite > 0 || r.pixels == 0 || !r.problems.empty();
        if (bad) ++failed;
        if (!r.rendered) ++missing;
        for (const std::string& p : r.problems)
            std::fprintf(stderr, "%s: %s\n", r.entry.name.c_str(), p.c_str());
        if (r.nonFinite > 0)
            std::fprintf(stderr, "%s: %ld pixels are not finite\n", r.entry.name.c_str(),
                         r.nonFinite);
    }
    // Printed before the error returns below, so the table appears even when the run then fails.
    // Its numbers have no effect on the exit status.
    if (halves) {
        std::printf("%-30s %8s %8s %7s %11s %7s %8s\n", "class", "shade", "path", "ratio",
                    "path-black", "blocks", "contact");
        for (const gallery::ClassResult& r : results)
            if (r.rendered)
                std::printf("%-30s %8.4f %8.4f %7.3f %11ld %7.3f %8.3f\n", r.entry.name.c_str(),
                            r.halves.shadeMean, r.halves.pathMean, r.halves.ratio(),
                            r.halves.pathOnlyBlack, r.halves.blockDifference,
                            r.halves.contactRatio());
    }
    for (const std::string& e : errors) std::fprintf(stderr, "gallery: %s\n", e.c_str());
    if (!errors.empty()) return fail("the gallery in " + out + " is incomplete", 1);
    if (missing > 0) return fail(std::to_string(missing) + " classes did not render", 1);
    // Reached only when every class rendered, so under --check the count may be printed and the
    // run still end with 1, for pixels that are not finite, empty pictures or preset problems.
    std::printf("%zu classes rendered into %s/index.html\n", results.size(), out.c_str());
    if (check && failed > 0) return fail(std::to_string(failed) + " classes failed", 1);
    return 0;
}
