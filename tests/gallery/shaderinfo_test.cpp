// shaderinfo's listing of BasicMaterial against the class's published table: kind, mask,
// vertex inputs, and every parameter with its kind and default, in registration order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "testhost/Loader.h"

namespace oxa {
namespace {

// The tool's standard output; empty when it fails.
std::string output(const std::string& arguments) {
    // The paths are macros that expand to string literals, joined at compile time; the single
    // quotes let them contain spaces when the shell splits the command.
    const test::CommandResult r = test::runCommand("'" OXA_SHADERINFO_PATH "' " + arguments);
    // A failed run becomes an empty string, which the line count or the text searches in the tests
    // then report.
    return r.exitCode == 0 ? r.out : "";
}

// The class list may lack a class, so tests that need BasicMaterial ask here first and skip rather
// than fail.
bool listed(const std::string& name) {
    for (const testhost::ClassEntry& e : testhost::listedClasses())
        if (e.name == name) return true;
    return false;
}

// Each field is compared as printed text, so a default must be spelled as the tool prints it, such
// as "32" and not "32.0".
struct Row {
    const char* name;
    const char* kind;
    const char* value;
};

// Typed from the class's table: name, kind and default of each parameter in order.
const Row kBasicMaterial[] = {
    {"u_globalClippingMap", "TextureSampler1D", "unbound"},
    {"u_globalClippingMapEnable", "bool", "false"},
    {"diffuse", "Vec3f", "(1, 1, 1)"},
    {"diffuse_map", "TextureSampler2D", "unbound"},
    {"diffuse_map_transform", "Mat4f", "zero"},
    {"use_decal_mode", "bool", "true"},
    {"use_diffuse_map", "bool", "false"},
    {"use_diffuse_map_alpha", "bool", "false"},
    {"diffuse_map_tint", "Vec3f", "(0, 0, 0)"},
    {"specular", "Vec3f", "(1, 1, 1)"},
    {"shininess", "float", "32"},
    {"emissive", "Vec3f", "(0, 0, 0)"},
    {"ambient", "Vec3f", "(1, 1, 1)"},
    {"opacity", "float", "1"},
    {"environment_map", "TextureSamplerCube", "unbound"},
    {"use_environment_map", "bool", "false"},
    {"reflection_blend", "float", "0"},
    {"use_uv_clip", "bool", "false"},
    {"uv_clip_transform", "Mat4f", "zero"},
    {"use_diffuse_vertex_color", "bool", "false"},
    {"use_extra_color_and_alpha", "bool", "false"},
    {"extra_color_and_alpha", "Vec4f", "(0, 0, 0, 0)"},
    {"cull_mode", "int", "0"},
};

// The listing is five heading lines and then one line per parameter. The mask 15 is 1 + 2 + 4 + 8,
// one bit for each of the four names beside it; `vtxcolor` starts at 8 because the two 4-byte
// floats of `uv` come first.
TEST(ShaderInfo, ListsBasicMaterialAsItsTableSays) {
    if (!listed("BasicMaterial")) GTEST_SKIP() << "BasicMaterial is not in the class list";
    const std::string out = output("'" OXA_LIBRARY_PATH "' BasicMaterial");
    std::istringstream in(out);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // This must stop the test on failure, since the first five lines are indexed next.
    ASSERT_GE(lines.size(), 5u) << out;
    EXPECT_EQ(lines[0], "BasicMaterial");
    EXPECT_EQ(lines[1], "  kind          material");
    EXPECT_EQ(lines[2], "  capabilities  15 (shade transmission transfer sample)");
    EXPECT_EQ(lines[3],
              "  vertex inputs  uv (Vec2f, offset 0)  vtxcolor (Vec4f, offset 8); after the "
              "parameters");
    EXPECT_EQ(lines[4], "  parameters    23");
    ASSERT_EQ(lines.size(), 5u + 23u) << out;
    int index = 0;
    for (const Row& row : kBasicMaterial) {
        std::istringstream fields(lines[5 + static_cast<std::size_t>(index)]);
        int n = 0;
        std::string name, kind, value;
        fields >> n >> name >> kind;
        // A value such as "(1, 1, 1)" contains spaces, so the rest of the line is taken whole once
        // the padding is skipped.
        std::getline(fields >> std::ws, value);
        ++index;
        EXPECT_EQ(n, index);
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(kind, row.kind) << row.name;
        EXPECT_EQ(value, row.value) << row.name;
    }
}

// The fragments are matched character by character, so spacing and key order count as part of the
// output format.
TEST(ShaderInfo, JsonNamesEveryParameterWithItsDefault) {
    if (!listed("BasicMaterial")) GTEST_SKIP() << "BasicMaterial is not in the class list";
    const std::string out = output("--json '" OXA_LIBRARY_PATH "' BasicMaterial");
    EXPECT_NE(out.find("\"name\": \"BasicMaterial\", \"kind\": \"material\", \"capabilities\": 15"),
              std::string::npos)
        << out;
    // The fragment stops before the number, so the parameter's offset is left open.
    EXPECT_NE(out.find("{\"name\": \"shininess\", \"kind\": \"float\", \"offset\": "),
              std::string::npos);
    EXPECT_NE(out.find("\"default\": [1, 1, 1]}"), std::string::npos);
    EXPECT_NE(out.find("{\"name\": \"vtxcolor\", \"kind\": \"Vec4f\", \"offset\": 8}"),
              std::string::npos);
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.substr(out.size() - 3), "]}\n");
}

// `output` would drop the exit code and the error text, both of which are checked here, so the
// command is run directly.
TEST(ShaderInfo, AnUnknownClassFailsAndNamesIt) {
    const test::CommandResult r =
        test::runCommand("'" OXA_SHADERINFO_PATH "' '" OXA_LIBRARY_PATH "' NoSuchClass");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no class NoSuchClass"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace oxa
