// Functions of the DLLs that only some runs need, loaded at their first call,
// and the restriction of every later load by name to the system folder.
// A process loads every DLL it imports before its first line runs: shell32
// (with shlwapi, shcore, ole32, combase and rpcrt4 behind it) serves only the
// installer's request for administrator rights, shcore alone only the list of
// monitors of a desktop with more than one, winmm (with msacm32) only the
// show's transitions and comctl32 (with its theming) only the windows with
// controls, yet each would delay every start, the show's first picture
// included. All three come from the system folder alone (comctl32's version 6
// through the manifest's side-by-side redirection, which the loader applies
// before any folder), never from the folder the program was started from (an
// installer often runs from a download folder, where a planted winmm.dll would
// otherwise be found first); platform/common/system_library.cpp says how, on
// loaders with and without the search flags.
#include <cstring>

#include "platform/common/system_library.h"
#include "platform/win32/native.h"

struct SHELLEXECUTEINFOA;  // platform/winapi.h's, laid out as the shell expects it

// The units' names forward here (platform/winapi.h).
namespace win32_on_demand {
BOOL SetDefaultDllDirectories(DWORD directoryFlags);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
}  // namespace win32_on_demand

namespace {

/// winmm's answer when it cannot do what was asked.
constexpr UINT TimerCannotDo = 97;

/// The function of that name in the system DLL, or null (GetLastError says why).
template <class Function>
Function SystemFunction(const char* dll, const char* name,
                        SystemLibraryKind kind = SystemLibraryKind::InSystemFolder) {
    const HMODULE module = LoadSystemLibrary(dll, kind);
    const FARPROC address = module != nullptr ? GetProcAddress(module, name) : nullptr;
    Function function = nullptr;
    static_assert(sizeof function == sizeof address, "function pointers of one size");
    std::memcpy(&function, &address, sizeof function);
    return function;
}

using PeriodFunction = UINT(WINAPI*)(UINT);

}  // namespace

BOOL win32_on_demand::SetDefaultDllDirectories(DWORD directoryFlags) {
    // Looked up rather than imported: Windows 7 has it only with its update KB2533623, and a
    // missing import would keep the program from starting at all. Without it the current
    // folder at least leaves the search (SetDllDirectoryW with an empty text); the program's own
    // folder stays in it there.
    using Function = BOOL(WINAPI*)(DWORD);
    const Function function = SystemFunction<Function>("kernel32.dll", "SetDefaultDllDirectories");
    if (function == nullptr) {
        SetDllDirectoryW(L"");
        SetLastError(ERROR_PROC_NOT_FOUND);
        return FALSE;
    }
    return function(directoryFlags);
}

UINT win32_on_demand::timeBeginPeriod(UINT period) {
    static const PeriodFunction function =
            SystemFunction<PeriodFunction>("winmm.dll", "timeBeginPeriod");
    return function != nullptr ? function(period) : TimerCannotDo;
}

UINT win32_on_demand::timeEndPeriod(UINT period) {
    static const PeriodFunction function =
            SystemFunction<PeriodFunction>("winmm.dll", "timeEndPeriod");
    return function != nullptr ? function(period) : TimerCannotDo;
}

BOOL win32_on_demand::ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    using Function = BOOL(WINAPI*)(SHELLEXECUTEINFOA*);
    const Function function = SystemFunction<Function>("shell32.dll", "ShellExecuteExA");
    if (function == nullptr)
        return FALSE;  // the loader's error stays in GetLastError
    return function(info);
}

HRESULT win32::GetDpiForMonitor(HMONITOR monitor, int type, UINT* dpiX, UINT* dpiY) {
    using Function = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const Function function = SystemFunction<Function>("shcore.dll", "GetDpiForMonitor");
    return function != nullptr ? function(monitor, type, dpiX, dpiY) : E_NOTIMPL;
}

const win32::CommonControls& win32::LoadedCommonControls() {
    // Found through the manifest's activation context, which names version 6.
    static const CommonControls functions = [] {
        constexpr auto manifest = SystemLibraryKind::RedirectedByManifest;
        CommonControls loaded{
                SystemFunction<decltype(CommonControls::SetWindowSubclass)>(
                        "comctl32.dll", "SetWindowSubclass", manifest),
                SystemFunction<decltype(CommonControls::DefSubclassProc)>(
                        "comctl32.dll", "DefSubclassProc", manifest),
                SystemFunction<decltype(CommonControls::RemoveWindowSubclass)>(
                        "comctl32.dll", "RemoveWindowSubclass", manifest),
        };
        using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const InitFunction init =
                SystemFunction<InitFunction>("comctl32.dll", "InitCommonControlsEx", manifest);
        if (init == nullptr || loaded.SetWindowSubclass == nullptr ||
            loaded.DefSubclassProc == nullptr || loaded.RemoveWindowSubclass == nullptr)
            throw EOutOfResources("The common controls (comctl32.dll) cannot be loaded");
        const INITCOMMONCONTROLSEX classes = {sizeof classes,
                                              ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        init(&classes);
        return loaded;
    }();
    return functions;
}
