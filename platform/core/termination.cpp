/*
 * Ends the process at once, from ordinary code or from a signal handler.
 * installTerminationHandlers builds each signal's message beforehand and installs one shared
 * handler, which looks the message up and passes it to endProcessNow. That runs the registered
 * cleanup, unlinks pending temporary files, writes the message and leaves through _exit.
 */
#include "platform/core/termination.h"

#include "platform/core/safe_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace host {
namespace {

struct EndingSignal {
    int number;
    const char* name;
    char line[128];
};

// The lines are made when the handlers are installed: a handler only writes.
std::array<EndingSignal, 3> endingSignals{
    {{SIGTERM, "SIGTERM", {}}, {SIGHUP, "SIGHUP", {}}, {SIGINT, "SIGINT", {}}}};

// Atomic because a handler may load it while setEndingCleanup stores it.
std::atomic<void (*)() noexcept> endingCleanup{nullptr};

extern "C" void onEndingSignal(int number)
{
    for (const EndingSignal& s : endingSignals)
        if (s.number == number)
            endProcessNow(s.line);
    endProcessNow("ended by a signal\n");
}

// Appends `text` to the line being made, cut to fit.
void append(char* line, size_t size, const char* text)
{
    // One byte stays reserved for the terminator: with 120 of 128 bytes used, at most 7 more are
    // copied.
    size_t used = std::strlen(line);
    if (used + 1 < size)
        std::strncat(line, text, size - used - 1);
}

} // namespace

void endProcessNow(const char* line) noexcept
{
    if (void (*cleanup)() noexcept = endingCleanup.load())
        cleanup();
    dos::removePendingTemporaryFiles();
    size_t length = std::strlen(line);
    while (length > 0) {
        ssize_t written = ::write(STDERR_FILENO, line, length);
        // An interrupted write is retried and a short one goes on with the rest; other failures
        // give up, since the process must still end.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        line += written;
        length -= size_t(written);
    }
    ::_exit(EXIT_ENDED);
}

void setEndingCleanup(void (*cleanup)() noexcept) noexcept
{
    endingCleanup.store(cleanup);
}

void installTerminationHandlers()
{
    for (EndingSignal& s : endingSignals) {
        // Emptied first, so that a second install rebuilds the line instead of adding to it.
        s.line[0] = '\0';
        append(s.line, sizeof s.line, program_invocation_short_name);
        append(s.line, sizeof s.line, ": ended by ");
        append(s.line, sizeof s.line, s.name);
        append(s.line, sizeof s.line, "\n");
    }
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    // Blockable signals wait while the handler runs, so a second ending signal cannot interrupt
    // the cleanup.
    sigfillset(&action.sa_mask);
    // A signal the program was started with ignored (nohup) stays ignored.
    for (const EndingSignal& s : endingSignals) {
        struct sigaction before = {};
        if (sigaction(s.number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(s.number, &action, nullptr);
    }
}

} // namespace host
