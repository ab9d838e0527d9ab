#pragma once
// Helpers of the compiler tests: a scratch folder to run the passes in, a
// recorder for the error box, and a one-call pre-compile of world texts.

#include "process/settings.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Makes a fresh folder under the temporary folder and works in it for its
// lifetime.
class ScratchFolder {
public:
    void write(const std::string& name, const std::string& bytes) const
    {
        folder_.write(name, bytes);
    }
    std::string read(const std::string& name) const { return folder_.read(name); }
    const std::string& path() const { return path_; }

private:
    WorkFolder folder_{"lumo-compiler"};
    std::string path_ = folder_.path().string();
};

// Records every text shown in the error box while it lives.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder();
    ~ErrorBoxRecorder();
    std::vector<std::string> shown;
};

struct PrecompileRun {
    int result = 0;
    std::string statements; // the statement file, line feeds only
    std::vector<std::string> boxes;
};

// Writes `files` (the first is named "WORLD.WLD" unless given) into a scratch
// folder, runs the whole pass on `world` and reads the statement file back.
PrecompileRun precompileTexts(const std::map<std::string, std::string>& files,
                              const std::string& world = "WORLD.WLD");

// The same for one world text.
PrecompileRun precompileText(const std::string& world);

// The fixture folder's file `name`.
std::string fixturePath(const std::string& name);

// Both passes over `files` in a scratch folder, with expanded memory present;
// the preview mesh is built at `coarseness`.
struct CompileRun {
    int precompileResult = 0;
    int compileResult = 0;
    std::vector<std::string> boxes;
    std::string message; // errorMessage after the compile pass
};

CompileRun compileTexts(const std::map<std::string, std::string>& files,
                        const std::string& world = "WORLD.WLD",
                        int16_t coarseness = DEFAULT_COARSENESS);
CompileRun compileText(const std::string& world, int16_t coarseness = DEFAULT_COARSENESS);

// Reads a fixture file.
std::string fixtureText(const std::string& name);
