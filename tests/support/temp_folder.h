#pragma once
// A fresh folder for one test, removed with everything in it afterwards;
// tests run in parallel, so every folder has its own name.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "lumo_test")
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = std::filesystem::canonical(pattern);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The folder with a trailing '/'.
    std::string slashed() const { return path_.string() + "/"; }

    // Writes `bytes` to `name`, making the folders on its way.
    void write(const std::filesystem::path& name, const std::string& bytes) const
    {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string read(const std::filesystem::path& name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

// A TempFolder that is also the current folder while it lives.
class WorkFolder : public TempFolder {
public:
    explicit WorkFolder(const std::string& prefix = "lumo_work")
        : TempFolder(prefix), previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path());
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }

private:
    std::filesystem::path previous_;
};
