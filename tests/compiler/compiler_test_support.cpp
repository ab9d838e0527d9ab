/*
 * Runs world texts through the compiler passes and gathers what the tests compare. A run writes
 * its texts into a scratch folder, installs an error box recorder, calls the passes and copies
 * results and boxes into a plain struct before both helpers are destroyed. The compile pass
 * follows only a pre-compile that returned 0, and it needs expanded memory, which is set up once
 * for the process.
 */
#include "compiler_test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "compiler/error_box.h"
#include "compiler/precompile.h"
#include "compiler/statement_file.h"
#include "platform/core/dos_file.h"

ErrorBoxRecorder::ErrorBoxRecorder()
{
    setErrorBoxSink([this](const char* text) { shown.emplace_back(text); });
}

ErrorBoxRecorder::~ErrorBoxRecorder()
{
    // The sink holds a pointer to this recorder, so it must go first. It is cleared, not restored:
    // an outer recorder would stop recording here.
    setErrorBoxSink(nullptr);
}

PrecompileRun precompileTexts(const std::map<std::string, std::string>& files,
                              const std::string& world)
{
    ScratchFolder folder;
    for (const auto& [name, text] : files)
        folder.write(name, text);
    ErrorBoxRecorder recorder;
    PrecompileRun run;
    run.result = precompileWorldFile(world.c_str());
    std::string error;
    // A failed read becomes visible text, so a comparison of statements shows the cause.
    if (!readStatementFile(run.statements, error))
        run.statements = "<no statement file: " + error + ">";
    run.boxes = recorder.shown;
    return run;
}

PrecompileRun precompileText(const std::string& world)
{
    return precompileTexts({{"WORLD.WLD", world}});
}

std::string fixturePath(const std::string& name)
{
    return std::string(LUMO_COMPILER_FIXTURES) + "/" + name;
}

#include "compiler/compile_pass.h"
#include "gfx/ems.h"
#include "platform/core/ems_manager.h"
#include "process/fatal.h"

CompileRun compileTexts(const std::map<std::string, std::string>& files, const std::string& world,
                        int16_t coarseness)
{
    ScratchFolder folder;
    for (const auto& [name, text] : files)
        folder.write(name, text);
    static bool emsReady = false;
    if (!emsReady) {
        emm::installManager(2048);
        initEms();
        emsReady = true;
    }
    ErrorBoxRecorder recorder;
    CompileRun run;
    run.precompileResult = precompileWorldFile(world.c_str());
    if (run.precompileResult == 0) {
        // A message left by an earlier run would otherwise be taken for this one's.
        errorMessage = nullptr;
        run.compileResult = compileWorldFile(coarseness);
        run.message = errorMessage ? errorMessage : "";
    }
    run.boxes = recorder.shown;
    return run;
}

CompileRun compileText(const std::string& world, int16_t coarseness)
{
    return compileTexts({{"WORLD.WLD", world}}, "WORLD.WLD", coarseness);
}

std::string fixtureText(const std::string& name)
{
    std::ifstream file(fixturePath(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
