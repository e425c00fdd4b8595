// In-memory streams.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

/// A growable block of bytes with a read/write position.
class TMemoryStream : public TObject {
public:
    /// Sets the size in bytes, keeping the bytes that stay; the position is kept within it.
    void SetSize(std::int64_t NewSize);
    /// Writes Count bytes at the position, growing the stream as needed; returns Count.
    std::int64_t Write(const void* Buffer, std::int64_t Count);
    /// Moves the position; returns the new position.
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin);
    std::int64_t Size() const { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() const { return position_; }
    const std::uint8_t* Memory() const { return bytes_.data(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};
