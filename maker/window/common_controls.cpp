#include "maker/window/common_controls.h"

#include "platform/common/system_library.h"

namespace maker {

namespace {

struct CommonControlsDll {
    decltype(&InitCommonControlsEx) Init = nullptr;
    decltype(&ImageList_Create) Create = nullptr;
    decltype(&ImageList_Add) Add = nullptr;
    decltype(&ImageList_Remove) Remove = nullptr;
    decltype(&ImageList_Destroy) Destroy = nullptr;
};

CommonControlsDll loaded;

template <typename Function>
bool Find(HMODULE dll, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
    return function != nullptr;
}

}  // namespace

bool StartCommonControls(DWORD classes) {
    if (loaded.Init == nullptr) {
        HMODULE dll = LoadSystemLibrary("comctl32.dll", SystemLibraryKind::RedirectedByManifest);
        CommonControlsDll found;
        if (dll == nullptr || !Find(dll, "InitCommonControlsEx", found.Init) ||
            !Find(dll, "ImageList_Create", found.Create) ||
            !Find(dll, "ImageList_Add", found.Add) ||
            !Find(dll, "ImageList_Remove", found.Remove) ||
            !Find(dll, "ImageList_Destroy", found.Destroy))
            return false;
        loaded = found;
    }
    INITCOMMONCONTROLSEX common{sizeof common, classes};
    return loaded.Init(&common) != FALSE;
}

HIMAGELIST CreateImageList(int width, int height, UINT flags, int initial, int grow) {
    return loaded.Create(width, height, flags, initial, grow);
}

int AddToImageList(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    return loaded.Add(list, image, mask);
}

void RemoveAllFromImageList(HIMAGELIST list) {
    loaded.Remove(list, -1);
}

void DestroyImageList(HIMAGELIST list) {
    loaded.Destroy(list);
}

}  // namespace maker
