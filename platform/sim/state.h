// The simulated machine's inner state and the helpers the sim backend's files
// share. Only platform/sim/*.cpp include this; tests use machine.h.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms.h"
#include "platform/sim/machine.h"

/// A windowed control's backend state (shared by the form and the controls).
struct TWinControl::Native {
    HWND window = nullptr;
    bool wantsFocus = false;    // SetFocus before the window existed
    bool hasSavedText = false;  // the window was destroyed; its text is kept
    std::string savedText;
};

namespace sim {

/// Pixels 0x00RRGGBB, rows top to bottom.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    void Reset(int newWidth, int newHeight, std::uint32_t fill);
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }
};

enum class WindowKind { Desktop, Form, Child, Host };
enum class ChildKind { None, Edit, Button };

struct WindowState {
    HWND handle = nullptr;
    WindowKind kind = WindowKind::Host;
    ChildKind childKind = ChildKind::None;
    TForm* form = nullptr;           // Form
    TWinControl* control = nullptr;  // Child
    HWND parent = nullptr;           // Child
    TRect rect;    // top-level: screen coordinates; child: its parent's client coordinates
    TRect client;  // the same for the client area
    bool visible = false;
    bool framed = false;
    bool maximized = false;
    bool topmost = false;  // stays above the windows that are not
    std::string text;      // caption or edit text
    std::uint32_t fill = kHostColour;
    bool hasInvalid = false;
    TRect invalid;  // client coordinates
    std::uint64_t invalidSerial = 0;
    std::uint64_t z = 0;      // larger is above
    std::uint64_t order = 0;  // creation order
    HWND focus = nullptr;     // a form's focused child
    bool leftDown = false;    // left button went down here
};

struct DeviceContext {
    DcKind kind = DcKind::None;
    HWND window = nullptr;
    std::shared_ptr<PixelBuffer> bitmap;  // Memory
    const void* owner = nullptr;          // the canvas that owns it, if any
    TGraphic* graphic = nullptr;          // Memory: the bitmap it draws into
    bool fromGetDC = false;               // handed out by GetDC / GetWindowDC
    bool released = false;
    bool hasClip = false;
    TRect clip;  // DC coordinates (a paint's area)
};

/// Where a device context's pixels are: DC point (x, y) is buffer pixel
/// (x + originX, y + originY); only DC points inside clip may be touched.
struct Surface {
    PixelBuffer* buffer = nullptr;
    int originX = 0;
    int originY = 0;
    TRect clip;
    bool Usable() const {
        return buffer != nullptr && clip.Left < clip.Right && clip.Top < clip.Bottom;
    }
};

struct QueuedMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    TShiftState shift = 0;
    bool recordResult = false;
    bool toFocus = false;  // keyboard input: goes to the focus window when it is taken
    int timerId = 0;
};

struct TimerState {
    TTimer* timer = nullptr;
    std::uint32_t interval = 0;
    std::uint64_t nextDue = 0;
    bool pending = false;
    std::uint64_t pendingDue = 0;
};

struct RegistryKey {
    std::string name;
    std::map<std::string, std::pair<std::string, RegistryValue>>
            values;  // upper-case name -> (name, value)
    std::map<std::string, std::unique_ptr<RegistryKey>> subkeys;  // upper-case name
    bool readOnly = false;
    bool denied = false;
};

struct FileEntry {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

struct NamedObject {
    int handles = 0;
    bool heldElsewhere = false;
};

/// A found resource; it keeps its bytes even when the test replaces or removes the resource.
struct ResourceHandle {
    std::string name;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

/// Thrown by backend::EndProcess; RunProgram catches it. Not an Exception, so the program's
/// handlers let it pass.
struct ProcessExit {
    int code;
};
/// Thrown when the machine stops the program (time limit, nothing to wait for).
struct MachineStop {
    RunEnd reason;
};

struct Machine::State {
    MachineConfig config;
    std::unique_ptr<TApplication> application;
    std::unique_ptr<TScreen> screen;
    // The monitors, the primary first, and the framebuffer that holds their hull: the screen
    // point (x, y) is the framebuffer's pixel (x - desktopRect.Left, y - desktopRect.Top).
    std::vector<TMonitor> monitors;
    std::vector<MonitorConfig> otherMonitors;      // as last laid out
    std::map<HMONITOR, int> monitorPixelsPerInch;  // each monitor's resolution, by its handle
    TRect desktopRect;
    PixelBuffer framebuffer;

    // Clock and run.
    std::uint64_t now = 0;
    std::uint64_t timeLimit = 60000;
    std::uint64_t pumpCost = 1;
    RunEnd runEnd = RunEnd::NotRun;
    int exitCode = -1;
    bool running = false;

