// Starts replica.exe from the benchmark's own folder and waits for it: a child
// process with a window of its own, which covers the show's while it runs.
#include "bench/replica_run.h"

#include <windows.h>

#include <cstdio>
#include <fstream>

namespace bench {

namespace {

constexpr DWORD kReplicaDeadlineMilliseconds = 180000;

std::string OwnFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : 0);
    const std::size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

}  // namespace

ReplicaRun RunReplica(const std::string& resultsPath, const std::string& parameters) {
    ReplicaRun run;
    DeleteFileA(resultsPath.c_str());
    std::string commandLine =
            "\"" + OwnFolder() + "replica.exe\" \"" + resultsPath + "\" " + parameters;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        run.error = "replica.exe could not be started";
        return run;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess, kReplicaDeadlineMilliseconds);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0) {
        run.error = "replica.exe did not end in time";
        return run;
    }
    std::ifstream results(resultsPath);
    std::string line;
    if (!std::getline(results, line)) {
        run.error = "replica.exe wrote no results";
        return run;
    }
    unsigned long long calls = 0;
    if (std::sscanf(line.c_str(), "%lf %llu", &run.milliseconds, &calls) != 2) {
        run.error = "replica.exe: " + line;
        return run;
    }
    run.drawingCalls = calls;
    run.ok = true;
    return run;
}

}  // namespace bench
