// Requests and record values as text: each float as its bit pattern in hex and its value in
// decimal, for the reports of the tools that drive the library with decoded requests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "testhost/FloatBits.h"
#include "testhost/RequestGen.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace testhost {

std::string floatText(std::uint32_t bits);
std::string intText(std::uint32_t bits);
std::string bytesText(const unsigned char* p, std::size_t n);
// The field's bytes as words of its type, or as bytes.
std::string fieldText(const unsigned char* p, std::size_t size, FieldType t);

// The request's record inputs (every field not poisoned), parameters, sampler bindings, clipping
// table, light records and answer salt.
void printRequest(std::FILE* out, const ClassLayout& layout, const Request& req);

}  // namespace testhost
}  // namespace oxa
