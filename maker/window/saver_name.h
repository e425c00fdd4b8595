// The rules of the name box: the name Windows lists the saver by.
#pragma once

#include <string>

namespace maker {

/// The built-in saver's name, the box's text until the user types another.
inline const char* const kDefaultSaverName = "quorlix1";
constexpr int kLongestSaverName = 40;

/// Why this UTF-8 text cannot be a saver's name, or "" when it can: 1 to 40 characters of any
/// script, none of them a control character.
std::string SaverNameProblem(const std::string& name);

}  // namespace maker
