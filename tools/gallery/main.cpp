// gallery: renders a picture of every class of the shader library into a folder, with an
// index.html contact sheet. The library is loaded with dlopen, as a host loads it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/gallery/Gallery.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: gallery [--out DIR] [--library PATH] [--size WxH] [--spp N]\n"
                 "               [--threads N] [--check] [--skip-unless-env VAR] [CLASS...]\n"
                 "  --out DIR       where the PNGs and index.html go (default: gallery)\n"
                 "  --size WxH      size of each of the two renders of a class (default 320x240)\n"
                 "  --spp N         samples per pixel (default 32)\n"
                 "  --threads N     render threads (default: every core)\n"
                 "  --check         fail unless every class rendered finite, non-empty pictures\n"
                 "                  and its preset matched the parameters it registers\n"
                 "  --skip-unless-env VAR  exit 77 (skipped) unless VAR is set\n");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace oxa;
    std::string out = "gallery";
    std::string libraryPath = testhost::libraryBesideProgram();
    render::RenderSettings settings;
    bool check = false;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") {
            out = value();
        } else if (a == "--library") {
            libraryPath = value();
        } else if (a == "--size") {
            if (std::sscanf(value().c_str(), "%dx%d", &settings.width, &settings.height) != 2 ||
                settings.width < 1 || settings.height < 1) {
                usage();
                return 2;
            }
        } else if (a == "--spp") {
            settings.samplesPerPixel = std::max(1, std::atoi(value().c_str()));
        } else if (a == "--threads") {
            settings.threads = std::max(0, std::atoi(value().c_str()));
        } else if (a == "--check") {
            check = true;
        } else if (a == "--skip-unless-env") {
            if (std::getenv(value().c_str()) == nullptr) return 77;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else {
            only.push_back(a);
        }
    }

    std::vector<testhost::ClassEntry> classes;
    for (const testhost::ClassEntry& e : testhost::listedClasses())
        if (only.empty() || std::find(only.begin(), only.end(), e.name) != only.end())
            classes.push_back(e);
    if (classes.empty()) {
        std::fprintf(stderr, "gallery: no classes to render\n");
        return check ? 1 : 0;
    }

    const testhost::ShaderLibrary library(libraryPath);
    const std::vector<gallery::ClassResult> results =
        gallery::renderGallery(library, classes, settings, out);

    int failed = 0;
    for (const gallery::ClassResult& r : results) {
        const bool bad = !r.rendered || r.nonFinite > 0 || r.pixels == 0 || !r.problems.empty();
        if (bad) ++failed;
        for (const std::string& p : r.problems)
            std::fprintf(stderr, "%s: %s\n", r.entry.name.c_str(), p.c_str());
        if (r.nonFinite > 0)
            std::fprintf(stderr, "%s: %ld pixels are not finite\n", r.entry.name.c_str(),
                         r.nonFinite);
    }
    std::printf("%zu classes rendered into %s/index.html\n", results.size(), out.c_str());
    if (check && failed > 0) {
        std::fprintf(stderr, "gallery: %d classes failed\n", failed);
        return 1;
    }
    return 0;
}
