// Lists the top-level windows of the running Wine session, one line per window followed by one
// line per child window, so the end-to-end tests can read what a window shows as text (a message
// box's message, an edit box's contents) instead of guessing it from pixels.
// Console program; output lines, tab-separated:
//   window <hwnd> <pid> <visible 0/1> <window rect> <client rect> <class> <text> <program>
//   child  <hwnd> <parent hwnd> <visible 0/1> <window rect> <client rect> <class> <text>
// where <program> is the full Windows path of the process that owns the window, in UTF-8 (a
// folder may be named in any script; the other texts are in the system's code page); then one line
//   cursor <showing 0/1> <x> <y>
// for the pointer as the foreground window's thread has it (shown or hidden by ShowCursor), and
//   monitor <bounds rect> <work area rect> <primary 0/1>
// for each monitor of the desktop.
// A rect is four fields, left top right bottom, in screen coordinates, right and bottom
// exclusive. Tabs, line breaks and backslashes in texts are written as \t, \n, \r and \\.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Escaped(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += *c;
        }
    }
    return out;
}

// The text of a window of another process: WM_GETTEXT is marshalled across processes, unlike
// GetWindowText on a child control. A hung window gives an empty text rather than a stuck test.
std::string TextOf(HWND window) {
    char text[4096] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text[sizeof text - 1] = '\0';
    return Escaped(text);
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return Escaped(name);
}

std::string ProgramOf(DWORD pid) {
    wchar_t path[MAX_PATH * 2] = {};
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process != nullptr) {
        DWORD size = MAX_PATH * 2;
        QueryFullProcessImageNameW(process, 0, path, &size);
        CloseHandle(process);
    }
    char utf8[MAX_PATH * 8] = {};
    WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8, sizeof utf8, nullptr, nullptr);
    return Escaped(utf8);
}

void Print(const char* kind, HWND window, unsigned long long owner, const std::string& program) {
    RECT r = {};
    GetWindowRect(window, &r);
    RECT c = {};
    GetClientRect(window, &c);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    std::printf("%s\t%llu\t%llu\t%d\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%s\t%s\t%s\n", kind,
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)), owner,
                IsWindowVisible(window) ? 1 : 0, r.left, r.top, r.right, r.bottom, origin.x,
                origin.y, origin.x + c.right, origin.y + c.bottom, ClassOf(window).c_str(),
                TextOf(window).c_str(), program.c_str());
}

BOOL CALLBACK OnChild(HWND child, LPARAM parent) {
    Print("child", child, static_cast<unsigned long long>(parent), "");
    return TRUE;
}

BOOL CALLBACK OnMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& b = info.rcMonitor;
        const RECT& w = info.rcWork;
        std::printf("monitor\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%d\n", b.left, b.top, b.right,
                    b.bottom, w.left, w.top, w.right, w.bottom,
                    (info.dwFlags & MONITORINFOF_PRIMARY) != 0 ? 1 : 0);
    }
    return TRUE;
}

BOOL CALLBACK OnTopLevel(HWND window, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    Print("window", window, pid, ProgramOf(pid));
    EnumChildWindows(window, OnChild, static_cast<LPARAM>(reinterpret_cast<UINT_PTR>(window)));
    return TRUE;
}

}  // namespace

int main() {
    EnumWindows(OnTopLevel, 0);
    CURSORINFO cursor = {};
    cursor.cbSize = sizeof cursor;
    GetCursorInfo(&cursor);
    std::printf("cursor\t%d\t%ld\t%ld\n", (cursor.flags & CURSOR_SHOWING) != 0 ? 1 : 0,
                cursor.ptScreenPos.x, cursor.ptScreenPos.y);
    EnumDisplayMonitors(nullptr, nullptr, OnMonitor, 0);
    std::fflush(stdout);
    return 0;
}
