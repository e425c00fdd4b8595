// MakeSaver.exe: makes a saver of one's photos on Windows. It carries the same commit's
// Install.exe of its own architecture (resource "INSTALL_EXE") and writes that file with the
// photos' pictures, preview, icon and name in place of its own, by the same code as
// tools/make-saver's photoset, so the same photos give the same bytes.
//
//   MakeSaver.exe [--fit | --fill] [--name TEXT] --output FILE PHOTO... | FOLDER
//
// Exit code 0 when the saver was written, 1 on a refusal or a failure to write (no file is
// then written), 2 for arguments it cannot read. Started without arguments it prints its usage.
#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "maker/console.h"
#include "maker/window/maker_window.h"
#include "maker/window/system_codecs.h"
#include "photos/maker_command.h"

namespace {

std::string Utf8(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), length, nullptr, nullptr);
    return text;
}

/// The arguments after the program's name, in UTF-8 (the wide command line, so any script).
std::vector<std::string> Arguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; words != nullptr && i < count; ++i)
        arguments.push_back(Utf8(words[i]));
    LocalFree(words);
    return arguments;
}

/// The Install.exe this program carries.
std::vector<std::uint8_t> CarriedSaver() {
    const HRSRC found = FindResourceW(nullptr, L"INSTALL_EXE", MAKEINTRESOURCEW(10));  // RT_RCDATA
    const HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const auto* bytes =
            static_cast<const std::uint8_t*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (bytes == nullptr)
        return {};
    return std::vector<std::uint8_t>(bytes, bytes + SizeofResource(nullptr, found));
}

/// DLLs loaded by name come from the system folder only, before anything loads one (the
/// program may be started from a Downloads folder holding anything).
void RestrictDllSearch() {
    using Function = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto function = reinterpret_cast<Function>(
            reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (function != nullptr)
        function(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void Say(const std::string& text) {
    maker::WriteLine(photoset::kSayPrefix + text);
}

constexpr char kUsage[] =
        "usage: MakeSaver.exe [--fit | --fill] [--name TEXT] --output FILE PHOTO... | FOLDER";

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    RestrictDllSearch();
    const std::vector<std::string> arguments = Arguments();
    if (arguments.empty())
        return RunMakerWindow(CarriedSaver());
    photoset::MakerCommand command = photoset::ParseMakerCommand(arguments);
    // Windows decodes more formats than the shared readers: the rest go to its codecs.
    command.Request.OtherFormats = maker::SystemCodecsReader();
    if (!command.Problem.empty() || !command.Saver.empty()) {
        Say(command.Problem.empty() ? "--saver is not for MakeSaver.exe: it carries its own"
                                    : command.Problem);
        maker::WriteLine(kUsage);
        return 2;
    }
    const std::vector<std::uint8_t> installExe = CarriedSaver();
    if (installExe.empty()) {
        Say("this MakeSaver.exe carries no saver to fill");
        return 1;
    }
    return photoset::RunMakerCommand(command, installExe, Say);
}
