#pragma once
// Runs a piece of a test in a forked child, for code that ends or poisons the
// process (traps, signals). The child ends with _exit so that nothing of the
// test runner runs twice.

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ChildResult {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    std::string output; // what the child wrote to `outputFd`
};

// The descriptor the child writes its findings to.
inline int outputFd = -1;

template <typename Body> ChildResult runInChild(Body body)
{
    ChildResult result;
    int fds[2];
    if (::pipe(fds) != 0)
        return result;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        outputFd = fds[1];
        body();
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[256];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

inline void writeOutput(const std::string& text)
{
    if (::write(outputFd, text.data(), text.size()) < 0)
        ::_exit(99);
}
