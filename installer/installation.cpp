// The installation, run while the installer window is made: the running
// executable is copied into the Windows directory as the screen saver, entered
// in system.ini and in the current user's desktop settings, and the system's
// screen saver is switched on. Each step is checked; the first that fails
// stops the installation, so the system is never pointed at a file that was
// not copied.
#include <cstring>

#include "installer/form2.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/winapi.h"

namespace Installpas {

char WindowsDirectory[261] = {};
String InstallFailure;
const char* const SuccessText = "Saver has been successfully installed";

namespace {

const char* const SaverFileName = "quorlix1.scr";

String Explain(DWORD error) {
    switch (error) {
        case 2:
            return "file not found";
        case 3:
            return "folder not found";
        case 5:
            return "access denied";
        case 32:
            return "file in use";
        case 112:
            return "disk full";
        default:
            return "error " + IntToStr(static_cast<int>(error));
    }
}

bool SamePath(const String& a, const String& b) {
    return UpperCase(a) == UpperCase(b);
}

// The steps, in order; each returns why it failed, or "" when it succeeded.
String Install() {
    if (GetWindowsDirectoryA(WindowsDirectory, sizeof WindowsDirectory) == 0) {
        return "the Windows folder is unknown (" + Explain(GetLastError()) + ")";
    }
    // The buffer's text up to its first zero, then the file name; the separator is always added.
    const String target =
            String(WindowsDirectory, strnlen(WindowsDirectory, sizeof WindowsDirectory)) + "\\" +
            SaverFileName;
    const String source = Application->ExeName();
    if (!SamePath(source, target) && !CopyFileA(source.c_str(), target.c_str(), FALSE)) {
        return "copying the saver failed (" + Explain(GetLastError()) + ")";
    }
    if (!WritePrivateProfileStringA("boot", "SCRNSAVE.EXE", SaverFileName, "system.ini")) {
        return "system.ini could not be written (" + Explain(GetLastError()) + ")";
    }
    TRegistry desktop;
    if (!desktop.OpenKey("Control Panel\\Desktop", true))
        return "the desktop settings cannot be opened";
    try {
        desktop.WriteString("SCRNSAVE.EXE", target);
    } catch (const ERegistryException&) {
        return "the desktop settings cannot be written";
    }
    if (!SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, SPIF_UPDATEINIFILE)) {
        return "the screen saver could not be switched on";
    }
    return String();
}

}  // namespace

void TForm2::FormCreate(TObject* /*Sender*/) {
    InstallFailure = Install();
}

void ResetState() {
    std::memset(WindowsDirectory, 0, sizeof WindowsDirectory);
    InstallFailure.clear();
    Form2 = nullptr;
}

}  // namespace Installpas
