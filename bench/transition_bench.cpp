// The transitions' benchmark on the real backend. It sets the show up as the screen saver does
// (Form1 made, activated and prepared), then runs each transition several times the way the
// cycle runs it, timing each call with the wall clock. Per transition it writes one line with
// the median wall time, the total of the transition's stated pauses and their ratio, and for
// the dissolve one more with its time beyond its pauses. Lines that start with "detail:" break
// the time down: how long the sleeps really take, the drawing, the block copies, the repaints.
// The lines go to the file named by the first parameter: a GUI program's standard output is
// not reliable under Wine. A last line gives the process's peak resident memory.
//
// With the parameters "cycle N" after the file, it runs N timer events of the show instead (the
// cycle's own transitions, one after the other) and reports how resident memory developed.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_memory.h"
#include "bench/replica_run.h"
#include "platform/exceptions.h"
#include "platform/extended.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/win32/drawing_calls.h"
#include "platform/winapi.h"
#include "saver/form1.h"
#include "saver/saver_state.h"

namespace {

const char* const SettingsKey = "Software\\quorlix1";  // where set-up reads the two settings
constexpr int kDelaySeconds = 600;                     // no timer event during the benchmark
constexpr int kScaling = 100;
constexpr int kRuns = 5;
constexpr double kSetUpDeadlineMilliseconds = 30000;
constexpr int kPictureCount = 19;
constexpr int kVariantsFromWidth = 3840;  // the replica's variants are tried at 4K only

/// The benchmark's output file; every line is flushed at once, so a crash keeps what came before.
class Report {
public:
    explicit Report(const String& path) : file_(path) {}
    bool Good() const { return file_.good(); }
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
        file_ << text << '\n';
        file_.flush();
    }

private:
    std::ofstream file_;
};

/// A transition's pauses as the system states them: so many sleeps of one length.
struct Pauses {
    int sleeps;
    int length;  // milliseconds
    double Total() const { return static_cast<double>(sleeps) * length; }
};

String PictureName(int number) {
    return String(1, static_cast<char>('a' + number));
}

/// The system timer at 1 ms while a transition is timed, as the cycle holds it.
class FinePauses {
public:
    FinePauses() { timeBeginPeriod(1); }
    ~FinePauses() { timeEndPeriod(1); }
    FinePauses(const FinePauses&) = delete;
    FinePauses& operator=(const FinePauses&) = delete;
};

/// The milliseconds a transition takes, timed as the cycle runs it.
template <class Transition>
double TimeTransition(Transition&& transition) {
    const FinePauses pauses;
    return bench::MillisecondsOf(transition);
}

/// Settings that keep Timer1 from firing while the benchmark runs, at the full picture size.
void WriteSettings() {
    TRegistry registry;
    if (!registry.OpenKey(SettingsKey, true))
        throw Exception("The settings key cannot be created");
    registry.WriteInteger("delay", kDelaySeconds);
    registry.WriteInteger("scaling", kScaling);
}

/// Runs the message loop until the form's activation has set the show up.
bool WaitForSetUp() {
    const double start = bench::NowMilliseconds();
    while (!saver::ShowPrepared) {
        if (bench::NowMilliseconds() - start > kSetUpDeadlineMilliseconds)
            return false;
        Application->ProcessMessages();
        Sleep(5);
    }
    Application->ProcessMessages();
    return true;
}

/// Puts a picture of the set on screen as the cycle does after a wipe: loaded as a JPEG
/// picture into Image1, laid out, painted.
void ShowPicture(int number) {
    saver::TForm1::LoadJpegResource(PictureName(number % kPictureCount),
                                    saver::Form1->Image1->Picture());
    saver::LayOutPicture();
    saver::Form1->Repaint();
    Application->ProcessMessages();
}

/// The median length of a Sleep of the given milliseconds.
double MeasuredSleep(int milliseconds) {
    std::vector<double> lengths;
    for (int i = 0; i < 20; ++i)
        lengths.push_back(bench::MillisecondsOf([&] { Sleep(static_cast<DWORD>(milliseconds)); }));
    return bench::Median(lengths);
}

/// A transition's figures, ours beside its replica's, each the median of the runs; the drawing
/// calls are those of the last run.
struct Timing {
    double ours = 0;
    double replica = 0;
    std::uint64_t ourCalls = 0;
    std::uint64_t replicaCalls = 0;
};

