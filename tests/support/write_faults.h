#pragma once
// Failing writes for the tests of every file writer: the failure points each
// writer is tried at, a look at what a folder holds afterwards, and a small
// tmpfs that fills up for real (only for a test run as root).

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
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
