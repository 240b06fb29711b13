/*
 * Renders an image by letting a pool of threads take rows from a shared counter, reports how far
 * the work has come, and converts images to and from PNG files. Each thread owns a Tracer and
 * writes only the rows it has taken, so the pixels need no lock. Finished rows go to Progress,
 * where an atomic count is updated by everyone but one thread at a time draws. Pixels stay linear
 * until writePng encodes them.
 */
#include "testhost/render/Render.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "testhost/render/Vec.h"

namespace oxa {
namespace render {

long Image::nonFinite() const {
    return std::count_if(pixels.begin(), pixels.end(), [](const Vec3f& c) {
        return !(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
    });
}

// Clips pixel by pixel, so negative offsets and overhanging edges are fine: a source 20 wide
// pasted at x0 = 90 into a width of 100 keeps its first 10 columns.
void Image::paste(const Image& src, int x0, int y0) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (x0 + x >= 0 && x0 + x < width && y0 + y >= 0 && y0 + y < height)
                at(x0 + x, y0 + y) = src.at(x, y);
}

// --- Progress ------------------------------------------------------------------------------

Progress::Progress(long total)
    : total_(total), start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

// On a terminal the new label appears with the next drawn bar. Elsewhere it gets a line of its
// own, but not before the heading has been printed, because the heading prints the current label
// itself.
void Progress::setLabel(const std::string& label) {
    label_ = label;
    if (!isatty(STDERR_FILENO) && shown_) std::fprintf(stderr, "  %s\n", label.c_str());
}

void Progress::advance(long rows) {
    done_ += rows;
    // One thread draws at a time; the others go back to work.
    bool expected = false;
    // A thread that loses this exchange has already added its rows to done_, so the next draw
    // counts them. The flag also guards lastDraw_ and shown_, which are not atomic.
    if (!drawing_.compare_exchange_strong(expected, true)) return;
    draw(false);
    drawing_ = false;
}

void Progress::draw(bool last) {
    const auto now = std::chrono::steady_clock::now();
    // The last draw skips both waits, so the final line appears even if the previous one was drawn
    // a moment ago.
    if (!last && (now - start_ < std::chrono::seconds(1) ||
                  now - lastDraw_ < std::chrono::milliseconds(100)))
        return;
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    if (!isatty(STDERR_FILENO)) {
        if (!shown_) std::fprintf(stderr, "rendering ...\n  %s\n", label_.c_str());
        if (last) std::fprintf(stderr, "rendered in %.1f s\n", seconds);
        shown_ = true;
        return;
    }
    shown_ = true;
    // The cap at 1 keeps width - filled from going negative when more rows are reported than
    // planned. 30 of 120 rows give 0.25, which is 10 marks and 30 dots; a total of zero counts as
    // complete.
    const double f = total_ > 0 ? std::min(1.0, static_cast<double>(done_) / total_) : 1.0;
    const int width = 40;
    const int filled = static_cast<int>(f * width);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(width - filled), '.');
    // The label is padded and cut to 40 characters, so a shorter one wipes out the longer one it
    // replaces on the same line.
    std::fprintf(stderr, "\r[%s] %3d%%  %5.1f s  %-40.40s", bar.c_str(),
                 static_cast<int>(f * 100.0), seconds, label_.c_str());
    if (last) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

// Draws without taking drawing_, so call it once no thread can still be in advance. A run too
// short to have shown anything stays silent.
void Progress::finish() {
    if (shown_) draw(true);
}

// --- Rendering -----------------------------------------------------------------------------

Image render(const Scene& scene, Integrator integrator, const RenderSettings& settings,
             Progress* progress) {
    Image image(settings.width, settings.height);
    int threads = settings.threads > 0 ? settings.threads
                                       : static_cast<int>(std::thread::hardware_concurrency());
    // More threads than rows would have nothing to do. The lower bound of 1 also covers
    // hardware_concurrency returning 0 when the count is unknown.
    threads = std::max(1, std::min(threads, settings.height));
    std::atomic<int> nextRow{0};
    auto work = [&](int index) {
        Tracer tracer(scene, settings.seed * 7919u + static_cast<std::uint64_t>(index));
        // The atomic increment hands out each row once, and a thread stops when it draws a number
        // past the last row. Slow rows therefore do not hold up the others, as a fixed split
        // would.
        for (int y = nextRow++; y < settings.height; y = nextRow++) {
            // Each row reseeds, so a picture does not depend on which thread drew which row.
            tracer.random().reseed(settings.seed * 1000003u + static_cast<std::uint64_t>(y));
            for (int x = 0; x < settings.width; ++x) {
                Vec3f sum{0.0f, 0.0f, 0.0f};
                for (int s = 0; s < settings.samplesPerPixel; ++s) {
                    // The first sample goes through the pixel's centre and draws no random numbers
                    // for it, so an image with one sample per pixel has no jitter.
                    const float jx = s == 0 ? 0.5f : tracer.random().uniform();
                    const float jy = s == 0 ? 0.5f : tracer.random().uniform();
                    sum +=
                        tracer.pixel(integrator, static_cast<float>(x) + jx,
                                     static_cast<float>(y) + jy, settings.width, settings.height);
                }
                image.at(x, y) = sum * (1.0f / static_cast<float>(settings.samplesPerPixel));
            }
            if (progress != nullptr) progress->advance(1);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work, i);
    // The calling thread works as index 0, hence one thread fewer in the pool. The joins must come
    // before the return, because the workers hold references to the locals here.
    work(0);
    for (std::thread& t : pool) t.join();
    return image;
}

// --- PNG -----------------------------------------------------------------------------------

namespace {

// Applies the sRGB curve after clamping to 0..1: linear 0.5 becomes about 0.735 and is stored as
// 188. Near black the curve is a straight line, so 0.002 gives 7.
std::uint8_t encode(float linear) {
    const float c = std::min(1.0f, std::max(0.0f, linear));
    const float s = c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool writePng(const std::string& path, const Image& image) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 3);
    // libpng reports errors by jumping back here. The row buffer is built before this point, so
    // the jump skips no constructor or destructor, and the return releases both the buffer and the
    // file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Vec3f& c = image.at(x, y);
            // One bad component marks the whole pixel, so the encoder never has to convert a value
            // that is not finite.
            const bool ok = std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z);
            std::uint8_t* p = &row[static_cast<std::size_t>(x) * 3];
            p[0] = ok ? encode(c.x) : 255;
            p[1] = ok ? encode(c.y) : 0;
            p[2] = ok ? encode(c.z) : 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool readPng(const std::string& path, Image& image) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGB;
    // The format has to be set first, because the size is computed from it: 3 bytes per pixel, so
    // 4 by 2 pixels need 24 bytes.
    std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buffer.data(), 0, nullptr)) return false;
    // The caller's image is replaced only after the whole file has been decoded; on either failure
    // above it keeps its old contents.
    image = Image(static_cast<int>(img.width), static_cast<int>(img.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] =
            Vec3f{static_cast<float>(buffer[3 * i]), static_cast<float>(buffer[3 * i + 1]),
                  static_cast<float>(buffer[3 * i + 2])};
    return true;
}

}  // namespace render
}  // namespace oxa
