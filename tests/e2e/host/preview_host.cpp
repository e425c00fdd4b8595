// A stand-in for the system's display settings: a top-level window with a small child window,
// the preview area, whose handle it prints (decimal, one line) for the program under test to be
// started with "/p <handle>". Keys pressed in the window act on the child:
//   H hides it, S shows it, D destroys it.
// Usage: preview_host [<child width> <child height> [hidden]]   (default 152 112, shown)
//
// A second mode, "preview_host paint <handle>", copies a green bitmap into the client area of
// another process's window through GetDC and BitBlt, as the preview copies its picture, until
// that window is hidden: it shows whether such drawing reaches the screen at all.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

HWND child = nullptr;

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == 'H')
                ShowWindow(child, SW_HIDE);
            if (wParam == 'S')
                ShowWindow(child, SW_SHOW);
            if (wParam == 'D')
                DestroyWindow(child);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

HWND CreateWindowOfClass(const char* className, WNDPROC procedure, HBRUSH background, DWORD style,
                         int x, int y, int width, int height, HWND parent) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, className, style, x, y, width, height, parent, nullptr,
                           windowClass.hInstance, nullptr);
}

}  // namespace

int Paint(HWND window) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT whole = {0, 0, 400, 300};
    FillRect(memory, &whole, green);
    while (IsWindowVisible(window)) {
        RECT area;
        GetClientRect(window, &area);
        HDC dc = GetDC(window);
        BitBlt(dc, 0, 0, area.right, area.bottom, memory, 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        Sleep(50);
    }
    DeleteObject(green);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "paint") == 0) {
        const auto handle = static_cast<UINT_PTR>(std::strtoull(argv[2], nullptr, 10));
        return Paint(reinterpret_cast<HWND>(handle));
    }
    const int childWidth = argc > 2 ? std::atoi(argv[1]) : 152;
    const int childHeight = argc > 2 ? std::atoi(argv[2]) : 112;
    const bool hidden = argc > 3 && std::strcmp(argv[3], "hidden") == 0;

    // The host's own colour, grey, so that anything the preview draws outside the child shows.
    HWND host = CreateWindowOfClass("E2EPreviewHost", HostProcedure,
                                    static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)),
                                    WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr);
    // The preview area: white until something draws in it.
    child = CreateWindowOfClass(
            "E2EPreviewArea", DefWindowProcA, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
            WS_CHILD | (hidden ? 0 : WS_VISIBLE), 40, 30, childWidth, childHeight, host);
    SetForegroundWindow(host);
    SetFocus(host);
    std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(child)));
    std::fflush(stdout);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
