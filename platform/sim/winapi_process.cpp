// Processes and their rights on the simulated machine: the running program's
// token (elevated or not), and ShellExecuteExA, whose "runas" verb stands for
// the system's prompt for administrator rights.
//
// A program started through "runas" does not run as a second process of the
// machine: once the prompt is granted, the test's elevated program (a
// function) runs at once, with administrator rights, and its return value is
// the exit code that GetExitCodeProcess reports. Other verbs, and starts
// without a verb, are not modelled and fail with ERROR_NO_ASSOCIATION.
#include <string>

#include "platform/sim/state.h"
#include "platform/winapi.h"

namespace {

constexpr DWORD kErrorInvalidHandle = 6;
constexpr DWORD kErrorInvalidParameter = 87;
constexpr DWORD kErrorNoAssociation = 1155;
const auto kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
const char* const kTokenName = "<token>";
const char* const kProcessName = "<process>";

std::uintptr_t Value(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

HANDLE NewKernelHandle(const char* kind) {
    const auto handle = reinterpret_cast<HANDLE>(0x100 + 4 * sim::NextHandleValue());
    sim::State().kernelHandles[Value(handle)] = kind;
    return handle;
}

bool IsHandleOf(HANDLE handle, const char* kind) {
    const auto& handles = sim::State().kernelHandles;
    const auto it = handles.find(Value(handle));
    return it != handles.end() && it->second == kind;
}

// Runs the elevated program with administrator rights, as the account that granted them.
DWORD RunElevated() {
    auto& s = sim::State();
    if (!s.elevatedProgram)
        return 0;
    const bool wasElevated = s.elevated;
    const bool wasOverTheShoulder = s.overTheShoulder;
    s.elevated = true;
    s.overTheShoulder = s.elevationAnswer == sim::ElevationAnswer::GrantedByAnotherUser;
    const DWORD exitCode = s.elevatedProgram();
    s.elevated = wasElevated;
    s.overTheShoulder = wasOverTheShoulder;
    return exitCode;
}

}  // namespace

HANDLE GetCurrentProcess() {
    return kCurrentProcess;
}

BOOL OpenProcessToken(HANDLE process, DWORD /*access*/, HANDLE* token) {
    auto& s = sim::State();
    if (process != kCurrentProcess || token == nullptr) {
        s.lastError = kErrorInvalidHandle;
        return 0;
    }
    *token = NewKernelHandle(kTokenName);
    s.lastError = 0;
    return 1;
}

BOOL GetTokenInformation(HANDLE token, int informationClass, LPVOID information, DWORD length,
                         DWORD* returnLength) {
    auto& s = sim::State();
    if (!IsHandleOf(token, kTokenName)) {
        s.lastError = kErrorInvalidHandle;
        return 0;
    }
    if (informationClass != TokenElevation || information == nullptr ||
        length < sizeof(TOKEN_ELEVATION)) {
        s.lastError = kErrorInvalidParameter;
        return 0;
    }
    static_cast<TOKEN_ELEVATION*>(information)->TokenIsElevated = s.elevated ? 1 : 0;
    if (returnLength != nullptr)
        *returnLength = sizeof(TOKEN_ELEVATION);
    s.lastError = 0;
    return 1;
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    auto& s = sim::State();
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOA) || info->lpFile == nullptr) {
        s.lastError = kErrorInvalidParameter;
        return 0;
    }
    const std::string verb = info->lpVerb != nullptr ? info->lpVerb : "";
    sim::ShellExecuteRecord record{
            s.now,        verb,
            info->lpFile, info->lpParameters != nullptr ? info->lpParameters : "",
            info->nShow,  false};
    DWORD error = 0;
    if (verb != "runas") {
        error = kErrorNoAssociation;
    } else if (s.elevationAnswer == sim::ElevationAnswer::Declined) {
        error = ERROR_CANCELLED;
    }
    if (error != 0) {
        s.recorder.shellExecutes.push_back(record);
        s.lastError = error;
        return 0;
    }
    record.started = true;
    s.recorder.shellExecutes.push_back(record);
    const DWORD exitCode = RunElevated();
    info->hProcess = nullptr;
    if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) != 0) {
        info->hProcess = NewKernelHandle(kProcessName);
        s.processExitCodes[Value(info->hProcess)] = exitCode;
    }
    s.lastError = 0;
    return 1;
}

DWORD WaitForSingleObject(HANDLE object, DWORD /*milliseconds*/) {
    auto& s = sim::State();
    if (!IsHandleOf(object, kProcessName)) {
        s.lastError = kErrorInvalidHandle;
        return 0xFFFFFFFF;  // WAIT_FAILED
    }
    return WAIT_OBJECT_0;  // the elevated program has already ended
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
    auto& s = sim::State();
    const auto it = s.processExitCodes.find(Value(process));
    if (!IsHandleOf(process, kProcessName) || it == s.processExitCodes.end() ||
        exitCode == nullptr) {
        s.lastError = kErrorInvalidHandle;
        return 0;
    }
    *exitCode = it->second;
    s.lastError = 0;
    return 1;
}

namespace sim {

void Machine::SetProcessElevated(bool elevated) {
    state_->elevated = elevated;
}

void Machine::SetElevationAnswer(ElevationAnswer answer) {
    state_->elevationAnswer = answer;
}

void Machine::SetElevatedProgram(std::function<DWORD()> program) {
    state_->elevatedProgram = std::move(program);
}

}  // namespace sim
