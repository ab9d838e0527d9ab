#pragma once
// Runs a program and waits for it, the way a DOS program spawned a child:
// an argument vector, no shell and no PATH search. A start that fails answers
// with the DOS error code, so callers keep the codes they know.

#include <string>
#include <vector>

namespace dos {

enum class RunError : int {
    None = 0,
    FileNotFound = 2,
    AccessDenied = 5,
    NotEnoughMemory = 8,
    InvalidFormat = 11,
};

struct RunResult {
    RunError error = RunError::None;
    // The program's exit status when it ran; -1 when it did not start or
    // ended by a signal.
    int exitStatus = -1;
};

// Runs `program` (a path, used as given) with `arguments` as its argv[1...];
// argv[0] is the program path. Blocks until the program ends. Ctrl+C and
// Ctrl+\ go to the child only while it runs.
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

} // namespace dos
