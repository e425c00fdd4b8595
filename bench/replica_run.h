// Starts the bare replica of a transition (bench/replica.cpp) and reads what it measured.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

/// One run of the replica: its wall time and drawing calls, or why it gave none.
struct ReplicaRun {
    bool ok = false;
    double milliseconds = 0;
    std::uint64_t drawingCalls = 0;
    std::string error;
};

/// Runs replica.exe (beside this program) with the given parameters after the results file's
/// path, waits for it to end and reads its results file.
ReplicaRun RunReplica(const std::string& resultsPath, const std::string& parameters);

}  // namespace bench
