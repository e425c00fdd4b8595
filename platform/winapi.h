// The subset of the Win32 API that the units call by name.
// In the Windows build these declarations bind to the system's own DLLs
// (kernel32, user32, gdi32); in the simulation the same names are
// implemented over the simulated machine (platform/sim/winapi_*.cpp).
// Never include this header together with <windows.h>.
#pragma once

#include "platform/wintypes.h"

#if defined(_WIN32)
#define PLATFORM_WINAPI_IMPORT extern "C" __declspec(dllimport)
#define PLATFORM_WINAPI_CALL __stdcall
#else
#define PLATFORM_WINAPI_IMPORT extern "C"
#define PLATFORM_WINAPI_CALL
#endif

struct _SECURITY_ATTRIBUTES;
typedef _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef tagRECT RECT;
typedef RECT* LPRECT;

constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr UINT SPI_SETSCREENSAVEACTIVE = 17;
constexpr UINT SPIF_UPDATEINIFILE = 1;
constexpr UINT MAX_PATH = 260;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD QS_ALLINPUT = 0x04FF;
constexpr DWORD TOKEN_QUERY = 0x0008;
/// GetTokenInformation's class for TOKEN_ELEVATION.
constexpr int TokenElevation = 20;
constexpr int SW_HIDE = 0;
/// ShellExecuteExA: keep the started process's handle in hProcess.
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
/// ShellExecuteExA: show no error box of the shell's own; the caller reports failures.
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

/// Whether a process's token carries administrator rights (GetTokenInformation, TokenElevation).
struct TOKEN_ELEVATION {
    DWORD TokenIsElevated;
};

