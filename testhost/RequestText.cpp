/*
 * Turns raw request data into report text in layers: floatText, intText and bytesText format one
 * word or byte run, fieldText chooses among them by field type, and printRequest walks a whole
 * request and writes the result to a stream. Values travel as bit patterns, so the hex shown is
 * the exact stored value even where the decimal is rounded or is not a number.
 */
#include "testhost/RequestText.h"

#include <cmath>
#include <cstring>

namespace oxa {
namespace testhost {

// A NaN is spelled out with its sign and low 23 bits, since a decimal form would lose them:
// 0xffc00001 gives "0xffc00001 (-nan, payload 0x400001)".
std::string floatText(std::uint32_t bits) {
    const float f = fromBits(bits);
    char buf[64];
    if (std::isnan(f)) {
        std::snprintf(buf, sizeof buf, "0x%08x (%snan, payload 0x%06x)", bits,
                      (bits >> 31) ? "-" : "", bits & 0x7fffffu);
    } else {
        // Nine significant digits are enough to tell any two different floats apart.
        std::snprintf(buf, sizeof buf, "0x%08x (%.9g)", bits, static_cast<double>(f));
    }
    return buf;
}

std::string intText(std::uint32_t bits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "0x%08x (%d)", bits, static_cast<std::int32_t>(bits));
    return buf;
}

// Two hex digits per byte with single spaces between them; n = 0 gives an empty string.
std::string bytesText(const unsigned char* p, std::size_t n) {
    std::string out;
    char buf[8];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%s%02x", i ? " " : "", p[i]);
        out += buf;
    }
    return out;
}

// A size that is not a multiple of 4 falls back to bytes whatever the type, so the word loop never
// reads past the end. Twelve bytes of Float give three comma-separated words in one pair of
// parentheses.
std::string fieldText(const unsigned char* p, std::size_t size, FieldType t) {
    if (t == FieldType::Bytes || size % 4 != 0) return bytesText(p, size);
    std::string out = "(";
    for (std::size_t i = 0; i < size; i += 4) {
        std::uint32_t u;
        // Copied rather than cast, because p need not be aligned for a 32-bit read.
        std::memcpy(&u, p + i, 4);
        out += (i ? ", " : "") + (t == FieldType::Int ? intText(u) : floatText(u));
    }
    return out + ")";
}

void printRequest(std::FILE* out, const ClassLayout& layout, const Request& req) {
    std::fprintf(out, "request (%s, hostility %d/16):\n", modeName(req.mode), req.hostility);
    const auto* s = reinterpret_cast<const unsigned char*>(&req.state);
    std::fprintf(out, "  ShadeState inputs:\n");
    for (const FieldRange& f : shadeStateFields()) {
        // A field is left out only if each of its bytes equals kPoison; a single other byte prints
        // the whole field.
        bool poisoned = true;
        for (std::size_t i = 0; i < f.size; ++i) poisoned = poisoned && s[f.offset + i] == kPoison;
        if (poisoned) continue;
        std::fprintf(out, "    %-18s %s\n", f.name,
                     fieldText(s + f.offset, f.size, fieldType(f.name)).c_str());
    }
    std::fprintf(out, "  parameters:\n");
    for (const ParamSlot& p : layout.params) {
        const unsigned char* v = req.values.data() + p.valueOffset;
        std::string text;
        // A negative sampler index marks a plain value parameter; otherwise it indexes
        // req.samplers.
        if (p.sampler >= 0) {
            const SamplerBinding& b = req.samplers[static_cast<std::size_t>(p.sampler)];
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s, salt 0x%016llx", b.bound ? "bound" : "unbound",
                          static_cast<unsigned long long>(b.salt));
            text = buf;
            if (p.sampler == layout.clipSampler && b.bound)
                text += ", clipping table count " + floatText(bitsOf(req.clip.count)) +
                        (req.clip.keepAll ? ", planes keep every point" : ", hashed planes");
        } else if (p.kind == ParamKind::Bool) {
            text = v[0] ? "true" : "false";
        } else {
            text =
                fieldText(v, p.size, p.kind == ParamKind::Int ? FieldType::Int : FieldType::Float);
        }
        std::fprintf(out, "    %-28s %s\n", p.name.c_str(), text.c_str());
    }
    std::fprintf(out, "  light records: %d\n", req.lightCount);
    for (int i = 0; i < req.lightCount; ++i) {
        const LightSample& l = req.lights[i];
        std::fprintf(
            out, "    %d: direction %s weight %s radiance %s kind %d\n", i,
            fieldText(reinterpret_cast<const unsigned char*>(&l.direction), 12, FieldType::Float)
                .c_str(),
            floatText(bitsOf(l.weight)).c_str(),
            fieldText(reinterpret_cast<const unsigned char*>(&l.radiance), 12, FieldType::Float)
                .c_str(),
            l.kind);
    }
    std::fprintf(out, "  answer salt 0x%016llx\n", static_cast<unsigned long long>(req.answerSalt));
}

}  // namespace testhost
}  // namespace oxa
