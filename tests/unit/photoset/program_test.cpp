// The picture maker itself, run as make-saver runs it, on what a user may hand it by mistake:
// each is refused by name with exit code 1, nothing is written, and it ends on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "photo_files.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int ExitCode = -1;  // -1: it did not end by itself
    std::string Errors;
};

/// Runs the picture maker with these arguments and, when addressSpace is not 0, that limit
/// on its memory; waits for it to end (a generous deadline: a hang fails, not a slow machine).
ProgramRun RunPhotoset(const std::vector<std::string>& arguments, const fs::path& errorsFile,
                       rlim_t addressSpace = 0) {
    std::vector<std::string> command = {PHOTOSET_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int errors = open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(errors, STDERR_FILENO);
        if (addressSpace != 0) {
            const rlimit limit{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &limit);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream file(errorsFile);
    std::stringstream text;
    text << file.rdbuf();
    run.Errors = text.str();
    return run;
}

class PhotosetProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(::testing::TempDir()) /
                  ("photoset program " + std::string(test->name()) + " " +
                   std::to_string(static_cast<long>(getpid())));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

struct ProgramCase {
    const char* What;
    std::function<std::string(const fs::path& folder)> MakePath;
    const char* Reason;
};

TEST_F(PhotosetProgram, RefusesASaverToFillThatCannotBeReadInWords) {
    photo_files::WriteFile((folder_ / "a.png").string(),
                           photo_files::Png(photo_files::Quarters(8, 6, 1, 2, 3, 4)));
    const ProgramCase cases[] = {
            {"missing", [](const fs::path& folder) { return (folder / "none.exe").string(); },
             "No such file or directory"},
            {"a folder", [](const fs::path& folder) { return folder.string(); },
             "it is not a regular file"},
            {"a named pipe",
             [](const fs::path& folder) {
                 EXPECT_EQ(mkfifo((folder / "pipe.exe").c_str(), 0600), 0);
                 return (folder / "pipe.exe").string();
             },
             "it is not a regular file"},
            {"a read error", [](const fs::path&) { return std::string("/proc/self/mem"); },
             "Input/output error"},
            {"empty",
             [](const fs::path& folder) {
                 photo_files::WriteFile((folder / "empty.exe").string(), {});
                 return (folder / "empty.exe").string();
             },
             "it is empty"},
    };
    for (const ProgramCase& c : cases) {
        const std::string saver = c.MakePath(folder_);
        const fs::path output = folder_ / "saver.exe";
        const ProgramRun run = RunPhotoset(
                {"--saver", saver, "--output", output.string(), (folder_ / "a.png").string()},
                folder_ / "errors.txt");
        EXPECT_EQ(run.ExitCode, 1) << c.What << ": " << run.Errors;
        EXPECT_NE(run.Errors.find("cannot read the saver to fill, \"" + saver + "\": " + c.Reason),
                  std::string::npos)
                << c.What << ": " << run.Errors;
        EXPECT_FALSE(fs::exists(output)) << c.What;
    }
}

TEST_F(PhotosetProgram, RefusesWhatIsNoPhotoFileByNameWithExitCode1) {
    const ProgramCase cases[] = {
            {"a name too long",
             [](const fs::path& folder) {
                 return (folder / (std::string(300, 'x') + ".jpg")).string();
             },
             "cannot be read: File name too long"},
            {"a folder name too long",
             [](const fs::path& folder) {
                 return (folder / std::string(300, 'd') / "photo.jpg").string();
             },
             "cannot be read: File name too long"},
            {"a link to itself",
             [](const fs::path& folder) {
                 fs::create_symlink("loop.jpg", folder / "loop.jpg");
                 return (folder / "loop.jpg").string();
             },
             "cannot be read: Too many levels of symbolic links"},
            {"a read error", [](const fs::path&) { return std::string("/proc/self/mem"); },
             "cannot be read: Input/output error"},
            {"a named pipe",
             [](const fs::path& folder) {
                 EXPECT_EQ(mkfifo((folder / "pipe.jpg").c_str(), 0600), 0);
                 return (folder / "pipe.jpg").string();
             },
             "is not a regular file"},
            {"a device", [](const fs::path&) { return std::string("/dev/zero"); },
             "is not a regular file"},
            {"a file larger than any photo",
             [](const fs::path& folder) {
                 photo_files::WriteFile((folder / "disk.png").string(), {});
                 fs::resize_file(folder / "disk.png", (std::uintmax_t{1} << 30) + 1);
                 return (folder / "disk.png").string();
             },
             "is too large: more than 1024 MB"},
    };
    for (const ProgramCase& c : cases) {
        const std::string path = c.MakePath(folder_);
        const fs::path output = folder_ / "saver.exe";
        const ProgramRun run = RunPhotoset(
                {"--fit", "--saver", SAVER_TEST_WIN64_EXE, "--output", output.string(), path},
                folder_ / "errors.txt");
        EXPECT_EQ(run.ExitCode, 1) << c.What << ": " << run.Errors;
        EXPECT_NE(run.Errors.find("\"" + path + "\" " + c.Reason), std::string::npos)
                << c.What << ": " << run.Errors;
        EXPECT_FALSE(fs::exists(output)) << c.What;
    }
}

/// A small PNG cut after a text chunk that states it holds 1 GB.
std::vector<std::uint8_t> StatesAHugeTextChunk() {
    std::vector<std::uint8_t> png = photo_files::Png(photo_files::Quarters(8, 8, 0, 0, 0, 0));
    png.resize(33);  // the signature and the header chunk
    png.insert(png.end(), {0x40, 0x00, 0x00, 0x00, 't', 'E', 'X', 't', 'T', 'i', 't', 'l', 'e'});
    return png;
}

struct MemoryCase {
    const char* What;
    std::function<std::vector<std::uint8_t>()> Bytes;
    const char* Reason;
};

TEST_F(PhotosetProgram, WhatDecodingWouldTakeMoreMemoryForIsRefusedWithinIt) {
#ifdef PHOTOSET_SANITIZED
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limit";
#endif
    const MemoryCase cases[] = {
            // The most pixels allowed, 400 MB of them, in a process allowed far less: the
            // pixels cannot be had, and the readers' clean-up and a refusal follow.
            {"100 megapixels",
             [] {
                 return photo_files::WithPngSize(
                         photo_files::Png(photo_files::Quarters(8, 8, 0, 0, 0, 0)), 10'000, 10'000);
             },
             "is too large to decode in the memory there is"},
            // Found out from the file's own length, not by allocating what the chunk states.
            {"a text chunk that states 1 GB", StatesAHugeTextChunk,
             "is not a readable PNG: the file ends before the picture does"},
    };
    for (const MemoryCase& c : cases) {
        const std::string path = (folder_ / "photo.png").string();
        photo_files::WriteFile(path, c.Bytes());
        const fs::path output = folder_ / "saver.exe";
        const ProgramRun run = RunPhotoset(
                {"--fit", "--saver", SAVER_TEST_WIN64_EXE, "--output", output.string(), path},
                folder_ / "errors.txt", 256 << 20);
        EXPECT_EQ(run.ExitCode, 1) << c.What << ": " << run.Errors;
        EXPECT_NE(run.Errors.find("\"" + path + "\" " + c.Reason), std::string::npos)
                << c.What << ": " << run.Errors;
        EXPECT_FALSE(fs::exists(output)) << c.What;
    }
}

}  // namespace