/// Where the replica writes its results: beside the report.
std::string ReplicaResultsPath() {
    return ParamStr(1) + ".replica";
}

/// Runs the replica once with these parameters; throws when it gives no figure.
bench::ReplicaRun ReplicaOnce(const std::string& parameters) {
    const bench::ReplicaRun run = bench::RunReplica(ReplicaResultsPath(), parameters);
    if (!run.ok)
        throw Exception(run.error);
    // Its window gone, the show's is uncovered: its repaint is done before the show is timed.
    const double settled = bench::NowMilliseconds() + 200;
    while (bench::NowMilliseconds() < settled) {
        Application->ProcessMessages();
        Sleep(5);
    }
    return run;
}

/// Times the show's transition and its replica alternately, kRuns times each; prepare puts the
/// show in the state the cycle leaves for the run, then transition runs.
template <class Prepare, class Run>
Timing TimeAgainstReplica(const std::string& replicaParameters, Prepare&& prepare,
                          Run&& transition) {
    std::vector<double> ours, replica;
    Timing timing;
    for (int run = 0; run < kRuns; ++run) {
        const bench::ReplicaRun floor = ReplicaOnce(replicaParameters);
        replica.push_back(floor.milliseconds);
        timing.replicaCalls = floor.drawingCalls;
        prepare(run);
        const std::uint64_t callsBefore = win32::drawingCalls;
        ours.push_back(TimeTransition([&] { transition(run); }));
        timing.ourCalls = win32::drawingCalls - callsBefore;
        Application->ProcessMessages();
    }
    timing.ours = bench::Median(ours);
    timing.replica = bench::Median(replica);
    return timing;
}

/// A wipe against its replica, each run from the state the cycle leaves for it.
Timing TimeWipe(const char* name, int step, void (saver::TForm1::*wipe)()) {
    return TimeAgainstReplica(
            std::string(name) + " " + std::to_string(step),
            [](int run) {
                ShowPicture(run);
                saver::Progress = 0;
                saver::GridColumn = 0;
                saver::GridRow = 0;
            },
            [wipe](int) { (saver::Form1->*wipe)(); });
}

/// The dissolve against its replica, each run over a JPEG picture in Image1 and with
/// PictureNumber in 0 to 18, as the cycle calls it.
Timing TimeDissolve() {
    const TImage* image = saver::Form1->Image1;
    const std::string parameters =
            "dissolve " + std::to_string(image->Left()) + " " + std::to_string(image->Top()) + " " +
            std::to_string(image->Width()) + " " + std::to_string(image->Height());
    return TimeAgainstReplica(
            parameters,
            [](int run) {
                ShowPicture(run);
                saver::PictureNumber = (run + 1) % kPictureCount;
                // What the sweep's event does last: the dissolve's incoming picture decoded
                // ahead.
                saver::TForm1::DecodePictureAhead(PictureName(run + 1));
            },
            [](int) {
                saver::Form1->Dissolve();
                if (saver::PictureNumber == kPictureCount)
                    saver::PictureNumber = 0;
            });
}

/// Where a dissolve's time goes: a replica of the dissolve that makes the same calls in the
/// same order, with a clock reading between them.
struct DissolveBreakdown {
    double preparation = 0;     // the old picture's copy, the new picture's load and decoding
    double firstBlockCopy = 0;  // the first block copy (the incoming picture scaled for it)
    double blockCopies = 0;     // the other 49151 block copies
    double pictureCopies = 0;   // the 18 copies of the bitmap into Image1's picture
    double sleeps = 0;          // the 18 pauses of 20 ms
    double repaints = 0;        // the 18 repaints of Image1
    double longestRepaint = 0;
};