    // Windows and device contexts.
    std::map<std::uintptr_t, WindowState> windows;
    HWND desktop = nullptr;
    HWND active = nullptr;
    bool otherApplicationActive = false;  // set by DeactivateApplication
    std::uint64_t zCounter = 0;
    std::uint64_t orderCounter = 0;
    std::map<std::uintptr_t, DeviceContext> dcs;

    // Messages, timers, the world's scheduled events.
    std::deque<QueuedMessage> queue;
    std::map<int, TimerState> timers;
    int timerLimit = 16;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::function<void()>> world;
    std::uint64_t worldSequence = 0;
    TShiftState currentShift = 0;  // shift state of the message being dispatched
    TShiftState buttons = 0;       // mouse buttons held now

    // Registry: the user's hive, and the administrator's, which an elevated process of another
    // account writes to.
    RegistryKey hive;
    RegistryKey administratorHive;
    bool cannotCreateKeys = false;

    // Files.
    std::map<std::string, FileEntry> files;  // normalised upper-case path
    std::set<std::string> directories;       // normalised upper-case path
    std::set<std::string> readOnlyDirectories;
    std::set<std::string> adminOnlyDirectories;
    bool screenSaverActive = false;
    bool screenSaverActiveSaved = false;

    // The DLL search: SetDefaultDllDirectories's flags (0: the standard order, the program's own
    // folder first), and the DLLs loaded by name so far (each is loaded once).
    DWORD defaultDllDirectories = 0;
    std::set<std::string> loadedLibraries;         // lower-case file names
    std::map<std::string, HMODULE> moduleHandles;  // lower-case file name: its handle

    // Kernel objects.
    std::map<std::string, NamedObject> namedObjects;  // case-sensitive names
    std::map<std::uintptr_t, std::string> kernelHandles;
    bool semaphoreCreationFails = false;
    // Rights: the running process's token, and how a request for administrator rights goes.
    bool elevated = false;
    bool overTheShoulder =
            false;  // elevated as another account: its registry is the administrator's
    ElevationAnswer elevationAnswer = ElevationAnswer::Declined;
    std::function<DWORD()> elevatedProgram;
    std::map<std::uintptr_t, DWORD> processExitCodes;  // ended processes, by handle
    DWORD lastError = 0;

    // Resources.
    // The module's JPEG resources by upper-case name: only those the test added.
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> resources;
    std::vector<ResourceHandle> resourceHandles;

