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

namespace {

// Pieces of the language to insert, so that mutations reach past the tokenizer. They include
// unfinished brackets, bad arguments and the Ctrl-Z character that ends a DOS text.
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

TEST(FuzzPasses, FixturesAndMutationsEndCleanly)
{
    std::vector<std::string> corpus;
    for (const auto& entry : std::filesystem::directory_iterator(LUMO_COMPILER_FIXTURES))
        corpus.push_back(fixtureText(entry.path().filename().string()));
    ASSERT_FALSE(corpus.empty());

    // Catches the boxes of failing inputs, whose texts do not matter here.
    ErrorBoxRecorder quiet;
    std::mt19937 random(20261227);
    constexpr int ITERATIONS = 4000;
    for (int i = 0; i < ITERATIONS; ++i) {
        std::string input = mutate(corpus[random() % corpus.size()], random);
        // Every seventh mutation joins the corpus, so later edits build on earlier ones. This
        // comes before the '#' step, which keeps statement files out of the corpus.
        if (i % 7 == 0)
            corpus.push_back(input);
        // Every fifth input, 800 of the 4000, goes to the compile pass alone.
        if (i % 5 == 0)
            input = "#" + statementsOf(input);
        runPassesOnInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    SUCCEED() << ITERATIONS << " inputs";
}

} // namespace
