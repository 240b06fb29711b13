/*
 * Gives each class in a table the parameter values, light placement and expected difference
 * between its `shade` and path halves for its gallery picture. findPreset looks a row up by exact
 * class name, and the function in that row fills in the class's variables through a Params object.
 * Params finds a variable by name and kind among the registrations and writes straight to its
 * address; a name that does not fit is noted as a problem and skipped, so the rest of the preset
 * still applies. Small helpers build the long parameter names of texture nodes from a common
 * prefix. Rows that start from a shared setup call it first and then overwrite single values.
 */
#include "tools/gallery/Presets.h"

#include <cstring>
#include <string>

namespace oxa {
namespace gallery {

using render::Placement;
using testhost::ParamKind;

// The check of the kind is what makes the casts in the setters valid: the address is untyped, and
// writing a Vec4f to a float's address would run over its neighbours. An unknown name and a known
// name of another kind give the same message, so look at both when one turns up.
void* Params::field(const char* name, ParamKind kind) {
    const testhost::Registration* r = reg_.find(name);
    if (r == nullptr || r->kind != kind) {
        problems_.push_back(std::string("no parameter \"") + name + "\" of kind " +
                            testhost::kindName(kind));
        return nullptr;
    }
    // This is the class's own variable, not a copy, so a write through it takes effect at once and
    // stays until something else writes there.
    return r->address;
}

// The C++ type of the argument selects the overload, and with it the kind the parameter must have:
// 1 looks for an Int, 1.0f for a Float, true for a Bool. A plain 1.0 does not compile, since a
// double converts equally well to all three.
void Params::set(const char* name, bool v) {
    if (void* f = field(name, ParamKind::Bool)) *static_cast<bool*>(f) = v;
}
void Params::set(const char* name, int v) {
    if (void* f = field(name, ParamKind::Int)) *static_cast<int*>(f) = v;
}
void Params::set(const char* name, float v) {
    if (void* f = field(name, ParamKind::Float)) *static_cast<float*>(f) = v;
}
// No conversion is made between the vector kinds: a three-component colour given to a Vec4f
// parameter is recorded as a problem and leaves the parameter as it was.
void Params::set(const char* name, const Vec3f& v) {
    if (void* f = field(name, ParamKind::Vec3f)) *static_cast<Vec3f*>(f) = v;
}
void Params::set(const char* name, const Vec4f& v) {
    if (void* f = field(name, ParamKind::Vec4f)) *static_cast<Vec4f*>(f) = v;
}

// Accepts either matrix kind, which is why it does its own lookup and does not go through field().
// The scale acts on the first two axes only, and the shift goes into the last group of elements: 6
// and 7 of a 3 x 3 matrix, 12 and 13 of a 4 x 4 one. A name of any other kind ends as a problem.
void Params::identity(const char* name, float scale, float du, float dv) {
    const testhost::Registration* r = reg_.find(name);
    if (r != nullptr && r->kind == ParamKind::Mat3f) {
        Mat3f& m = *static_cast<Mat3f*>(r->address);
        // Clears what the matrix held before, so the elements not named below are certain to be
        // zero.
        std::memset(&m, 0, sizeof m);
        m[0] = m[4] = scale;
        m[8] = 1.0f;
        m[6] = du;
        m[7] = dv;
    } else if (r != nullptr && r->kind == ParamKind::Mat4f) {
        Mat4f& m = *static_cast<Mat4f*>(r->address);
        std::memset(&m, 0, sizeof m);
        m[0] = m[5] = scale;
        // The third axis keeps 1 whatever the scale, as the transform is meant for u and v.
        m[10] = m[15] = 1.0f;
        m[12] = du;
        m[13] = dv;
    } else {
        problems_.push_back(std::string("no matrix parameter \"") + name + "\"");
    }
}

// Overwrites every matrix the class has, so it has to run before any identity() call that gives
// one of them its own scale or shift; called later, it would undo that call.
void Params::identityAll() {
    for (const testhost::Registration& r : reg_.params())
        if (r.kind == ParamKind::Mat3f || r.kind == ParamKind::Mat4f) identity(r.name.c_str());
}

// The image is passed by address and not copied here, so it must stay alive for as long as the
// class may sample it. The second member of the sampler goes with the overload: 1 for 1D, 2 for 2D
// and 3 for a cube. Keep the two in step when adding a kind.
void Params::texture(const char* name, ITexture1D* t) {
    if (void* f = field(name, ParamKind::Sampler1D))
        *static_cast<TextureSampler1D*>(f) = TextureSampler1D{t, 1, 0};
}
void Params::texture(const char* name, ITexture2D* t) {
    if (void* f = field(name, ParamKind::Sampler2D))
        *static_cast<TextureSampler2D*>(f) = TextureSampler2D{t, 2, 0};
}
void Params::texture(const char* name, ITextureCube* t) {
    if (void* f = field(name, ParamKind::SamplerCube))
        *static_cast<TextureSamplerCube*>(f) = TextureSamplerCube{t, 3, 0};
}

// Only three values are set, so the rest of the material keeps its own defaults. The images are
// not needed, but the parameter stays so that the signature matches the other preset functions.
void applyNeutral(Params& p, Textures&) {
    p.set("diffuse", Vec3f{0.75f, 0.75f, 0.75f});
    p.set("specular", Vec3f{0.2f, 0.2f, 0.2f});
    p.set("shininess", 24.0f);
}

// The highlight is switched off, so the ground shows only its pattern and the light on it. With uv
// at half of x and z and a further scale of 0.5, the image repeats every 4 units: x = 4 gives u =
// 2 and then 1. Squares of half a unit therefore mean eight across the image.
void applyNeutralGround(Params& p, Textures& t) {
    p.set("specular", Vec3f{0.0f, 0.0f, 0.0f});
    p.set("use_diffuse_map", true);
    p.set("use_decal_mode", false);
    p.texture("diffuse_map", &t.ground);
    p.set("diffuse_map_tint", Vec3f{1.0f, 1.0f, 1.0f});  // zero by default, which is black
    // The ground's uv is half its x and z: squares of half a unit.
    p.identity("diffuse_map_transform", 0.5f);
}

namespace {

// The Ward material and its variants, which share its first 96 parameters.
void applyWard(Params& p, Textures&) {
    // Comes first because it resets all matrices, those of the variants' nodes included. A variant
    // calls applyWard before its own lines for the same reason, and because the values below would
    // otherwise overwrite its own.
    p.identityAll();
    p.set("u_diffuseColor", Vec3f{0.08f, 0.2f, 0.55f});
    p.set("u_specularColor", Vec3f{1.0f, 1.0f, 1.0f});
    p.set("u_roughValue", 0.06f);
    p.set("u_anisotropyValue", 4.0f);
    // The reflectivity runs from 0.08 seen straight on to 1 at the rim; this rise is the one
    // kWardHalves names as a cause of the difference between the halves.
    p.set("u_brdf00Reflectivity", 0.08f);
    p.set("u_brdf90Reflectivity", 1.0f);
    p.set("u_brdfCurvePower", 5.0f);
    p.set("u_reflectGlossyValue", 0.08f);
}

// A bitmap node of a texture graph: its image, amount and gain (its transform is set with the
// others by identityAll).
void bitmapNode(Params& p, const std::string& node, ITexture2D* image, float amount,
                const Vec3f& gain) {
    // The node's prefix and the suffix together must spell a registered name exactly. The prefix
    // `_ward_cutout_map_UnifiedBitmap`, for one, leads to
    // `_ward_cutout_map_UnifiedBitmap_texture`. A mistyped prefix gives three problems, one for
    // each line here.
    p.texture((node + "_texture").c_str(), image);
    p.set((node + "_amount").c_str(), amount);
    p.set((node + "_gain").c_str(), gain);
}

// A brick wall: a tile node over a warm brick bitmap and a grey mortar bitmap.
void brickWall(Params& p, Textures& t, const std::string& tile, float across, float up,
               const Vec3f& brick = Vec3f{0.9f, 0.45f, 0.3f}) {
    // `tile` is the prefix of the tile node, and the two bitmap nodes hang below it:
    // `_ward_diffuse_color_Tile` leads to
    // `_ward_diffuse_color_Tile_brickColor_UnifiedBitmap_gain`. The `brick` gain tints only the
    // bricks, so two walls can differ in colour and share the same mortar.
    p.set((tile + "_horizontalCount").c_str(), across);
    p.set((tile + "_verticalCount").c_str(), up);
    p.set((tile + "_horizontalGap").c_str(), 0.02f);
    p.set((tile + "_verticalGap").c_str(), 0.02f);
    p.set((tile + "_colorVariance").c_str(), 0.2f);
    p.set((tile + "_fadeVariance").c_str(), 0.3f);
    p.set((tile + "_repeatX").c_str(), true);
    p.set((tile + "_repeatY").c_str(), true);
    bitmapNode(p, tile + "_brickColor_UnifiedBitmap", &t.gradient, 1.0f, brick);
    bitmapNode(p, tile + "_mortarColor_UnifiedBitmap", &t.checker, 0.5f, Vec3f{1.0f, 1.0f, 1.0f});
}

// Both normal maps from one bitmap node of bumps.
void bitmapBumps(Params& p, Textures& t) {
    // Both switches are needed, but only the node of the first map is filled in, as it feeds both.
    // The second map adds the same bumps at half the amount.
    p.set("u_normal0MapEnable", true);
    p.set("u_normal1MapEnable", true);
    p.set("u_normal0Amount", 0.1f);
    p.set("u_normal1Amount", 0.05f);
    bitmapNode(p, "_ward_normal0_map_UnifiedBitmap", &t.bumps, 1.0f, Vec3f{1.0f, 1.0f, 1.0f});
}

// The physically based local lights fall off with the square of the distance, so their colours
// are scaled to the distance of the scene.
void localLight(Params& p, float scale) {
    // With inverse-square falloff the scale should be near the squared distance. The ball light at
    // (-2, 3.5, 2.5) is 4 + 12.25 + 6.25 = 22.5 from the origin, squared, so its scale of 22
    // leaves about 1 there. Move a light and its scale has to follow. A class that lacks one of
    // the three parameters set here gets a problem for it.
    p.set("color", Vec3f{scale, 0.95f * scale, 0.85f * scale});
    p.set("integratedColor", Vec3f{scale, 0.95f * scale, 0.85f * scale});
    p.set("cast_shadows", true);
}

// Why the halves of the Ward material and its variants differ.
constexpr const char* kWardHalves =
    "the path half lacks the sharp reflection of the ground and is darker towards the rim: "
    "`shade` adds a traced glossy reflection weighted by the lobe colour, which the reflectivity "
    "curve takes to white at the rim, while `sample` draws its reflections from the wider Ward "
    "lobe, whose directions below the horizon are lost at grazing angles; the key light's "
    "highlight is pi times as bright on the path half (see the glazing); where a bump turns the "
    "frame away from the viewer at the rim, `sample` and `transfer` answer nothing, as they "
    "lack the correction of the bumped normal that `shade` makes, so a few rim pixels of the "
    "bumped variants are black on the path half";

// Halves that differ over the sphere, for `reason`.
HalvesExpectation differ(float ratio, float tolerance, float blocks, const char* reason) {
    // `ratio` is the path render's mean over the `shade` one, so a value below 1 means a darker
    // path half. The fields not set here keep their defaults; a caller that expects more, such as
    // a changed contact, sets it on the result.
    HalvesExpectation e;
    e.ratio = ratio;
    e.tolerance = tolerance;
    e.blocks = blocks;
    e.reason = reason;
    return e;
}

// The Ward rows share the tolerance and the explanation and differ only in the ratio, from 0.89 to
// 0.96, which shifts with the colour and bumps of each variant.
HalvesExpectation ward(float ratio) { return differ(ratio, 0.04f, kHalvesBlocks, kWardHalves); }

HalvesExpectation solidEffectHalves() {
    HalvesExpectation e = differ(0.64f, 0.04f, 0.45f,
                                 "`shade` is unlit: the flat colour over what lies behind; "
                                 "`sample` and `transfer` make it a Lambertian reflector of its "
                                 "colour, lit and shaded by the key light and the sky, and its "
                                 "flat colour, seen by the ground's indirect rays, lights the "
                                 "ground round its foot on the `shade` half only");
    // Below 1 because the flat colour brightens the ground at the foot in the `shade` half alone,
    // which leaves the path half darker there.
    e.contact = 0.78f;
    return e;
}

// The scenes of the lights that cast shadows.
HalvesExpectation lit() {
    // The ratio stays at its default, since the two halves are not expected to differ in overall
    // brightness under these lights, only in places.
    HalvesExpectation e;
    e.blocks = 0.18f;
    e.contact = 1.1f;
    // Makes room for the few pixels that are pure black in the path render alone: with a limited
    // number of samples, a pixel lit by bounces only can miss the light every time.
    e.pathOnlyBlack = 10;
    e.reason =
        "the ground at the sphere's foot is a little lighter on the path half: the neutral "
        "material's `shade` multiplies its indirect light by the host's occlusion, which is "
        "blocked there, while the path tracer's bounces bring that light; on the side away from "
        "the light, lit by the ground alone, a few path pixels get no light in any sample";
    return e;
}

// A row names its fields up to the last one that differs from the defaults of Preset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off
const Preset kPresets[] = {
    // --- basic materials
    {"BasicMaterial",
     "red plastic modulated by a light checker, Blinn-Phong highlight, a little sky reflection",
     [](Params& p, Textures& t) {
         p.set("diffuse", Vec3f{0.85f, 0.25f, 0.18f});
         p.set("use_diffuse_map", true);
         p.set("use_decal_mode", false);
         p.texture("diffuse_map", &t.checker);
         p.identity("diffuse_map_transform");
         // The map is multiplied by the tint, so it must be white here; left at zero it would turn
         // the material black.
         p.set("diffuse_map_tint", Vec3f{1.0f, 1.0f, 1.0f});
         p.set("specular", Vec3f{0.6f, 0.6f, 0.6f});
         p.set("shininess", 48.0f);
         p.set("use_environment_map", true);
         p.texture("environment_map", &t.sky);
         // `shade` blends in the sky with the full 0.12, while the path half weighs it by 1/pi,
         // about 0.04. Raising this value moves the halves further apart, so the expected ratio
         // must then be measured again.
         p.set("reflection_blend", 0.12f);
     }, {}, differ(0.79f, 0.04f, 0.3f,
             "the path half has no Blinn-Phong highlight (`sample` and `transfer` have no glossy "
             "lobe) and weighs its mirror lobe 1/pi, where `shade` blends the environment map in "
             "at full strength")},
    {"PhongReflective",
     "blue diffuse with a white highlight and a faint traced mirror reflection",
     [](Params& p, Textures&) {
         p.set("diffuse", Vec3f{0.15f, 0.3f, 0.8f});
         p.set("specular", Vec3f{1.0f, 1.0f, 1.0f});
         p.set("reflection", Vec3f{0.2f, 0.2f, 0.2f});
         p.set("shininess", 64.0f);
     }, {}},
    {"SolidEffect",
     "unlit orange and white checker, 75% opaque: flat colour, the ground shows through",
     [](Params& p, Textures& t) {
         p.set("diffuse", Vec3f{1.0f, 0.55f, 0.1f});
         p.set("use_diffuse_map", true);
         p.set("use_decal_mode", true);  // white squares over the orange, by the map's alpha
         p.texture("diffuse_map", &t.decal);
         p.identity("diffuse_map_transform");
         // The result is 0.75 of the flat colour plus 0.25 of what lies behind: the red of the
         // orange, 1.0, over a ground of 0.4 gives 0.75 + 0.1 = 0.85.
         p.set("opacity", 0.75f);
     }, {}, solidEffectHalves()},
    {"VertexColorEffect",
     "unlit vertex colours, seen from behind on the right: violet round the back, orange "
     "towards the front; a uv clip cuts the quarter between the right and the back away, and "
     "the orange inside of the front shows through the gap",
     [](Params& p, Textures&) {
         // The transform has no effect on the picture unless the clip is on. The shift by 0.25
         // carries u = 0.75 to 1, the edge of the range that is kept; u = 0.8 becomes 1.05 and is
         // cut away.
         p.set("use_uv_clip", true);
         // Keeps u <= 0.75: the quarter of longitudes from the right (+x) to the back goes.
         p.identity("uv_clip_transform", 1.0f, 0.25f, 0.0f);
     }, {}, {}, false, {{3.2f, 2.3f, -3.4f}, {0.0f, 0.85f, 0.0f}, 38.0f}},
    // --- basic lights, on the neutral scene
    {"AmbientLight", "light from every direction above each point, no shadows",
     [](Params& p, Textures&) { p.set("color", Vec3f{0.45f, 0.5f, 0.6f}); },
     {Placement::Ambient, {}, {}, 0.0f}},
    {"SimplePointLight", "a white point light up left: hard shadow, no falloff",
     [](Params&, Textures&) {}, {Placement::Point, {-2.5f, 4.0f, 3.0f}, {}, 0.0f}, lit()},
    {"DirectionalLight", "its default violet sun from the upper left: parallel hard shadow",
     [](Params&, Textures&) {},
     {Placement::Directional, {}, {0.55f, -0.7f, -0.45f}, 0.0f}, lit()},
    {"DiffuseIBL",
     "a sky irradiance image looked up along the normal: blue from above, brown from below, "
     "a little warmth towards the sun (upper left front); no shadows",
     [](Params& p, Textures& t) {
         p.identity("transform");
         p.texture("diffuseMap", &t.skyIrradiance);
     }, {Placement::Ambient, {}, {}, 0.0f}},
    {"PointLight", "an orange point light close to the sphere, quadratic decay beyond 2 units",
     [](Params& p, Textures&) {
         p.set("color", Vec3f{2.4f, 1.3f, 0.5f});
         // The constant and linear terms are zero, which leaves the quadratic one. The light is
         // about 3.6 units from the origin, past the 2 units where the decay starts, so the colour
         // above 1 makes up for some of the loss.
         p.set("attenuationFactors", Vec3f{0.0f, 0.0f, 1.0f});
         p.set("decayStartDistance", 2.0f);
     }, {Placement::Point, {-1.8f, 2.6f, 1.8f}, {}, 0.0f}, lit()},
    {"SpotLight", "a white spot from above: bright disc with a soft rim, dark outside the cone",
     [](Params& p, Textures&) {
         p.set("color", Vec3f{1.2f, 1.2f, 1.1f});
         // Both are cosines, so the smaller one is the wider cone: full light up to about 14
         // degrees from the axis (0.97), fading to nothing at about 21.6 degrees (0.93). Swapping
         // them would turn the rim inside out. The axis, followed 6 units down from (0.6, 6, 1.6),
         // meets y = 0 almost at the origin.
         p.set("cosPenumbra", 0.93f);
         p.set("cosUmbra", 0.97f);
     }, {Placement::Point, {0.6f, 6.0f, 1.6f}, {-0.1f, -1.0f, -0.27f}, 0.0f}, lit()},
    // --- environment
    {"SimpleBackground", "the sky cube image seen directly and in the mirror sphere",
     [](Params& p, Textures& t) {
         p.set("useBackgroundCubeImage", true);
         p.texture("backgroundCubeImage", &t.sky);
         p.identity("cubeMatrix");
     }, {}},
    // --- the Ward material
    {"vexa_quor_Mtl_Ward",
     "blue with an anisotropic Ward highlight drawn out along the meridians and a glossy "
     "reflection that grows towards the rim", applyWard, {}, ward(0.93f)},
    // Written ahead of the classes, from their parameter tables: the Ward variants start from
    // the Ward preset, the physically based lights get their placement and a colour for the
    // scene's distances.
    {"vexa_quor_Mtl_Ward_120b7820",
     "the Ward highlight over a diffuse colour from its noise node: blue blotches on orange",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         p.set("u_diffuseMapEnable", true);
         p.set("_ward_diffuse_color_Noise_type", 1);
         p.set("_ward_diffuse_color_Noise_levels", 4.0f);
         p.set("_ward_diffuse_color_Noise_size", 0.15f);
         p.set("_ward_diffuse_color_Noise_thresholdLow", 0.3f);
         p.set("_ward_diffuse_color_Noise_thresholdHigh", 0.7f);
         p.set("_ward_diffuse_color_Noise_color1", Vec4f{0.8f, 0.35f, 0.1f, 1.0f});
         p.set("_ward_diffuse_color_Noise_color2", Vec4f{0.1f, 0.3f, 0.8f, 1.0f});
         // Replaces the 0.06 from applyWard, so it has to stay after that call; the wider, softer
         // highlight leaves more of the blotches to be seen.
         p.set("u_roughValue", 0.2f);
     }, {}, ward(0.91f)},
    {"vexa_quor_Mtl_Ward_33632204",
     "the Ward highlight over a diffuse colour from nested noise over four tinted bitmaps",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         p.set("u_diffuseMapEnable", true);
         const std::string root = "_ward_diffuse_color_Noise";
         // Sets the five values of one noise node, named by its full prefix. `type` must stay an
         // int, since a float would look for a parameter of another kind.
         const auto noise = [&](const std::string& n, int type, float levels, float size,
                                float low, float high) {
             p.set((n + "_type").c_str(), type);
             p.set((n + "_levels").c_str(), levels);
             p.set((n + "_size").c_str(), size);
             p.set((n + "_thresholdLow").c_str(), low);
             p.set((n + "_thresholdHigh").c_str(), high);
         };
         // The root's narrow band, 0.45 to 0.55, makes it a fairly sharp switch between the two
         // inner nodes, whose wider bands blend their own two bitmaps softly.
         noise(root, 0, 1.0f, 1.0f, 0.45f, 0.55f);
         noise(root + "_color1_Noise", 1, 3.0f, 0.25f, 0.3f, 0.7f);
         noise(root + "_color2_Noise", 2, 2.0f, 0.4f, 0.1f, 0.6f);
         // Each leaf is appended to the root and names one bitmap under an inner noise node. Entry
         // i here goes with entry i of `gains`, and the loop below counts to 4, so all three
         // change together.
         const char* leaves[] = {"_color1_Noise_color1", "_color1_Noise_color2",
                                 "_color2_Noise_color1", "_color2_Noise_color2"};
         const Vec3f gains[] = {{1.0f, 0.3f, 0.2f}, {0.2f, 0.4f, 1.0f}, {0.9f, 0.8f, 0.2f},
                                {0.1f, 0.6f, 0.3f}};
         for (int i = 0; i < 4; ++i) {
             bitmapNode(p, root + leaves[i] + "_UnifiedBitmap", &t.checker, 1.0f, gains[i]);
         }
     }, {}, ward(0.94f)},
    {"vexa_quor_Mtl_Ward_5592d496",
     "the Ward material whose normal map comes from a bitmap node: squares tilted one way and "
     "the other, a checker embossed in the highlight and the reflections",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         p.set("u_normal0MapEnable", true);
         p.set("u_normal0Amount", 0.15f);
         bitmapNode(p, "_ward_normal0_map_UnifiedBitmap", &t.tilts, 1.0f,
                    Vec3f{1.0f, 1.0f, 1.0f});
     }, {}, ward(0.91f)},
    {"vexa_quor_Mtl_Ward_5ba0bfff",
     "grey Ward material whose normal is rippled by its noise node: a broken-up highlight",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         p.set("u_diffuseColor", Vec3f{0.6f, 0.6f, 0.6f});
         p.set("u_roughValue", 0.1f);
         p.set("u_normal0MapEnable", true);
         p.set("u_normal0Amount", 0.15f);
         p.set("_ward_normal0_map_Noise_type", 2);
         p.set("_ward_normal0_map_Noise_levels", 3.0f);
         p.set("_ward_normal0_map_Noise_size", 0.25f);
         p.set("_ward_normal0_map_Noise_thresholdHigh", 1.0f);
         // Red and green tilt the normal along the tangents as they are: signed tilts.
         p.set("_ward_normal0_map_Noise_color1", Vec4f{-0.3f, -0.3f, 1.0f, 1.0f});
         // The two colours mirror each other in red and green, so halfway between them the tilt is
         // (-0.3 + 0.3) / 2 = 0 and the normal stands straight; the noise then leans it either
         // way.
         p.set("_ward_normal0_map_Noise_color2", Vec4f{0.3f, 0.3f, 1.0f, 1.0f});
     }, {}, ward(0.96f)},
    {"vexa_quor_Mtl_Ward_82261344",
     "the Ward material cut out by a bitmap node: a checker mask whose dark squares let 90% of "
     "the light through, so the ground and the sphere's inside show there",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         // This is the one Ward row that does not use ward(): it keeps the default expectation for
         // its halves.
         p.set("u_cutoutMapEnable", true);
         bitmapNode(p, "_ward_cutout_map_UnifiedBitmap", &t.mask, 1.0f, Vec3f{1.0f, 1.0f, 1.0f});
     }, {}, {}, true},
    {"vexa_quor_Mtl_Ward_aa598cb4",
     "checker squares with blue gradient blotches; its normal map is noise over tilted squares "
     "and round bumps, so the highlight and the reflections break up square by square and bump "
     "by bump",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         p.set("u_normal0MapEnable", true);
         p.set("u_normal1MapEnable", true);
         p.set("u_normal0Amount", 0.15f);
         p.set("u_normal1Amount", 0.05f);
         // Must follow applyWard, whose identityAll would reset this matrix. A scale of 3 repeats
         // the second map three times as often, so its bumps come out a third of the size.
         p.identity("u_normal1Transform", 3.0f);
         p.set("_ward_normal0_map_Noise_type", 2);
         p.set("_ward_normal0_map_Noise_levels", 3.0f);
         p.set("_ward_normal0_map_Noise_size", 0.1f);
         p.set("_ward_normal0_map_Noise_thresholdLow", 0.2f);
         p.set("_ward_normal0_map_Noise_thresholdHigh", 0.6f);
         bitmapNode(p, "_ward_normal0_map_Noise_color1_UnifiedBitmap", &t.tilts, 1.0f,
                    Vec3f{1.0f, 1.0f, 1.0f});
         bitmapNode(p, "_ward_normal0_map_Noise_color2_UnifiedBitmap", &t.bumps, 1.0f,
                    Vec3f{1.0f, 1.0f, 1.0f});
         p.set("u_diffuseMapEnable", true);
         p.set("_ward_diffuse_color_Noise_type", 1);
         p.set("_ward_diffuse_color_Noise_levels", 3.0f);
         p.set("_ward_diffuse_color_Noise_size", 0.3f);
         p.set("_ward_diffuse_color_Noise_thresholdLow", 0.45f);
         p.set("_ward_diffuse_color_Noise_thresholdHigh", 0.55f);
         bitmapNode(p, "_ward_diffuse_color_Noise_color1_UnifiedBitmap", &t.checker, 1.0f,
                    Vec3f{0.9f, 0.35f, 0.1f});
         bitmapNode(p, "_ward_diffuse_color_Noise_color2_UnifiedBitmap", &t.gradient, 1.0f,
                    Vec3f{0.2f, 0.4f, 1.0f});
     }, {}, ward(0.90f)},
    {"vexa_quor_Mtl_Ward_b9aac246",
     "two brick walls blended by noise: large warm bricks and, in blotches, small blue-grey "
     "ones, with bumps from a bitmap node",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         p.set("u_diffuseMapEnable", true);
         brickWall(p, t, "_ward_diffuse_color_Noise_color1_Tile", 4.0f, 8.0f);
         // Twice the count in both directions gives bricks half as wide and half as high as those
         // of the first wall.
         brickWall(p, t, "_ward_diffuse_color_Noise_color2_Tile", 8.0f, 16.0f,
                   Vec3f{0.35f, 0.45f, 0.75f});
         p.set("_ward_diffuse_color_Noise_type", 0);
         p.set("_ward_diffuse_color_Noise_levels", 1.0f);
         // The host's noise is signed, about 0 on average: half of each wall.
         p.set("_ward_diffuse_color_Noise_size", 0.6f);
         // The band lies evenly about the noise's average: a value of 0 is (0 + 0.1) / 0.2 = half
         // way, so neither wall wins. Moving both thresholds up would give more of the first wall.
         p.set("_ward_diffuse_color_Noise_thresholdLow", -0.1f);
         p.set("_ward_diffuse_color_Noise_thresholdHigh", 0.1f);
         bitmapBumps(p, t);
     }, {}, ward(0.89f)},
    {"vexa_quor_Mtl_Ward_ccb3a2e6",
     "a grey checker under the Ward highlight, with patches of a uv gradient (green and blue) "
     "where its noise blends the gradient in",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         p.set("u_diffuseMapEnable", true);
         p.set("_ward_diffuse_color_Noise_size", 0.5f);
         // The band lies well above the average of the host's signed noise, so the first colour,
         // the checker, covers most of the sphere and the gradient appears only where the noise
         // peaks.
         p.set("_ward_diffuse_color_Noise_thresholdLow", 0.4f);
         p.set("_ward_diffuse_color_Noise_thresholdHigh", 0.6f);
         bitmapNode(p, "_ward_diffuse_color_Noise_color1_UnifiedBitmap", &t.checker, 1.0f,
                    Vec3f{1.0f, 1.0f, 1.0f});
         bitmapNode(p, "_ward_diffuse_color_Noise_color2_UnifiedBitmap", &t.gradient, 1.0f,
                    Vec3f{1.0f, 1.0f, 1.0f});
     }, {}, ward(0.96f)},
    {"vexa_quor_Mtl_Ward_f05db29e",
     "a brick wall from its tile node over a brick and a mortar bitmap, with bitmap bumps",
     [](Params& p, Textures& t) {
         applyWard(p, t);
         p.set("u_diffuseMapEnable", true);
         brickWall(p, t, "_ward_diffuse_color_Tile", 4.0f, 8.0f);
         bitmapBumps(p, t);
     }, {}, ward(0.89f)},
    {"vexa_quor_Lgt_Direction", "a distant white sun from the upper left: parallel hard shadow",
     [](Params&, Textures&) {},
     {Placement::Directional, {}, {0.55f, -0.7f, -0.45f}, 0.0f}, lit()},
    {"vexa_quor_Lgt_Sky", "sky light from the whole hemisphere: soft contact shadow",
     [](Params& p, Textures&) { p.set("intensity", Vec3f{0.55f, 0.65f, 0.85f}); },
     {Placement::Dome, {}, {}, 0.0f}, lit()},
    {"vexa_quor_Lgt_Sphere", "a ball light up left: soft shadow, inverse-square falloff",
     [](Params& p, Textures&) { localLight(p, 22.0f); },
     {Placement::Sphere, {-2.0f, 3.5f, 2.5f}, {}, 0.4f}, lit()},
    {"vexa_quor_Lgt_Diffuse", "a square metre of area light above, facing down: soft shadow",
     [](Params& p, Textures&) { localLight(p, 20.0f); },
     {Placement::Disk, {0.0f, 4.0f, 1.0f}, {0.0f, -1.0f, -0.25f}, 0.6f}, lit()},
    {"vexa_quor_Lgt_Spot", "a spot from above: bright disc with a soft rim",
     [](Params& p, Textures&) {
         // The light stands 0.36 + 36 + 2.56 = 38.9 from the origin, squared, so a scale of 40
         // arrives there as roughly 1.
         localLight(p, 40.0f);
         p.set("hotspot", 0.97f);
         p.set("falloff", 0.93f);
     }, {Placement::Point, {0.6f, 6.0f, 1.6f}, {-0.1f, -1.0f, -0.27f}, 0.0f}, lit()},
    {"vexa_quor_Lgt_PhotometricWeb", "a web light above the sphere whose web has six petals "
     "round its axis: bright wedges and dark gaps fan out over the top of the sphere and the "
     "ground",
     [](Params& p, Textures& t) {
         // This light takes its colour under another name, so localLight does not fit it. The
         // squared distance to the origin is 30.25 + 1 = 31.25, which brings the 40 down to about
         // 1.3 before the web shapes it.
         p.set("rgbLightColor", Vec3f{40.0f, 38.0f, 36.0f});
         p.texture("webMap", &t.web);
         p.identity("webRotationMatrix");
     }, {Placement::Point, {0.0f, 5.5f, 1.0f}, {0.0f, -1.0f, 0.0f}, 0.0f}, lit()},
    {"vexa_quor_Env_Sky", "the daylight sky with its sun to the upper left, behind a mirror sphere",
     [](Params& p, Textures&) {
         // Towards the upper left, low enough to be in the picture: x left, y away from the
         // camera, z up (the sky's own frame).
         p.set("adj_sun_direction", Vec3f{-0.339f, -0.931f, 0.139f});
         // The model is in physical units, tens of times brighter than the scene's lights.
         p.set("multiplier", 0.025f);
         p.set("night_color", Vec4f{0.02f, 0.02f, 0.02f, 1.0f});
         p.set("sun_disk_scale", 3.0f);
     }, {}},
    // --- the physically based materials
    {"vexa_quor_Mtl_Dielectric",
     "green-tinted solid glass: refraction of the ground, a rim reflection, absorption inside",
     [](Params& p, Textures&) {
         p.identityAll();
         p.set("u_ior", 1.5f);
         // Belongs to the index of refraction above: ((1.5 - 1) / (1.5 + 1))^2 = 0.04. Change one
         // and the other has to follow, or reflection and refraction describe different glasses.
         p.set("u_reflectance", 0.04f);
         p.set("u_falloffEnable", true);
         // Green is absorbed least, which gives the tint. If the absorption is exponential in the
         // path length, one unit of glass passes about 45% of red, 82% of green and 67% of blue,
         // so the middle of the sphere is darker than its thin rim.
         p.set("u_absorptionCoef", Vec3f{0.8f, 0.2f, 0.4f});
     }, {}},
    {"vexa_quor_Mtl_Glazing",
     "a thin sheet of slightly green glass: faint reflections, see-through",
     [](Params& p, Textures&) {
         p.identityAll();
         p.set("u_reflectance", 0.3f);
         p.set("u_refractColor", Vec3f{0.85f, 0.95f, 0.9f});
         p.set("u_rough", 0.001f);
     }, {}, differ(1.07f, 0.04f, kHalvesBlocks,
             "the key light's highlight is pi times as bright on the path half: `shade` adds the "
             "microfacet term times the light, while its diffuse terms (those of the other "
             "materials) take the light as it comes, which the path tracer matches by scaling "
             "light by pi; `transfer` gives the same microfacet term")},
    {"vexa_quor_Mtl_Metal",
     "polished anisotropic metal, dull verdigris patina in patches over its lower half",
     [](Params& p, Textures&) {
         p.identityAll();
         p.set("u_brdfCurvePower", 5.0f);
         p.set("u_brdf00Reflectivity", 0.6f);
         p.set("u_brdf90Reflectivity", 1.0f);
         // With the anisotropy of 0.4 this gives lobe widths of 0.15 and 0.15 x 0.4 = 0.06, from
         // which `sample` draws. The glossy widths below, 0.1 and 0.04, keep the same proportion
         // but are narrower and serve `shade`; the expected difference of the halves rests on that
         // gap.
         p.set("u_roughValue", 0.15f);
         p.set("u_anisotropyValue", 0.4f);
         p.set("u_anisoRotationValue", 0.5f);
         p.set("u_glossyValueU", 0.1f);
         p.set("u_glossyValueV", 0.04f);
         p.set("u_diffuseColor", Vec3f{0.05f, 0.05f, 0.05f});
         p.set("u_patinaEnable", true);
         // Patches of dull verdigris: the patina's reflectivity starts at 1 (a mirror, which
         // hides its colour), so it is set low.
         p.set("u_uvScale", 20.0f);
         p.set("n_patinaPercent", 0.4f);
         p.set("u_patinaColor", Vec3f{0.2f, 0.6f, 0.45f});
         p.set("u_patinaBrdf00Reflectivity", 0.04f);
         p.set("u_patinaGlossy", 0.5f);
     }, {}, differ(0.98f, 0.05f, 0.5f,
             "`shade` traces its reflection with the narrow glossy widths (0.1 and 0.04 here) "
             "and weighs it by the lobe colour at every angle, while `sample` draws reflections "
             "from the Ward lobe of the roughness (0.15 and 0.06): polished on the left, brushed "
             "on the right; the rough patina and the key light's highlight, pi times as bright "
             "on the path half, bring the means close")},
    {"vexa_quor_Mtl_MetallicPaint",
     "red paint under a clear coat: a violet pearl sheen where the light falls off and the "
     "ground mirrored faintly in the lower half; the key light's highlight and the flakes in it "
     "are faint on the `shade` half",
     [](Params& p, Textures&) {
         p.identityAll();
         p.set("u_topcoatEnable", true);
         p.set("u_baseColor", Vec4f{0.6f, 0.05f, 0.05f, 1.0f});
         p.set("u_baseCurvePower", 5.0f);
         // `shade` weighs the top coat's reflection by this 0.05 where `sample` uses a fixed 0.3,
         // six times as much seen straight on. The expected ratio of 1.55 depends on it, so it has
         // to be measured again when this value changes.
         p.set("u_base00Reflectivity", 0.05f);
         p.set("u_base90Reflectivity", 1.0f);
         p.set("u_baseRoughValue", 0.15f);
         p.set("u_topcoatRoughValue", 0.02f);
         p.set("u_flecksEnable", true);
         p.set("u_flecksSize", 0.05f);
         p.set("u_flecksColor", Vec4f{1.0f, 0.9f, 0.7f, 1.0f});
         // An Int that selects a mode, so it is written 1: `true` would look for a Bool and end as
         // a problem. The same goes for `u_finish` below.
         p.set("u_pearl", 1);
         p.set("u_pearlColor", Vec4f{0.15f, 0.3f, 1.0f, 0.0f});
         p.set("u_pearlAmount", 1.0f);
         p.set("u_pearlIor", 1.0f);
         // The pearl shows where the light falls off, by a power the bias factor sets (0: none).
         p.set("u_baseBiasFactor", 2.0f);
         p.set("u_finish", 1);
         p.set("u_finishPeelamount", 0.3f);
     }, {}, differ(1.55f, 0.06f, 0.7f,
             "`sample` takes the top coat's mirror with the fixed reflectivity "
             "0.3 + 0.7 (1 - cos)^5, at least 30% of the sky, where `shade` weighs its traced "
             "top-coat reflection by the base reflectivity (0.05 at normal incidence here): the "
             "path half is pinker and brighter")},
    {"vexa_quor_Mtl_Mirror", "a slightly warm sharp mirror of the scene",
     [](Params& p, Textures&) { p.set("u_tintColor", Vec3f{0.9f, 0.9f, 0.85f}); }, {},
     differ(1.085f, 0.03f, kHalvesBlocks,
      "`shade` weighs the reflection by a Fresnel factor of 0.92 at normal incidence rising to 1 "
      "at grazing incidence, `sample` by the tint alone: the path half is about 1/0.92 as "
      "bright")},
};
// clang-format on
#pragma GCC diagnostic pop

}  // namespace

// The name must match in full, so `vexa_quor_Mtl_Ward` does not find its variants. The result is
// null for a class without a row, which the caller has to handle; otherwise it points into the
// table and stays valid for the whole run. The table is filled by function calls at start-up, so
// do not call this from a static initialiser in another source file.
const Preset* findPreset(const std::string& className) {
    // A plain scan from the top: if a name were listed twice, the first row would win and the
    // second would never be used.
    for (const Preset& p : kPresets)
        if (className == p.className) return &p;
    return nullptr;
}

}  // namespace gallery
}  // namespace oxa
