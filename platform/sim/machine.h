// The simulated machine that the sim backend runs the program on, as the unit
// tests see it: set it up (screen, registry, files, named objects, command
// line), schedule input and window changes at virtual times, run the program,
// and read back what happened (pixels, recorded calls, registry, files, exit).
//
// Everything is single-threaded and deterministic: time is a virtual clock in
// milliseconds that only Sleep, idle waits and message pumping advance.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/winapi.h"

class TForm;

namespace sim {

/// A monitor beside the primary one, in screen coordinates (the primary's top-left corner is
/// 0, 0) and physical pixels.
struct MonitorConfig {
    TRect bounds;
    TRect workArea;  // empty: the whole monitor
    int pixelsPerInch = 96;
};

/// How a fresh machine looks.
struct MachineConfig {
    int screenWidth = 1024;
    int screenHeight = 768;
    int pixelsPerInch = 96;
    /// The monitors beside the primary one (none: one monitor, the screen).
    std::vector<MonitorConfig> otherMonitors;
    std::string exePath = "C:\\Windows\\quorlix1.scr";
    std::string commandLine = "quorlix1.scr /s";
    std::string currentDirectory = "C:\\Saver";
    std::string windowsDirectory = "C:\\Windows";
    /// The loader takes LoadLibraryExA's LOAD_LIBRARY_SEARCH_ flags, and kernel32 exports
    /// SetDefaultDllDirectories and AddDllDirectory (false: Windows 7 without update KB2533623).
    bool loaderSearchFlags = true;
    /// UTC time of day at virtual time 0; it advances with the clock.
    std::uint32_t utcMillisecondsOfDay = 0;
};

/// The colour the screen shows where no window is (0x00RRGGBB).
constexpr std::uint32_t kDesktopColour = 0x3A6EA5;
/// The colour a host window made by CreateHostWindow is filled with.
constexpr std::uint32_t kHostColour = 0x202020;
/// Frame of bordered windows: the border on every side and the caption bar below the top border.
constexpr int kBorderThickness = 3;
constexpr int kCaptionHeight = 20;

/// Registry value types.
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;

/// Window messages the machine delivers (their Windows values).
constexpr UINT kWmActivate = 0x0006;
constexpr UINT kWmPaint = 0x000F;
constexpr UINT kWmDisplayChange = 0x007E;
constexpr UINT kWmKeyDown = 0x0100;
constexpr UINT kWmKeyUp = 0x0101;
constexpr UINT kWmChar = 0x0102;
constexpr UINT kWmSysKeyDown = 0x0104;
constexpr UINT kWmSysKeyUp = 0x0105;
constexpr UINT kWmTimer = 0x0113;
constexpr UINT kWmMouseMove = 0x0200;
constexpr UINT kWmLButtonDown = 0x0201;
constexpr UINT kWmLButtonUp = 0x0202;
constexpr UINT kWmRButtonDown = 0x0204;
constexpr UINT kWmRButtonUp = 0x0205;
constexpr UINT kWmMButtonDown = 0x0207;
constexpr UINT kWmMButtonUp = 0x0208;
/// The window went onto a monitor of another resolution: the new pixels per inch in both
/// halves of wParam, lParam a pointer to the proposed window rectangle (screen coordinates).
constexpr UINT kWmDpiChanged = 0x02E0;

/// Virtual key codes used by the machine's own keyboard handling.
constexpr WORD kVkBack = 0x08;
constexpr WORD kVkTab = 0x09;
constexpr WORD kVkReturn = 0x0D;
constexpr WORD kVkShift = 0x10;
constexpr WORD kVkControl = 0x11;
constexpr WORD kVkMenu = 0x12;  // Alt
constexpr WORD kVkSpace = 0x20;
constexpr WORD kVkF4 = 0x73;
constexpr WORD kVkF10 = 0x79;

enum class MouseButton { Left, Right, Middle };

/// What a device context draws on.
enum class DcKind {
    None,    // not a device context of the machine (or released)
    Client,  // a window's client area (GetDC, a form's canvas)
    Window,  // a whole window, frame included (GetWindowDC)
    Screen,  // the whole screen (the desktop window's DCs, GetDC(0))
    Memory,  // a bitmap's pixels
};

/// How the user answers the system's prompt for administrator rights.
enum class ElevationAnswer {
    Granted,               // an administrator consents: the program runs elevated as this user
    GrantedByAnotherUser,  // a standard user: an administrator signs in; it runs as that account
    Declined,              // the prompt is cancelled (ERROR_CANCELLED)
};

/// How the last RunProgram ended.
enum class RunEnd {
    NotRun,
    Exited,           // the program ended the process (Halt, the last-resort handler)
    TimeLimit,        // the virtual clock reached the time limit
    NothingToWaitFor  // the program waited with no message, timer or scheduled event left
};

// --- Recorded calls ---

struct LineRecord {
    std::uint64_t time;
    HDC dc;
    DcKind kind;
    HWND window;  // the window of a Client or Window DC, else null
    int fromX, fromY, toX, toY;
};
struct SleepRecord {
    std::uint64_t time;  // virtual time when the sleep began
    DWORD milliseconds;
};
struct CopyRectRecord {
    std::uint64_t time;
    HDC destDc;
    DcKind destKind;
    TRect dest;
    HDC sourceDc;
    DcKind sourceKind;
    TRect source;
};
struct BitBltRecord {
    std::uint64_t time;
    HDC destDc;
    int x, y, width, height;
    HDC sourceDc;
    int sourceX, sourceY;
    DWORD operation;
};
struct StretchDrawRecord {
    std::uint64_t time;
    HDC dc;
    TRect rect;
    int graphicWidth, graphicHeight;
};
struct TextRecord {
    std::uint64_t time;
    HDC dc;
    int x, y;
    std::string text;
    TRect box;                              // the pixels the text covers
    std::uint32_t fontColour, brushColour;  // 0x00RRGGBB
};
enum class PaintKind { Message, Explicit };
struct PaintRecord {
    std::uint64_t time;
    HWND window;
    TRect area;  // client coordinates, clipped to the client area
    PaintKind kind;
};
struct MessageBoxRecord {
    std::uint64_t time;
    std::string text;
    std::string caption;
    bool stopIcon;
};
struct SystemParametersRecord {
    std::uint64_t time;
    UINT action, param;
    bool dataWasNull;
    UINT flags;
};
struct CursorRecord {
    std::uint64_t time;
    bool show;
    int displayCount;  // the count after the call
};
struct ReleaseDcRecord {
    std::uint64_t time;
    HWND window;
    HDC dc;
    int result;
};
enum class TimerAction { Start, Stop, Event };
struct TimerRecord {
    std::uint64_t time;
    const void* timer;  // the TTimer
    TimerAction action;
    std::uint32_t interval;
};
/// A window message that a test injected, with the result the window left.
struct DispatchRecord {
    std::uint64_t time;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    bool delivered;  // false when no window of the program took it
};
/// timeBeginPeriod (raised) or timeEndPeriod (released), with the period asked for.
struct TimerResolutionRecord {
    std::uint64_t time;
    bool raised;
    UINT period;
};
struct ResourceRecord {
    std::uint64_t time;
    std::string call;  // "FindResourceA", "LoadResource", "LockResource", "SizeofResource",
                       // "FreeResource"
    std::string name;
    bool succeeded;
};

/// A request to start a program through the shell (ShellExecuteExA).
struct ShellExecuteRecord {
    std::uint64_t time;
    std::string verb;
    std::string file;
    std::string parameters;
    int show;
    bool started;
};

/// A DLL that Windows loads by name for the program while it runs (the theming library with the
/// process's first window), and whether that search still began in the program's own folder.
struct LibraryLoadRecord {
    std::uint64_t time;
    std::string name;  // as asked for: a file name, or a full path
    bool programFolderSearched;
    DWORD flags = 0;  // LoadLibraryExA's (0 for a load that Windows made for the program)
};
/// SetDefaultDllDirectories, with the DLLs loaded by name before it.
struct DllDirectoriesRecord {
    std::uint64_t time;
    DWORD flags;
    bool accepted;
    std::size_t libraryLoadsBefore;
};

/// What the program holds alive at one moment; a soak compares two readings.
struct LiveObjects {
    int windows = 0;  // the program's windows: forms and their controls
    int bitmaps = 0;
    int canvases = 0;
    int deviceContexts = 0;
    int timers = 0;
    bool operator==(const LiveObjects& other) const {
        return windows == other.windows && bitmaps == other.bitmaps && canvases == other.canvases &&
               deviceContexts == other.deviceContexts && timers == other.timers;
    }
    bool operator!=(const LiveObjects& other) const { return !(*this == other); }
};

/// Everything the machine records while a program runs.
struct Recorder {
    bool recordLines = true;    // turn off for long runs; lineCount still counts
    bool recordBitBlts = true;  // turn off for long runs; bitBltCount still counts
    std::vector<LineRecord> lines;
    std::size_t lineCount = 0;
    std::vector<SleepRecord> sleeps;
    std::vector<SleepRecord> messageWaits;  // MsgWaitForMultipleObjects, with its longest wait
    std::vector<CopyRectRecord> copyRects;
    std::vector<BitBltRecord> bitBlts;
    std::size_t bitBltCount = 0;
    std::vector<StretchDrawRecord> stretchDraws;
    std::vector<TextRecord> texts;
    std::vector<PaintRecord> paints;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<SystemParametersRecord> systemParameters;
    std::vector<CursorRecord> cursor;
    std::vector<ReleaseDcRecord> releasedDcs;
    std::vector<TimerRecord> timers;
    std::vector<DispatchRecord> dispatches;
    std::vector<ResourceRecord> resources;
    std::vector<ShellExecuteRecord> shellExecutes;
    std::vector<TimerResolutionRecord> timerResolution;
    std::vector<LibraryLoadRecord> libraryLoads;
    std::vector<DllDirectoriesRecord> dllDirectories;
    /// WM_SYSCOMMAND SC_SCREENSAVE requests that reached the default handling (the system would
    /// start the screen saver).
    std::vector<std::uint64_t> screenSaverStarts;
    void Clear();
};

/// A window as the machine holds it.
struct WindowInfo {
    HWND handle;
    HWND parent;       // null for top-level windows
    TRect rect;        // screen coordinates, frame included
    TRect clientRect;  // screen coordinates
    bool visible;      // its own flag (IsWindowVisible also needs the parent shown)
    bool isHost;       // made by CreateHostWindow
    std::string text;  // caption, or an edit box's text
};

struct RegistryValue {
    std::uint32_t type;
    std::vector<std::uint8_t> data;
};

class Machine {
public:
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    /// Forgets everything and starts a fresh machine: screen, windows, queue, clock at 0,
    /// registry, files, named objects, resources, recorder; new Application and Screen objects.
    void Reset(const MachineConfig& config = MachineConfig());
    const MachineConfig& Config() const;

