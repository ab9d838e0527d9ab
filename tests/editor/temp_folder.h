/*
 * Creates a uniquely named directory under the system's temporary directory, gives out paths
 * inside it, reads and writes its files as raw bytes, and deletes the whole tree when the object
 * goes out of scope.
 */
#pragma once
// A fresh folder for one test, removed afterwards; tests run in parallel, so
// every folder has its own name.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "leditor_test_XXXXXX").string();
        // mkdtemp overwrites the X's in pattern itself, so the finished name is read back from
        // there.
        if (::mkdtemp(pattern.data()))
            path_ = std::filesystem::canonical(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // The error_code overload reports failure without throwing from the destructor.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy's destructor would delete the folder while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The folder with a trailing '/'.
    std::string slashed() const { return path_.string() + "/"; }

    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};
