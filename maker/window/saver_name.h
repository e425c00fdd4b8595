// The name box: the name Windows lists the saver by, checked by the resource editor's rule.
#pragma once

#include <string>

#include "executable/saver_name.h"

namespace maker {

/// The box's text until the user types another: the built-in saver's name.
inline constexpr const char* kDefaultSaverName = executable::kBuiltInName;

/// What the window says under the box: why the name cannot be used, as a sentence (one line under
/// the box), or "".
std::string NameBoxMessage(const std::string& name);

}  // namespace maker
