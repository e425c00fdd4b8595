// MakeSaver.exe's window entry: the window, making savers from the Install.exe this program
// carries (resource "INSTALL_EXE", the one its command line fills too).
#include <cstdint>
#include <vector>

#include "maker/window/make_and_write.h"
#include "maker/window/maker_window.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

std::vector<std::uint8_t> CarriedInstallExe() {
    const HRSRC found = FindResourceW(nullptr, L"INSTALL_EXE", MAKEINTRESOURCEW(10));  // RT_RCDATA
    const HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const auto* bytes =
            static_cast<const std::uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (bytes == nullptr)
        return {};
    return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(nullptr, found));
}

}  // namespace

int RunMakerWindow() {
    const std::vector<std::uint8_t> installExe = CarriedInstallExe();
    if (installExe.empty()) {
        MessageBoxW(nullptr, L"This MakeSaver.exe carries no saver to fill.", L"Make a saver",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    return maker::RunMakerWindowWith([&installExe](const maker::SaverOrder& order,
                                                   const std::function<void(int, int)>& progress,
                                                   const std::function<bool()>& cancelled) {
        return maker::MakeAndWrite(order, installExe, progress, cancelled);
    });
}
