// The saver's name, as Windows' Screen Saver list shows it: string resource 1 of the saver.
#pragma once

#include <string>

namespace executable {

/// The built-in saver's name.
inline constexpr char kBuiltInName[] = "quorlix1";
/// A name's length in characters (Unicode code points).
constexpr int kMaximumNameLength = 40;

/// Why this name (UTF-8) cannot be a saver's name, or "" when it can: 1 to 40 characters of
/// valid UTF-8, none of them a control character.
std::string NameProblem(const std::string& name);

/// The name in UTF-16, as string resources hold it; the name must have no problem.
std::u16string NameInUtf16(const std::string& name);

}  // namespace executable
