// The soak on the real backend: the show set up as the screen saver sets it up, then N timer
// events of its cycle one after the other (every transition in turn, every picture), as
// tools/soak runs it under wine64. After set-up and at the end it writes what the process itself
// can read: resident memory, its GDI and USER objects and its kernel handles. At each of the two
// moments it then waits for tools/soak to read what only the host sees (the Wine process's open
// file descriptors, the X server's resources for the program) before it goes on: the driver
// signals by making a file named after the report with ".read-setup" or ".read-end" added.
// Parameters: the report file, N. Never part of the tests' pass or fail.
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/bench_clock.h"
#include "bench/bench_memory.h"
#include "bench/process_counts.h"
#include "platform/exceptions.h"
#include "platform/forms.h"
#include "platform/program.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/winapi.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace {

// No timer event of the show's own while the soak drives the cycle: it calls the handler itself.
constexpr int kDelaySeconds = 600;
constexpr double kSetUpDeadlineMilliseconds = 60000;
// How long the program waits for the driver's readings at each moment.
constexpr double kReadingDeadlineMilliseconds = 120000;

void Write(std::ofstream& report, const std::string& line) {
    report << line << '\n';
    report.flush();
}

std::string Readings(const char* moment, int transitions) {
    const bench::ProcessCounts counts = bench::CountProcessObjects();
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s transitions %d resident %.1f MB gdi %lu user %lu handles %lu screen %dx%d",
                  moment, transitions, bench::ResidentMegabytes(), counts.gdiObjects,
                  counts.userObjects, counts.kernelHandles, Screen->Width(), Screen->Height());
    return line;
}

/// Pumps the show's messages until the file exists or the deadline passes.
bool WaitForFile(const std::string& path, double deadline) {
    const double start = bench::NowMilliseconds();
    while (!std::ifstream(path).good()) {
        if (bench::NowMilliseconds() - start > deadline)
            return false;
        Application->ProcessMessages();
        Sleep(100);
    }
    return true;
}

bool Soak(std::ofstream& report, const std::string& reportPath, int transitions) {
    {
        TRegistry registry;
        if (!registry.OpenKey("Software\\quorlix1", true))
            throw Exception("The settings key cannot be created");
        registry.WriteInteger("delay", kDelaySeconds);
        registry.WriteInteger("scaling", 100);
    }
    Application->CreateForm(saver::Form1);
    const double start = bench::NowMilliseconds();
    while (!saver::ShowPrepared) {
        if (bench::NowMilliseconds() - start > kSetUpDeadlineMilliseconds) {
            Write(report, "error: the show was not set up (its window was not activated)");
            return false;
        }
        Application->ProcessMessages();
        Sleep(5);
    }
    Application->ProcessMessages();
    Write(report, Readings("setup", 0));
    if (!WaitForFile(reportPath + ".read-setup", kReadingDeadlineMilliseconds)) {
        Write(report, "error: no reading of the host's figures after set-up");
        return false;
    }
    const double soakStart = bench::NowMilliseconds();
    for (int event = 1; event <= transitions; ++event) {
        saver::Form1->Timer1Timer(saver::Form1->Timer1);
        Application->ProcessMessages();
    }
    char took[64];
    std::snprintf(took, sizeof took, " after %.0f s",
                  (bench::NowMilliseconds() - soakStart) / 1000);
    Write(report, Readings("end", transitions) + took);
    if (!WaitForFile(reportPath + ".read-end", kReadingDeadlineMilliseconds)) {
        Write(report, "error: no reading of the host's figures at the end");
        return false;
    }
    return true;
}

}  // namespace

void ProgramMain() {
    if (ParamCount() < 2)
        Halt(2);
    const std::string reportPath = ParamStr(1);
    std::ofstream report(reportPath);
    if (!report.good())
        Halt(2);
    // An error ends the soak with a line in the report, never with a box nobody would close.
    int exitCode = 0;
    try {
        if (!Soak(report, reportPath, StrToInt(ParamStr(2))))
            exitCode = 1;
    } catch (const Exception& error) {
        Write(report, "error: " + error.Message);
        exitCode = 1;
    }
    Halt(exitCode);
}
