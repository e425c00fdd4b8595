// TMemoryStream: bytes in memory with a position.
#include <algorithm>
#include <cstring>

#include "platform/classes.h"

void TMemoryStream::SetSize(std::int64_t NewSize) {
    bytes_.resize(static_cast<std::size_t>(std::max<std::int64_t>(NewSize, 0)));
    position_ = std::min(position_, Size());
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
    if (Count <= 0)
        return 0;
    if (position_ + Count > Size())
        bytes_.resize(static_cast<std::size_t>(position_ + Count));
    std::memcpy(bytes_.data() + position_, Buffer, static_cast<std::size_t>(Count));
    position_ += Count;
    return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
    std::int64_t base = 0;
    if (Origin == TSeekOrigin::soCurrent)
        base = position_;
    if (Origin == TSeekOrigin::soEnd)
        base = Size();
    position_ = std::max<std::int64_t>(0, base + Offset);
    return position_;
}
