// The settings' registry values on the simulated machine, of any type, size and content, read
// by the show, the settings window and the preview. The input:
//   byte 0      the mode: 0 "/s", 1 "/c", 2 "/p {host}" (modulo 3)
//   byte 1      the key's state: bit 0 read-only, bit 1 denied, bit 2 no key can be created,
//               bit 3 the key exists (with no values unless records follow)
//   records     each: a name byte (even "delay", odd "scaling"), the type (4 bytes, little
//               endian), the size (2 bytes, little endian) and that many bytes of data, as
//               many as there are
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

const char* const kKey = "Software\\quorlix1";

// The input's bytes, read front to back; past the end every read gives zeros.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t Little(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return value;
    }
    std::vector<std::uint8_t> Take(std::size_t count) {
        count = std::min(count, size_ - std::min(at_, size_));
        std::vector<std::uint8_t> taken(data_ + at_, data_ + at_ + count);
        at_ += count;
        return taken;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Value {
    std::string name;
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes input(data, size);
    static const char* const commandLines[] = {"quorlix1.scr /s", "quorlix1.scr /c",
                                               "quorlix1.scr /p {host}"};
    const std::string commandLine = commandLines[input.Byte() % 3];
    const std::uint8_t keyState = input.Byte();
    std::vector<Value> values;
    while (!input.AtEnd()) {
        Value value;
        value.name = input.Byte() % 2 == 0 ? "delay" : "scaling";
        value.type = input.Little(4);
        value.data = input.Take(input.Little(2));
        values.push_back(std::move(value));
    }
    fuzz::RunProgramToItsEnd(
            fuzz::ExePath(0), fuzz::WithHostHandle(commandLine, fuzz::HostHandle()),
            [&](sim::Machine& machine, HWND) {
                if ((keyState & 8) != 0 || !values.empty())
                    machine.CreateRegistryKey(kKey);
                for (const Value& value : values)
                    machine.SetRegistryValue(kKey, value.name, value.type, value.data);
                machine.SetRegistryKeyReadOnly(kKey, (keyState & 1) != 0);
                machine.SetRegistryKeyDenied(kKey, (keyState & 2) != 0);
                machine.SetRegistryCannotCreateKeys((keyState & 4) != 0);
            });
    return 0;
}
