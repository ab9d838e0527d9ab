#pragma once
// Runs code that ends or poisons its process (traps, signals, the fatal exit)
// in a child: either a forked copy of the test (which ends with _exit, so
// nothing of the test runner runs twice) or a helper program.

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct ChildResult {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    std::string output; // what the child wrote to its pipe

    // The last line of the output, without its line end.
    std::string lastLine() const
    {
        std::string text = output;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        size_t cut = text.rfind('\n');
        return cut == std::string::npos ? text : text.substr(cut + 1);
    }
};

// The descriptor a forked child writes its findings to.
inline int outputFd = -1;

inline void writeOutput(const std::string& text)
{
    if (::write(outputFd, text.data(), text.size()) < 0)
        ::_exit(99);
}

// Reads the child's pipe to its end and waits for the child.
inline ChildResult collectChild(pid_t pid, int readFd)
{
    ChildResult result;
    char buffer[512];
    ssize_t got;
    while ((got = ::read(readFd, buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    ::close(readFd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

// Runs `body` in a forked child that writes through writeOutput().
template <typename Body> ChildResult runInChild(Body body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        outputFd = fds[1];
        body();
        ::_exit(0);
    }
    ::close(fds[1]);
    return collectChild(pid, fds[0]);
}

// The argument vector of a program: `words` (its path) and then `args`, which
// are appended to `words`; `words` must outlive the vector.
inline std::vector<char*> argumentVector(std::vector<std::string>& words,
                                         const std::vector<std::string>& args)
{
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// How runProgram starts the program; the defaults keep the test's own
// folder and standard input.
struct ProgramOptions {
    std::string workingDir;  // the folder to run in, when not empty
    bool emptyInput = false; // standard input from /dev/null
};

// Runs the program `path` with `args`; its standard output is collected.
inline ChildResult runProgram(const std::string& path, const std::vector<std::string>& args,
                              const ProgramOptions& options = {})
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.emptyInput)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!options.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> words{path};
    std::vector<char*> argv = argumentVector(words, args);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return {};
    }
    return collectChild(pid, fds[0]);
}
