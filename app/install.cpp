// The program `install`: picks the mode from the executable's path and the
// first command-line parameter, in a fixed order. A path that contains
// "EXE" or "exe" runs the installer (twice when it contains both) and then
// goes on; a named semaphore keeps a second show, settings window or preview
// out; "/S" runs the show, a parameter containing "/C" the settings window,
// "/P" the preview; anything else ends at once. Before all that, the copy that
// the installer starts with administrator rights runs the machine-wide steps
// alone, without a window, and ends with their outcome.
#include "app/preview.h"
#include "installer/form2.h"
#include "installer/machine_steps.h"
#include "platform/forms.h"
#include "platform/program.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "saver/form1.h"
#include "settings/form3.h"

namespace {

void RunInstaller() {
    Application->Initialize();
    Application->CreateForm(Installpas::Form2);
    Application->Run();
}

bool AnotherInstanceRuns() {
    HANDLE marker = CreateSemaphoreA(nullptr, 0, 1, "SimpleSaverSemaphore");
    // The handle is compared as a signed 32-bit value; no handle counts as no other instance.
    const auto handleValue = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(marker));
    if (handleValue > 0 && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(marker);
        return true;
    }
    return false;  // the handle stays open while this instance lives
}

bool FirstParameterIs(const String& mode) {
    return ParamCount() > 0 && UpperCase(ParamStr(1)) == mode;
}

}  // namespace

void ProgramMain() {
    // Before anything can load a DLL: the libraries that Windows loads by name for the program
    // (its theming, the shell's parts) come from the system folder alone, never from the folder
    // the program was started from (a download folder, where anybody may have left one). The
    // copy started with administrator rights does the same before anything else.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (ParamCount() > 0 && ParamStr(1) == Installpas::MachineStepsSwitch) {
        Halt(Installpas::MachineStepsExitCode());
    }
    if (Pos("EXE", Application->ExeName()) > 0)
        RunInstaller();
    if (Pos("exe", Application->ExeName()) > 0)
        RunInstaller();

    if (AnotherInstanceRuns())
        Halt();

    if (FirstParameterIs("/S")) {
        Application->CreateForm(saver::Form1);
        Application->Run();
        Halt();
    }
    if (ParamCount() > 0 && Pos("/C", UpperCase(ParamStr(1))) > 0) {
        Application->CreateForm(Settings::Form3);
        Application->Run();
        Halt();
    }
    if (FirstParameterIs("/P"))
        RunPreview();
    Halt();
}