DissolveBreakdown TimeDissolveReplica(int run) {
    using saver::Form1;
    DissolveBreakdown breakdown;
    double mark = bench::NowMilliseconds();
    // Adds the time since the last reading to part.
    const auto lap = [&mark](double& part) {
        const double now = bench::NowMilliseconds();
        part += now - mark;
        mark = now;
    };
    saver::OldBitmap->Assign(Form1->Image1->Picture()->Graphic());
    Form1->Image1->Picture()->Assign(saver::OldBitmap.get());
    saver::TForm1::LoadJpegResource(PictureName(run + 1), saver::NextPicture.get());
    saver::NewBitmap->Assign(saver::NextPicture->Graphic());
    lap(breakdown.preparation);
    for (int i = 0; i < saver::BlockCount; ++i) {
        const int code = saver::BlockOrder[static_cast<std::size_t>(i)];
        const int x = (code / 1000) * 4;
        const int y = (code % 1000) * 4;
        BitBlt(saver::OldBitmap->Canvas()->Handle(), x, y, 4, 4,
               saver::NewBitmap->Canvas()->Handle(), x, y, SRCCOPY);
        if (i == 0)
            lap(breakdown.firstBlockCopy);
        const int n = i + 1;
        if (n % saver::RefreshPeriod(n) == 0 || n == saver::BlockCount) {
            lap(breakdown.blockCopies);
            Form1->Image1->Picture()->Assign(saver::OldBitmap.get());
            lap(breakdown.pictureCopies);
            Sleep(20);
            lap(breakdown.sleeps);
            const double before = breakdown.repaints;
            Form1->Image1->Repaint();
            lap(breakdown.repaints);
            breakdown.longestRepaint =
                    std::max(breakdown.longestRepaint, breakdown.repaints - before);
        }
    }
    lap(breakdown.blockCopies);
    return breakdown;
}

/// The replica's figures, each the median over the runs.
DissolveBreakdown MeasureDissolveBreakdown() {
    std::vector<DissolveBreakdown> runs;
    for (int run = 0; run < kRuns; ++run) {
        ShowPicture(run);
        saver::TForm1::DecodePictureAhead(PictureName(run + 1));
        const FinePauses pauses;
        runs.push_back(TimeDissolveReplica(run));
        Application->ProcessMessages();
    }
    const auto median = [&runs](double DissolveBreakdown::*part) {
        std::vector<double> values;
        for (const DissolveBreakdown& breakdown : runs)
            values.push_back(breakdown.*part);
        return bench::Median(values);
    };
    DissolveBreakdown breakdown;
    breakdown.preparation = median(&DissolveBreakdown::preparation);
    breakdown.firstBlockCopy = median(&DissolveBreakdown::firstBlockCopy);
    breakdown.blockCopies = median(&DissolveBreakdown::blockCopies);
    breakdown.pictureCopies = median(&DissolveBreakdown::pictureCopies);
    breakdown.sleeps = median(&DissolveBreakdown::sleeps);
    breakdown.repaints = median(&DissolveBreakdown::repaints);
    breakdown.longestRepaint = median(&DissolveBreakdown::longestRepaint);
    return breakdown;
}

/// Microseconds per call of work, over count calls.
template <class Work>
double MicrosecondsPerCall(int count, Work&& work) {
    const double total = bench::MillisecondsOf([&] {
        for (int i = 0; i < count; ++i)
            work(i);
    });
    return total * 1000 / count;
}

/// What the wipes' single operations cost: asking the screen's size, and drawing a long and a
/// short segment on the form's canvas.
void ReportOperationCosts(Report& report, const char* size) {
    TCanvas* canvas = saver::Form1->Canvas();
    const int height = Screen->Height();
    const double screenWidth = MicrosecondsPerCall(2000, [](int) { (void)Screen->Width(); });
    const double longSegment = MicrosecondsPerCall(2000, [&](int i) {
        canvas->MoveTo(i % 1000, 0);
        canvas->LineTo(i % 1000, height);
    });
    const double shortSegment = MicrosecondsPerCall(2000, [&](int i) {
        canvas->MoveTo(40 + i % 80, 40);
        canvas->LineTo(i % 80, 0);
    });
    // A grid cell's centre coordinate, as the grid computes it (four per segment).
    const Extended half = Extended::FromDouble(0.5);
    volatile std::int64_t centre = 0;  // kept, so the computation is not left out
    const double cellCentre = MicrosecondsPerCall(20000, [&](int i) {
        centre = Round(Extended(saver::CellSize) * half +
                       Extended(std::int64_t{i % 12} * saver::CellSize));
    });
    report.Line(
            "detail: %s: Screen->Width() %.1f us; a full-height segment %.1f us, "
            "a grid-sized segment %.1f us (MoveTo and LineTo); a cell centre in extended "
            "arithmetic %.2f us",
            size, screenWidth, longSegment, shortSegment, cellCentre);
}

