// A stand-in for the display settings' preview area, for measuring the preview.
//
//   preview_host hold <file>
//       A top-level window with a 152 by 112 child; writes the child's handle, in decimal, to
//       the file and runs until closed (the preview's processor time is measured meanwhile).
//   preview_host release <saver> <file> <runs>
//       Runs times: makes a fresh preview area, starts "<saver> /p <handle>", waits until the
//       single-instance marker exists and the preview has drawn for a second, then hides the
//       area (destroys it in the later half of the runs) and times how long the marker can
//       still be opened. Writes one line per run, "hide <ms>" or "destroy <ms>", to the file.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const kMarker = "SimpleSaverSemaphore";

LRESULT CALLBACK HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateHost(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "PreviewHost";
    RegisterClassA(&windowClass);
    return CreateWindowA("PreviewHost", "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                         400, 300, nullptr, nullptr, instance, nullptr);
}

HWND CreateArea(HWND host, HINSTANCE instance) {
    return CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 40, 40, 152, 112, host, nullptr,
                         instance, nullptr);
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool MarkerHeld() {
    HANDLE marker = OpenSemaphoreA(SYNCHRONIZE, FALSE, kMarker);
    if (marker == nullptr)
        return false;
    CloseHandle(marker);
    return true;
}

double Milliseconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

/// Waits up to timeout milliseconds, pumping the host's messages, until done() holds.
template <class Condition>
bool WaitFor(Condition done, double timeout) {
    const double start = Milliseconds();
    while (!done()) {
        if (Milliseconds() - start > timeout)
            return false;
        Pump();
        Sleep(1);
    }
    return true;
}

int Hold(const char* file, HINSTANCE instance) {
    HWND host = CreateHost(instance);
    HWND area = host != nullptr ? CreateArea(host, instance) : nullptr;
    if (area == nullptr)
        return 1;
    FILE* out = std::fopen(file, "w");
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

int Release(const char* saver, const char* file, int runs, HINSTANCE instance) {
    HWND host = CreateHost(instance);
    FILE* out = std::fopen(file, "w");
    if (host == nullptr || out == nullptr)
        return 1;
    for (int run = 0; run < runs; ++run) {
        const bool destroy = run >= (runs + 1) / 2;
        HWND area = CreateArea(host, instance);
        char commandLine[MAX_PATH + 64];
        std::snprintf(commandLine, sizeof commandLine, "\"%s\" /p %ld", saver,
                      static_cast<long>(reinterpret_cast<LONG_PTR>(area)));
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (area == nullptr || !CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0,
                                               nullptr, nullptr, &startup, &process)) {
            std::fprintf(out, "error: the preview could not be started\n");
            return 1;
        }
        if (!WaitFor(MarkerHeld, 20000)) {
            std::fprintf(out, "error: the preview never held the marker\n");
            return 1;
        }
        WaitFor([] { return false; }, 1000);  // let it draw for a second
        const double start = Milliseconds();
        if (destroy) {
            DestroyWindow(area);
        } else {
            ShowWindow(area, SW_HIDE);
        }
        while (MarkerHeld() && Milliseconds() - start < 5000) {
        }
        const double released = Milliseconds() - start;
        std::fprintf(out, "%s %.1f\n", destroy ? "destroy" : "hide", released);
        std::fflush(out);
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (!destroy)
            DestroyWindow(area);
        Pump();
    }
    std::fclose(out);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc == 3 && std::strcmp(__argv[1], "hold") == 0)
        return Hold(__argv[2], instance);
    if (__argc == 5 && std::strcmp(__argv[1], "release") == 0)
        return Release(__argv[2], __argv[3], std::atoi(__argv[4]), instance);
    return 2;
}