    // --- Running the program ---
    /// Runs entry as the process's main code inside the last-resort handler (an Exception
    /// escaping it: the "Application Error" box and exit code 1; a normal return: Halt(0)).
    /// Returns the exit code, or -1 when the machine stopped the program (HowRunEnded()).
    int RunProgram(const std::function<void()>& entry);
    int RunProgram(void (*entry)());
    RunEnd HowRunEnded() const;
    bool StoppedByTimeLimit() const { return HowRunEnded() == RunEnd::TimeLimit; }
    /// The exit code of the last run that ended the process, or -1.
    int ExitCode() const;

    // --- Virtual clock ---
    std::uint64_t Now() const;
    /// The program is stopped when the clock would pass this time (default 60000 ms).
    void SetTimeLimit(std::uint64_t milliseconds);
    /// Virtual time that each pass of TApplication::ProcessMessages takes (default 1 ms), so that
    /// a loop that only pumps messages still lets time and scheduled events move on.
    void SetProcessMessagesCost(std::uint64_t milliseconds);
    /// Runs action when the clock reaches time (at once, in order, if that time has passed). The
    /// action stands for the world outside the program: it may change windows, the screen size,
    /// the registry or files, and post input; it runs wherever the program is (also in a Sleep).
    void At(std::uint64_t time, std::function<void()> action);