/// Where the replica's time goes at large sizes: each wipe's replica as it is and with each
/// variant of how it draws on the window (see bench/replica.cpp), the median of three runs each.
void ReportReplicaVariants(Report& report, const char* size) {
    const std::vector<std::pair<const char*, int>> wipes = {
            {"fan", saver::RayStep}, {"grid", saver::CellSize}, {"sweep", 0}};
    for (const char* variant : {"", "owndc", "pen", "clip", "getdc", "flush"}) {
        for (const auto& [name, step] : wipes) {
            std::vector<double> times;
            for (int run = 0; run < 3; ++run) {
                times.push_back(
                        ReplicaOnce(std::string(name) + " " + std::to_string(step) + " " + variant)
                                .milliseconds);
            }
            report.Line("detail: replica variant %s %s %s: %.0f ms", *variant ? variant : "bare",
                        name, size, bench::Median(times));
        }
    }
}

/// Sets the show up as the screen saver does; false (with a line in the report) when it failed.
bool SetUpShow(Report& report) {
    WriteSettings();
    Application->CreateForm(saver::Form1);
    if (!WaitForSetUp()) {
        report.Line("error: the show was not set up within %.0f s (the window was not activated)",
                    kSetUpDeadlineMilliseconds / 1000);
        return false;
    }
    return true;
}

/// The screen's size as "WIDTHxHEIGHT".
std::string ScreenSize() {
    char size[32];
    std::snprintf(size, sizeof size, "%dx%d", Screen->Width(), Screen->Height());
    return size;
}

/// Runs events timer events of the show, as its timer would, and reports resident memory: after
/// one whole round of the cycle (76 events: every picture by every transition) and at the end.
bool RunCycle(Report& report, int events) {
    if (!SetUpShow(report))
        return false;
    const std::string size = ScreenSize();
    constexpr int kRound = 76;
    double afterRound = 0;
    const double start = bench::NowMilliseconds();
    for (int event = 1; event <= events; ++event) {
        saver::Form1->Timer1Timer(saver::Form1->Timer1);
        Application->ProcessMessages();
        if (event == kRound)
            afterRound = bench::ResidentMegabytes();
    }
    report.Line("memory %s peak %.0f MB", size.c_str(), bench::PeakResidentMegabytes());
    report.Line(
            "detail: memory %s: resident %.1f MB after %d transitions, %.1f MB after %d (%.0f s)",
            size.c_str(), afterRound, kRound, bench::ResidentMegabytes(), events,
            (bench::NowMilliseconds() - start) / 1000);
    return true;
}

