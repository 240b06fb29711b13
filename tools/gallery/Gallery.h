// The gallery: every class of the library rendered as a host renders it, through dlopen, with
// both integrators side by side, into one PNG per class and an index.html contact sheet.
#pragma once

#include <string>
#include <vector>

#include "testhost/Loader.h"
#include "testhost/render/Render.h"

namespace oxa {
namespace gallery {

// The two renders of a picture compared over the pixels whose centre sees the sphere first.
struct Halves {
    long pixels = 0;         // of the sphere, in each render
    double shadeMean = 0.0;  // mean of red, green and blue over those pixels
    double pathMean = 0.0;
    long pathOnlyBlack = 0;  // pure black in the path render, not in the `shade` one
    long shadeOnlyBlack = 0;
    // Over the blocks of 4 x 4 pixels that lie wholly on the sphere: the sum of the differences
    // of the blocks' means over the sum of the `shade` blocks' means. Where the halves show
    // different things (a pattern on one only), this is large even when the means agree.
    double blockDifference = 0.0;
    // The ground round the sphere's foot, where contact darkens a scene.
    long contactPixels = 0;
    double contactShadeMean = 0.0;
    double contactPathMean = 0.0;
    double contactRatio() const;
    // The path render's mean over the `shade` render's; 1 when both are black.
    double ratio() const;
};

// Compares the left and right renders of `picture`, rendered with `settings` from `camera`.
Halves compareHalves(const render::Image& picture, const render::RenderSettings& settings,
                     const render::Camera& camera);

struct ClassResult {
    testhost::ClassEntry entry;
    std::string file;  // the PNG, relative to the output folder
    std::string caption;
    std::string halvesReason;  // why the two halves differ, where they do
    bool rendered = false;
    long pixels = 0;
    long nonFinite = 0;
    float brightest = 0.0f;             // largest finite component
    Halves halves;                      // the two renders compared over the sphere
    std::vector<std::string> problems;  // what went wrong, or preset names that did not match
};

// The picture of one class: the `shade` render on the left, the path-traced one on the right.
ClassResult renderClass(const testhost::ShaderLibrary& library, const testhost::ClassEntry& entry,
                        const render::RenderSettings& settings, render::Progress* progress,
                        render::Image& picture);

// Makes `dir` and the folders above it where they are missing, and checks that files can be
// written into it; false with the reason in `error` otherwise.
bool prepareFolder(const std::string& dir, std::string& error);

// Renders the classes in order into the folder `outDir` (see prepareFolder) and writes
// contact.png and index.html; a file that cannot be written is named in `errors`.
std::vector<ClassResult> renderGallery(const testhost::ShaderLibrary& library,
                                       const std::vector<testhost::ClassEntry>& classes,
                                       const render::RenderSettings& settings,
                                       const std::string& outDir, std::vector<std::string>& errors);

}  // namespace gallery
}  // namespace oxa
