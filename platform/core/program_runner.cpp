/*
 * Starts a host program with posix_spawn, blocks until it ends and reports the outcome as a
 * RunResult. A failed start sends its error number through fromErrno, which folds many host codes
 * into a few DOS ones. A child that did start leaves the error at None and is judged by its wait
 * status. The process's own SIGINT and SIGQUIT handling is swapped out around the spawn and the
 * wait, then put back.
 */
#include "platform/core/program_runner.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dos {
namespace {

RunError fromErrno(int code, const std::string& program)
{
    switch (code) {
    case ENOENT: {
        // A file that is there but is said not to be is a script whose
        // interpreter is missing: it is not a program that can run here.
        struct stat status {};
        // stat follows links, so a dangling symbolic link still counts as missing.
        if (::stat(program.c_str(), &status) == 0)
            return RunError::InvalidFormat;
        return RunError::FileNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return RunError::FileNotFound;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
        return RunError::NotEnoughMemory;
    case ENOEXEC:
    case ELIBBAD:
    case ETXTBSY:
        return RunError::InvalidFormat;
    case EACCES:
    case EPERM:
    case EISDIR:
        return RunError::AccessDenied;
    default:
        return RunError::GeneralFailure;
    }
}

} // namespace

bool terminalAttached()
{
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    RunResult result;
    if (program.empty()) {
        result.error = RunError::FileNotFound;
        return result;
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The vector borrows the strings' own buffers, which the caller keeps alive through the spawn;
    // the null ends the list.
    argv.push_back(nullptr);

    // Like system(): the parent ignores the keyboard signals while it waits,
    // and the child starts with them at their defaults.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    // An ignored signal stays ignored across exec, so without this set the child would not react
    // to Ctrl+C either.
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawn returns the error number itself, so errno is not consulted here.
    if (rc != 0) {
        result.error = fromErrno(rc, program);
    } else {
        int status = 0;
        pid_t waited;
        do {
            waited = waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        // A child that exits with 3 gives 3; one killed by a signal keeps -1 with error None,
        // which endedInFailure() reports as a failure.
        if (waited == pid && WIFEXITED(status))
            result.exitStatus = WEXITSTATUS(status);
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

} // namespace dos
