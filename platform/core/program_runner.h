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
    GeneralFailure = 31,
};

struct RunResult {
    RunError error = RunError::None;
    // The program's exit status when it ran; -1 when it did not start or
    // ended by a signal.
    int exitStatus = -1;

    // The program started, then ended by a signal or with a status other
    // than 0.
    bool endedInFailure() const { return error == RunError::None && exitStatus != 0; }
};

// True when standard input and output are a terminal, so that a text-mode
// program run now has a screen and a keyboard.
bool terminalAttached();

// Runs `program` (a path, used as given) with `arguments` as its argv[1...];
// argv[0] is the program path. Blocks until the program ends. Ctrl+C and
// Ctrl+\ go to the child only while it runs. A program that is missing gives
// FileNotFound; one that is there but cannot be started gives AccessDenied
// (no permission, a folder), InvalidFormat (not a program this machine runs,
// or a script whose interpreter is missing), NotEnoughMemory, or
// GeneralFailure for any other reason.
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

} // namespace dos