/// What ShellExecuteExA starts and how; laid out as the shell expects it.
struct SHELLEXECUTEINFOA {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
#if defined(_WIN32)
static_assert(sizeof(SHELLEXECUTEINFOA) == (sizeof(void*) == 8 ? 112 : 60),
              "SHELLEXECUTEINFOA must have the shell's layout");
#endif

// kernel32: where the process looks for the DLLs that it, or a system DLL in it, loads by name.
/// SetDefaultDllDirectories: the system folder alone.
constexpr DWORD LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x00000800;
#if defined(_WIN32)
namespace win32_on_demand {
BOOL SetDefaultDllDirectories(DWORD directoryFlags);
}  // namespace win32_on_demand
/// Sets the folders searched for every DLL loaded by name from now on, for the process's life
/// (the program's own folder, searched first by default, among them or not); nonzero on success.
inline BOOL SetDefaultDllDirectories(DWORD directoryFlags) {
    return win32_on_demand::SetDefaultDllDirectories(directoryFlags);
}
#else
/// Sets the folders searched for every DLL loaded by name from now on, for the process's life
/// (the program's own folder, searched first by default, among them or not); nonzero on success.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL SetDefaultDllDirectories(DWORD directoryFlags);
#endif

// kernel32: loading the system's DLLs while the program runs (platform/common/system_library.h).
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
/// LoadLibraryExA, with a full path: the DLL's own folder starts the search for what it imports.
constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;
/// An exported function's address, cast to its real type before it is called.
typedef std::intptr_t(PLATFORM_WINAPI_CALL* FARPROC)();
/// A loaded module by file name, or null when it is not loaded (it is not loaded by this).
PLATFORM_WINAPI_IMPORT HMODULE PLATFORM_WINAPI_CALL GetModuleHandleA(LPCSTR moduleName);
/// Loads a DLL (a name, searched for, or a full path, which alone is tried); null on failure.
PLATFORM_WINAPI_IMPORT HMODULE PLATFORM_WINAPI_CALL LoadLibraryExA(LPCSTR fileName, HANDLE file,
                                                                   DWORD flags);
/// The address of a module's exported function by name; null when it has none of that name.
PLATFORM_WINAPI_IMPORT FARPROC PLATFORM_WINAPI_CALL GetProcAddress(HMODULE module, LPCSTR procName);
/// Writes the system folder's path (no trailing backslash) into buffer; its length, or the size
/// needed when the buffer is too small, or 0 on failure.
PLATFORM_WINAPI_IMPORT UINT PLATFORM_WINAPI_CALL GetSystemDirectoryA(LPSTR buffer, UINT size);

// kernel32: the single-instance marker and errors.
/// Creates or opens a named semaphore; 0 on failure.
PLATFORM_WINAPI_IMPORT HANDLE PLATFORM_WINAPI_CALL CreateSemaphoreA(
        LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
/// The calling thread's last error code.
PLATFORM_WINAPI_IMPORT DWORD PLATFORM_WINAPI_CALL GetLastError();
/// Closes a kernel object handle.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL CloseHandle(HANDLE object);
/// FormatMessageA: the text comes from the system's message table.
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
/// FormatMessageA: inserts (%1 and the like) are left as they stand.
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
/// FormatMessageA's language: English (United States).
constexpr DWORD LANG_ENGLISH_UNITED_STATES = 0x0409;
/// FormatMessageA's answer when the message table has no such message.
constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
/// Writes the text of a message into buffer (size characters), zero-terminated; its length, or
/// 0 on failure (no such message, or none in that language: GetLastError says which).
PLATFORM_WINAPI_IMPORT DWORD PLATFORM_WINAPI_CALL FormatMessageA(DWORD flags, const void* source,
                                                                 DWORD messageId, DWORD languageId,
                                                                 LPSTR buffer, DWORD size,
                                                                 void* arguments);

// kernel32: resources of the running module.
/// Finds a resource by name and type (names compare without regard to case).
PLATFORM_WINAPI_IMPORT HRSRC PLATFORM_WINAPI_CALL FindResourceA(HMODULE module, LPCSTR name,
                                                                LPCSTR type);
/// Loads a found resource.
PLATFORM_WINAPI_IMPORT HGLOBAL PLATFORM_WINAPI_CALL LoadResource(HMODULE module, HRSRC resource);
/// A pointer to a loaded resource's bytes.
PLATFORM_WINAPI_IMPORT LPVOID PLATFORM_WINAPI_CALL LockResource(HGLOBAL data);
/// A resource's size in bytes.
PLATFORM_WINAPI_IMPORT DWORD PLATFORM_WINAPI_CALL SizeofResource(HMODULE module, HRSRC resource);
/// Releases a loaded resource.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL FreeResource(HGLOBAL data);

// kernel32: pauses.
#if defined(_WIN32)
namespace win32_kernel {
/// kernel32's Sleep, with the platform's pending work on pictures done inside the pause
/// (platform/win32/pause.cpp).
void Sleep(DWORD milliseconds);
}  // namespace win32_kernel
/// Suspends the thread for at least the milliseconds; dispatches no messages. The platform
/// uses the pause's start for its own pending work on pictures.
inline void Sleep(DWORD milliseconds) {
    win32_kernel::Sleep(milliseconds);
}
#else
/// Suspends the thread for at least the milliseconds; dispatches no messages. The platform
/// uses the pause's start for its own pending work on pictures.
PLATFORM_WINAPI_IMPORT void PLATFORM_WINAPI_CALL Sleep(DWORD milliseconds);
#endif

// winmm: the system timer's resolution. In the Windows build winmm is loaded at the first call
// (platform/win32/on_demand.cpp).
#if defined(_WIN32)
namespace win32_on_demand {
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
}  // namespace win32_on_demand
/// Raises the system timer's resolution to period milliseconds (0 on success); each call
/// needs its own timeEndPeriod with the same period.
inline UINT timeBeginPeriod(UINT period) {
    return win32_on_demand::timeBeginPeriod(period);
}
/// Gives back one timeBeginPeriod of the same period (0 on success).
inline UINT timeEndPeriod(UINT period) {
    return win32_on_demand::timeEndPeriod(period);
}
#else
/// Raises the system timer's resolution to period milliseconds (0 on success); each call
/// needs its own timeEndPeriod with the same period.
PLATFORM_WINAPI_IMPORT UINT PLATFORM_WINAPI_CALL timeBeginPeriod(UINT period);
/// Gives back one timeBeginPeriod of the same period (0 on success).
PLATFORM_WINAPI_IMPORT UINT PLATFORM_WINAPI_CALL timeEndPeriod(UINT period);
#endif

// user32: waiting for the thread's messages.
/// Waits until one of the handles is signalled or a message of wakeMask arrives for the thread,
/// at most milliseconds; WAIT_TIMEOUT when the time ran out. Dispatches nothing.
PLATFORM_WINAPI_IMPORT DWORD PLATFORM_WINAPI_CALL MsgWaitForMultipleObjects(
        DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);

// kernel32: installation.
/// The Windows directory's path, zero-terminated; its length, or 0 on failure.
PLATFORM_WINAPI_IMPORT UINT PLATFORM_WINAPI_CALL GetWindowsDirectoryA(LPSTR buffer, UINT size);
/// Copies a file; nonzero on success.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL CopyFileA(LPCSTR existing, LPCSTR target,
                                                           BOOL failIfExists);
/// Writes key=value into a section of an ini file (a bare name means the Windows directory).
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL WritePrivateProfileStringA(LPCSTR section,
                                                                            LPCSTR key,
                                                                            LPCSTR value,
                                                                            LPCSTR file);

// kernel32 and advapi32: processes and their rights.
/// A pseudo handle for the calling process.
PLATFORM_WINAPI_IMPORT HANDLE PLATFORM_WINAPI_CALL GetCurrentProcess();
/// Opens the access token of a process.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL OpenProcessToken(HANDLE process, DWORD access,
                                                                  HANDLE* token);
