// The run-time library's command line, text and number conversion, random
// generator and process end, the same in every backend.
#include "platform/system.h"

#include <cstdint>
#include <string>

#include "platform/common/backend.h"
#include "platform/exceptions.h"
#include "platform/forms.h"

namespace {

bool IsSeparator(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::vector<String> SplitCommandLine(const String& commandLine) {
    std::vector<String> parameters;
    std::size_t i = 0;
    while (true) {
        while (i < commandLine.size() && IsSeparator(commandLine[i]))
            ++i;
        if (i >= commandLine.size())
            break;
        String parameter;
        bool quoted = false;
        for (; i < commandLine.size(); ++i) {
            const char c = commandLine[i];
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted && IsSeparator(c)) {
                break;
            } else {
                parameter += c;
            }
        }
        parameters.push_back(parameter);
    }
    return parameters;
}

int ParamCount() {
    const auto parameters = SplitCommandLine(backend::CommandLine());
    return parameters.empty() ? 0 : static_cast<int>(parameters.size()) - 1;
}

String ParamStr(int Index) {
    if (Index == 0)
        return backend::ModuleFileName();
    const auto parameters = SplitCommandLine(backend::CommandLine());
    if (Index < 0 || Index >= static_cast<int>(parameters.size()))
        return String();
    return parameters[static_cast<std::size_t>(Index)];
}

String UpperCase(const String& S) {
    String result = S;
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

int Pos(const String& Substr, const String& S) {
    if (Substr.empty())
        return 0;
    const auto at = S.find(Substr);
    return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

int StrToInt(const String& S) {
    const auto fail = [&S]() -> int {
        throw EConvertError(FormatText("'%s' is not a valid integer value", S));
    };
    std::size_t i = 0;
    while (i < S.size() && S[i] == ' ')
        ++i;
    if (i < S.size() && S[i] == '$') {
        ++i;
        if (i == S.size())
            return fail();
        std::uint64_t value = 0;
        for (; i < S.size(); ++i) {
            const int digit = HexDigit(S[i]);
            if (digit < 0)
                return fail();
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFull)
                return fail();
        }
        return static_cast<int>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (i < S.size() && (S[i] == '+' || S[i] == '-')) {
        negative = S[i] == '-';
        ++i;
    }
    if (i == S.size())
        return fail();
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (; i < S.size(); ++i) {
        if (S[i] < '0' || S[i] > '9')
            return fail();
        value = value * 10 + static_cast<std::uint64_t>(S[i] - '0');
        if (value > limit)
            return fail();
    }
    const std::int64_t signedValue =
            negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return static_cast<int>(signedValue);
}

String IntToStr(int Value) {
    return std::to_string(Value);
}

std::uint32_t RandSeed = 0;

void Randomize() {
    RandSeed = backend::UtcMillisecondsOfDay();
}

int Random(int Range) {
    RandSeed = RandSeed * 134775813u + 1u;
    if (Range <= 0)
        return 0;
    const std::uint64_t product =
            static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(Range);
    return static_cast<int>(product >> 32);
}

void Halt(int ExitCode) {
    if (Application != nullptr)
        Application->DestroyForms();
    backend::EndProcess(ExitCode);
}
