#include "executable/bytes.h"

namespace executable {

std::uint64_t ReadLittle(const Bytes& bytes, std::size_t offset, int size, const char* what) {
    if (offset > bytes.size() || bytes.size() - offset < static_cast<std::size_t>(size))
        throw ExecutableRefused(std::string("is truncated (") + what + " lies beyond its end)");
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

namespace {

/// Byte i of value, little-endian; a field wider than 8 bytes is zero above them (a shift by
/// 64 or more bits is undefined).
std::uint8_t ByteOf(std::uint64_t value, int i) {
    return i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0;
}

}  // namespace

void WriteLittle(Bytes& bytes, std::size_t offset, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.at(offset + static_cast<std::size_t>(i)) = ByteOf(value, i);
}

void AppendLittle(Bytes& bytes, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes.push_back(ByteOf(value, i));
}

std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
    if (alignment == 0)
        return value;
    return (value + alignment - 1) / alignment * alignment;
}

}  // namespace executable
