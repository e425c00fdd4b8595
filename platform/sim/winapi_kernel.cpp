// kernel32 on the simulated machine: named semaphores and handles, the last
// error and the system's texts for the errors the machine gives, the module's resources (the JPEG
// resources the test added), Sleep on the virtual clock (the platform's pending work on pictures
// done at its start, as on Windows), the Windows directory, CopyFileA and
// WritePrivateProfileStringA over the simulated files.
//
// Named objects are matched with case (as the system does). CopyFileA sets
// ERROR_FILE_NOT_FOUND (2), ERROR_PATH_NOT_FOUND (3), ERROR_ACCESS_DENIED (5),
// ERROR_SHARING_VIOLATION (32, a file onto itself) or ERROR_FILE_EXISTS (80).
// WritePrivateProfileStringA writes entries; deleting them (a null key or
// value) is not modelled and fails with ERROR_INVALID_PARAMETER (87).
#include <cstring>

#include "platform/common/stretch.h"
#include "platform/sim/state.h"
#include "platform/system.h"
#include "platform/winapi.h"

namespace {

constexpr DWORD kErrorPathNotFound = 3;
constexpr DWORD kErrorInvalidHandle = 6;
constexpr DWORD kErrorSharingViolation = 32;
constexpr DWORD kErrorFileExists = 80;
constexpr DWORD kErrorInvalidParameter = 87;
constexpr DWORD kErrorResourceTypeNotFound = 1813;
constexpr DWORD kErrorResourceNameNotFound = 1814;

std::uintptr_t Value(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

bool IsIntegerResource(LPCSTR name) {
    return Value(name) < 0x10000;
}

void RecordResource(const char* call, const std::string& name, bool succeeded) {
    auto& s = sim::State();
    s.recorder.resources.push_back({s.now, call, name, succeeded});
}

const sim::ResourceHandle* FindResourceHandle(HRSRC resource) {
    auto& handles = sim::State().resourceHandles;
    const std::uintptr_t value = Value(resource);
    if (value < 0x30000 || value - 0x30000 >= handles.size())
        return nullptr;
    return &handles[value - 0x30000];
}

std::string NameOfData(const void* data) {
    for (const auto& handle : sim::State().resourceHandles) {
        if (handle.bytes->data() == data)
            return handle.name;
    }
    return std::string();
}

}  // namespace

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES /*attributes*/, LONG initialCount, LONG maximumCount,
                        LPCSTR name) {
    auto& s = sim::State();
    if (s.semaphoreCreationFails) {
        s.lastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    if (initialCount < 0 || maximumCount <= 0 || initialCount > maximumCount) {
        s.lastError = kErrorInvalidParameter;
        return nullptr;
    }
    const auto handle = reinterpret_cast<HANDLE>(0x100 + 4 * sim::NextHandleValue());
    const std::string key = name != nullptr ? std::string(name) : std::string();
    s.kernelHandles[Value(handle)] = key;
    s.lastError = 0;
    if (name == nullptr)
        return handle;
    auto& object = s.namedObjects[key];
    if (object.handles > 0 || object.heldElsewhere)
        s.lastError = ERROR_ALREADY_EXISTS;
    ++object.handles;
    return handle;
}

DWORD GetLastError() {
    return sim::State().lastError;
}

DWORD FormatMessageA(DWORD flags, const void* /*source*/, DWORD messageId, DWORD languageId,
                     LPSTR buffer, DWORD size, void* /*arguments*/) {
    // The system's message table, in English, for the errors this machine gives; Windows ends
    // each text with a line break.
    static const std::map<DWORD, const char*> kSystemMessages = {
            {2, "The system cannot find the file specified.\r\n"},
            {3, "The system cannot find the path specified.\r\n"},
            {5, "Access is denied.\r\n"},
            {6, "The handle is invalid.\r\n"},
            {32,
             "The process cannot access the file because it is being used by another "
             "process.\r\n"},
            {80, "The file exists.\r\n"},
            {87, "The parameter is incorrect.\r\n"},
            {112, "There is not enough space on the disk.\r\n"},
            {123, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
            {1155, "No application is associated with the specified file for this operation.\r\n"},
            {1223, "The operation was canceled by the user.\r\n"},
    };
    constexpr DWORD kLanguageNeutral = 0;
    constexpr DWORD kErrorInsufficientBuffer = 122;
    constexpr DWORD kErrorResourceLangNotFound = 1815;
    auto& s = sim::State();
    const auto message = kSystemMessages.find(messageId);
    if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || (flags & FORMAT_MESSAGE_IGNORE_INSERTS) == 0 ||
        buffer == nullptr) {
        s.lastError = kErrorInvalidParameter;
        return 0;
    }
    if (message == kSystemMessages.end()) {
        s.lastError = ERROR_MR_MID_NOT_FOUND;
        return 0;
    }
    if (languageId != kLanguageNeutral && languageId != LANG_ENGLISH_UNITED_STATES) {
        s.lastError = kErrorResourceLangNotFound;
        return 0;
    }
    const std::size_t length = std::strlen(message->second);
    if (length >= size) {
        s.lastError = kErrorInsufficientBuffer;
        return 0;
    }
    std::memcpy(buffer, message->second, length + 1);
    return static_cast<DWORD>(length);
}

BOOL CloseHandle(HANDLE object) {
    auto& s = sim::State();
    const auto it = s.kernelHandles.find(Value(object));
    if (it == s.kernelHandles.end()) {
        s.lastError = kErrorInvalidHandle;
        return 0;
    }
    if (!it->second.empty()) {
        const auto named = s.namedObjects.find(it->second);
        if (named != s.namedObjects.end() && --named->second.handles <= 0 &&
            !named->second.heldElsewhere) {
            s.namedObjects.erase(named);
        }
    }
    s.kernelHandles.erase(it);
    return 1;
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    auto& s = sim::State();
    const std::string shownName =
            IsIntegerResource(name) ? std::string("#") + std::to_string(Value(name)) : name;
    const bool moduleKnown = module == nullptr || module == HInstance;
    if (!moduleKnown || IsIntegerResource(type) || sim::UpperKey(type) != "JPEG") {
        s.lastError = kErrorResourceTypeNotFound;
        RecordResource("FindResourceA", shownName, false);
        return nullptr;
    }
    const std::string upper = sim::UpperKey(shownName);
    const auto found = IsIntegerResource(name) ? s.resources.end() : s.resources.find(upper);
    if (found == s.resources.end()) {
        s.lastError = kErrorResourceNameNotFound;
        RecordResource("FindResourceA", shownName, false);
        return nullptr;
    }
    s.resourceHandles.push_back({upper, found->second});
    RecordResource("FindResourceA", shownName, true);
    return reinterpret_cast<HRSRC>(0x30000 + s.resourceHandles.size() - 1);
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC resource) {
    const sim::ResourceHandle* handle = FindResourceHandle(resource);
    RecordResource("LoadResource", handle != nullptr ? handle->name : std::string(),
                   handle != nullptr);
    if (handle == nullptr)
        return nullptr;
    return const_cast<std::uint8_t*>(handle->bytes->data());
}

LPVOID LockResource(HGLOBAL data) {
    RecordResource("LockResource", NameOfData(data), data != nullptr);
    return data;
}

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource) {
    const sim::ResourceHandle* handle = FindResourceHandle(resource);
    RecordResource("SizeofResource", handle != nullptr ? handle->name : std::string(),
                   handle != nullptr);
    return handle != nullptr ? static_cast<DWORD>(handle->bytes->size()) : 0;
}

