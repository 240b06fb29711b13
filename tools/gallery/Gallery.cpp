#include "tools/gallery/Gallery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "testhost/RecordingManager.h"
#include "tools/gallery/Presets.h"

namespace oxa {
namespace gallery {

using render::Image;
using render::Integrator;
using render::Scene;
using testhost::ShaderKind;

namespace {

constexpr int kGap = 4;

// One registered instance of a class, with its preset applied.
struct Instance {
    testhost::ShaderPtr shader;
    testhost::RecordingManager reg;
};

// Creates and registers an instance and applies `apply` (a preset) to it.
bool prepare(const testhost::ShaderLibrary& library, const std::string& name, Instance& out,
             std::vector<std::string>& problems, Textures& textures,
             void (*apply)(Params&, Textures&)) {
    out.shader = library.create(name);
    if (!out.shader) {
        problems.push_back("the library has no " + name + "_create");
        return false;
    }
    out.shader->registerShader(&out.reg);
    Params params(out.reg, problems);
    if (apply != nullptr) apply(params, textures);
    return true;
}

Textures& sharedTextures() {
    static Textures textures;
    return textures;
}

void measure(const Image& image, ClassResult& result) {
    result.pixels = static_cast<long>(image.pixels.size());
    result.nonFinite = image.nonFinite();
    for (const Vec3f& c : image.pixels)
        for (float v : {c.x, c.y, c.z})
            if (std::isfinite(v) && v > result.brightest) result.brightest = v;
}

}  // namespace

namespace {

double quotient(double path, double shade) {
    if (shade > 0.0) return path / shade;
    return path > 0.0 ? std::numeric_limits<double>::infinity() : 1.0;
}

}  // namespace

double Halves::ratio() const { return quotient(pathMean, shadeMean); }
double Halves::contactRatio() const { return quotient(contactPathMean, contactShadeMean); }

Halves compareHalves(const Image& picture, const render::RenderSettings& settings,
                     const render::Camera& camera) {
    Halves h;
    Scene scene;  // the geometry every scene of the gallery shares
    scene.camera = camera;
    const int right = picture.width - settings.width;
    const int w = std::min(settings.width, picture.width - right);
    const int height = std::min(settings.height, picture.height);
    // What each pixel's centre sees: 1 the sphere, 2 the ground round its foot, 0 the rest.
    std::vector<int> seen(static_cast<std::size_t>(w > 0 ? w : 0) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec3f dir =
                scene.cameraDirection(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                      settings.width, settings.height);
            render::Hit hit;
            if (!scene.intersect(scene.camera.eye, dir, std::numeric_limits<float>::infinity(),
                                 hit))
                continue;
            const float dx = hit.position.x - scene.sphereCentre.x;
            const float dz = hit.position.z - scene.sphereCentre.z;
            const bool foot =
                !hit.sphere && dx * dx + dz * dz < 1.44f * scene.sphereRadius * scene.sphereRadius;
            seen[static_cast<std::size_t>(y) * w + x] = hit.sphere ? 1 : foot ? 2 : 0;
        }
    const auto sum = [](const Vec3f& c) { return static_cast<double>(c.x + c.y + c.z); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            const int where = seen[static_cast<std::size_t>(y) * w + x];
            const Vec3f& a = picture.at(x, y);
            const Vec3f& b = picture.at(right + x, y);
            if (where == 2) {
                ++h.contactPixels;
                h.contactShadeMean += sum(a);
                h.contactPathMean += sum(b);
            }
            if (where != 1) continue;
            const bool blackA = a.x == 0.0f && a.y == 0.0f && a.z == 0.0f;
            const bool blackB = b.x == 0.0f && b.y == 0.0f && b.z == 0.0f;
            ++h.pixels;
            h.shadeMean += sum(a);
            h.pathMean += sum(b);
            if (blackB && !blackA) ++h.pathOnlyBlack;
            if (blackA && !blackB) ++h.shadeOnlyBlack;
        }
    constexpr int kBlock = 4;
    double differences = 0.0, total = 0.0;
    for (int by = 0; by + kBlock <= height; by += kBlock)
        for (int bx = 0; bx + kBlock <= w; bx += kBlock) {
            double a = 0.0, b = 0.0;
            bool whole = true;
            for (int y = by; y < by + kBlock; ++y)
                for (int x = bx; x < bx + kBlock; ++x) {
                    whole = whole && seen[static_cast<std::size_t>(y) * w + x] == 1;
                    a += sum(picture.at(x, y));
                    b += sum(picture.at(right + x, y));
                }
            if (!whole) continue;
            differences += std::fabs(a - b);
            total += a;
        }
    h.blockDifference = total > 0.0 ? differences / total : 0.0;
    if (h.pixels > 0) {
        h.shadeMean /= 3.0 * static_cast<double>(h.pixels);
        h.pathMean /= 3.0 * static_cast<double>(h.pixels);
    }
    if (h.contactPixels > 0) {
        h.contactShadeMean /= 3.0 * static_cast<double>(h.contactPixels);
        h.contactPathMean /= 3.0 * static_cast<double>(h.contactPixels);
    }
    return h;
}

ClassResult renderClass(const testhost::ShaderLibrary& library, const testhost::ClassEntry& entry,
                        const render::RenderSettings& settings, render::Progress* progress,
                        Image& picture) {
    ClassResult result;
    result.entry = entry;
    result.file = entry.name + ".png";
    Textures& textures = sharedTextures();
    const Preset* preset = findPreset(entry.name);
    result.caption = preset != nullptr ? preset->caption : "defaults (no preset)";
    if (preset != nullptr && preset->halves.reason != nullptr)
        result.halvesReason = preset->halves.reason;

    Instance subject;
    Instance neutral, neutralGround;
    if (!prepare(library, entry.name, subject, result.problems, textures,
                 preset != nullptr ? preset->apply : nullptr))
        return result;
    const int type = subject.shader->getType();
    const int expected = entry.kind == ShaderKind::Material ? SHADER_TYPE_MATERIAL
                         : entry.kind == ShaderKind::Light  ? SHADER_TYPE_LIGHT
                                                            : SHADER_TYPE_ENVIRONMENT;
    if (type != expected) {
        result.problems.push_back("getType() is " + std::to_string(type) + ", expected " +
                                  std::to_string(expected));
        return result;
    }

    // The scene of the class's kind.
    Scene scene;
    if (preset != nullptr) scene.camera = preset->camera;
    switch (entry.kind) {
        case ShaderKind::Material:
            scene.sphere = render::materialSlot(static_cast<MaterialShader*>(subject.shader.get()),
                                                subject.reg);
            scene.sphere.cutoutByTransmission = preset != nullptr && preset->cutoutByTransmission;
            scene.sky = &textures.sky;
            scene.ambient = Vec3f{0.03f, 0.03f, 0.035f};
            scene.lights.push_back(render::SceneLight{});
            scene.lights.back().position = Vec3f{-4.5f, 4.5f, 2.0f};
            scene.lights.back().color = Vec3f{0.9f, 0.88f, 0.82f};
            break;
        case ShaderKind::Light: {
            // A neutral BasicMaterial scene lit by this light alone; the host's own surfaces in a
            // library without BasicMaterial.
            if (prepare(library, "BasicMaterial", neutral, result.problems, textures,
                        applyNeutral) &&
                prepare(library, "BasicMaterial", neutralGround, result.problems, textures,
                        applyNeutralGround)) {
                scene.sphere = render::materialSlot(
                    static_cast<MaterialShader*>(neutral.shader.get()), neutral.reg);
                scene.ground = render::materialSlot(
                    static_cast<MaterialShader*>(neutralGround.shader.get()), neutralGround.reg);
            } else {
                result.problems.pop_back();  // no fault of the light
            }
            render::SceneLight light;
            light.shader = static_cast<LightShader*>(subject.shader.get());
            const LightRig rig = preset != nullptr ? preset->rig : LightRig{};
            light.placement = rig.placement;
            light.position = rig.position;
            light.axis = rig.axis;
            light.radius = rig.radius;
            scene.lights.push_back(light);
            break;
        }
        case ShaderKind::Environment:
            scene.sphere.host = render::HostSurface::Mirror;
            scene.environment = static_cast<EnvironmentShader*>(subject.shader.get());
            break;
    }

    const Image shaded = render::render(scene, Integrator::Shade, settings, progress);
    const Image traced = render::render(scene, Integrator::Path, settings, progress);
    picture = Image(2 * settings.width + kGap, settings.height);
    for (Vec3f& c : picture.pixels) c = Vec3f{0.02f, 0.02f, 0.02f};
    picture.paste(shaded, 0, 0);
    picture.paste(traced, settings.width + kGap, 0);
    measure(shaded, result);
    ClassResult second;
    measure(traced, second);
    result.pixels += second.pixels;
    result.nonFinite += second.nonFinite;
    if (second.brightest > result.brightest) result.brightest = second.brightest;
    result.halves = compareHalves(picture, settings, scene.camera);
    result.rendered = true;
    return result;
}

namespace {

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Text for the sheet: escaped, with `names` in code type.
std::string markup(const std::string& s) {
    std::string out;
    bool code = false;
    for (char c : escape(s)) {
        if (c == '`') {
            out += code ? "</code>" : "<code>";
            code = !code;
        } else {
            out += c;
        }
    }
    return code ? out + "</code>" : out;
}

bool writeSheet(const std::string& path, const std::vector<ClassResult>& results,
                const render::RenderSettings& settings) {
    std::ofstream html(path);
    if (!html) return false;
    html << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>oxa shaders: "
            "gallery</title>\n<style>\n"
            "body{font-family:sans-serif;background:#1b1b1d;color:#ddd;margin:1.5em}\n"
            ".grid{display:flex;flex-wrap:wrap;gap:14px}\n"
            ".card{background:#26262a;padding:8px;border-radius:4px;width:"
         << 2 * settings.width + kGap
         << "px}\n"
            ".card img{display:block;width:100%;image-rendering:pixelated}\n"
            ".name{font-weight:bold;margin-top:6px;word-break:break-all}\n"
            ".kind{color:#9ab;font-size:85%}.note{font-size:85%;color:#bbb}\n"
            ".halves{font-size:80%;color:#9a9;margin-top:4px}\n"
            ".bad{color:#f77;font-size:85%}\n</style></head><body>\n"
            "<h1>oxa shaders</h1>\n<p>"
         << results.size()
         << " classes, loaded with dlopen. Each picture: left, the colour the class's "
            "<code>shade</code> computes; right, a path tracer driven by its <code>sample</code> "
            "and <code>transfer</code>, and by its <code>transmission</code> where its "
            "<code>sample</code> leaves a cut-out to it (a class without <code>sample</code> "
            "shows its <code>shade</code> there too). Where the halves differ, the class's card "
            "says by how much over the sphere and why. Materials are on the sphere under a white "
            "key light and a sky; lights light a neutral BasicMaterial scene alone; environments "
            "are the background behind a mirror sphere. "
         << settings.width << "&times;" << settings.height << ", " << settings.samplesPerPixel
         << " samples per pixel. <a href=\"contact.png\" style=\"color:#9cf\">All of them in one "
            "picture</a>.</p>\n<div class=\"grid\">\n";
    for (const ClassResult& r : results) {
        html << "<div class=\"card\">";
        if (r.rendered)
            html << "<img src=\"" << escape(r.file) << "\" alt=\"" << escape(r.entry.name) << "\">";
        html << "<div class=\"name\">" << escape(r.entry.name) << "</div><div class=\"kind\">"
             << testhost::kindName(r.entry.kind) << "</div><div class=\"note\">"
             << markup(r.caption) << "</div>";
        if (r.rendered && r.halves.pixels > 0) {
            char ratio[32];
            std::snprintf(ratio, sizeof ratio, "%.2f", r.halves.ratio());
            html << "<div class=\"halves\">Over the sphere the path half is " << ratio
                 << " times as bright as the <code>shade</code> half";
            if (r.halves.pathOnlyBlack > 0)
                html << ", with " << r.halves.pathOnlyBlack << " pure-black pixels the other lacks";
            html << (r.halvesReason.empty() ? "." : ": " + markup(r.halvesReason) + ".")
                 << "</div>";
        }
        if (r.nonFinite > 0)
            html << "<div class=\"bad\">" << r.nonFinite << " pixels not finite (magenta)</div>";
        for (const std::string& p : r.problems)
            html << "<div class=\"bad\">" << escape(p) << "</div>";
        html << "</div>\n";
    }
    html << "</div></body></html>\n";
    html.flush();
    return static_cast<bool>(html);
}

// Every picture at half size, in rows of three, in the order of the sheet: one image to look
// over the whole gallery at once.
Image montage(const std::vector<Image>& pictures) {
    if (pictures.empty()) return Image();
    const int w = pictures.front().width / 2, h = pictures.front().height / 2;
    const int columns = std::min<int>(3, static_cast<int>(pictures.size()));
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    Image out(columns * (w + kGap) - kGap, rows * (h + kGap) - kGap);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Image& p = pictures[i];
        const int x0 = static_cast<int>(i) % columns * (w + kGap);
        const int y0 = static_cast<int>(i) / columns * (h + kGap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vec3f c{0.0f, 0.0f, 0.0f};
                for (int k = 0; k < 4; ++k) {
                    const Vec3f& s = p.at(2 * x + k % 2, 2 * y + k / 2);
                    c = Vec3f{c.x + 0.25f * s.x, c.y + 0.25f * s.y, c.z + 0.25f * s.z};
                }
                out.at(x0 + x, y0 + y) = c;
            }
    }
    return out;
}

}  // namespace

bool prepareFolder(const std::string& dir, std::string& error) {
    // Every missing folder on the way, as mkdir -p makes them.
    for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        const std::string part = dir.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            error = "cannot create " + part + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat info;
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = dir + " is not a folder";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write into " + dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::vector<ClassResult> renderGallery(const testhost::ShaderLibrary& library,
                                       const std::vector<testhost::ClassEntry>& classes,
                                       const render::RenderSettings& settings,
                                       const std::string& outDir,
                                       std::vector<std::string>& errors) {
    // Two images of `height` rows per class.
    render::Progress progress(static_cast<long>(classes.size()) * 2 * settings.height);
    std::vector<ClassResult> results;
    std::vector<Image> pictures;
    for (const testhost::ClassEntry& entry : classes) {
        progress.setLabel(entry.name);
        Image picture;
        ClassResult r = renderClass(library, entry, settings, &progress, picture);
        if (r.rendered && !render::writePng(outDir + "/" + r.file, picture)) {
            errors.push_back("cannot write " + outDir + "/" + r.file);
            r.rendered = false;
        }
        if (r.rendered) pictures.push_back(std::move(picture));
        results.push_back(r);
    }
    progress.finish();
    if (!pictures.empty() && !render::writePng(outDir + "/contact.png", montage(pictures)))
        errors.push_back("cannot write " + outDir + "/contact.png");
    if (!writeSheet(outDir + "/index.html", results, settings))
        errors.push_back("cannot write " + outDir + "/index.html");
    return results;
}

}  // namespace gallery
}  // namespace oxa
