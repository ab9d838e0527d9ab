// PLEXOR run as a user runs it: the real program on files in a scratch folder.
#include "program_run.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using converters_test::runProgram;
using converters_test::ScratchFolder;

namespace {

// Heads the output of the usage and file-failure cases too, so it is kept apart from the text that
// follows once both files are open.
const std::string BANNER = "PLEXOR Fractint raw ray-trace to World-file converter.\n";
// Built from BANNER, so it has to stay below it: constants in one source file are initialised in
// the order they are written.
const std::string CONVERTING = BANNER + "Converting...";
const std::string HEADER = "Fractint RAW header\r\n";
// The last statement line, then one empty line.
const std::string EMPTY_WORLD_END = "\r\n\r\n";

// With sub left empty the program starts in the scratch folder itself, otherwise in that folder
// below it. Relative names in args count from there.
converters_test::ProgramRun plexor(const ScratchFolder& dir, std::vector<std::string> args,
                                   const fs::path& sub = {})
{
    return runProgram(PLEXOR_PATH, args, dir.path() / sub);
}

// Reads in binary so that the CR LF pairs come through unchanged. A fixture that cannot be opened
// gives an empty string, so the failure shows up in the comparison that uses it and not here.
std::string fixture(const std::string& name)
{
    std::ifstream in(fs::path(LUMO_SOURCE_DIR) / "tests/converters/fixtures" / name,
                     std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Cuts at CR LF pairs. A final pair closes the last line and opens no further one: "A\r\n\r\n\r\n"
// gives "A" and two empty lines. A newline without its CR stays inside the line.
std::vector<std::string> lines(const std::string& dosText)
{
    std::vector<std::string> result;
    size_t start = 0;
    while (start < dosText.size()) {
        size_t end = dosText.find("\r\n", start);
        if (end == std::string::npos) {
            // Text after the last line end still counts as a line.
            result.push_back(dosText.substr(start));
            break;
        }
        result.push_back(dosText.substr(start, end - start));
        start = end + 2;
    }
    return result;
}

// Counts the lines that begin with the word and its space: rfind at position 0 is a prefix test,
// and its result adds 1 or 0. Colour lines start with a tab and are passed over.
int polygonCount(const std::string& world)
{
    int count = 0;
    for (const std::string& line : lines(world))
        count += line.rfind("POLYGON ", 0) == 0;
    return count;
}

// Every line of a world file written by PLEXOR is one of its five kinds, and
// the arguments are numbers only.
void expectOnlyNumbersInStatements(const std::string& world, const std::string& label)
{
    // One optional sign, then digits with or without a point, or a point followed by digits, then
    // an optional exponent. "7.", "-.5" and "1E+2" pass; "--1" and "1,2" do not.
    const std::string number = R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)";
    // One number and eight more after commas make nine: x, y and z of three vertices.
    const std::regex polygon("POLYGON " + number + "(," + number + "){8}");
    const std::regex colour("\t\\[COLOUR " + number + "," + number + "," + number + " \\]");
    // Control characters are shut out of the title, a stray CR or LF among them.
    const std::regex comment("REM Fractint 3D transform [^\\x00-\\x1f\\x7f]*");
    for (const std::string& line : lines(world)) {
        // regex_match has to cover the whole line, so a number with something behind it, such as
        // "0]SPHERE", does not pass.
        bool known = line.empty() || std::regex_match(line, polygon) ||
                     std::regex_match(line, colour) || std::regex_match(line, comment);
        EXPECT_TRUE(known) << label << ": line \"" << line << "\"";
    }
    // The first newline must belong to a CR LF pair. With no newline at all the right side wraps
    // round to 0 and the check fails. A bare newline further on stays inside a line from lines()
    // and matches none of the patterns.
    EXPECT_EQ(world.find('\n'), world.find("\r\n") + 1) << label;
    // The length is tested first, because on a shorter text the subtraction would wrap and substr
    // would throw.
    EXPECT_TRUE(world.size() >= EMPTY_WORLD_END.size() &&
                world.substr(world.size() - EMPTY_WORLD_END.size()) == EMPTY_WORLD_END)
        << label;
}

} // namespace

TEST(Plexor, ConvertsTheFernFixtureByteForByte)
{
    ScratchFolder dir;
    dir.write("fern.ray", fixture("fern.ray"));
    auto run = plexor(dir, {"fern.ray", "fern.wld"});
    EXPECT_EQ(run.status, 0);
    // No newline follows "Finished.", so the output is compared to its last byte.
    EXPECT_EQ(run.output, CONVERTING + "\nFinished.");
    EXPECT_EQ(dir.read("fern.wld"), fixture("fern.wld"));
}

TEST(Plexor, FindsAndNamesFilesLikeDos)
{
    // Paths in existing and written count from the scratch folder; source and destination count
    // from workDir, as the program sees them.
    struct Case {
        const char* label;
        std::vector<std::string> existing; // source files to create
        std::string source, destination;
        std::string written; // the host path of the world file
        std::string title;
        // One level below the scratch folder, so that "..\\fern" still ends up inside it.
        std::string workDir = "work";
    } cases[] = {
        {"default extensions", {"work/fern.RAY"}, "fern", "out", "work/out.WLD", "OUT"},
        {"source found ignoring case", {"work/FERN.RAY"}, "fern", "out.wld", "work/out.wld", "OUT"},
        {"destination in a folder, DOS separators",
         {"work/fern.ray", "work/worlds/.keep"},
         "FERN.RAY",
         "WORLDS\\FERN.WLD",
         "work/worlds/FERN.WLD",
         "FERN"},
        {"destination in a folder, slashes",
         {"work/fern.ray", "work/worlds/.keep"},
         "fern.ray",
         "worlds/Fern",
         "work/worlds/Fern.WLD",
         "FERN"},
        {"a parent folder does not count as an extension",
         {"fern.RAY"},
         "..\\fern",
         "../fern",
         "fern.WLD",
         "FERN"},
        {"drive letter without separator kept in the title",
         {"work/fern.ray"},
         "fern.ray",
         "C:FERN.WLD",
         "work/C:FERN.WLD",
         "C:FERN"},
        {"title cut at the first dot", {"work/fern.ray"}, "fern.ray", "a.b.c", "work/a.b.c", "A"},
        {"control characters left out of the title",
         {"work/fern.ray"},
         "fern.ray",
         "x\x01y\x1b.wld",
         "work/x\x01y\x1b.wld",
         "XY"},
        {"long names",
         {"work/" + std::string(200, 'd') + "/" + std::string(200, 's') + ".ray"},
         std::string(200, 'd') + "\\" + std::string(200, 's'),
         std::string(200, 'd') + "/" + std::string(220, 'w') + ".wld",
         "work/" + std::string(200, 'd') + "/" + std::string(220, 'w') + ".wld",
         std::string(220, 'W')},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        // The parent-folder case puts its files outside workDir, so the folder has to be made here
        // before the program can start in it.
        fs::create_directories(dir.path() / c.workDir);
        // The files get the same single record whatever their name; the .keep entries are there
        // for the sake of their folder.
        for (const std::string& file : c.existing)
            dir.write(file, HEADER + "1 1 1 0 0 0 1 0 0 0 1 0\r\n");
        auto run = plexor(dir, {c.source, c.destination}, c.workDir);
        EXPECT_EQ(run.status, 0) << c.label << ": " << run.output;
        std::vector<std::string> world = lines(dir.read(c.written));
        ASSERT_FALSE(world.empty()) << c.label << ": nothing at " << c.written;
        EXPECT_EQ(world[0], "REM Fractint 3D transform " + c.title) << c.label;
        // The record's vertices are (0,0,0), (1,0,0) and (0,1,0), and the world lists the second,
        // the first, then the third. Swapping two vertices turns the winding round, which makes up
        // for the mirrored z. A z of 0 is written as -0.
        EXPECT_EQ(world[2], "POLYGON 1,0,-0,0,0,-0,0,1,-0") << c.label;
    }
}

// The sign is changed in the text and the number is not recomputed, so digits, point and exponent
// stay as they were: "7." becomes "-7.", "+2" becomes "-2" and "0" becomes "-0".
TEST(Plexor, NegatesZAsText)
{
    struct Case {
        const char* z;
        const char* negated;
    } cases[] = {
        {"1.5", "-1.5"}, {"-0.25", "0.25"}, {"0", "-0"},          {"1e-3", "-1e-3"}, {"+2", "-2"},
        {"-.5", ".5"},   {"7.", "-7."},     {"+0.125", "-0.125"}, {"-1E+2", "1E+2"},
    };
    std::string input = HEADER;
    for (const Case& c : cases) {
        // The same z for all three vertices, x and y telling the vertices apart.
        std::string z = c.z;
        input += "1 1 1 1 2 " + z + " 3 4 " + z + " 5 6 " + z + "\r\n";
    }
    ScratchFolder dir;
    dir.write("z.ray", input);
    // One base name serves for both files: the source is found as z.ray and the world goes to
    // z.WLD.
    auto run = plexor(dir, {"z", "z"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> world = lines(dir.read("z.WLD"));
    size_t i = 0;
    for (const Case& c : cases) {
        std::string n = c.negated;
        ASSERT_LT(2 + 2 * i, world.size());
        EXPECT_EQ(world[2 + 2 * i], "POLYGON 3,4," + n + ",1,2," + n + ",5,6," + n) << c.z;
        ++i;
    }
}

// The place of the bad token decides the outcome. As the first token of a record it ends the data
// with status 0; further inside a record it is an error with status 1. A record cut short by the
// end of the file is a warning with status 0. Records completed before that point are kept.
TEST(Plexor, StopsWhereTheInputStops)
{
    const std::string record = "0.5 0.5 0.5 0 0 0 1 0 0 0 1 0 \r\n";
    struct Case {
        const char* label;
        std::string input;
        int polygons;
        std::string message; // what follows "Converting..."
        int status;
    } cases[] = {
        {"line end after the last record", HEADER + record + record, 2, "\nFinished.", 0},
        {"no line end after the last token", HEADER + "1 1 1 0 0 0 1 0 0 0 1 0", 1, "\nFinished.",
         0},
        {"blank lines and tabs between tokens",
         HEADER + "\r\n\r\n1\t1 1\r\n0 0 0\r\n\r\n1 0 0 0 1 0", 1, "\nFinished.", 0},
        {"header only", HEADER, 0, "\nFinished.", 0},
        {"empty file", "", 0, "\nFinished.", 0},
        {"header without line end", "Fractint", 0, "\nFinished.", 0},
        {"long header skipped whole", std::string(1000, 'h') + " 1 2 3\r\n" + record, 1,
         "\nFinished.", 0},
        {"Ctrl-Z ends the file", HEADER + record + "\x1a" + record, 1, "\nFinished.", 0},
        {"a trailer ends the data", HEADER + record + "END\r\n" + record, 1,
         "\nStopped at line 3: \"END\" is not a number.\nFinished.", 0},
        {"a first token with a comma", HEADER + "1,2 1 1 0 0 0 1 0 0 0 1 0\r\n", 0,
         "\nStopped at line 2: \"1,2\" is not a number.\nFinished.", 0},
        {"a statement hidden in a vertex token",
         HEADER + record + "1 1 1 0 0 0 1 0 0 0 1\r\n0]SPHERE\r\n", 1,
         "\nError in line 4: \"0]SPHERE\" is not a number. The record is dropped and the "
         "conversion stopped.",
         1},
        {"a colour token that is no number", HEADER + "1 x 1 0 0 0 1 0 0 0 1 0\r\n", 0,
         "\nError in line 2: \"x\" is not a number. The record is dropped and the conversion "
         "stopped.",
         1},
        {"two signs", HEADER + "1 1 1 0 0 --1 1 0 0 0 1 0\r\n", 0,
         "\nError in line 2: \"--1\" is not a number. The record is dropped and the conversion "
         "stopped.",
         1},
        {"a record cut short", HEADER + record + "\r\n1 1 1 0 0 0\r\n", 1,
         "\nWarning: the record in line 4 is cut short by the end of the file and is "
         "dropped.\nFinished.",
         0},
        {"control characters in a shown token", HEADER + "\x1b[2J 1 1 0 0 0 1 0 0 0 1 0\r\n", 0,
         "\nStopped at line 2: \"?[2J\" is not a number.\nFinished.", 0},
        {"a long token shown shortened", HEADER + std::string(100, 'q') + "\r\n", 0,
         "\nStopped at line 2: \"" + std::string(40, 'q') + "...\" is not a number.\nFinished.", 0},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        dir.write("in.ray", c.input);
        auto run = plexor(dir, {"in.ray", "out.wld"});
        EXPECT_EQ(run.status, c.status) << c.label;
        EXPECT_EQ(run.output, CONVERTING + c.message) << c.label;
        std::string world = dir.read("out.wld");
        EXPECT_EQ(polygonCount(world), c.polygons) << c.label;
        // The world has to be well formed after an error as well, with its closing empty line in
        // place.
        expectOnlyNumbersInStatements(world, c.label);
        // A refused token must not reach the world, not even in part.
        EXPECT_EQ(world.find("SPHERE"), std::string::npos) << c.label;
    }
}

TEST(Plexor, HeaderOnlyGivesTheCommentAndTheClosingLine)
{
    ScratchFolder dir;
    dir.write("in.ray", HEADER);
    ASSERT_EQ(plexor(dir, {"in.ray", "out.wld"}).status, 0);
    // The closing line is written even when no record came before it: the comment line, then two
    // empty lines.
    EXPECT_EQ(dir.read("out.wld"), "REM Fractint 3D transform OUT\r\n\r\n\r\n");
}

TEST(Plexor, ReportsUsageAndFileFailures)
{
    // One folder serves for all the cases, because none of them should leave anything behind.
    ScratchFolder dir;
    const std::string source = HEADER + "1 1 1 0 0 0 1 0 0 0 1 0\r\n";
    dir.write("fern.ray", source);
    // Exists under a fitting name but cannot be read as a file, and has to be reported like a
    // missing source.
    fs::create_directories(dir.path() / "folder.ray");
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {"no arguments", {}, BANNER + "Usage:-\n\tPLEXOR source destination"},
        {"one argument", {"fern"}, BANNER + "Usage:-\n\tPLEXOR source destination"},
        {"three arguments", {"fern", "a", "b"}, BANNER + "Usage:-\n\tPLEXOR source destination"},
        {"missing source", {"missing", "out"}, BANNER + "Error opening missing.RAY"},
        {"source is a folder", {"folder.ray", "out"}, BANNER + "Error opening folder.ray"},
        {"destination folder missing",
         {"fern", "nowhere\\out"},
         BANNER + "Error opening nowhere\\out.WLD"},
        {"destination is the source",
         {"fern", "FERN.RAY"},
         BANNER + "Error opening FERN.RAY (it is the source file)"},
    };
    for (const Case& c : cases) {
        auto run = plexor(dir, c.args);
        EXPECT_EQ(run.status, 1) << c.label;
        EXPECT_EQ(run.output, c.output) << c.label;
    }
    // Nothing was created and the source is untouched.
    EXPECT_FALSE(fs::exists(dir.path() / "out.WLD"));
    // The missing destination folder must not be created on the way to the error.
    EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
    // Opening a file for writing would empty it. Unchanged bytes show that FERN.RAY was recognised
    // as the source, in spite of its case, before that could happen.
    EXPECT_EQ(dir.read("fern.ray"), source);
}
