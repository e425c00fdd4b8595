// MakeSaver.exe's window entry: the window, making savers from the Install.exe this program
// carries (the one its command line fills too).
#include <cstdint>
#include <vector>

#include "maker/window/make_and_write.h"
#include "maker/window/maker_window.h"
#include "maker/window/system_codecs.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

int RunMakerWindow(const std::vector<std::uint8_t>& installExe) {
    if (installExe.empty()) {
        MessageBoxW(nullptr, L"This MakeSaver.exe carries no saver to fill.", L"Make a saver",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    return maker::RunMakerWindowWith([&installExe](const maker::SaverOrder& order,
                                                   const std::function<void(int, int)>& progress,
                                                   const std::function<bool()>& cancelled) {
        return maker::MakeAndWrite(order, installExe, progress, cancelled,
                                   maker::SystemCodecsReader());
    });
}
