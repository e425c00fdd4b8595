// The floor under the transitions' figures: a bare Win32 program of our own,
// with no platform layer, that makes the same system calls as one transition of
// the show, with the same arguments and the same sleeps, on a bare full-screen
// window. The wipes draw their segments with MoveToEx and LineTo on the window's
// device context; the dissolve goes through its steps naively, one gdi32 block
// copy at a time, a copy of the whole bitmap for each picture update and a
// stretched copy onto the window for each repaint. transition_bench starts it
// once per run, between runs of the show, so that both are timed under the same
// load.
//
//   replica.exe RESULTS fan|grid|sweep STEP [VARIANT...]
//   replica.exe RESULTS dissolve LEFT TOP WIDTH HEIGHT [VARIANT...]
//
// STEP is the show's RayStep (fan) or CellSize (grid); the dissolve's rectangle is where the
// show draws its picture. Variants change how the window is drawn on, not what is drawn (see
// Variant below). RESULTS gets one line: "MILLISECONDS CALLS", the wall time of the transition
// and how many drawing calls it made; or "error: ..." .
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Ways of drawing on the window that leave the drawing itself as it is.
struct Variant {
    bool ownDC = false;        // "owndc": a class with CS_OWNDC, as the show's forms have
    bool createdPen = false;   // "pen": a created black one-pixel pen instead of the stock one
    bool clipped = false;      // "clip": a clip region of the whole window selected
    bool flushEach = false;    // "flush": GdiFlush after every drawing call
    bool windowDCOnce = true;  // "getdc": the device context asked for around each pause instead
};

HWND window = nullptr;
std::uint64_t drawingCalls = 0;

double NowMilliseconds() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

/// Handles what is waiting, then lets the window settle on screen for settleMilliseconds.
void Settle(double settleMilliseconds) {
    const double end = NowMilliseconds() + settleMilliseconds;
    MSG message;
    while (NowMilliseconds() < end) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    }
}

bool OpenWindow(const Variant& variant) {
    WNDCLASSA windowClass = {};
    windowClass.style = variant.ownDC ? CS_OWNDC : 0;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = "TransitionReplica";
    if (RegisterClassA(&windowClass) == 0)
        return false;
    window = CreateWindowExA(WS_EX_TOPMOST, "TransitionReplica", "Replica", WS_POPUP | WS_VISIBLE,
                             0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                             nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr)
        return false;
    UpdateWindow(window);
    Settle(300);
    return true;
}

/// The window's device context, set up as the show's canvas sets its own up.
class WindowDC {
public:
    explicit WindowDC(const Variant& variant) : variant_(variant) { Open(); }
    ~WindowDC() { Close(); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC Handle() const { return dc_; }
    /// Around a pause, when the variant asks for the context anew each time.
    void Reopen() {
        if (variant_.windowDCOnce)
            return;
        Close();
        Open();
    }

private:
    void Open() {
        dc_ = GetDC(window);
        if (variant_.createdPen) {
            pen_ = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            SelectObject(dc_, pen_);
        } else {
            SelectObject(dc_, GetStockObject(BLACK_PEN));
        }
        SetROP2(dc_, R2_COPYPEN);
        if (variant_.clipped) {
            RECT client;
            GetClientRect(window, &client);
            HRGN region = CreateRectRgn(0, 0, client.right, client.bottom);
            SelectClipRgn(dc_, region);
            DeleteObject(region);
        }
    }
    void Close() {
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        if (pen_ != nullptr)
            DeleteObject(pen_);
        pen_ = nullptr;
        ReleaseDC(window, dc_);
    }

    const Variant& variant_;
    HDC dc_ = nullptr;
    HPEN pen_ = nullptr;
};

void Counted(const Variant& variant) {
    ++drawingCalls;
    if (variant.flushEach)
        GdiFlush();
}

void Segment(HDC dc, const Variant& variant, int fromX, int fromY, int toX, int toY) {
    MoveToEx(dc, fromX, fromY, nullptr);
    Counted(variant);
    LineTo(dc, toX, toY);
    Counted(variant);
}

void Pause(WindowDC& dc, DWORD milliseconds) {
    dc.Reopen();
    Sleep(milliseconds);
}

/// Half of value, rounded to nearest with ties to even, as the show computes the centre.
int HalfOf(int value) {
    return static_cast<int>(std::nearbyint(value * 0.5));
}

void Fan(WindowDC& dc, const Variant& variant, int rayStep) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    const int cx = HalfOf(width), cy = HalfOf(height), R = rayStep;
    const auto ray = [&](int x, int y) { Segment(dc.Handle(), variant, cx, cy, x, y); };
    for (int P = 0; P != rayStep + 1;) {
        ray(P - 1, -1);
        ray(P + R, -1);
        ray(P + 2 * R, -1);
        ray(P + 3 * R, -1);
        ray(P, height);
        ray(P + R, height);
        ray(P + 2 * R, height);
        ray(P + 3 * R, height);
        ray(-1, P);
        ray(-1, P + R);
        ray(-1, P + 2 * R);
        ray(width, P);
        ray(width, P + R);
        ray(width, P + 2 * R);
        ++P;
        if (P % 5 == 0)
            Pause(dc, 10);
    }
}

