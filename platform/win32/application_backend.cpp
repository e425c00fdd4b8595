// What the common code asks of the backend (platform/common/backend.h), over
// kernel32 and user32: the command line and module path, the time of day, the
// message loop's waiting and dispatching (with dialog navigation for forms
// that have windowed controls), the stop message box and the end of the
// process.
#include <vector>

#include "platform/win32/native.h"

namespace {

/// Hands one message to its window: keyboard navigation between the controls of a
/// form that has them, otherwise the usual translation and dispatch.
void Dispatch(MSG& message) {
    if (message.hwnd != nullptr) {
        HWND root = GetAncestor(message.hwnd, GA_ROOT);
        const TForm::Native* native = win32::FormNativeFromWindow(root);
        if (native != nullptr && native->hasTabStops && IsDialogMessageA(root, &message))
            return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

}  // namespace

String backend::CommandLine() {
    const char* commandLine = GetCommandLineA();
    return commandLine != nullptr ? String(commandLine) : String();
}

String backend::ModuleFileName() {
    std::vector<char> buffer(MAX_PATH);
    while (true) {
        const DWORD length =
                GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return String();
        if (length < buffer.size())
            return String(buffer.data(), length);
        if (buffer.size() >= 32768)
            return String(buffer.data(), length);  // the longest path there is
        buffer.resize(buffer.size() * 2);
    }
}

std::uint32_t backend::UtcMillisecondsOfDay() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return ((static_cast<std::uint32_t>(now.wHour) * 60 + now.wMinute) * 60 + now.wSecond) * 1000 +
           now.wMilliseconds;
}

bool backend::MessageWaiting() {
    MSG message;
    return PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

void backend::WaitAndDispatchOneMessage() {
    MSG message;
    // WM_QUIT (0) and failure (-1) leave nothing to dispatch.
    if (GetMessageA(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
}

void backend::DispatchWaitingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT)
            Dispatch(message);
    }
}

void backend::ShowStopMessageBox(const String& text, const String& caption) {
    HWND owner = GetActiveWindow();
    // Without an owner, the box still keeps the thread's windows from input while it shows.
    const UINT style = MB_OK | MB_ICONSTOP | (owner == nullptr ? MB_TASKMODAL : 0);
    MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

void backend::EndProcess(int exitCode) {
    ExitProcess(static_cast<UINT>(exitCode));
}
