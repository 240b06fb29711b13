// Sources of the bytes a request is decoded from. Every choice the request generator makes is
// drawn from one of these, so a seeded pseudo-random stream and a fuzzer's input buffer drive the
// very same decoding.
#pragma once

#include <cstddef>
#include <cstdint>

namespace oxa {
namespace testhost {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // The next n bytes of the stream.
    virtual void nextBytes(void* out, std::size_t n) = 0;

    std::uint8_t nextU8();
    std::uint32_t nextU32();
    std::uint64_t nextU64();
    bool nextBool() { return (nextU8() & 1u) != 0; }
    // Any 32-bit pattern, NaNs with their payloads included.
    float nextFloatBits();
    // Uniform in [0, 1), on a grid of 2^-24.
    float nextUnit();
    // Uniform in [lo, hi]; lo and hi finite, lo <= hi.
    float nextFloatIn(float lo, float hi);
    // Uniform in [lo, hi], both included; lo <= hi.
    int nextIntIn(int lo, int hi);
    // True with probability 1 / n (n >= 1).
    bool oneIn(int n) { return nextIntIn(0, n - 1) == 0; }
};

// A pseudo-random stream: splitmix64 from a 64-bit state.
class PrngSource final : public ByteSource {
public:
    explicit PrngSource(std::uint64_t seed) : state_(seed) {}
    // The stream of one call of a run, independent of every other call's.
    PrngSource(std::uint64_t seed, std::uint64_t index);
    void nextBytes(void* out, std::size_t n) override;
    std::uint64_t next64();

private:
    std::uint64_t state_;
};

// A fixed buffer, for a fuzzer's input; past its end it reads zeros.
class BufferSource final : public ByteSource {
public:
    BufferSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void nextBytes(void* out, std::size_t n) override;
    std::size_t remaining() const { return size_ - pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// 64-bit mixing for hashed answers and stream seeds.
std::uint64_t mix64(std::uint64_t x);
inline std::uint64_t hashCombine(std::uint64_t h, std::uint64_t v) { return mix64(h ^ mix64(v)); }

}  // namespace testhost
}  // namespace oxa
