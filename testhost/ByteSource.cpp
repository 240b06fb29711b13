/*
 * Turns a stream of bytes into numbers: the typed draws all go through nextBytes, so the same
 * decoding runs over a generated stream or a fixed buffer. What a draw returns depends on the
 * reads made before it, so reordering calls changes the later values.
 */
#include "testhost/ByteSource.h"

#include <cstring>

#include "testhost/FloatBits.h"

namespace oxa {
namespace testhost {

std::uint64_t mix64(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

std::uint8_t ByteSource::nextU8() {
    std::uint8_t v;
    nextBytes(&v, 1);
    return v;
}

std::uint32_t ByteSource::nextU32() {
    unsigned char b[4];
    nextBytes(b, 4);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint64_t ByteSource::nextU64() {
    // Two statements fix the order of the draws; the operands of | may be evaluated in either
    // order.
    const std::uint64_t lo = nextU32();
    return lo | static_cast<std::uint64_t>(nextU32()) << 32;
}

float ByteSource::nextFloatBits() { return fromBits(nextU32()); }

// Dropping 8 bits leaves 24, which a float holds exactly, so the largest result stays below 1.
float ByteSource::nextUnit() { return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f); }

float ByteSource::nextFloatIn(float lo, float hi) {
    const float t = nextUnit();
    const float v = lo + (hi - lo) * t;
    return v > hi ? hi : v;
}

int ByteSource::nextIntIn(int lo, int hi) {
    // Needs 64 bits, as the full int range spans 2^32. For [-2, 3] the span is 6, and a draw of
    // 0x80000000 gives r = 3, result 1.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    // A 32-bit draw scaled to the span: fully determined by the bytes, no rejection loop.
    const std::uint64_t r = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(r));
}

PrngSource::PrngSource(std::uint64_t seed, std::uint64_t index)
    : state_(hashCombine(mix64(seed + 0x9e3779b97f4a7c15ull), index)) {}

std::uint64_t PrngSource::next64() {
    state_ += 0x9e3779b97f4a7c15ull;
    return mix64(state_);
}

void PrngSource::nextBytes(void* out, std::size_t n) {
    auto* p = static_cast<unsigned char*>(out);
    while (n >= 8) {
        const std::uint64_t v = next64();
        std::memcpy(p, &v, 8);
        p += 8;
        n -= 8;
    }
    // A short tail still spends a whole step of the state, so two 4-byte reads differ from one
    // 8-byte read.
    if (n > 0) {
        const std::uint64_t v = next64();
        std::memcpy(p, &v, n);
    }
}

void BufferSource::nextBytes(void* out, std::size_t n) {
    auto* p = static_cast<unsigned char*>(out);
    // Comparing with what is left, rather than testing pos_ + n, cannot overflow, since pos_ never
    // passes size_.
    const std::size_t take = n < size_ - pos_ ? n : size_ - pos_;
    if (take > 0) std::memcpy(p, data_ + pos_, take);
    if (take < n) std::memset(p + take, 0, n - take);
    pos_ += take;
}

}  // namespace testhost
}  // namespace oxa
