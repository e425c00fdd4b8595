// Little-endian reading and writing over a byte vector, every read checked against its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace executable {

using Bytes = std::vector<std::uint8_t>;

/// Why a file cannot be edited, in words that follow its name ("is not a Windows program").
class ExecutableRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The unsigned value of `size` bytes at `offset`; refuses with `what` when they lie beyond
/// the end.
std::uint64_t ReadLittle(const Bytes& bytes, std::size_t offset, int size, const char* what);
inline std::uint16_t Read16(const Bytes& bytes, std::size_t offset, const char* what) {
    return static_cast<std::uint16_t>(ReadLittle(bytes, offset, 2, what));
}
inline std::uint32_t Read32(const Bytes& bytes, std::size_t offset, const char* what) {
    return static_cast<std::uint32_t>(ReadLittle(bytes, offset, 4, what));
}

/// Writes `size` bytes of `value` at `offset`, which must lie within the vector.
void WriteLittle(Bytes& bytes, std::size_t offset, std::uint64_t value, int size);
/// Appends `size` bytes of `value`.
void AppendLittle(Bytes& bytes, std::uint64_t value, int size);

/// `value` rounded up to a multiple of `alignment` (a power of two, or 0 for none).
std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment);

}  // namespace executable
