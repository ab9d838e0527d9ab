#pragma once
// Runs a program the way a user does from a shell, without a shell: an
// argument vector, a working folder, standard input empty. Gives back what it
// wrote to standard output and its exit status.

#include <filesystem>
#include <string>
#include <vector>

namespace converters_test {

struct ProgramRun {
    int status = -1; // the exit status, or -1 when it did not exit normally
    std::string output;
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workingDir);

// A fresh folder for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return root; }

    void write(const std::filesystem::path& name, const std::string& bytes) const;
    std::string read(const std::filesystem::path& name) const;

private:
    std::filesystem::path root;
};

} // namespace converters_test
