// The run-time library: command line, text and number conversion, the
// random generator and the end of the process.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

/// The running module's instance handle, for FindResourceA.
extern HINSTANCE HInstance;

/// The number of parameters after the program name.
int ParamCount();
/// Parameter Index: 0 is the running module's full path; others come from the
/// command line, split at blanks and control characters, with double quotes
/// grouping characters and removed. An index out of range gives "".
String ParamStr(int Index);
/// Splits a command line as ParamStr does; element 0 is the program name as written.
std::vector<String> SplitCommandLine(const String& commandLine);

/// The text with the ASCII letters a to z mapped to A to Z, nothing else changed.
String UpperCase(const String& S);
/// The 1-based position of Substr in S (case-sensitive), or 0.
int Pos(const String& Substr, const String& S);
/// The signed 32-bit integer that S denotes: leading spaces, then an optional
/// "+" or "-" and decimal digits in range, or "$" and up to 32 bits of
/// hexadecimal digits; nothing after the digits. Otherwise EConvertError.
int StrToInt(const String& S);
/// The decimal text of Value.
String IntToStr(int Value);

/// The generator's state.
extern std::uint32_t RandSeed;
/// Sets RandSeed from the UTC time of day in milliseconds.
void Randomize();
/// Advances the state (state * 134775813 + 1 mod 2^32) and returns
/// (state * Range) div 2^32, in 0 .. Range - 1.
int Random(int Range);

/// The code the process ends with when it halts without naming one; 0 at start.
extern int ExitCode;
/// Runs the platform's shutdown (the application destroys its forms, running
/// their destroy handlers) and ends the process with ExitCode.
[[noreturn]] void Halt();
/// Sets ExitCode to Code and halts.
[[noreturn]] void Halt(int Code);
