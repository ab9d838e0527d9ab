// A program ended by a signal runs its host's cleanup (a terminal host gives
// the terminal back) before it removes the pending temporary files and says
// why it ended; a cleanup taken away again no longer runs. Each case runs in
// a forked child.

#include "platform/core/safe_file.h"
#include "platform/core/termination.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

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

} // namespace
