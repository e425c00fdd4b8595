// A stand-in for the display settings' preview area, for measuring the preview:
// a top-level window with a 152 by 112 child. Writes the child's handle, in
// decimal, to the file named by its one argument and runs until closed.
#include <windows.h>

#include <cstdio>

namespace {

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "PreviewHost";
    RegisterClassA(&windowClass);
    HWND host = CreateWindowA("PreviewHost", "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                              100, 400, 300, nullptr, nullptr, instance, nullptr);
    HWND area = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 40, 40, 152, 112, host, nullptr,
                              instance, nullptr);
    if (host == nullptr || area == nullptr)
        return 1;
    FILE* out = std::fopen(commandLine, "w");
    if (out == nullptr)
        return 1;
    std::fprintf(out, "%ld\n", static_cast<long>(reinterpret_cast<LONG_PTR>(area)));
    std::fclose(out);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
