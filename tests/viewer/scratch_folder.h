#pragma once
// A fresh folder under the temporary directory that is the current
// directory while it lives; removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <unistd.h>

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : saved(std::filesystem::current_path()),
          dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(dir);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path saved, dir;
};