    // --- Input, scheduled at virtual times (screen coordinates) ---
    void PostMouseMove(std::uint64_t time, int x, int y, TShiftState shift = 0);
    void PostMouseDown(std::uint64_t time, int x, int y, MouseButton button = MouseButton::Left);
    void PostMouseUp(std::uint64_t time, int x, int y, MouseButton button = MouseButton::Left);
    /// Button down and up at one point.
    void PostClick(std::uint64_t time, int x, int y, MouseButton button = MouseButton::Left);
    /// A key press to the focus window of the active window. Alt (kVkMenu), F10 and any key with
    /// Alt held (TShiftFlag::Alt in shift) arrive as system keys.
    void PostKeyDown(std::uint64_t time, WORD key, TShiftState shift = 0);
    /// A typed character to the focus window (an edit box appends it; backspace deletes).
    void PostChar(std::uint64_t time, char character);
    /// Any message to a window, e.g. WM_CLOSE; the result is recorded (Recorder::dispatches).
    void PostWindowMessage(std::uint64_t time, HWND window, UINT message, WPARAM wParam = 0,
                           LPARAM lParam = 0);
    void PostClose(std::uint64_t time, HWND window) { PostWindowMessage(time, window, WM_CLOSE); }
    void PostSysCommand(std::uint64_t time, HWND window, WPARAM command) {
        PostWindowMessage(time, window, WM_SYSCOMMAND, command);
    }
    /// Sends WM_SYSCOMMAND to a form's window at once and returns the result its Dispatch left
    /// (like SendMessage). Use it while no program runs, or from an At action while it waits.
    LRESULT SendSysCommand(HWND window, WPARAM command);
    /// Another application becomes active: the active window gets WM_ACTIVATE (inactive).
    void DeactivateApplication();
    /// Activates a window of the program (WM_ACTIVATE through the queue).
    void ActivateWindow(HWND window);

