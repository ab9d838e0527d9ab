// A program asked to stop by a signal ends at once with status 1 and leaves
// no temporary file of a write in progress; a signal the program was
// started with ignored stays ignored. Each case runs in a forked child.

#include "platform/core/safe_file.h"
#include "platform/core/termination.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

int filesIn(const std::filesystem::path& folder)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(Termination, EndingSignalsEndAtOnceWithoutTheTemporaryFile)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        TempFolder folder("termination");
        std::string destination = folder.file("PICTURE.BIN");
        ChildResult result = runInChild([&] {
            host::installTerminationHandlers();
            dos::SafeFile file;
            if (!file.open(destination, dos::NameKind::Host))
                ::_exit(98);
            std::fputs("half a picture", file.file());
            std::fflush(file.file());
            writeOutput(std::to_string(filesIn(folder.path())));
            std::raise(signal);
            writeOutput(" went on");
        });
        EXPECT_TRUE(result.exited) << "signal " << signal;
        EXPECT_EQ(result.exitCode, host::EXIT_ENDED) << "signal " << signal;
        EXPECT_EQ(result.output, "1") << "the temporary file was there, and nothing ran after";
        EXPECT_EQ(filesIn(folder.path()), 0) << "signal " << signal;
    }
}

TEST(Termination, ASignalIgnoredAtStartStaysIgnored)
{
    ChildResult result = runInChild([] {
        std::signal(SIGHUP, SIG_IGN);
        host::installTerminationHandlers();
        std::raise(SIGHUP);
        writeOutput("went on");
    });
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "went on");
}

} // namespace
