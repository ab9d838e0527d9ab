#include "fuzz_input.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "compiler/compile_pass.h"
#include "compiler/precompile.h"
#include "compiler/work_budget.h"
#include "gfx/ems.h"
#include "platform/core/ems_manager.h"
#include "scene/scene_store.h"
#include "tests/support/temp_folder.h"

namespace {

// A private folder to work in, made once for the whole run.
void enterScratchFolder()
{
    static bool entered = false;
    if (entered)
        return;
    static WorkFolder folder{"lumo-compiler-fuzz"}; // removed when the run ends
    emm::installManager(2048);
    initEms();
    entered = true;
}

void writeFile(const char* name, const uint8_t* data, size_t size)
{
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

// The work budget is small enough that no input runs for long and large
// enough for real scenes.
void runPassesOnInput(const uint8_t* data, size_t size)
{
    enterScratchFolder();
    precompileWorkBudget = 200000;
    constexpr int16_t coarseness = 4;
    // An input starting with '#' is a statement file of its own, as a hand
    // edit could leave one.
    if (size > 0 && data[0] == '#') {
        compileStatements(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                          coarseness);
        clearScene();
        return;
    }
    size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    writeFile("WORLD.WLD", data, split);
    size_t rest = split < size ? split + 1 : size;
    writeFile("A.WLD", data + rest, size - rest);

    if (precompileWorldFile("WORLD.WLD") == 0)
        compileWorldFile(coarseness);
    clearScene();
}