/// False when the show could not be set up.
bool RunBenchmark(Report& report) {
    if (!SetUpShow(report))
        return false;
    const std::string sizeText = ScreenSize();
    const char* size = sizeText.c_str();
    const double residentAtStart = bench::ResidentMegabytes();

    struct Transition {
        const char* name;
        Pauses pauses;
        Timing timing;
    };
    std::vector<Transition> transitions = {
            {"fan", {(saver::RayStep + 1) / 5, 10}, {}},
            {"grid", {(saver::CellSize + 1) / 5, 30}, {}},
            {"sweep", {99, 7}, {}},
            {"dissolve", {18, 20}, {}},
    };
    transitions[0].timing = TimeWipe("fan", saver::RayStep, &saver::TForm1::FanWipe);
    transitions[1].timing = TimeWipe("grid", saver::CellSize, &saver::TForm1::GridWipe);
    transitions[2].timing = TimeWipe("sweep", 0, &saver::TForm1::SweepWipe);
    transitions[3].timing = TimeDissolve();

    for (const Transition& transition : transitions) {
        const Timing& timing = transition.timing;
        report.Line("%s %s wall %.0f ms pauses %.0f ms ratio %.2f", transition.name, size,
                    timing.ours, transition.pauses.Total(),
                    timing.ours / transition.pauses.Total());
        report.Line("replica %s %s ours %.0f ms replica %.0f ms ratio %.3f", transition.name, size,
                    timing.ours, timing.replica, timing.ours / timing.replica);
        report.Line("calls %s %s ours %llu replica %llu", transition.name, size,
                    static_cast<unsigned long long>(timing.ourCalls),
                    static_cast<unsigned long long>(timing.replicaCalls));
    }

    const DissolveBreakdown breakdown = MeasureDissolveBreakdown();
    const Transition& dissolve = transitions[3];
    const double extra = dissolve.timing.ours - dissolve.pauses.Total();
    report.Line(
            "dissolve %s extra %.0f ms beyond %.0f ms of pauses, replica %.0f ms; block loop "
            "and repaints %.0f ms of it",
            size, extra, dissolve.pauses.Total(), dissolve.timing.replica - dissolve.pauses.Total(),
            extra - breakdown.preparation);

    // The breakdown: wall time = pauses + what the sleeps overrun + everything else.
    report.Line("detail: %s, %d runs each, RayStep %d, CellSize %d, Image1 %dx%d at (%d, %d)", size,
                kRuns, saver::RayStep, saver::CellSize, saver::Form1->Image1->Width(),
                saver::Form1->Image1->Height(), saver::Form1->Image1->Left(),
                saver::Form1->Image1->Top());
    for (const Transition& transition : transitions) {
        const double sleep = MeasuredSleep(transition.pauses.length);
        const double sleeping = sleep * transition.pauses.sleeps;
        report.Line(
                "detail: %s %s: Sleep(%d) takes %.2f ms, %d sleeps %.0f ms (%.0f ms over), "
                "the rest %.0f ms",
                transition.name, size, transition.pauses.length, sleep, transition.pauses.sleeps,
                sleeping, sleeping - transition.pauses.Total(), transition.timing.ours - sleeping);
    }
    report.Line(
            "detail: dissolve %s, a replica with a clock reading between its calls: "
            "preparation %.1f ms, the first block copy %.1f ms, 49151 more %.1f ms, 18 picture "
            "copies %.1f ms, 18 sleeps %.1f ms, 18 repaints %.1f ms (the longest %.1f ms)",
            size, breakdown.preparation, breakdown.firstBlockCopy, breakdown.blockCopies,
            breakdown.pictureCopies, breakdown.sleeps, breakdown.repaints,
            breakdown.longestRepaint);
    ReportOperationCosts(report, size);
    if (Screen->Width() >= kVariantsFromWidth)
        ReportReplicaVariants(report, size);
    report.Line("memory %s peak %.0f MB", size, bench::PeakResidentMegabytes());
    report.Line("detail: memory %s: resident %.1f MB after set-up, %.1f MB after %d transitions",
                size, residentAtStart, bench::ResidentMegabytes(),
                5 * kRuns);  // four timed, one replica
    return true;
}

}  // namespace

/// The dissolve alone against its replica, rounds times (each the median of kRuns runs of both):
/// its time beyond the pauses, for comparing builds with more runs than the whole benchmark gives.
bool RunDissolveRounds(Report& report, int rounds) {
    if (!SetUpShow(report))
        return false;
    const std::string size = ScreenSize();
    constexpr double kPauses = 18 * 20;
    for (int round = 1; round <= rounds; ++round) {
        const Timing timing = TimeDissolve();
        report.Line("dissolve %s round %d extra %.0f ms replica %.0f ms", size.c_str(), round,
                    timing.ours - kPauses, timing.replica - kPauses);
    }
    return true;
}

void ProgramMain() {
    if (ParamCount() < 1)
        Halt(2);
    Report report(ParamStr(1));
    if (!report.Good())
        Halt(2);
    // An error ends the benchmark with a line in the report, never with a message box that
    // nobody would close.
    int exitCode = 0;
    try {
        const String mode = ParamCount() >= 3 ? ParamStr(2) : String();
        bool done = false;
        if (mode == "cycle")
            done = RunCycle(report, StrToInt(ParamStr(3)));
        else if (mode == "dissolve")
            done = RunDissolveRounds(report, StrToInt(ParamStr(3)));
        else
            done = RunBenchmark(report);
        if (!done)
            exitCode = 1;
    } catch (const Exception& error) {
        report.Line("error: %s", error.Message.c_str());
        exitCode = 1;
    }
    Halt(exitCode);
}
