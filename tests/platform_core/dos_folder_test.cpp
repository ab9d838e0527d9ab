// The folder services: what an entry is, a folder's entries, the current
// folder, whether a file may be written, and the program's own path.

#include "platform/core/dos_folder.h"

#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder with one entry of each kind: a file, a hidden file, a nested
// folder, links to a file, to a folder and to nothing, and a pipe. The relative names in SetUp
// rely on WorkFolder having made its folder the current one.
class DosFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write("file.txt", "text");
        folder.write(".hidden", "");
        fs::create_directories("Sub/deeper");
        fs::create_symlink("file.txt", "to_file");
        fs::create_symlink("Sub", "to_folder");
        fs::create_symlink("nowhere", "dangling");
        ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    }
    WorkFolder folder{"dos_folder"};
};

TEST_F(DosFolderTest, EntryKindsWithAndWithoutFollowingLinks)
{
    using dos::EntryKind;
    // Each path is looked up twice, first through links and then with LinkRule::Refuse, which
    // reports the link itself. A dangling link is therefore None in the first case and Link in the
    // second. A path that runs through a plain file counts as None, not as an error.
    struct Case {
        const char* path;
        EntryKind followed;
        EntryKind unfollowed;
    } cases[] = {
        {"file.txt", EntryKind::File, EntryKind::File},
        {"Sub", EntryKind::Folder, EntryKind::Folder},
        {"to_file", EntryKind::File, EntryKind::Link},
        {"to_folder", EntryKind::Folder, EntryKind::Link},
        {"dangling", EntryKind::None, EntryKind::Link},
        {"pipe", EntryKind::Other, EntryKind::Other},
        {"/dev/null", EntryKind::Other, EntryKind::Other},
        {"missing", EntryKind::None, EntryKind::None},
        {"file.txt/below", EntryKind::None, EntryKind::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::entryKind(c.path), c.followed) << c.path;
        EXPECT_EQ(dos::entryKind(c.path, dos::LinkRule::Refuse), c.unfollowed) << c.path;
    }
}

TEST_F(DosFolderTest, AFolderListsEveryEntrySortedWithLinksFollowed)
{
    using dos::EntryKind;
    // The order is by byte value, so the dot comes before capitals and capitals before small
    // letters: .hidden, Sub, dangling. The entries . and .. must not appear, and the dangling link
    // is listed although its target is missing.
    const std::vector<std::pair<std::string, EntryKind>> expected = {
        {".hidden", EntryKind::File},     {"Sub", EntryKind::Folder}, {"dangling", EntryKind::None},
        {"file.txt", EntryKind::File},    {"pipe", EntryKind::Other}, {"to_file", EntryKind::File},
        {"to_folder", EntryKind::Folder},
    };
    // An empty path must mean the current folder, and a trailing slash must change nothing.
    for (const std::string& path :
         {std::string(), std::string("."), folder.path().string(), folder.slashed()}) {
        // The list and the error start with wrong values, so the test fails if listFolder appends
        // to old entries or leaves the error unset on success.
        std::vector<dos::FolderEntry> entries = {{"left over", EntryKind::File}};
        int error = -1;
        ASSERT_TRUE(dos::listFolder(path, entries, error)) << path;
        EXPECT_EQ(error, 0);
        std::vector<std::pair<std::string, EntryKind>> got;
        for (const dos::FolderEntry& e : entries)
            got.emplace_back(e.name, e.kind);
        EXPECT_EQ(got, expected) << path;
    }
    std::vector<dos::FolderEntry> entries;
    int error = 0;
    ASSERT_TRUE(dos::listFolder("/", entries, error));
    // The other entries of the root differ between machines, so only dev is looked for.
    EXPECT_NE(std::find_if(entries.begin(), entries.end(),
                           [](const dos::FolderEntry& e) {
                               return e.name == "dev" && e.kind == EntryKind::Folder;
                           }),
              entries.end());
}

