#include "maker/window/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <cwchar>

#include "maker/window/wide_text.h"

namespace maker {

std::vector<std::string> AskForPhotos(HWND owner) {
    // Room for many long names: the dialog fills "folder\0name\0name\0\0" for several.
    std::vector<wchar_t> buffer(1 << 16, L'\0');
    static const wchar_t kFilter[] =
            L"Photos (*.jpg, *.jpeg, *.png, *.heic, *.heif, *.webp, *.tif, *.tiff, *.gif, "
            L"*.bmp)\0*.jpg;*.jpeg;*.png;*.heic;*.heif;*.webp;*.tif;*.tiff;*.gif;*.bmp\0"
            L"All files (*.*)\0*.*\0";
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = L"Add photos";
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                   OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog))
        return {};
    // One file: its whole path. Several: the folder, then each name.
    std::vector<std::wstring> parts;
    for (const wchar_t* part = buffer.data(); *part != L'\0'; part += wcslen(part) + 1)
        parts.emplace_back(part);
    std::vector<std::string> paths;
    if (parts.size() == 1) {
        paths.push_back(Utf8(parts[0]));
    } else {
        std::wstring folder = parts[0];
        if (!folder.empty() && folder.back() != L'\\')
            folder += L'\\';
        for (std::size_t i = 1; i < parts.size(); ++i)
            paths.push_back(Utf8(folder + parts[i]));
    }
    return paths;
}

std::string AskWhereToSave(HWND owner) {
    std::vector<wchar_t> buffer(32768, L'\0');
    const wchar_t kDefault[] = L"Install.exe";
    std::copy(std::begin(kDefault), std::end(kDefault), buffer.begin());
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"Programs (*.exe)\0*.exe\0";
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrDefExt = L"exe";
    dialog.lpstrTitle = L"Make saver";
    dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&dialog))
        return "";
    return Utf8(buffer.data());
}

}  // namespace maker
