// Shows a line of text in a window the way a form draws it: a fixed-size captioned window with
// a white client area of a given size, and the text drawn with TextOut at a given client point in
// a given font. The end-to-end tests screenshot it as the reference for what a window of the
// program under test should look like where it draws text itself (no control holds that text).
// Usage: text_window <caption> <client width> <client height> <font face> <font height>
//                    <x> <y> <text>
// Ends when the window is closed.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

struct Settings {
    std::string face;
    int fontHeight = 0;
    int x = 0;
    int y = 0;
    std::string text;
};

Settings settings;

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            HFONT font = CreateFontA(settings.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, DEFAULT_PITCH, settings.face.c_str());
            HGDIOBJ old = SelectObject(dc, font);
            SetBkColor(dc, RGB(255, 255, 255));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            TextOutA(dc, settings.x, settings.y, settings.text.c_str(),
                     static_cast<int>(settings.text.size()));
            SelectObject(dc, old);
            DeleteObject(font);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 9) {
        return 2;
    }
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    settings = {argv[4], std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), argv[8]};

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "E2ETextWindow";
    RegisterClassA(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, style, FALSE);
    const int outerWidth = frame.right - frame.left;
    const int outerHeight = frame.bottom - frame.top;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, argv[1], style,
                                  (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2,
                                  (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2, outerWidth,
                                  outerHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