TEST_F(DosFolderTest, AFolderThatCannotBeReadSaysWhy)
{
    struct Case {
        const char* path;
        int error;
    } cases[] = {{"missing", ENOENT}, {"file.txt", ENOTDIR}, {"dangling", ENOENT}};
    for (const Case& c : cases) {
        // A failed listing must also drop what the caller's list held before. The dangling link
        // gives ENOENT because the link is followed to a target that does not exist.
        std::vector<dos::FolderEntry> entries = {{"left over", dos::EntryKind::File}};
        int error = 0;
        EXPECT_FALSE(dos::listFolder(c.path, entries, error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_TRUE(entries.empty()) << c.path;
    }
}

TEST_F(DosFolderTest, ChangingFolderMovesTheCurrentFolderOrLeavesIt)
{
    const std::string start = dos::currentFolder();
    EXPECT_EQ(fs::path(start), folder.path());
    int error = -1;
    ASSERT_TRUE(dos::changeFolder("Sub/deeper", error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(fs::path(dos::currentFolder()), folder.path() / "Sub" / "deeper");
    // The standard library is asked as well, which shows that the process itself moved and not
    // just the value currentFolder returns.
    EXPECT_EQ(fs::current_path(), folder.path() / "Sub" / "deeper");
    ASSERT_TRUE(dos::changeFolder(".."));
    EXPECT_EQ(fs::path(dos::currentFolder()), folder.path() / "Sub");

    // The current folder is Sub here, so ../file.txt names an existing file. One name fails for
    // being absent and the other for not being a folder, and neither may move the current folder.
    for (const char* bad : {"missing", "../file.txt"}) {
        EXPECT_FALSE(dos::changeFolder(bad, error)) << bad;
        EXPECT_NE(error, 0) << bad;
        EXPECT_EQ(fs::path(dos::currentFolder()), folder.path() / "Sub") << bad;
    }
    ASSERT_TRUE(dos::changeFolder(start));
    EXPECT_EQ(dos::currentFolder(), start);
}

TEST_F(DosFolderTest, ACurrentFolderLongerThanAPageIsFound)
{
    // Each step is relative, so no single path the kernel is given is long.
    const std::string step(200, 'd');
    fs::path deep = folder.path();
    for (int i = 0; i < 30; ++i) {
        fs::create_directory(step);
        ASSERT_TRUE(dos::changeFolder(step));
        deep /= step;
    }
    // Thirty steps of 200 letters and a separator add 30 * 201 = 6030 bytes to the starting path,
    // well past 4096.
    ASSERT_GT(deep.string().size(), 4096u);
    EXPECT_EQ(dos::currentFolder(), deep.string());
}

TEST_F(DosFolderTest, WriteAccessOfExistingAndNewNames)
{
    // An error of 0 means the name may be written, whether or not the file exists yet. For a new
    // name the folder above it decides: a missing one gives ENOENT and a plain file in its place
    // ENOTDIR. The last name has 300 letters, more than the 255 bytes a name may have on common
    // Linux file systems.
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {"file.txt", 0},
        {"new.txt", 0},
        {"Sub/new.txt", 0},
        {folder.file("new.txt"), 0},
        {"missing/new.txt", ENOENT},
        {"file.txt/new.txt", ENOTDIR},
        {std::string(300, 'n'), ENAMETOOLONG},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dos::writeAccessError(c.path), c.error) << c.path;
}

TEST_F(DosFolderTest, NothingMayBeWrittenOnAReadOnlyDisk)
{
    SmallTmpfs disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root to mount a tmpfs";
    // The file has to be written before the remount below, after which the disk takes no more
    // changes.
    std::ofstream(disk.path() / "old.txt") << "old";
    ASSERT_EQ(::mount("tmpfs", disk.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // Root passes ordinary permission bits but not a read-only mount, so EROFS is expected even
    // though mounting needed root.
    EXPECT_EQ(dos::writeAccessError((disk.path() / "old.txt").string()), EROFS);
    EXPECT_EQ(dos::writeAccessError((disk.path() / "new.txt").string()), EROFS);
}

TEST(DosProgramPath, IsThisTestProgram)
{
    const std::string path = dos::programPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    // This is the name of the test executable, so renaming that program means changing this line
    // too.
    EXPECT_EQ(fs::path(path).filename(), "platform_core_tests");
    EXPECT_EQ(dos::entryKind(path), dos::EntryKind::File);
}

} // namespace