BOOL FreeResource(HGLOBAL data) {
    RecordResource("FreeResource", NameOfData(data), true);
    return 0;  // the obsolete call always answers FALSE; the bytes stay valid
}

void Sleep(DWORD milliseconds) {
    // The pause's own work takes no time on the simulated clock.
    stretch::ComposePendingBlocks();
    auto& s = sim::State();
    s.recorder.sleeps.push_back({s.now, milliseconds});
    if (s.now + milliseconds > s.timeLimit) {
        sim::AdvanceTo(s.timeLimit);
        sim::StopProgram(sim::RunEnd::TimeLimit);
    }
    sim::AdvanceTo(s.now + milliseconds);
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    const std::string& directory = sim::State().config.windowsDirectory;
    const auto length = static_cast<UINT>(directory.size());
    if (buffer == nullptr || size <= length)
        return length + 1;
    directory.copy(buffer, length);
    buffer[length] = '\0';
    return length;
}

namespace {

// 0 when files may be created or replaced in the directory, else the error such a write gets.
DWORD WriteErrorIn(const std::string& directory) {
    if (!sim::DirectoryExists(directory))
        return kErrorPathNotFound;
    if (!sim::DirectoryWritable(directory))
        return ERROR_ACCESS_DENIED;
    return 0;
}

}  // namespace

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
    auto& s = sim::State();
    if (existing == nullptr || target == nullptr) {
        s.lastError = kErrorInvalidParameter;
        return 0;
    }
    const std::string source = sim::FullPath(existing);
    const std::string destination = sim::FullPath(target);
    const auto from = s.files.find(sim::UpperKey(source));
    if (from == s.files.end()) {
        s.lastError = ERROR_FILE_NOT_FOUND;
        return 0;
    }
    const std::string directory = sim::ParentDirectory(destination);
    if (const DWORD error = WriteErrorIn(directory); error != 0) {
        s.lastError = error;
        return 0;
    }
    const std::string key = sim::UpperKey(destination);
    if (key == from->first) {
        s.lastError = kErrorSharingViolation;
        return 0;
    }
    const auto to = s.files.find(key);
    if (to != s.files.end() && failIfExists != 0) {
        s.lastError = kErrorFileExists;
        return 0;
    }
    const std::string path = to != s.files.end() ? to->second.path : destination;
    const std::vector<std::uint8_t> bytes = from->second.bytes;
    s.files[key] = sim::FileEntry{path, bytes};
    s.lastError = 0;
    return 1;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    auto& s = sim::State();
    if (section == nullptr || key == nullptr || value == nullptr || file == nullptr) {
        s.lastError = kErrorInvalidParameter;
        return 0;
    }
    const std::string name = file;
    const bool bare = name.find('\\') == std::string::npos && name.find('/') == std::string::npos &&
                      name.find(':') == std::string::npos;
    const std::string path = sim::FullPath(bare ? s.config.windowsDirectory + "\\" + name : name);
    const std::string directory = sim::ParentDirectory(path);
    if (const DWORD error = WriteErrorIn(directory); error != 0) {
        s.lastError = error;
        return 0;
    }
    const std::string fileKey = sim::UpperKey(path);
    const auto existing = s.files.find(fileKey);
    const std::string text = existing != s.files.end() ? std::string(existing->second.bytes.begin(),
                                                                     existing->second.bytes.end())
                                                       : std::string();
    const std::string updated = sim::SetIniValue(text, section, key, value);
    const std::string stored = existing != s.files.end() ? existing->second.path : path;
    s.files[fileKey] =
            sim::FileEntry{stored, std::vector<std::uint8_t>(updated.begin(), updated.end())};
    s.lastError = 0;
    return 1;
}

namespace sim {

void Machine::HoldSemaphoreElsewhere(const std::string& name) {
    state_->namedObjects[name].heldElsewhere = true;
}

void Machine::ReleaseSemaphoreElsewhere(const std::string& name) {
    const auto it = state_->namedObjects.find(name);
    if (it == state_->namedObjects.end())
        return;
    it->second.heldElsewhere = false;
    if (it->second.handles <= 0)
        state_->namedObjects.erase(it);
}

bool Machine::NamedObjectExists(const std::string& name) const {
    return state_->namedObjects.count(name) != 0;
}

void Machine::SetSemaphoreCreationFails(bool fails) {
    state_->semaphoreCreationFails = fails;
}

int Machine::OpenKernelHandles() const {
    return static_cast<int>(state_->kernelHandles.size());
}

void Machine::AddResource(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    state_->resources[UpperKey(name)] = std::make_shared<const std::vector<std::uint8_t>>(bytes);
}

void Machine::RemoveResource(const std::string& name) {
    state_->resources.erase(UpperKey(name));
}

}  // namespace sim
