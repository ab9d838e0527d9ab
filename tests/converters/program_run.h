#pragma once
// Runs a program the way a user does from a shell, without a shell: an
// argument vector, a working folder, standard input empty. Gives back what it
// wrote to standard output and its exit status.

#include "tests/support/temp_folder.h"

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
using ScratchFolder = TempFolder;

} // namespace converters_test
