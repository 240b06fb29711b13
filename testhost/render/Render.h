// Renders a scene into an image on all cores, and writes and reads PNG files.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "testhost/render/Scene.h"
#include "testhost/render/Tracer.h"

namespace oxa {
namespace render {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Vec3f> pixels;  // linear RGB, row by row from the top

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    Vec3f& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Vec3f& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Pixels with a component that is not a finite number.
    long nonFinite() const;
    // Copies `src` into this image with its top left corner at (x0, y0).
    void paste(const Image& src, int x0, int y0);
};

struct RenderSettings {
    int width = 320;
    int height = 240;
    int samplesPerPixel = 32;
    int threads = 0;  // 0: every core
    std::uint64_t seed = 1;
};

// Work counted in image rows across a whole run; draws a bar on stderr once the run has taken
// longer than a second.
class Progress {
public:
    explicit Progress(long total);
    void advance(long rows);
    void setLabel(const std::string& label);
    void finish();

private:
    void draw(bool last);
    const long total_;
    std::atomic<long> done_{0};
    std::atomic<bool> drawing_{false};
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    std::string label_;
    bool shown_ = false;
};

// Renders every pixel with `samplesPerPixel` jittered camera rays. The scene and the shader
// instances it holds are shared by all threads; each thread has its own Tracer.
Image render(const Scene& scene, Integrator integrator, const RenderSettings& settings,
             Progress* progress = nullptr);

// 8-bit sRGB PNG; a pixel that is not finite is written magenta, so that it shows.
bool writePng(const std::string& path, const Image& image);
// Reads an 8-bit RGB PNG back (for tests): the pixel values as 0..255 in the channels.
bool readPng(const std::string& path, Image& image);

}  // namespace render
}  // namespace oxa