void Grid(WindowDC& dc, const Variant& variant, int cellSize) {
    const int C = cellSize;
    const auto centre = [C](int index) {
        return static_cast<int>(std::nearbyint(C * 0.5 + index * C));
    };
    for (int P = 0; P != cellSize + 1;) {
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 12; ++c) {
                Segment(dc.Handle(), variant, centre(c), centre(r), c * C + P + 1, r * C + 1);
                Segment(dc.Handle(), variant, centre(c), centre(r), c * C + P + 1, r * C + C + 1);
            }
        }
        for (int c = 0; c < 12; ++c) {
            for (int r = 0; r < 9; ++r) {
                Segment(dc.Handle(), variant, centre(c), centre(r), c * C + 1, r * C + P + 1);
                Segment(dc.Handle(), variant, centre(c), centre(r), c * C + C + 1, r * C + P + 1);
            }
        }
        ++P;
        if (P % 5 == 0)
            Pause(dc, 30);
    }
}

void Sweep(WindowDC& dc, const Variant& variant) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    int x = 0, y = 0;
    for (int pass = 0; pass != 11;) {
        do {
            Segment(dc.Handle(), variant, x, y, x, height);
            x += 10;
        } while (width >= x);
        for (x = 1; x != 10; ++x)
            Pause(dc, 7);
        ++pass;
        x = pass;
    }
}

/// A 1024 by 768 bitmap of the dissolve's, as a DIB section with its memory device context.
struct Picture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    std::uint32_t* bits = nullptr;

    explicit Picture(std::uint32_t seed) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* memory = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<std::uint32_t*>(memory);
        if (dc != nullptr && bitmap != nullptr)
            previous = SelectObject(dc, bitmap);
        for (int i = 0; bits != nullptr && i < kWidth * kHeight; ++i)
            bits[i] = (static_cast<std::uint32_t>(i) * 2654435761u) ^ seed;
    }
    ~Picture() {
        if (previous != nullptr)
            SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Good() const { return bits != nullptr && previous != nullptr; }

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
};

/// The show's pacing of the dissolve's screen updates (after n of its 49152 blocks).
int RefreshPeriod(int n) {
    if (n <= 500)
        return 150;
    if (n <= 5000)
        return 1500;
    if (n <= 10000)
        return 2500;
    if (n <= 45000)
        return 6000;
    if (n <= 48000)
        return 1800;
    if (n <= 48900)
        return 600;
    return 150;
}

