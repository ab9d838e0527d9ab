// A program ended by a signal runs its host's cleanup (a terminal host gives
// the terminal back) before it removes the pending temporary files and says
// why it ended; a cleanup taken away again no longer runs. A file being
// written over when the signal comes keeps its earlier bytes. Each case runs
// in a forked child.

#include "platform/core/safe_file.h"
#include "platform/core/termination.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path* pendingFolder = nullptr;

// Tells, through the output, whether the temporary file was still there.
void reportPendingFile() noexcept
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*pendingFolder)) {
        (void)entry;
        ++files;
    }
    writeOutput(files == 1 ? "cleanup saw the file;" : "cleanup came late;");
}

TEST(EndingCleanup, RunsBeforeTheTemporaryFilesAreRemoved)
{
    for (bool cleared : {false, true}) {
        TempFolder folder("ending_cleanup");
        std::filesystem::path path = folder.path();
        std::string destination = folder.file("WORLD.WLD");
        ChildResult result = runInChild([&] {
            pendingFolder = &path;
            host::installTerminationHandlers();
            host::setEndingCleanup(reportPendingFile);
            if (cleared)
                host::setEndingCleanup(nullptr);
            dos::SafeFile file;
            if (!file.open(destination, dos::NameKind::Host))
                ::_exit(98);
            std::fputs("SPHERE 1 2", file.file());
            std::fflush(file.file());
            std::raise(SIGTERM);
            writeOutput("went on");
        });
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, host::EXIT_ENDED);
        EXPECT_EQ(result.output, cleared ? "" : "cleanup saw the file;");
        EXPECT_TRUE(std::filesystem::is_empty(path)) << "the temporary file is removed";
    }
}

TEST(EndingCleanup, ASignalWhileAFileIsWrittenOverKeepsTheEarlierFile)
{
    const std::string earlier = "SPHERE 0 0 0 1\r\n";
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TempFolder folder("ending_over");
        folder.write("WORLD.WLD", earlier);
        const std::string destination = folder.file("WORLD.WLD");
        ChildResult result = runInChild([&] {
            host::installTerminationHandlers();
            dos::SafeFile file;
            if (!file.open(destination, dos::NameKind::Host))
                ::_exit(98);
            // More than the stream holds, so that part of it is on disk.
            const std::string line(1000, 'x');
            for (int i = 0; i < 100; ++i)
                std::fputs(line.c_str(), file.file());
            std::raise(signal);
            writeOutput("went on");
        });
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, host::EXIT_ENDED);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(folder.read("WORLD.WLD"), earlier);
        int entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().filename(), "WORLD.WLD") << "the temporary file is removed";
            ++entries;
        }
        EXPECT_EQ(entries, 1);
    }
}

} // namespace
