// A bounded fuzz run as a normal test: the fixtures and seeded mutations of
// them go through both passes, which must end every input cleanly (the
// sanitizer build turns any fault into a failure).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "compiler/error_box.h"
#include "compiler/precompile.h"
#include "compiler_test_support.h"
#include "fuzz_input.h"
#include "tests/support/fault_free.h"

namespace {

const char* const TOKENS[] = {
    "SPHERE ",
    "BOX ",
    "PLANE ",
    "DISK ",
    "POLYGON ",
    "LIGHT ",
    "BOUNDINGSPHERE ",
    "AMBIENT ",
    "[",
    "]",
    "{",
    "}",
    "=",
    ",",
    "DEFINE D X {",
    "D ",
    "FOR I ",
    "1,3,1",
    "INCLUDE \"A.WLD\"\n",
    "\n",
    "' ",
    "REM ",
    "RANDOM",
    "SQRT(",
    "(",
    ")",
    "-",
    "*",
    "/",
    "+",
    "1",
    "0",
    "X=",
    "[MOVE 1,0,0]",
    "[COLOUR 2,-1,0]",
    "[SCALE 0]",
    "[SOLIDTEXTURE 1,0,0,0,1,0,1]",
    "CLOSEDCYLINDER ",
    "CONE ",
    "ELLIPSOID ",
    "TORUS ",
    "\x1a",
    "\r",
    // Numbers and attributes at and beyond the bounds of numbers
    "1000000000",
    "1000000000000000000000000000000",
    "0.0000000001",
    "0.0000000000000000000000000000001",
    "[SPECULARITY -1000]",
    "[TRANSPARENCY 1000000000]",
    "[ATTRIBUTES 2,-1,1000000000,1]",
    "[SCALE 1000000000]",
    "[SCALE 0.0000000001]",
    "[REFRINDEX -0.0000000001]",
    "[SPECBRIGHTNESS 0.0000000001]",
    "[SOLIDTEXTURE 1,0,0,0,1,0,0.0000000001,1000000000,1000000000,1]",
};

// Applies one to six random edits to its own copy of the text. The result depends only on the text
// and the generator's state.
std::string mutate(std::string text, std::mt19937& random)
{
    int steps = 1 + static_cast<int>(random() % 6);
    for (int s = 0; s < steps; ++s) {
        // The position may equal the length, so insertions can append; erasing and overwriting
        // must check for that end position themselves.
        size_t pos = text.empty() ? 0 : random() % (text.size() + 1);
        switch (random() % 5) {
        case 0:
            text.insert(pos, TOKENS[random() % std::size(TOKENS)]);
            break;
        case 1:
            if (!text.empty() && pos < text.size())
                text.erase(pos, 1 + random() % 16);
            break;
        case 2:
            if (pos < text.size())
                text[pos] = static_cast<char>(random() % 256);
            break;
        case 3:
            if (!text.empty()) {
                size_t from = random() % text.size();
                // Copies up to 40 characters from elsewhere in the text; substr cuts the piece off
                // at the end.
                text.insert(pos, text.substr(from, 1 + random() % 40));
            }
            break;
        default:
            // The count is needed: as a C string "\0" is empty. A zero byte splits the input into
            // world and include file.
            text.insert(pos, "\0", 1);
            break;
        }
    }
    return text;
}

// What the pre-compile pass makes of a text, for mutations of statement files.
std::string statementsOf(const std::string& world)
{
    ScratchFolder folder;
    folder.write("W.WLD", world);
    std::string out;
    // The result is not checked, since a world that fails is as good a source as any.
    precompileToText("W.WLD", out);
    // A generator of its own, seeded by the length, leaves the main sequence undisturbed.
    std::mt19937 random(static_cast<unsigned>(world.size()));
    return mutate(out, random);
}

// The inputs of the run, one after the other; `each` gets every input and
// its number.
template <typename Each> void forEachInput(int count, Each each)
{
    std::vector<std::string> corpus;
    for (const auto& entry : std::filesystem::directory_iterator(LUMO_COMPILER_FIXTURES))
        corpus.push_back(fixtureText(entry.path().filename().string()));
    ASSERT_FALSE(corpus.empty());

    ErrorBoxRecorder quiet;
    std::mt19937 random(20261227);
    for (int i = 0; i < count; ++i) {
        std::string input = mutate(corpus[random() % corpus.size()], random);
        if (i % 7 == 0)
            corpus.push_back(input);
        if (i % 5 == 0)
            input = "#" + statementsOf(input);
        each(i, input);
    }
}

// With LUMO's traps and handlers on, as the passes run in the program: a
// trap ends the child, whose last line names the input.
TEST(FuzzPasses, FixturesAndMutationsEndCleanly)
{
    constexpr int ITERATIONS = 4000;
    // An empty input here first makes the scratch folder of the passes in
    // this process, which removes it at its end; the child works in it.
    runPassesOnInput(reinterpret_cast<const uint8_t*>(""), 0);
    const ChildResult child = runInChild([&] {
        installFatalHandlers();
        forEachInput(ITERATIONS, [](int i, const std::string& input) {
            writeOutput(std::to_string(i) + "\n");
            runPassesOnInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        });
        ::_exit(0);
    });
    if (child.exited && child.exitCode == 0)
        return;
    const int failed = std::stoi("0" + child.lastLine());
    forEachInput(failed + 1, [&](int i, const std::string& input) {
        if (i == failed)
            ADD_FAILURE() << "input " << i << " ended the passes with status " << child.exitCode
                          << ", signal " << child.signal << ":\n"
                          << input;
    });
}

} // namespace
