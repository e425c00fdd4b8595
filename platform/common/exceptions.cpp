// Message texts of the platform's errors.
#include "platform/exceptions.h"

String FormatText(const String& pattern, const String& argument) {
    const auto at = pattern.find("%s");
    if (at == String::npos)
        return pattern;
    return pattern.substr(0, at) + argument + pattern.substr(at + 2);
}
