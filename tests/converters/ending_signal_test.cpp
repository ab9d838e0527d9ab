// PLEXOR and PIXTOR ended by SIGTERM, SIGHUP or SIGINT while they write over
// an earlier output file: the earlier file keeps every byte, no temporary
// file is left, and the program ends with status 1, saying which signal
// ended it.
//
// The program is held in the middle of its write: its standard output is a
// pipe with room only for what it writes before a chosen point, so that it
// waits there, its temporary file open, until the signal comes.

#include "program_run.h"
#include "tests/support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using converters_test::runProgram;
using converters_test::ScratchFolder;

namespace {

struct HeldProgram {
    pid_t pid = -1;
    int output = -1; // the read end of its standard output
    int errors = -1; // the read end of its standard error
};

// Starts `program` in `folder` with a standard output that takes only `room`
// bytes; the ending signals have their default handling at the start.
HeldProgram startHeld(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& folder, size_t room)
{
    HeldProgram held;
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return held;
    const int capacity = ::fcntl(out[1], F_GETPIPE_SZ);
    if (capacity <= 0 || room >= size_t(capacity))
        return held;
    // One write into the empty pipe: the pipe is left with `room` bytes free.
    const std::string filler(size_t(capacity) - room, '.');
    if (::write(out[1], filler.data(), filler.size()) != ssize_t(filler.size()))
        return held;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    for (int fd : {out[0], out[1], err[0], err[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t endings, none;
    sigemptyset(&endings);
    for (int s : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&endings, s);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &endings);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> words{program};
    std::vector<char*> argv = argumentVector(words, args);
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return held;
    }
    return {pid, out[0], err[0]};
}

struct Ending {
    int status = -1; // the exit status, -1 when it did not exit
    int signal = 0;  // the signal that ended it instead
    std::string errors;
};

// Sends `signal` to the held program and waits for its end.
Ending endHeld(HeldProgram& held, int signal)
{
    Ending ending;
    ::kill(held.pid, signal);
    int status = 0;
    while (::waitpid(held.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(held.errors, buffer, sizeof buffer)) > 0)
        ending.errors.append(buffer, size_t(got));
    ::close(held.output);
    ::close(held.errors);
    return ending;
}

// The entries of `folder` other than `known`.
std::vector<fs::path> otherEntries(const fs::path& folder, const std::vector<std::string>& known)
{
    std::vector<fs::path> others;
    for (const auto& entry : fs::directory_iterator(folder))
        if (std::find(known.begin(), known.end(), entry.path().filename()) == known.end())
            others.push_back(entry.path());
    return others;
}

// Polls until a temporary file of at least `bytes` bytes is in `folder`
// beside the `known` files; false after ten seconds.
bool waitForTemporaryFile(const fs::path& folder, const std::vector<std::string>& known,
                          uintmax_t bytes)
{
    for (int i = 0; i < 10000; ++i) {
        for (const fs::path& other : otherEntries(folder, known)) {
            std::error_code ignored;
            const uintmax_t size = fs::file_size(other, ignored);
            if (!ignored && size >= bytes)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct Program {
    const char* label;
    std::string path;
    std::string name; // as it names itself on standard error
    std::vector<std::string> args;
    std::string input, inputName, outputName;
    // The console text the program writes before the point it is held at.
    std::string heldBefore;
    uintmax_t writtenBytes; // of the temporary file when the signal comes
};

std::string word(int value)
{
    return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// A picture of 100 x 2000 pixels: rows enough for PIXTOR to write many
// blocks before its last.
std::string tallPicture()
{
    std::string bytes = word(100) + word(2000);
    for (int i = 0; i < 3 * 100 * 2000; ++i)
        bytes += word((i * 37) % 4096);
    return bytes;
}

// A RAW header and one triangle record.
std::string oneTriangle()
{
    return "Fractint RAW header\r\n0.5 0.5 0.5 0 0 0 1 0 0 0 1 0 \r\n";
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, KeepsTheEarlierOutputFileAndLeavesNoTemporaryFile)
{
    const int signal = GetParam();
    const Program programs[] = {
        // PIXTOR held at its last line of progress, every row written
        {"PIXTOR",
         PIXTOR_PATH,
         "pixtor",
         {"PIC.BIN"},
         tallPicture(),
         "PIC.BIN",
         "PIC.BMP",
         "\b\b\b\b100%",
         64 * 1024},
        // PLEXOR held as it says it converts, its new file open
        {"PLEXOR",
         PLEXOR_PATH,
         "plexor",
         {"TRI.RAY", "TRI.WLD"},
         oneTriangle(),
         "TRI.RAY",
         "TRI.WLD",
         "Converting...",
         0},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.label);
        ScratchFolder dir;
        dir.write(p.inputName, p.input);
        // What the program writes to the console when nothing stops it.
        const converters_test::ProgramRun whole = runProgram(p.path, p.args, dir.path());
        ASSERT_EQ(whole.status, 0) << whole.output;
        const size_t room = whole.output.rfind(p.heldBefore);
        ASSERT_NE(room, std::string::npos) << whole.output;

        const std::string earlier = "the earlier output, not to be lost\r\n";
        dir.write(p.outputName, earlier);
        HeldProgram held = startHeld(p.path, p.args, dir.path(), room);
        ASSERT_GT(held.pid, 0);
        const bool writing =
            waitForTemporaryFile(dir.path(), {p.inputName, p.outputName}, p.writtenBytes);
        const Ending ending = endHeld(held, signal);
        ASSERT_TRUE(writing) << "the program never came to write its new file";

        EXPECT_EQ(ending.signal, 0) << "the signal's default action ended it";
        EXPECT_EQ(ending.status, 1);
        EXPECT_EQ(ending.errors, p.name + ": ended by SIG" + sigabbrev_np(signal) + "\n");
        EXPECT_EQ(dir.read(p.outputName), earlier);
        EXPECT_EQ(otherEntries(dir.path(), {p.inputName, p.outputName}), std::vector<fs::path>{})
            << "a temporary file is left";
    }
}

INSTANTIATE_TEST_SUITE_P(EachSignal, EndingSignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

} // namespace
