// The maker's window over plain Win32: per-monitor DPI aware, laid out at 96 dpi and scaled
// (window_layout), its decisions in PhotoList and the preview's geometry, photos read on
// PhotoReader's thread and savers made on a thread of their own, so that it stays responsive.
// Text is UTF-8 inside and wide at the Win32 calls, so any folder name works.
#include "maker/window/maker_window.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "maker/window/dropped_paths.h"
#include "maker/window/photo_list.h"
#include "maker/window/photo_reader.h"
#include "maker/window/preview_geometry.h"
#include "maker/window/saver_name.h"
#include "maker/window/window_layout.h"

// After the project's headers, whose names <windows.h> would otherwise turn into macros.
#include "maker/window/bitmaps.h"
#include "maker/window/common_controls.h"
#include "maker/window/file_dialogs.h"
#include "maker/window/system_codecs.h"
#include "maker/window/wide_text.h"
#include "platform/win32/native.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

namespace maker {

namespace {

constexpr wchar_t kClassName[] = L"MakeSaverWindow";
constexpr wchar_t kTitle[] = L"Make a saver";
constexpr UINT kPhotosRead = WM_APP + 1;
constexpr UINT kMakeProgress = WM_APP + 2;
constexpr UINT kMakeFinished = WM_APP + 3;
constexpr UINT kDpiChanged = 0x02E0;  // WM_DPICHANGED, for headers of older systems
constexpr int kFirstControlId = 100;
// The thumbnails are made at the largest size the list shows them and scaled down.
constexpr int kThumbnailSourceWidth = 96;
constexpr int kThumbnailSourceHeight = 72;

int IdOf(Control control) {
    return kFirstControlId + static_cast<int>(control);
}

/// The outer rectangle of the window for its client size, at its resolution.
RECT OuterRect(int clientWidth, int clientHeight, DWORD style, int dpi) {
    RECT rect{0, 0, clientWidth, clientHeight};
    win32::AdjustForFrame(rect, style, 0, dpi);
    return rect;
}

struct PhotoView {
    photoset::Picture Thumbnail;
    photoset::Picture Fitted;
    photoset::Picture Filled;
    int ShownWidth = 0;
    int ShownHeight = 0;
};

struct ControlKind {
    Control Which;
    const wchar_t* ClassName;
    const wchar_t* Text;
    DWORD Style;
    DWORD ExStyle;
};

const ControlKind kControls[] = {
        {Control::List, WC_LISTVIEWW, L"",
         WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
        {Control::AddPhotos, L"BUTTON", L"Add photos\u2026", WS_TABSTOP | BS_PUSHBUTTON, 0},
        {Control::Remove, L"BUTTON", L"Remove", WS_TABSTOP | BS_PUSHBUTTON, 0},
        {Control::Up, L"BUTTON", L"Up", WS_TABSTOP | BS_PUSHBUTTON, 0},
        {Control::Down, L"BUTTON", L"Down", WS_TABSTOP | BS_PUSHBUTTON, 0},
        {Control::ListMessage, L"STATIC", L"Add up to 19 photos, or drop photos and folders here.",
         SS_LEFT, 0},
        {Control::Preview, L"STATIC", L"", SS_OWNERDRAW, 0},
        {Control::PreviewCaption, L"STATIC", L"", SS_LEFT, 0},
        {Control::Fit, L"BUTTON", L"Fit", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {Control::Fill, L"BUTTON", L"Fill", BS_AUTORADIOBUTTON, 0},
        {Control::NameLabel, L"STATIC", L"Name:", SS_LEFT | WS_GROUP, 0},
        {Control::Name, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
        {Control::NameMessage, L"STATIC", L"", SS_LEFT, 0},
        {Control::InstallerNote, L"STATIC",
         L"The installer copies the file named \"Install.exe\" from the folder it runs in, so "
         L"keep that name.",
         SS_LEFT, 0},
        {Control::MakeSaver, L"BUTTON", L"Make saver\u2026", WS_TABSTOP | BS_PUSHBUTTON, 0},
        {Control::Cancel, L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 0},
        {Control::Progress, PROGRESS_CLASSW, L"", 0, 0},
        {Control::Status, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0},
};

class MakerWindow {
public:
    explicit MakerWindow(SaverMaker makeSaver) : makeSaver_(std::move(makeSaver)) {}
    ~MakerWindow();
    MakerWindow(const MakerWindow&) = delete;
    MakerWindow& operator=(const MakerWindow&) = delete;

    int Run();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    HWND Item(Control which) const { return controls_.at(which); }
    void CreateControls();
    void ApplyLayout();
    void OnCommand(int id, int code);
    LRESULT OnNotify(const NMHDR& header);

    void AddPaths(const std::vector<std::string>& paths);
    void RemoveSelected();
    void MoveSelected(bool up);
    int SelectedRow() const;
    void Select(int row);
    void Refresh();
    void UpdateButtons();
    void CollectOutcomes();
    void DrawPreview(const DRAWITEMSTRUCT& item);
    void UpdateCaption();

    void StartMaking();
    void FinishMaking();
    void SetText(Control which, const std::string& utf8);
    std::string TextOf(Control which) const;
    photoset::FitMode Mode() const;

    SaverMaker makeSaver_;
    HWND window_ = nullptr;
    std::map<Control, HWND> controls_;
    HFONT font_ = nullptr;
    HIMAGELIST thumbnails_ = nullptr;
    int dpi_ = 96;
    WindowLayout layout_;

    PhotoList list_;
    std::map<std::uint64_t, PhotoView> views_;
    std::unique_ptr<PhotoReader> reader_;

    // Making a saver: the thread, its cancel flag and the outcome it leaves.
    std::thread making_;
    std::atomic<bool> cancel_{false};
    std::mutex outcomeMutex_;
    SaverOutcome outcome_;
    bool busy_ = false;
};

MakerWindow::~MakerWindow() {
    cancel_ = true;
    if (making_.joinable())
        making_.join();
    if (thumbnails_ != nullptr)
        DestroyImageList(thumbnails_);
    if (font_ != nullptr)
        DeleteObject(font_);
}

int MakerWindow::Run() {
    if (!StartCommonControls(ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES)) {
        MessageBoxW(nullptr, L"The system's common controls (comctl32.dll) could not be loaded.",
                    kTitle, MB_ICONERROR | MB_OK);
        return 1;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    dpi_ = win32::SystemDpi();
    layout_ = LayOutWindow(dpi_);
    const RECT outer = OuterRect(layout_.ClientWidth, layout_.ClientHeight, style, dpi_);
    window_ = CreateWindowExW(0, kClassName, kTitle, style, CW_USEDEFAULT, CW_USEDEFAULT,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              instance, this);
    if (window_ == nullptr)
        return 1;
    // The monitor the window opened on may have another resolution than the system's.
    const int windowDpi = win32::WindowDpi(window_);
    if (windowDpi != dpi_) {
        dpi_ = windowDpi;
        layout_ = LayOutWindow(dpi_);
        const RECT rescaled = OuterRect(layout_.ClientWidth, layout_.ClientHeight, style, dpi_);
        SetWindowPos(window_, nullptr, 0, 0, rescaled.right - rescaled.left,
                     rescaled.bottom - rescaled.top, SWP_NOMOVE | SWP_NOZORDER);
    }
    CreateControls();
    ApplyLayout();
    HWND window = window_;
    reader_ = std::make_unique<PhotoReader>(
            [](const std::string& path, const photoset::SizeCheck& largeEnough) {
                return ReadAnyPhoto(path, largeEnough);
            },
            [window] { PostMessageW(window, kPhotosRead, 0, 0); }, kThumbnailSourceWidth,
            kThumbnailSourceHeight);
    DragAcceptFiles(window_, TRUE);
    Refresh();
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

LRESULT CALLBACK MakerWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
                static_cast<MakerWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<MakerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    // No exception may cross into the system's code that called us: it is told here instead.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (const std::exception& fault) {
        MessageBoxW(window, Wide(std::string("Something went wrong: ") + fault.what()).c_str(),
                    kTitle, MB_OK | MB_ICONERROR);
    } catch (...) {
        MessageBoxW(window, L"Something went wrong.", kTitle, MB_OK | MB_ICONERROR);
    }
    return 0;
}

void MakerWindow::CreateControls() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const ControlKind& kind : kControls) {
        HWND control = CreateWindowExW(
                kind.ExStyle, kind.ClassName, kind.Text, WS_CHILD | WS_VISIBLE | kind.Style, 0, 0,
                10, 10, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IdOf(kind.Which))),
                instance, nullptr);
        controls_[kind.Which] = control;
    }
    HWND list = Item(Control::List);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(L"Photo");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.pszText = const_cast<wchar_t*>(L"Places");
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    SendMessageW(Item(Control::Name), EM_SETLIMITTEXT, 200, 0);
    SetWindowTextW(Item(Control::Name), Wide(kDefaultSaverName).c_str());
    SendMessageW(Item(Control::Fit), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(Item(Control::Progress), PBM_SETRANGE32, 0, 100);
    SetFocus(Item(Control::AddPhotos));
}

void MakerWindow::ApplyLayout() {
    if (font_ != nullptr)
        DeleteObject(font_);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW face{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        face = metrics.lfMessageFont;
    else
        wcscpy(face.lfFaceName, L"MS Shell Dlg 2");
    face.lfHeight = layout_.FontHeight;
    face.lfWidth = 0;
    font_ = CreateFontIndirectW(&face);
    for (const PlacedControl& placed : layout_.Controls) {
        HWND control = Item(placed.Which);
        const TRect& r = placed.Bounds;
        MoveWindow(control, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, TRUE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    HWND list = Item(Control::List);
    const TRect listBounds = BoundsOf(layout_, Control::List);
    const int listWidth = listBounds.Right - listBounds.Left - GetSystemMetrics(SM_CXVSCROLL) - 4;
    ListView_SetColumnWidth(list, 0, listWidth * 11 / 20);
    ListView_SetColumnWidth(list, 1, listWidth - listWidth * 11 / 20);
    if (thumbnails_ != nullptr)
        DestroyImageList(thumbnails_);
    thumbnails_ = CreateImageList(layout_.ThumbnailWidth, layout_.ThumbnailHeight, ILC_COLOR32,
                                  PhotoList::kLimit, 1);
    ListView_SetImageList(list, thumbnails_, LVSIL_SMALL);
}

LRESULT MakerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlID == static_cast<UINT>(IdOf(Control::Preview)))
                DrawPreview(item);
            return TRUE;
        }
        case WM_DROPFILES: {
            HDROP drop = reinterpret_cast<HDROP>(wParam);
            std::vector<std::string> paths;
            const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
                path.resize(DragQueryFileW(drop, i, &path[0], static_cast<UINT>(path.size())));
                paths.push_back(Utf8(path));
            }
            DragFinish(drop);
            if (!busy_)
                AddPaths(paths);
            return 0;
        }
        case kPhotosRead:
            CollectOutcomes();
            return 0;
        case kMakeProgress:
            SendMessageW(Item(Control::Progress), PBM_SETRANGE32, 0, lParam > 0 ? lParam : 1);
            SendMessageW(Item(Control::Progress), PBM_SETPOS, wParam, 0);
            return 0;
        case kMakeFinished:
            FinishMaking();
            return 0;
        case kDpiChanged: {
            dpi_ = HIWORD(wParam);
            layout_ = LayOutWindow(dpi_);
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                         suggested.right - suggested.left, suggested.bottom - suggested.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            ApplyLayout();
            Refresh();
            return 0;
        }
        case WM_CLOSE:
            if (busy_) {
                // Closing while a saver is made stops it first: no half-made file is left.
                cancel_ = true;
                if (making_.joinable())
                    making_.join();
            }
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            reader_.reset();
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void MakerWindow::OnCommand(int id, int code) {
    if (id == IdOf(Control::AddPhotos) && code == BN_CLICKED) {
        AddPaths(AskForPhotos(window_));
    } else if (id == IdOf(Control::Remove) && code == BN_CLICKED) {
        RemoveSelected();
    } else if (id == IdOf(Control::Up) && code == BN_CLICKED) {
        MoveSelected(true);
    } else if (id == IdOf(Control::Down) && code == BN_CLICKED) {
        MoveSelected(false);
    } else if ((id == IdOf(Control::Fit) || id == IdOf(Control::Fill)) && code == BN_CLICKED) {
        InvalidateRect(Item(Control::Preview), nullptr, FALSE);
        UpdateCaption();
    } else if (id == IdOf(Control::Name) && code == EN_CHANGE) {
        SetText(Control::NameMessage, NameBoxMessage(TextOf(Control::Name)));
        UpdateButtons();
    } else if (id == IdOf(Control::MakeSaver) && code == BN_CLICKED) {
        StartMaking();
    } else if (id == IdOf(Control::Cancel) && code == BN_CLICKED) {
        cancel_ = true;
        SetText(Control::Status, "Cancelling\u2026");
    }
}

LRESULT MakerWindow::OnNotify(const NMHDR& header) {
    if (header.idFrom != static_cast<UINT_PTR>(IdOf(Control::List)))
        return 0;
    if (header.code == LVN_KEYDOWN) {
        const auto& key = reinterpret_cast<const NMLVKEYDOWN&>(header);
        if (key.wVKey == VK_DELETE && !busy_)
            RemoveSelected();
    } else if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if ((change.uChanged & LVIF_STATE) != 0 &&
            ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0) {
            InvalidateRect(Item(Control::Preview), nullptr, FALSE);
            UpdateCaption();
            UpdateButtons();
        }
    }
    return 0;
}

void MakerWindow::AddPaths(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    const Expanded expanded = ExpandPaths(paths, PhotoFormats::WithSystemCodecs);
    const int before = list_.Count();
    const Addition addition = list_.Add(expanded.Photos);
    for (int row = before; row < list_.Count(); ++row)
        reader_->Read(list_.Photos()[row].Id, list_.Photos()[row].Path);
    std::string message = addition.Refusal;
    for (const std::string& note : expanded.Notes)
        message += (message.empty() ? "" : "\n") + note;
    if (message.empty())
        message = std::to_string(addition.Added) + (addition.Added == 1 ? " photo" : " photos") +
                  " added; the list has " + std::to_string(list_.Count()) + " of " +
                  std::to_string(PhotoList::kLimit) + ".";
    SetText(Control::ListMessage, message);
    Refresh();
    if (SelectedRow() < 0 && addition.Added > 0)
        Select(before);
}

void MakerWindow::RemoveSelected() {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const std::uint64_t id = list_.Photos()[row].Id;
    reader_->Forget(id);
    views_.erase(id);
    list_.Remove(row);
    SetText(Control::ListMessage, "The list has " + std::to_string(list_.Count()) + " of " +
                                          std::to_string(PhotoList::kLimit) + " photos.");
    Refresh();
    if (list_.Count() > 0)
        Select(row < list_.Count() ? row : list_.Count() - 1);
}

void MakerWindow::MoveSelected(bool up) {
    const int row = SelectedRow();
    if (row < 0)
        return;
    const int moved = up ? list_.MoveUp(row) : list_.MoveDown(row);
    Refresh();
    Select(moved);
}

int MakerWindow::SelectedRow() const {
    return ListView_GetNextItem(Item(Control::List), -1, LVNI_SELECTED);
}

void MakerWindow::Select(int row) {
    HWND list = Item(Control::List);
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, row, FALSE);
}

