#pragma once
// Failing writes for the tests of every file writer: the failure points each
// writer is tried at, a look at what a folder holds afterwards, a small tmpfs
// that fills up for real (only for a test run as root), and the cases every
// writer meets: links at its file's name and a disk that fills up.

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/core/safe_file.h"

// One place where a write is made to fail.
struct WriteFault {
    std::string label;
    dos::SafeFileStep step;
    int occurrence; // the call of `step` that fails, counted from 1
};

// The failure points of a write that takes `blockWrites` block writes when
// it succeeds: its first, a middle and its last block, and the close.
inline std::vector<WriteFault> writeFaults(int blockWrites)
{
    const int last = std::max(blockWrites, 1);
    return {
        {"first block", dos::SafeFileStep::Write, 1},
        {"middle block", dos::SafeFileStep::Write, (last + 1) / 2},
        {"last block", dos::SafeFileStep::Write, last},
        {"close", dos::SafeFileStep::Close, 1},
    };
}

// Block writes that `write` makes; it is run once to count them.
template <typename Write> int countBlockWrites(Write write)
{
    dos::resetSafeFileFaults();
    write();
    const int blocks = dos::safeFileStepCount(dos::SafeFileStep::Write);
    dos::resetSafeFileFaults();
    return blocks;
}

// Plans `fault` for the next safe write.
inline void planWriteFault(const WriteFault& fault)
{
    dos::resetSafeFileFaults();
    dos::failSafeFileStep(fault.step, fault.occurrence, ENOSPC);
}

// The names in `folder`, sorted: what a failed write must leave unchanged
// (no temporary file among them).
inline std::vector<std::string> folderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A tmpfs of `bytes` mounted on a fresh folder, unmounted and removed
// afterwards. mounted() is false unless the test runs as root and the mount
// worked; a test skips then.
class SmallTmpfs {
public:
    explicit SmallTmpfs(size_t bytes)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumo_tmpfs_XXXXXX").string();
        if (::geteuid() == 0 && ::mkdtemp(pattern.data()))
            mountOn(pattern, bytes);
    }
    // Mounted on the new folder `folder`.
    SmallTmpfs(size_t bytes, const std::filesystem::path& folder)
    {
        std::error_code error;
        if (::geteuid() == 0 && std::filesystem::create_directory(folder, error))
            mountOn(folder, bytes);
    }
    ~SmallTmpfs()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty())
            ::rmdir(path_.c_str());
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }

    // Fills what is left of the disk with the file `name` but for
    // `roomBytes`, so that a larger write runs out of room.
    void fill(size_t roomBytes = 0, const std::string& name = "filler") const
    {
        const std::filesystem::path filler = path_ / name;
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'f');
            while (out.write(block.data(), block.size()))
                ;
        }
        std::error_code ignored;
        const auto size = std::filesystem::file_size(filler, ignored);
        std::filesystem::resize_file(filler, size > roomBytes ? size - roomBytes : 0, ignored);
    }

private:
    void mountOn(const std::filesystem::path& folder, size_t bytes)
    {
        path_ = folder;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }

    std::filesystem::path path_;
    bool mounted_ = false;
};

// One writer, as the shared link and full-disk cases try it. Its test says
// how it writes and what it checks of the file and of its message.
struct WriterCase {
    // The file it writes, by its name in the folder it is given.
    std::string name;
    // Writes the file into `folder`; true when the writer says it did.
    std::function<bool(const std::filesystem::path& folder)> write;
    // Checks of the file a write left at `path`; none when empty.
    std::function<void(const std::filesystem::path& path)> expectWritten = {};
    // Checks of what the writer said of a failed write; none when empty.
    std::function<void()> expectFailureSaid = {};
    // Files the writer reads, put into the folder before each case.
    std::vector<std::pair<std::string, std::string>> inputs = {};
    // The file that is there before the write onto a full disk.
    std::string earlier = "an earlier file";
    // The size of the full disk, and the room left on it once the earlier
    // file and the inputs are there (nothing: not filled).
    size_t diskBytes = 256 * 1024;
    std::optional<size_t> roomBytes = 8 * 1024;
    // Where the full disk is mounted, a new folder (empty: a fresh one in the
    // temporary folder).
    std::filesystem::path diskFolder = {};
    // Runs on the full disk after the failed write, while it is mounted.
    std::function<void(const std::filesystem::path& disk)> afterFullDisk = {};
};

inline void putFiles(const std::filesystem::path& folder,
                     const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / name, std::ios::binary) << bytes;
}

// A link at the file's name, to a file and dangling: the write replaces the
// link by the file and leaves what the link points to as it was (nothing is
// made where a dangling link points).
inline void expectLinksAtTheNameReplaced(const WriterCase& writer,
                                         const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path file = folder / writer.name;
    const struct {
        const char* label;
        fs::path target; // relative to the folder
        bool exists;
    } links[] = {
        {"a link to a file", "target", true},
        {"a dangling link", "nowhere/new", false},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.label);
        putFiles(folder, writer.inputs);
        if (link.exists)
            std::ofstream(folder / link.target, std::ios::binary) << "keep me";
        std::error_code ignored;
        fs::remove(file, ignored);
        fs::create_symlink(link.target, file);
        const std::vector<std::string> before = folderNames(folder);
        ASSERT_TRUE(writer.write(folder));
        // The writer may make files of its own, but no hidden (temporary) one.
        for (const std::string& name : folderNames(folder)) {
            if (name.starts_with('.')) {
                EXPECT_NE(std::find(before.begin(), before.end(), name), before.end())
                    << "a temporary file is left: " << name;
            }
        }
        EXPECT_FALSE(fs::is_symlink(file));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        if (writer.expectWritten)
            writer.expectWritten(file);
        if (link.exists)
            EXPECT_EQ(fileBytes(folder / link.target), "keep me");
        else
            EXPECT_FALSE(fs::exists(folder / "nowhere"));
    }
}

// A disk that fills up during the write: the write fails and says so, the
// earlier file keeps every byte and no temporary file is left. Skips the
// test unless it runs as root.
inline void expectAFullDiskKeepsTheEarlierFile(const WriterCase& writer)
{
    SmallTmpfs disk = writer.diskFolder.empty() ? SmallTmpfs(writer.diskBytes)
                                                : SmallTmpfs(writer.diskBytes, writer.diskFolder);
    if (!disk.mounted())
        GTEST_SKIP() << "needs root and a tmpfs mount";
    putFiles(disk.path(), writer.inputs);
    putFiles(disk.path(), {{writer.name, writer.earlier}});
    if (writer.roomBytes)
        disk.fill(*writer.roomBytes);
    const std::vector<std::string> before = folderNames(disk.path());
    EXPECT_FALSE(writer.write(disk.path()));
    if (writer.expectFailureSaid)
        writer.expectFailureSaid();
    EXPECT_EQ(fileBytes(disk.path() / writer.name), writer.earlier);
    EXPECT_EQ(folderNames(disk.path()), before) << "a temporary file is left";
    if (writer.afterFullDisk)
        writer.afterFullDisk(disk.path());
}
