// The machine object: reset, running the program, the clock, the world's
// scheduled events, windows as tests see them and the recorder.
//
// The program runs on the test's own thread. backend::EndProcess throws
// ProcessExit and a stop of the machine throws MachineStop; neither derives
// from Exception, so only RunProgram catches them. After a run the machine
// keeps its final state for the test to read.
#include <algorithm>

#include "platform/common/entry.h"
#include "platform/sim/state.h"
#include "platform/system.h"

namespace sim {

namespace {

Machine* g_current = nullptr;
bool g_destroyed = false;
std::uintptr_t g_nextHandle = 0;

const std::function<void()>* g_entry = nullptr;

void RunEntry() {
    (*g_entry)();
}

/// What the system does when the process ends: its windows, timers, kernel handles and device
/// contexts go away. The screen shows the desktop where its windows were.
void EndOfProcess() {
    auto& s = State();
    std::vector<HWND> windows;
    for (const auto& [key, window] : s.windows) {
        if (window.kind == WindowKind::Form)
            windows.push_back(window.handle);
    }
    for (HWND window : windows)
        DestroyWindowTree(window);
    s.timers.clear();
    s.queue.clear();
    for (const auto& [handle, name] : s.kernelHandles) {
        const auto it = s.namedObjects.find(name);
        if (it == s.namedObjects.end())
            continue;
        if (--it->second.handles <= 0 && !it->second.heldElsewhere)
            s.namedObjects.erase(it);
    }
    s.kernelHandles.clear();
    for (auto& [key, dc] : s.dcs) {
        if (dc.fromGetDC)
            dc.released = true;
    }
    s.active = nullptr;
}

}  // namespace

Machine::State& State() {
    return g_current != nullptr ? g_current->state() : machine().state();
}

bool MachineAlive() {
    return !g_destroyed;
}

std::uintptr_t NextHandleValue() {
    return ++g_nextHandle;
}

Machine& machine() {
    static Machine instance;
    return instance;
}

Machine::Machine() : state_(std::make_unique<State>()) {
    g_current = this;
    Reset();
}

Machine::~Machine() {
    state_->application.reset();
    ::Application = nullptr;
    state_->screen.reset();
    ::Screen = nullptr;
    g_current = nullptr;
    g_destroyed = true;
}

void Machine::Reset(const MachineConfig& config) {
    // The old program's objects go first, while the machine they live on still exists.
    state_->application.reset();
    ::Application = nullptr;
    state_->screen.reset();
    ::Screen = nullptr;
    state_ = std::make_unique<State>();
    g_nextHandle = 0;  // handles repeat from one fresh machine to the next
    auto& s = *state_;
    s.config = config;
    LayOutMonitors(config.screenWidth, config.screenHeight, config.otherMonitors);

    WindowState desktop;
    desktop.kind = WindowKind::Desktop;
    desktop.rect = Rect(0, 0, config.screenWidth, config.screenHeight);
    desktop.client = desktop.rect;
    desktop.visible = true;
    desktop.fill = kDesktopColour;
    s.desktop = AddWindow(desktop);

    AddDirectory("C:\\");
    AddDirectory(config.currentDirectory);
    AddDirectory(config.windowsDirectory);
    AddFile(config.exePath,
            std::vector<std::uint8_t>(config.exePath.begin(), config.exePath.end()));

    RandSeed = 0;
    ::ExitCode = 0;
    s.application = std::make_unique<TApplication>();
    s.screen = std::make_unique<TScreen>();
    ::Application = s.application.get();
    ::Screen = s.screen.get();
}

const MachineConfig& Machine::Config() const {
    return state_->config;
}

int Machine::RunProgram(const std::function<void()>& entry) {
    auto& s = *state_;
    s.runEnd = RunEnd::NotRun;
    s.exitCode = -1;
    s.running = true;
    const std::function<void()>* previous = g_entry;
    g_entry = &entry;
    try {
        ::RunProgram(&RunEntry);
    } catch (const ProcessExit& exit) {
        s.runEnd = RunEnd::Exited;
        s.exitCode = exit.code;
        EndOfProcess();
    } catch (const MachineStop& stop) {
        s.runEnd = stop.reason;
    } catch (...) {
        g_entry = previous;
        s.running = false;
        throw;
    }
    g_entry = previous;
    s.running = false;
    return s.runEnd == RunEnd::Exited ? s.exitCode : -1;
}

int Machine::RunProgram(void (*entry)()) {
    return RunProgram(std::function<void()>(entry));
}

RunEnd Machine::HowRunEnded() const {
    return state_->runEnd;
}

int Machine::ExitCode() const {
    return state_->runEnd == RunEnd::Exited ? state_->exitCode : -1;
}

std::uint64_t Machine::Now() const {
    return state_->now;
}

void Machine::SetTimeLimit(std::uint64_t milliseconds) {
    state_->timeLimit = milliseconds;
}

void Machine::SetProcessMessagesCost(std::uint64_t milliseconds) {
    state_->pumpCost = milliseconds;
}

void Machine::At(std::uint64_t time, std::function<void()> action) {
    auto& s = *state_;
    s.world.emplace(std::make_pair(time, ++s.worldSequence), std::move(action));
}

LRESULT Machine::SendSysCommand(HWND window, WPARAM command) {
    WindowState* target = FindWindowState(window);
    if (target == nullptr || target->kind != WindowKind::Form) {
        state_->recorder.dispatches.push_back(
                {state_->now, window, WM_SYSCOMMAND, command, 0, 0, false});
        return 0;
    }
    const LRESULT result = SendToForm(*target, WM_SYSCOMMAND, command, 0);
    state_->recorder.dispatches.push_back(
            {state_->now, window, WM_SYSCOMMAND, command, 0, result, true});
    return result;
}

void Machine::DeactivateApplication() {
    auto& s = *state_;
    s.otherApplicationActive = true;
    if (s.active == nullptr)
        return;
    QueuedMessage message;
    message.window = s.active;
    message.message = kWmActivate;
    message.wParam = 0;  // WA_INACTIVE
    Post(message);
    s.active = nullptr;
}

void Machine::ActivateWindow(HWND window) {
    Activate(window);
}

HWND Machine::CreateHostWindow(const TRect& screenRect, bool visible) {
    WindowState window;
    window.kind = WindowKind::Host;
    window.rect = screenRect;
    window.client = screenRect;
    window.fill = kHostColour;
    const HWND handle = AddWindow(window);
    if (visible)
        SetWindowVisible(handle, true);
    return handle;
}

void Machine::ShowHostWindow(HWND window, bool visible) {
    const WindowState* host = FindWindowState(window);
    if (host == nullptr || host->kind != WindowKind::Host)
        return;
    SetWindowVisible(window, visible);
}

void Machine::DestroyHostWindow(HWND window) {
    const WindowState* host = FindWindowState(window);
    if (host == nullptr || host->kind != WindowKind::Host)
        return;
    DestroyWindowTree(window);
}

std::optional<WindowInfo> Machine::Window(HWND window) const {
    const WindowState* w = FindWindowState(window);
    if (w == nullptr)
        return std::nullopt;
    return WindowInfo{w->handle,
                      w->parent,
                      WindowScreenRect(*w),
                      ClientScreenRect(*w),
                      w->visible,
                      w->kind == WindowKind::Host,
                      w->text};
}

std::vector<HWND> Machine::TopLevelWindows() const {
    std::vector<const WindowState*> forms;
    for (const auto& [key, window] : state_->windows) {
        if (window.kind == WindowKind::Form)
            forms.push_back(&window);
    }
    std::sort(forms.begin(), forms.end(),
              [](const WindowState* a, const WindowState* b) { return a->order < b->order; });
    std::vector<HWND> result;
    for (const WindowState* form : forms)
        result.push_back(form->handle);
    return result;
}

std::vector<HWND> Machine::ChildWindows(HWND parent) const {
    std::vector<const WindowState*> children;
    for (const auto& [key, window] : state_->windows) {
        if (window.kind == WindowKind::Child && window.parent == parent)
            children.push_back(&window);
    }
    std::sort(children.begin(), children.end(),
              [](const WindowState* a, const WindowState* b) { return a->order < b->order; });
    std::vector<HWND> result;
    for (const WindowState* child : children)
        result.push_back(child->handle);
    return result;
}

HWND Machine::ActiveWindow() const {
    return state_->active;
}

HWND Machine::FocusWindow() const {
    const WindowState* active = FindWindowState(state_->active);
    if (active == nullptr)
        return nullptr;
    return active->focus != nullptr ? active->focus : active->handle;
}

void Machine::SetEditText(HWND window, const std::string& text) {
    WindowState* w = FindWindowState(window);
    if (w == nullptr)
        return;
    w->text = text;
    if (w->kind == WindowKind::Child && IsShown(*w))
        PaintChild(*w);
}

void Machine::SetTimerLimit(int timers) {
    state_->timerLimit = timers;
}

int Machine::ActiveTimers() const {
    return static_cast<int>(state_->timers.size());
}

int Machine::CursorDisplayCount() const {
    return state_->cursorCount;
}

Recorder& Machine::recorder() {
    return state_->recorder;
}

const Recorder& Machine::recorder() const {
    return state_->recorder;
}

void Recorder::Clear() {
    lines.clear();
    lineCount = 0;
    sleeps.clear();
    messageWaits.clear();
    copyRects.clear();
    bitBlts.clear();
    bitBltCount = 0;
    stretchDraws.clear();
    texts.clear();
    paints.clear();
    messageBoxes.clear();
    systemParameters.clear();
    cursor.clear();
    releasedDcs.clear();
    timers.clear();
    dispatches.clear();
    resources.clear();
    timerResolution.clear();
    libraryLoads.clear();
    dllDirectories.clear();
    screenSaverStarts.clear();
}

}  // namespace sim