void MakerWindow::Refresh() {
    HWND list = Item(Control::List);
    const int selected = SelectedRow();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list);
    RemoveAllFromImageList(thumbnails_);
    HDC screen = GetDC(window_);
    for (int row = 0; row < list_.Count(); ++row) {
        const ListedPhoto& photo = list_.Photos()[row];
        photoset::Picture blank;
        auto view = views_.find(photo.Id);
        const photoset::Picture& thumbnail = view != views_.end() ? view->second.Thumbnail : blank;
        HBITMAP bitmap =
                ThumbnailBitmap(screen, thumbnail, layout_.ThumbnailWidth, layout_.ThumbnailHeight);
        const int image = AddToImageList(thumbnails_, bitmap, nullptr);
        DeleteObject(bitmap);

        std::wstring name = Wide(photo.Path);
        const std::size_t slash = name.find_last_of(L"\\/");
        if (slash != std::wstring::npos)
            name.erase(0, slash + 1);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = row;
        item.pszText = &name[0];
        item.iImage = image;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        std::wstring places = photo.State == PhotoState::Reading && list_.RowText(row).empty()
                                      ? L"Reading\u2026"
                                      : Wide(list_.RowText(row));
        LVITEMW placesItem{};
        placesItem.iSubItem = 1;
        placesItem.pszText = &places[0];
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&placesItem));
    }
    ReleaseDC(window_, screen);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    if (selected >= 0 && selected < list_.Count())
        Select(selected);
    InvalidateRect(Item(Control::Preview), nullptr, FALSE);
    UpdateCaption();
    UpdateButtons();
}