/// Reads one class of information about a token.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL GetTokenInformation(
        HANDLE token, int informationClass, LPVOID information, DWORD length, DWORD* returnLength);
/// Waits until the object is signalled (a process: has ended) or the time has passed.
PLATFORM_WINAPI_IMPORT DWORD PLATFORM_WINAPI_CALL WaitForSingleObject(HANDLE object,
                                                                      DWORD milliseconds);
/// The exit code of an ended process.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL GetExitCodeProcess(HANDLE process,
                                                                    DWORD* exitCode);

// shell32: starting a program through the shell ("runas" asks for administrator rights). In the
// Windows build shell32 is loaded at the first call (platform/win32/on_demand.cpp).
#if defined(_WIN32)
namespace win32_on_demand {
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info);
}  // namespace win32_on_demand
/// Starts what info names; nonzero on success, else GetLastError says why (ERROR_CANCELLED when
/// the user declined the elevation prompt).
inline BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    return win32_on_demand::ShellExecuteExA(info);
}
#else
/// Starts what info names; nonzero on success, else GetLastError says why (ERROR_CANCELLED when
/// the user declined the elevation prompt).
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL ShellExecuteExA(SHELLEXECUTEINFOA* info);
#endif

// user32: windows, device contexts and the pointer.
/// The desktop window.
PLATFORM_WINAPI_IMPORT HWND PLATFORM_WINAPI_CALL GetDesktopWindow();
/// A device context for the whole window, frame included.
PLATFORM_WINAPI_IMPORT HDC PLATFORM_WINAPI_CALL GetWindowDC(HWND window);
/// A device context for the window's client area.
PLATFORM_WINAPI_IMPORT HDC PLATFORM_WINAPI_CALL GetDC(HWND window);
/// Gives back a device context taken with GetDC or GetWindowDC.
PLATFORM_WINAPI_IMPORT int PLATFORM_WINAPI_CALL ReleaseDC(HWND window, HDC dc);
/// True while the window exists and is shown.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL IsWindowVisible(HWND window);
/// GetWindowLongA's index of the window's style.
constexpr int GWL_STYLE = -16;
/// The style flag of a window that is shown (its parents may still hide it).
constexpr LONG WS_VISIBLE = 0x10000000L;
/// One of the window's values (GWL_STYLE: its style); 0 when there is no such window.
PLATFORM_WINAPI_IMPORT LONG PLATFORM_WINAPI_CALL GetWindowLongA(HWND window, int index);
/// True when the handle names an existing window.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL IsWindow(HWND window);
/// The window's rectangle in screen coordinates.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL GetWindowRect(HWND window, LPRECT rect);
/// Shows (true) or hides (false) the pointer; returns the new display count.
PLATFORM_WINAPI_IMPORT int PLATFORM_WINAPI_CALL ShowCursor(BOOL show);
/// Sets a system-wide parameter.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL SystemParametersInfoA(UINT action, UINT param,
                                                                       PVOID data, UINT flags);

// gdi32: pixel copies.
#if defined(_WIN32)
namespace win32_gdi {
/// gdi32's BitBlt, except that a plain copy between two bitmaps of the program is done in
/// memory (platform/win32/block_copy.cpp).
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD operation);
}  // namespace win32_gdi
/// Copies a rectangle of pixels between device contexts, clipped to both surfaces.
inline BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                   int sourceY, DWORD operation) {
    return win32_gdi::BitBlt(target, x, y, width, height, source, sourceX, sourceY, operation);
}
#else
/// Copies a rectangle of pixels between device contexts, clipped to both surfaces.
PLATFORM_WINAPI_IMPORT BOOL PLATFORM_WINAPI_CALL BitBlt(HDC target, int x, int y, int width,
                                                        int height, HDC source, int sourceX,
                                                        int sourceY, DWORD operation);
#endif
