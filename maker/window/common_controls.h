// The common controls (the list view, the progress bar, image lists) for the maker's window.
// comctl32 is not one of the Known DLLs that Windows maps from the system folder before the
// program's first line, so importing it would let a comctl32.dll left beside MakeSaver.exe be
// loaded in its place: it is loaded at run time instead, by name, which the manifest's
// side-by-side redirection turns into version 6, and only from the system folder.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

namespace maker {

/// Loads comctl32 and registers these window classes (ICC_...); false when either fails.
bool StartCommonControls(DWORD classes);

// The image list calls the window makes, through the DLL loaded by StartCommonControls (which
// must have succeeded first).
HIMAGELIST CreateImageList(int width, int height, UINT flags, int initial, int grow);
int AddToImageList(HIMAGELIST list, HBITMAP image, HBITMAP mask);
void RemoveAllFromImageList(HIMAGELIST list);
void DestroyImageList(HIMAGELIST list);

}  // namespace maker
