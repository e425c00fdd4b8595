// The machine-wide steps, run directly by the installer or by its elevated copy,
// and the exit code through which the copy reports how they went: the failed
// step in the upper half, its system error in the lower half, 0 for success.
#include "installer/machine_steps.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "installer/form2.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "platform/winapi.h"

namespace Installpas {

const char* const MachineStepsSwitch = "/machine-steps";

namespace {

const char* const SaverFileName = "quorlix1.scr";

bool SamePath(const String& a, const String& b) {
    return UpperCase(a) == UpperCase(b);
}

StepOutcome Failed(MachineStep step) {
    return StepOutcome{step, GetLastError()};
}

}  // namespace

String SaverTarget() {
    if (GetWindowsDirectoryA(WindowsDirectory, sizeof WindowsDirectory) == 0)
        return String();
    // The buffer's text up to its first zero, then the file name; the separator is always added.
    return String(WindowsDirectory, strnlen(WindowsDirectory, sizeof WindowsDirectory)) + "\\" +
           SaverFileName;
}

StepOutcome RunMachineSteps(const String& target) {
    const String source = Application->ExeName();
    if (!SamePath(source, target) && !CopyFileA(source.c_str(), target.c_str(), FALSE)) {
        return Failed(MachineStep::Copy);
    }
    if (!WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", SaverFileName, "system.ini")) {
        return Failed(MachineStep::SystemIni);
    }
    return StepOutcome{};
}

int MachineStepsExitCode() {
    const String target = SaverTarget();
    const StepOutcome outcome =
            target.empty() ? Failed(MachineStep::WindowsFolder) : RunMachineSteps(target);
    return static_cast<int>(ExitCodeOf(outcome));
}

DWORD ExitCodeOf(const StepOutcome& outcome) {
    if (outcome.failed == MachineStep::Unknown)
        return outcome.error;
    return (static_cast<DWORD>(outcome.failed) << 16) | (outcome.error & 0xFFFF);
}

StepOutcome OutcomeOf(DWORD exitCode) {
    const DWORD step = exitCode >> 16;
    if (step > static_cast<DWORD>(MachineStep::SystemIni) || (step == 0 && exitCode != 0)) {
        return StepOutcome{MachineStep::Unknown, exitCode};
    }
    return StepOutcome{static_cast<MachineStep>(step), exitCode & 0xFFFF};
}

String SystemMessage(DWORD error) {
    char text[512] = {};
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    // In English like the rest of the window where the system has it, else in the user's language.
    DWORD length = FormatMessageA(flags, nullptr, error, LANG_ENGLISH_UNITED_STATES, text,
                                  sizeof text, nullptr);
    if (length == 0)
        length = FormatMessageA(flags, nullptr, error, 0, text, sizeof text, nullptr);
    String message(text, strnlen(text, std::min<std::size_t>(length, sizeof text)));
    // A sentence of the table ("Access is denied.\r\n") becomes part of one ("access is denied").
    while (!message.empty() &&
           (std::isspace(static_cast<unsigned char>(message.back())) != 0 || message.back() == '.'))
        message.pop_back();
    if (message.size() > 1 && std::isupper(static_cast<unsigned char>(message[0])) != 0 &&
        std::islower(static_cast<unsigned char>(message[1])) != 0)
        message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
    return message;
}

String Explain(DWORD error) {
    const String number = "error " + std::to_string(static_cast<unsigned long>(error));
    const String reason = SystemMessage(error);
    return reason.empty() ? number : reason + " (" + number + ")";
}

String Describe(const StepOutcome& outcome) {
    switch (outcome.failed) {
        case MachineStep::None:
            return String();
        case MachineStep::WindowsFolder:
            return "the Windows folder is unknown: " + Explain(outcome.error);
        case MachineStep::Copy:
            return "copying the saver failed: " + Explain(outcome.error);
        case MachineStep::SystemIni:
            return "system.ini could not be written: " + Explain(outcome.error);
        case MachineStep::Unknown:
            break;
    }
    return "the part run with administrator rights failed: " + Explain(outcome.error);
}

}  // namespace Installpas
