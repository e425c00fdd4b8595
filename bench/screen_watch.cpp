// Start-up timing from outside the program: starts a program and prints the
// milliseconds from its start until the X screen's pixel at (x, y) is no longer
// black; then ends the program (SIGTERM to the process it started) and waits
// until the pixel is black again, ready for the next run. Used by tools/bench
// to time the show and a bare full-screen window program the same way. The
// display's root window must be black (Xvfb -br).
//
//   screen_watch <x> <y> <deadline seconds> <program> [arguments...]
//
// Exit code 0 with the figure on stdout; 1 when the pixel stayed black until the
// deadline; 2 for a usage or X error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
}

bool PixelIsBlack(Display* display, Window root, int x, int y) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return true;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: screen_watch <x> <y> <deadline seconds> <program> [args...]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const double deadline = std::atof(argv[3]) * 1000;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screen_watch: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    if (!PixelIsBlack(display, root, x, y)) {
        std::fprintf(stderr, "screen_watch: the pixel is not black before the start\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    if (child < 0)
        return 2;
    while (MillisecondsSince(start) < deadline) {
        if (!PixelIsBlack(display, root, x, y)) {
            std::printf("%.0f\n", MillisecondsSince(start));
            std::fflush(stdout);
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
            const auto end = std::chrono::steady_clock::now();
            while (!PixelIsBlack(display, root, x, y) && MillisecondsSince(end) < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return 0;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child && status != 0) {
            std::fprintf(stderr, "screen_watch: the program ended with status %d\n", status);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fprintf(stderr, "screen_watch: still black after %.0f s\n", deadline / 1000);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 1;
}
