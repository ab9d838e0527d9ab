#pragma once
// How a program of the virtual PC ends when it cannot go on the ordinary
// way: its display went away, or it was asked to stop by a signal. It ends
// at once with status 1 and a line on standard error, after removing the
// temporary files of the writes still in progress, so that no half-written
// file is left; no exit handler runs, so nothing waits on a window that is
// gone.

namespace host {

// Exit status of a program ended this way.
constexpr int EXIT_ENDED = 1;

// Removes the pending temporary files, writes `line` (which ends with a line
// end) to standard error and ends the process with EXIT_ENDED. Safe to call
// from a signal handler.
[[noreturn]] void endProcessNow(const char* line) noexcept;

// Runs `cleanup` first whenever the process ends through endProcessNow (a
// terminal host gives the terminal back there); nullptr runs nothing. The
// cleanup is called from signal handlers, so it may use only
// async-signal-safe calls.
void setEndingCleanup(void (*cleanup)() noexcept) noexcept;

// SIGTERM, SIGHUP and SIGINT end the program through endProcessNow with
// "NAME: ended by SIGTERM" (and so on), NAME being the program's.
void installTerminationHandlers();

} // namespace host
