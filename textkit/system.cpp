// The kit's settings and hooks, the adapter questions, the program's
// directory, and memory with the " Out of Memory! " box.

#include "textkit/system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/dos_path.h"
#include "textkit/boxes.h"
#include "textkit/internal.h"

// Holds the kit's settings and hooks, answers the adapter questions from the terminal pointer, and
// wraps the C allocator so that a failed request throws instead of returning null.
char** programArguments = nullptr;
KitDisplayOptions kitDisplayOptions;
int kitTabWidth = 4;
HelpHook kitHelpHook = nullptr;
void (*kitSaveOptionsHook)() = nullptr;

const char* programDirectory()
{
    // The result points into this static string, so the next call may overwrite it.
    static std::string directory;
    directory.clear();
    if (programArguments && programArguments[0]) {
        directory = dos::folderOf(programArguments[0]);
    }
    return directory.c_str();
}

bool isVgaAdapter()
{
    return kit::terminal != nullptr;
}

bool isEgaAdapter()
{
    return kit::terminal != nullptr;
}

int biosRowCount()
{
    const int rows = kit::terminal ? kit::terminal->rows() : 25;
    return std::clamp(rows - 1, 0, 255);
}

namespace {

// Throws whether or not there is a terminal to show the box on, so callers need no null check.
[[noreturn]] void outOfMemory()
{
    if (kit::terminal)
        showGenericMessageBox(applicationWindow, nullptr, " Out of Memory! ", "   OK   ", nullptr,
                              handleErrorBoxMessage);
    throw MemoryExhausted();
}

} // namespace

void* allocateMemory(size_t bytes)
{
    // Zero bytes becomes one, so null can mean nothing but failure. The block comes zeroed.
    void* p = bytes <= MAX_ALLOCATION_BYTES ? std::calloc(1, bytes ? bytes : 1) : nullptr;
    if (!p)
        outOfMemory();
    return p;
}

void* reallocateMemory(void* block, size_t bytes)
{
    // Added bytes are not zeroed. On failure the old block stays valid and still belongs to the
    // caller.
    void* p = bytes <= MAX_ALLOCATION_BYTES ? std::realloc(block, bytes ? bytes : 1) : nullptr;
    if (!p)
        outOfMemory();
    return p;
}

void freeMemory(void* block)
{
    std::free(block);
}