/// The 256 by 192 blocks' codes (column * 1000 + row) in a random order.
std::vector<int> BlockOrder() {
    std::vector<int> order;
    for (int row = 0; row < 192; ++row) {
        for (int column = 0; column < 256; ++column)
            order.push_back(column * 1000 + row);
    }
    std::srand(static_cast<unsigned>(GetTickCount()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::size_t j =
                static_cast<std::size_t>(std::rand()) * (RAND_MAX + 1u) % order.size();
        std::swap(order[i], order[j]);
    }
    return order;
}

/// Whether the dissolve could make its bitmaps; its time goes to milliseconds.
bool Dissolve(WindowDC& dc, const Variant& variant, const RECT& image, double& milliseconds) {
    const std::vector<int> order = BlockOrder();
    Picture shown(0x00402010), incoming(0x00103070), oldBitmap(0), newBitmap(0);
    if (!shown.Good() || !incoming.Good() || !oldBitmap.Good() || !newBitmap.Good())
        return false;
    const int width = Picture::kWidth, height = Picture::kHeight;
    const double start = NowMilliseconds();
    // The old picture into the old bitmap and back into the picture shown; the new one, decoded
    // ahead, into the new bitmap.
    BitBlt(oldBitmap.dc, 0, 0, width, height, shown.dc, 0, 0, SRCCOPY);
    Counted(variant);
    BitBlt(shown.dc, 0, 0, width, height, oldBitmap.dc, 0, 0, SRCCOPY);
    Counted(variant);
    BitBlt(newBitmap.dc, 0, 0, width, height, incoming.dc, 0, 0, SRCCOPY);
    Counted(variant);
    const int count = static_cast<int>(order.size());
    for (int i = 0; i < count; ++i) {
        const int x = (order[static_cast<std::size_t>(i)] / 1000) * 4;
        const int y = (order[static_cast<std::size_t>(i)] % 1000) * 4;
        BitBlt(oldBitmap.dc, x, y, 4, 4, newBitmap.dc, x, y, SRCCOPY);
        Counted(variant);
        const int n = i + 1;
        if (n % RefreshPeriod(n) == 0 || n == count) {
            BitBlt(shown.dc, 0, 0, width, height, oldBitmap.dc, 0, 0, SRCCOPY);
            Counted(variant);
            Pause(dc, 20);
            SetStretchBltMode(dc.Handle(), HALFTONE);
            SetBrushOrgEx(dc.Handle(), 0, 0, nullptr);
            StretchBlt(dc.Handle(), image.left, image.top, image.right - image.left,
                       image.bottom - image.top, shown.dc, 0, 0, width, height, SRCCOPY);
            Counted(variant);
        }
    }
    GdiFlush();
    milliseconds = NowMilliseconds() - start;
    return true;
}

Variant ParseVariant(const std::vector<std::string>& words) {
    Variant variant;
    for (const std::string& word : words) {
        if (word == "owndc")
            variant.ownDC = true;
        else if (word == "pen")
            variant.createdPen = true;
        else if (word == "clip")
            variant.clipped = true;
        else if (word == "flush")
            variant.flushEach = true;
        else if (word == "getdc")
            variant.windowDCOnce = false;
    }
    return variant;
}

int Run(const std::vector<std::string>& arguments, std::string& result) {
    if (arguments.size() < 3) {
        result = "error: too few parameters";
        return 2;
    }
    const std::string& transition = arguments[1];
    const bool dissolve = transition == "dissolve";
    const std::size_t variantsFrom = dissolve ? 6 : 3;
    if (arguments.size() < variantsFrom) {
        result = "error: too few parameters for " + transition;
        return 2;
    }
    const Variant variant = ParseVariant(std::vector<std::string>(
            arguments.begin() + static_cast<long>(variantsFrom), arguments.end()));
    if (!OpenWindow(variant)) {
        result = "error: no window";
        return 1;
    }
    const int step = std::atoi(arguments[2].c_str());
    timeBeginPeriod(1);  // the system timer as the show holds it while it runs
    double milliseconds = 0;
    {
        WindowDC dc(variant);
        const double start = NowMilliseconds();
        if (transition == "fan") {
            Fan(dc, variant, step);
        } else if (transition == "grid") {
            Grid(dc, variant, step);
        } else if (transition == "sweep") {
            Sweep(dc, variant);
        } else if (dissolve) {
            const int left = std::atoi(arguments[2].c_str()), top = std::atoi(arguments[3].c_str());
            const RECT image = {left, top, left + std::atoi(arguments[4].c_str()),
                                top + std::atoi(arguments[5].c_str())};
            if (!Dissolve(dc, variant, image, milliseconds)) {
                result = "error: the dissolve's bitmaps could not be made";
                timeEndPeriod(1);
                return 1;
            }
        } else {
            result = "error: no transition " + transition;
            timeEndPeriod(1);
            return 2;
        }
        GdiFlush();
        if (!dissolve)
            milliseconds = NowMilliseconds() - start;
    }
    timeEndPeriod(1);
    char line[64];
    std::snprintf(line, sizeof line, "%.3f %llu", milliseconds,
                  static_cast<unsigned long long>(drawingCalls));
    result = line;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::string result;
    const int status = Run(std::vector<std::string>(argv + 1, argv + argc), result);
    if (std::FILE* file = std::fopen(argv[1], "w")) {
        std::fprintf(file, "%s\n", result.c_str());
        std::fclose(file);
    }
    if (window != nullptr)
        DestroyWindow(window);
    return status;
}
