#pragma once
// Starting and running the kit: the terminal, the message loop, the display
// adapter questions, memory, the program's arguments and the hooks through
// which an application supplies help and saving its options.

#include <cstddef>
#include <stdexcept>

class Terminal;
struct KitWindow;

// Runs the kit on `terminal` instead of the host terminal (tests, demos).
// Call before initMessaging; the terminal must outlive the kit.
void useTerminal(Terminal* terminal);
// Opens the terminal (unless one was given) and prepares the message queue.
// False when there is no usable terminal.
bool initMessaging();
// Closes every window, frees the kit's memory and hands the terminal back.
void shutdownMessaging();

// Waits for one input event and handles it. Answers 0 once the application
// window has closed, else 1.
int dispatchMessages();
// Handles pending messages without reading input (for long jobs). Messages are
// sent at once, never queued, so nothing is pending between input events.
void dispatchNonInputMessages();

// argv of the program; the kit takes the program's directory from argv[0].
extern char** programArguments;
// The directory part of programArguments[0], up to and with its last '\'
// or '/'; empty when there is none.
const char* programDirectory();

// Display options an application's configuration may keep.
struct KitDisplayOptions {
    bool border = true;
    bool title = true;
    bool statusBar = true;
    bool texture = true;
};
extern KitDisplayOptions kitDisplayOptions;
// The tab width of every edit box (2, 4, 6 or 8).
extern int kitTabWidth;

// Help: called with the window that asks and the topic (a command name, a
// dialog's or control's help topic, "EDITORDOC"...). Answers 0 when there is
// no such topic. Without a hook the kit says that no help is available.
using HelpHook = int (*)(KitWindow* window, const char* topic);
extern HelpHook kitHelpHook;
// Saving the options: run for ID_SAVEOPTIONS.
extern void (*kitSaveOptionsHook)();

// The display adapter, answered from the terminal: every terminal does what
// a VGA did (any number of rows, colour when the terminal has it).
bool isVgaAdapter();
bool isEgaAdapter();
// The BIOS's count of text rows minus one (its data byte at 0040:0084h).
int biosRowCount();

// Memory of the kit and its applications. On failure the " Out of Memory! "
// box is shown and MemoryExhausted is thrown; the message loop catches it and
// goes on. Free with freeMemory.
void* allocateMemory(size_t bytes);
void* reallocateMemory(void* block, size_t bytes);
void freeMemory(void* block);
struct MemoryExhausted : std::runtime_error {
    MemoryExhausted() : std::runtime_error("out of memory") {}
};
// Requests above this are refused as out of memory without asking the system.
constexpr size_t MAX_ALLOCATION_BYTES = size_t{256} << 20;

// Errors the kit reports that a caller may retry: answers 0 when the last
// directory search met none, else asks the user and answers 1 (retry) or 2
// (cancel).
int checkCriticalError();