    // --- Screen ---
    /// Changes the primary screen's size now: the screen shows the desktop again, maximised
    /// windows follow the new size, every window is repainted, every form gets WM_DISPLAYCHANGE.
    void SetScreenSize(int width, int height);
    /// Changes the monitors beside the primary one now (plugged in, out or moved), as
    /// SetScreenSize changes the primary.
    void SetOtherMonitors(const std::vector<MonitorConfig>& monitors);
    /// The smallest rectangle that holds every monitor: the screen's pixels that Pixel reads.
    TRect DesktopRect() const;
    /// Screen coordinates; 0x00RRGGBB; 0 outside every monitor's rectangle's hull (DesktopRect).
    std::uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, std::uint32_t colour);
    /// Fills a rectangle of the screen, as another program drawing on the desktop would.
    void FillScreen(const TRect& area, std::uint32_t colour);
    /// Writes the screen as a binary PPM file (making its folder if needed).
    bool SaveScreen(const std::string& path) const;

    // --- Windows ---
    /// A window of another program (the preview's host), filled with kHostColour when shown.
    HWND CreateHostWindow(const TRect& screenRect, bool visible);
    void ShowHostWindow(HWND window, bool visible);
    void DestroyHostWindow(HWND window);
    std::optional<WindowInfo> Window(HWND window) const;
    /// The program's top-level windows that exist now, in the order they were made.
    std::vector<HWND> TopLevelWindows() const;
    /// The child windows (edit boxes, buttons) of a window.
    std::vector<HWND> ChildWindows(HWND parent) const;
    HWND ActiveWindow() const;
    HWND FocusWindow() const;
    /// Sets an edit box's text as the user would leave it.
    void SetEditText(HWND window, const std::string& text);