void MakerWindow::UpdateButtons() {
    const bool chosen = SelectedRow() >= 0;
    EnableWindow(Item(Control::AddPhotos), !busy_);
    EnableWindow(Item(Control::Remove), !busy_ && chosen);
    EnableWindow(Item(Control::Up), !busy_ && chosen && SelectedRow() > 0);
    EnableWindow(Item(Control::Down), !busy_ && chosen && SelectedRow() < list_.Count() - 1);
    EnableWindow(
            Item(Control::MakeSaver),
            !busy_ && list_.CanMake() && executable::NameProblem(TextOf(Control::Name)).empty());
    EnableWindow(Item(Control::Cancel), busy_);
}

void MakerWindow::CollectOutcomes() {
    ReadOutcome outcome;
    bool changed = false;
    while (reader_ != nullptr && reader_->Collect(outcome)) {
        if (list_.RowOf(outcome.Id) < 0)
            continue;
        PhotoView& view = views_[outcome.Id];
        switch (outcome.What) {
            case ReadOutcome::Kind::Thumbnail:
                view.Thumbnail = std::move(outcome.Thumbnail);
                view.ShownWidth = outcome.ShownWidth;
                view.ShownHeight = outcome.ShownHeight;
                list_.MarkUsable(outcome.Id);
                break;
            case ReadOutcome::Kind::Frames:
                view.Fitted = std::move(outcome.Fitted);
                view.Filled = std::move(outcome.Filled);
                break;
            case ReadOutcome::Kind::Refused:
                list_.MarkRefused(outcome.Id, outcome.Refusal);
                break;
        }
        changed = true;
    }
    if (!changed)
        return;
    Refresh();
    const bool reading =
            std::any_of(list_.Photos().begin(), list_.Photos().end(),
                        [](const ListedPhoto& p) { return p.State == PhotoState::Reading; });
    if (!reading && !busy_) {
        const std::size_t usable = list_.UsablePaths().size();
        SetText(Control::Status,
                usable == 0 ? "No photo in the list can be used: add JPEG, PNG or other photos."
                            : "Ready to make a saver of " + std::to_string(usable) +
                                      (usable == 1 ? " photo." : " photos."));
    }
}