    int cursorCount = 0;
    Recorder recorder;
};

/// The framework's bitmaps and canvases alive now in the whole test process (some outlive the
/// machine they were made on, as they outlive the program on Windows).
struct LiveDrawingObjects {
    int bitmaps = 0;
    int canvases = 0;
};
LiveDrawingObjects& LiveDrawing();

/// The state of the one machine.
Machine::State& State();
/// False once the machine is gone (at the end of the test process): objects of the program
/// that outlive it then leave it alone.
bool MachineAlive();

/// Fake handle values: unique on one machine, the same sequence after every Reset (so a test
/// can learn a handle on one fresh machine and expect it on the next).
std::uintptr_t NextHandleValue();

// --- Geometry (drawing.cpp) ---
TRect Intersect(const TRect& a, const TRect& b);
bool IsEmpty(const TRect& r);
TRect Union(const TRect& a, const TRect& b);
TRect Offset(const TRect& r, int dx, int dy);
bool Contains(const TRect& r, int x, int y);
/// A plain colour as a pixel; system colours as the classic scheme shows them.
std::uint32_t ColourToPixel(TColor colour);

// --- Drawing on surfaces (drawing.cpp); rectangles in DC coordinates ---
void FillArea(const Surface& surface, const TRect& area, std::uint32_t colour);
/// The pixels a GDI block call (PatBlt, FillRect) covers for a rectangle as given: an inverted
/// side covers the pixels from its start back, start included.
TRect GdiBlock(const TRect& rect);
/// A line from (x0, y0) to (x1, y1), the end point not painted.
void DrawLine(const Surface& surface, int x0, int y0, int x1, int y1, std::uint32_t colour);
/// BitBlt SRCCOPY: only pixels inside both surfaces' clips are copied.
void CopyBlock(const Surface& dest, int x, int y, int width, int height, const Surface& source,
               int sourceX, int sourceY);
/// StretchBlt: nearest pixel, mirrored where the signs of the extents differ.
void StretchCopy(const Surface& dest, const TRect& destRect, const Surface& source,
                 const TRect& sourceRect);
/// Copies the pixels with their top-left corner at (x, y), clipped to the surface.
void CopyPixels(const Surface& dest, int x, int y, const PixelView& pixels);
/// Text as boxes: each character a cell of |height| by (|height| + 1) / 2 pixels in the brush
/// colour with a box one pixel inside it in the font colour (spaces stay empty). Returns the
/// cells' rectangle.
TRect DrawTextBoxes(const Surface& surface, int x, int y, const std::string& text, int fontHeight,
                    std::uint32_t fontColour, std::uint32_t brushColour);
int TextCellWidth(int fontHeight);
int TextCellHeight(int fontHeight);

// --- Screen (screen.cpp) ---
/// The primary monitor's rectangle: 0, 0 to its size.
TRect PrimaryRect();
/// Lays the monitors out anew (the primary at 0, 0 with this size) and fills the whole
/// framebuffer with the desktop colour; shows no window.
void LayOutMonitors(int primaryWidth, int primaryHeight, const std::vector<MonitorConfig>& others);
/// A surface over the framebuffer in screen coordinates, clipped to area and the screen.
Surface ScreenSurface(const TRect& screenArea);

// --- Windows (windows.cpp) ---
WindowState* FindWindowState(HWND window);
/// True when a is above b: a window on top is above every other, else the later raised.
bool IsAbove(const WindowState& a, const WindowState& b);
HWND AddWindow(WindowState window);
/// Windows loads the DLL by name for the program (once per process), searching the folders that
/// SetDefaultDllDirectories left; recorded in libraryLoads.
void LoadLibraryByName(const std::string& name);
/// Screen rectangle of a window and of its client area (children included).
TRect WindowScreenRect(const WindowState& window);
TRect ClientScreenRect(const WindowState& window);
/// Shown, and every parent shown.
bool IsShown(const WindowState& window);
/// Brings a top-level window above the others.
void RaiseWindow(WindowState& window);
void SetWindowVisible(HWND window, bool visible);
/// Moves a top-level window to a new window rectangle and client rectangle (screen coordinates).
void MoveWindowTo(HWND window, const TRect& rect, const TRect& client);
/// Destroys a window and its children (the screen shows what lay below).
void DestroyWindowTree(HWND window);
/// Marks part of a form's client area (client coordinates) for the next WM_PAINT.
void InvalidateClient(WindowState& window, const TRect& area);
/// The screen area no longer covered: the desktop shows, and the windows there repaint.
void Expose(const TRect& screenArea);
/// Draws the frame and caption of a bordered top-level window.
void DrawFrame(const WindowState& window);
/// The topmost shown window at a screen point (a child when one lies there), or null.
HWND WindowAt(int x, int y);
/// Makes a window of the program active: WM_ACTIVATE through the queue.
void Activate(HWND window);
/// Paints the child windows of a form inside area (client coordinates) onto the screen.
void PaintChildren(const WindowState& form, const TRect& area);
void PaintChild(const WindowState& child);

// --- Device contexts (windows.cpp) ---
HDC AddDc(DeviceContext dc);
DeviceContext* FindDc(HDC dc);
void RemoveDc(HDC dc);
DcKind KindOf(HDC dc);
/// Where a device context draws now (clip empty when nothing can be drawn).
Surface SurfaceOf(HDC dc);

// --- Queue, timers, clock (message_queue.cpp) ---
void Post(const QueuedMessage& message);
/// Moves the clock forward to time, running the world's events on the way.
void AdvanceTo(std::uint64_t time);
/// Runs the world's events that are due now.
void RunDueWorldEvents();
/// Takes the next message: posted and input first, then paint, then timers.
bool TakeMessage(QueuedMessage& message);
/// True when TakeMessage would find a message now.
bool MessageWaiting();
void DispatchMessage(const QueuedMessage& message);
/// Time of the next world event or timer expiry; false when there is none.
bool NextEventTime(std::uint64_t& time);
[[noreturn]] void StopProgram(RunEnd reason);
int StartTimer(TTimer* timer, std::uint32_t interval);
void StopTimer(int id);
/// Delivers a message to a form's window at once (SendMessage) and returns its result.
LRESULT SendToForm(WindowState& window, UINT message, WPARAM wParam, LPARAM lParam);

// --- Input (input.cpp) ---
/// Where keyboard input goes now: the focus window of the active window, or null.
HWND KeyboardFocus();

// --- Child windows (controls.cpp) ---
void HandleChildMessage(WindowState& child, const QueuedMessage& message);

// --- Files (files.cpp) ---
/// The full, normalised path of a Windows path (relative paths against the current directory).
std::string FullPath(const std::string& path);
std::string UpperKey(const std::string& text);
/// The directory part of a full path ("C:\\" for a file in a drive's root).
std::string ParentDirectory(const std::string& fullPath);
bool DirectoryExists(const std::string& fullPath);
/// Whether files may be created or replaced there by the running program (its rights included).
bool DirectoryWritable(const std::string& fullPath);
/// Sets key=value in [section] of the ini text, keeping every other line.
std::string SetIniValue(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value);

}  // namespace sim