    // --- Registry (HKEY_CURRENT_USER; paths like "Software\\quorlix1", case-insensitive) ---
    void CreateRegistryKey(const std::string& path);
    bool RegistryKeyExists(const std::string& path) const;
    void SetRegistryValue(const std::string& path, const std::string& name, std::uint32_t type,
                          const std::vector<std::uint8_t>& data);
    void SetRegistryDword(const std::string& path, const std::string& name, std::uint32_t value);
    /// A REG_SZ value holding text and its terminating zero.
    void SetRegistryString(const std::string& path, const std::string& name,
                           const std::string& text);
    std::optional<RegistryValue> GetRegistryValue(const std::string& path,
                                                  const std::string& name) const;
    /// The value when it is a REG_DWORD of 4 bytes.
    std::optional<std::int32_t> RegistryDword(const std::string& path,
                                              const std::string& name) const;
    /// Full access to the key is refused (read access allowed), so its values cannot be written.
    void SetRegistryKeyReadOnly(const std::string& path, bool readOnly);
    /// The key cannot be opened at all.
    void SetRegistryKeyDenied(const std::string& path, bool denied);
    /// No new key can be created anywhere in the hive.
    void SetRegistryCannotCreateKeys(bool cannot);

    // --- Files (full Windows paths, case-insensitive) ---
    void AddFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
    void AddTextFile(const std::string& path, const std::string& text);
    bool FileExists(const std::string& path) const;
    std::optional<std::vector<std::uint8_t>> FileBytes(const std::string& path) const;
    std::optional<std::string> FileText(const std::string& path) const;
    void RemoveFile(const std::string& path);
    void AddDirectory(const std::string& path);
    /// Files in the directory cannot be created or replaced.
    void SetDirectoryReadOnly(const std::string& path, bool readOnly);
    /// Files in the directory can be created or replaced only with administrator rights (the
    /// Windows folder of a machine with User Account Control).
    void SetDirectoryAdminOnly(const std::string& path, bool adminOnly);
    /// The value of key in [section] of an ini file (full path), as WritePrivateProfileStringA
    /// writes it; the section and key match without regard to case.
    std::optional<std::string> IniValue(const std::string& path, const std::string& section,
                                        const std::string& key) const;
    /// SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE) state.
    bool ScreenSaverActive() const;
    bool ScreenSaverActiveSaved() const;  // with SPIF_UPDATEINIFILE

    // --- Named kernel objects ---
    /// Another process holds a semaphore of that name.
    void HoldSemaphoreElsewhere(const std::string& name);
    void ReleaseSemaphoreElsewhere(const std::string& name);
    bool NamedObjectExists(const std::string& name) const;
    /// CreateSemaphoreA fails (returns 0) while set.
    void SetSemaphoreCreationFails(bool fails);
    /// Kernel handles the program holds open now.
    int OpenKernelHandles() const;
    /// The program's windows, bitmaps, canvases, device contexts and timers alive now.
    LiveObjects CountLiveObjects() const;

    // --- Rights ---
    /// The program runs with administrator rights (an elevated token).
    void SetProcessElevated(bool elevated);
    /// How the prompt for administrator rights is answered (default: Declined).
    void SetElevationAnswer(ElevationAnswer answer);
    /// What a program started with "runas" does once the prompt is granted: it runs at once, with
    /// administrator rights (and, for GrantedByAnotherUser, the administrator's registry), and
    /// returns its exit code. Without one, the started program ends with exit code 0.
    void SetElevatedProgram(std::function<DWORD()> program);
    /// A value in the administrator's own registry (HKEY_CURRENT_USER of that account).
    std::optional<RegistryValue> AdministratorRegistryValue(const std::string& path,
                                                            const std::string& name) const;

    // --- Resources of the running module (a fresh machine has none) ---
    /// A resource of type "JPEG" with these bytes, found by name without regard to case;
    /// replaces one of that name.
    void AddResource(const std::string& name, const std::vector<std::uint8_t>& bytes);
    /// The resource cannot be found any more.
    void RemoveResource(const std::string& name);

    // --- Other limits ---
    /// How many timers the program may run at once before TTimer raises EOutOfResources.
    void SetTimerLimit(int timers);
    int ActiveTimers() const;
    /// ShowCursor's display count now (the pointer shows while it is 0 or more).
    int CursorDisplayCount() const;

    Recorder& recorder();
    const Recorder& recorder() const;

    struct State;
    State& state() { return *state_; }
    const State& state() const { return *state_; }

private:
    std::unique_ptr<State> state_;
};

/// The one machine.
Machine& machine();

}  // namespace sim