void MakerWindow::DrawPreview(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& box = item.rcItem;
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    const PreviewGeometry geometry =
            LayOutPreview(4, 3, Mode(), box.right - box.left, box.bottom - box.top);
    RECT screen{box.left + geometry.Screen.Left, box.top + geometry.Screen.Top,
                box.left + geometry.Screen.Right, box.top + geometry.Screen.Bottom};
    FillRect(dc, &screen, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int row = SelectedRow();
    std::wstring note = L"Select a photo to see it as the show draws it on a 1024 x 768 screen.";
    if (row >= 0 && row < list_.Count()) {
        const ListedPhoto& photo = list_.Photos()[row];
        auto view = views_.find(photo.Id);
        if (photo.State == PhotoState::Refused) {
            note = Wide(Utf8(L"Refused: ") + photo.Refusal);
        } else if (view != views_.end() && !view->second.Fitted.Pixels.empty()) {
            const photoset::Picture& frame =
                    Mode() == photoset::FitMode::Fit ? view->second.Fitted : view->second.Filled;
            DrawPicture(dc, frame, Rect(screen.left, screen.top, screen.right, screen.bottom));
            note.clear();
        } else {
            note = L"Reading the photo\u2026";
        }
    }
    if (!note.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        HGDIOBJ previous = SelectObject(dc, font_);
        RECT text = screen;
        InflateRect(&text, -layout_.ThumbnailWidth / 4, 0);
        DrawTextW(dc, note.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, previous);
    }
}

void MakerWindow::UpdateCaption() {
    const int row = SelectedRow();
    std::string caption;
    if (row >= 0 && row < list_.Count()) {
        auto view = views_.find(list_.Photos()[row].Id);
        if (view != views_.end() && view->second.ShownWidth > 0 &&
            list_.Photos()[row].State == PhotoState::Usable) {
            const TRect box = BoundsOf(layout_, Control::Preview);
            const int width = view->second.ShownWidth, height = view->second.ShownHeight;
            caption = DescribePreview(LayOutPreview(width, height, Mode(), box.Right - box.Left,
                                                    box.Bottom - box.Top),
                                      width, height, Mode());
        }
    }
    SetText(Control::PreviewCaption, caption);
}

void MakerWindow::StartMaking() {
    if (busy_ || !list_.CanMake())
        return;
    const std::string target = AskWhereToSave(window_);
    if (target.empty())
        return;
    SaverOrder order;
    order.Photos = list_.UsablePaths();
    order.Mode = Mode();
    order.Name = TextOf(Control::Name);
    order.Target = target;
    busy_ = true;
    cancel_ = false;
    SendMessageW(Item(Control::Progress), PBM_SETPOS, 0, 0);
    SetText(Control::Status, "Making the saver\u2026");
    UpdateButtons();
    HWND window = window_;
    making_ = std::thread([this, window, order] {
        const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        SaverOutcome outcome;
        try {
            outcome = makeSaver_(
                    order,
                    [window](int done, int total) {
                        PostMessageW(window, kMakeProgress, static_cast<WPARAM>(done), total);
                    },
                    [this] { return cancel_.load(); });
        } catch (const std::exception& error) {
            outcome.What = SaverOutcome::Kind::Failed;
            outcome.Message = std::string("The saver could not be made: ") + error.what();
        }
        {
            std::lock_guard<std::mutex> lock(outcomeMutex_);
            outcome_ = outcome;
        }
        if (joined)
            CoUninitialize();
        PostMessageW(window, kMakeFinished, 0, 0);
    });
}

void MakerWindow::FinishMaking() {
    if (making_.joinable())
        making_.join();
    SaverOutcome outcome;
    {
        std::lock_guard<std::mutex> lock(outcomeMutex_);
        outcome = outcome_;
    }
    busy_ = false;
    switch (outcome.What) {
        case SaverOutcome::Kind::Written:
            SetText(Control::Status, outcome.Message);
            break;
        case SaverOutcome::Kind::Cancelled:
            SendMessageW(Item(Control::Progress), PBM_SETPOS, 0, 0);
            SetText(Control::Status, "Cancelled: no file was written.");
            break;
        case SaverOutcome::Kind::Failed:
            SendMessageW(Item(Control::Progress), PBM_SETPOS, 0, 0);
            SetText(Control::Status, outcome.Message);
            MessageBoxW(window_, Wide(outcome.Message).c_str(), kTitle, MB_OK | MB_ICONERROR);
            break;
    }
    UpdateButtons();
}

void MakerWindow::SetText(Control which, const std::string& utf8) {
    SetWindowTextW(Item(which), Wide(utf8).c_str());
}

std::string MakerWindow::TextOf(Control which) const {
    HWND control = Item(which);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
            GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
    return Utf8(text);
}

photoset::FitMode MakerWindow::Mode() const {
    return SendMessageW(Item(Control::Fill), BM_GETCHECK, 0, 0) == BST_CHECKED
                   ? photoset::FitMode::Fill
                   : photoset::FitMode::Fit;
}

}  // namespace

int RunMakerWindowWith(SaverMaker makeSaver) {
    const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    int exitCode = 0;
    {
        MakerWindow window(std::move(makeSaver));
        exitCode = window.Run();
    }
    if (joined)
        CoUninitialize();
    return exitCode;
}

}  // namespace maker
