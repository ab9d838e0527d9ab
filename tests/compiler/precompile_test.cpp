// The pre-compile pass: world texts in, statement file and error boxes out.
#include <gtest/gtest.h>

#include "compiler/precompile.h"
#include "compiler/work_budget.h"
#include "compiler_test_support.h"
#include "platform/core/runtime_random.h"
#include "process/fatal.h"
#include "process/settings.h"
#include "tests/support/write_faults.h"

namespace {

// One world text and the exact statement text it must expand to. The expected text uses bare line
// feeds, though the file on disk has DOS line ends; StatementFileIsDosText checks those.
struct Expansion {
    const char* name;
    std::string world;
    // A number written as a literal, or a variable that holds one, is passed on as written, while
    // a computed value is printed with ten decimals: with x=2, "0, x, 1.5*2, 1" becomes "0 2
    // 3.0000000000 1 ". A minus sign counts as computing, so -1 becomes -1.0000000000, and so do
    // the values of a FOR variable. Each argument is followed by a blank, the last one too.
    std::string statements;
};

// A definition called as a statement leaves its expansion between a "{" line and a "}" line, and
// nested calls nest these pairs. Called inside a clause it leaves only blank lines around its
// text. FOR leaves no mark of its own, only the statements of its passes.
TEST(Precompile, StatementLines)
{
    // The FOR cases pin down when a loop stops: from 1 to 1.5 by 1 the next value, 2, is past the
    // end, so there is one pass. A loop of exactly 1000 passes is still accepted. "Variables of a
    // body" shows that assigning to a name that exists at the call changes that variable: V is 5
    // after D returns.
    const Expansion cases[] = {
        {"empty file", "", ""},
        {"variable and expression", "x=2\nSPHERE 0, x, 1.5*2, 1\n", "SPHERE 0 2 3.0000000000 1 \n"},
        {"DOS text and Ctrl-Z", "SPHERE 1,2,3,4\r\n\x1aSPHERE 9\r\n", "SPHERE 1 2 3 4 \n"},
        {"negative number is an expression", "DISK -1,0,0,1,2", "DISK -1.0000000000 0 0 1 2 \n"},
        {"empty argument", "BOX 1,,2", "BOX 1  2 \n"},
        {"keyword case", "sphere 0,0,0,1", "SPHERE 0 0 0 1 \n"},
        {"comments", "' a comment\nREM another\nrem\nLIGHT 1,1,1,1,1,1", "LIGHT 1 1 1 1 1 1 \n"},
        {"clause on the statement's line", "SPHERE 0,0,0,1 [COLOUR 1,0,0]\n",
         "SPHERE 0 0 0 1 \nCOLOUR 1 0 0 \n"},
        {"clause on lines of its own", "BOX 1,1,1\n[\nMOVE 1,2,3\nSCALE 2\n]\n",
         "BOX 1 1 1 \nMOVE 1 2 3 \nSCALE 2 \n"},
        {"definition call", "DEFINE BALL X, Y {\nSPHERE X,Y,0,1\n[\nMOVE x,0,0\n]\n}\nBALL 1, 2\n",
         "{\nSPHERE 1 2 0 1 \nMOVE 1 0 0 \n\n}\n"},
        {"call inside a clause", "DEFINE RED { COLOUR 1,0,0 }\nSPHERE 0,0,0,1\n[\nRED\n]\n",
         "SPHERE 0 0 0 1 \n\nCOLOUR 1 0 0 \n\n"},
        {"variable argument", "X=3\nDEFINE S R { SPHERE 0,0,0,R }\nS X",
         "{\nSPHERE 0 0 0 3  \n\n}\n"},
        {"nested calls", "DEFINE A { SPHERE 0,0,0,1 }\nDEFINE B { A\nA }\nB",
         "{\n{\nSPHERE 0 0 0 1 \n\n}\n{\nSPHERE 0 0 0 1 \n\n}\n\n}\n"},
        {"indented and blank body lines", "DEFINE T {\n   SPHERE 0,0,0,1\n\n\tBOX 1,1,1\n}\nT",
         "{\nSPHERE 0 0 0 1 \nBOX 1 1 1 \n\n}\n"},
        {"parameter in a clause, apart from its brackets",
         "DEFINE M D {\nSPHERE 0,0,0,1 [MOVE D,0,0]\nBOX 1,1,1\n[SCALE D ]\n}\nM 4",
         "{\nSPHERE 0 0 0 1 \nMOVE 4 0 0 \nBOX 1 1 1 \nSCALE 4 \n\n}\n"},
        // "D]" is not the parameter D: the symbol D valid at the call is used.
        {"parameter glued to a bracket stays as written",
         "D=2\nDEFINE M D {\nBOX 1,1,1\n[SCALE D]\n}\nM 4", "{\nBOX 1 1 1 \nSCALE 2 \n\n}\n"},
        {"FOR upwards", "FOR I 1, 3, 1 {\nSPHERE I,0,0,1\n}\n",
         "SPHERE 1.0000000000 0 0 1 \nSPHERE 2.0000000000 0 0 1 \nSPHERE 3.0000000000 0 0 1 \n"},
        {"FOR downwards", "FOR I 3,1,-1 { SPHERE I,0,0,1 }",
         "SPHERE 3.0000000000 0 0 1 \nSPHERE 2.0000000000 0 0 1 \nSPHERE 1.0000000000 0 0 1 \n"},
        {"FOR once", "FOR I 1,1.5,1 { BOX I,1,1 }", "BOX 1.0000000000 1 1 \n"},
        {"FOR values over lines", "FOR I\n 1,\n 2,\n 1\n{ BOX I,1,1 }",
         "BOX 1.0000000000 1 1 \nBOX 2.0000000000 1 1 \n"},
        {"FOR with expressions", "N=2\nFOR I N-1,N*1,(1) { BOX I,1,1 }",
         "BOX 1.0000000000 1 1 \nBOX 2.0000000000 1 1 \n"},
        {"FOR nested with clause", "FOR I 1,2,1 {\nFOR J 1,1.5,1 {\nBOX I,J,1 [SCALE 2]\n}\n}",
         "BOX 1.0000000000 1.0000000000 1 \nSCALE 2 \nBOX 2.0000000000 1.0000000000 1 \nSCALE 2 "
         "\n"},
        {"FOR in a body", "DEFINE ROW N {\nFOR J 1,N,1 {\nSPHERE J,0,0,1\n}\n}\nROW 2",
         "{\nSPHERE 1.0000000000 0 0 1 \nSPHERE 2.0000000000 0 0 1 \n\n}\n"},
        {"FOR in a body with { on the next line",
         "DEFINE ROW {\nFOR J 1,2,1\n{\nK=J*2\nBOX K,0,1\n}\n}\nROW",
         "{\nBOX 2.0000000000 0 1 \nBOX 4.0000000000 0 1 \n\n}\n"},
        {"variables of a body", "V=1\nDEFINE D { V=5\nW=2 }\nD\nBOX V,1,1", "{\n\n}\nBOX 5 1 1 \n"},
        {"include guard in a loop", "FOR I 1,3,1 {\nINCLUDE \"PART.WLD\"\n}\n", "BOX 1 2 3 \n"},
        {"symbol named RANDOM", "RANDOM=0.5\nBOX RANDOM,1,1", "BOX 0.5 1 1 \n"},
        {"exactly 1000 passes", "N=0\nFOR I 1,1000,1 {\nN=N+1\n}\nBOX N,1,1",
         "BOX 1000.0000000000 1 1 \n"},
        {"call by name without arguments", "DEFINE UNIT { SPHERE 0,0,0,1 }\nUNIT\nUNIT",
         "{\nSPHERE 0 0 0 1 \n\n}\n{\nSPHERE 0 0 0 1 \n\n}\n"},
    };
    for (const Expansion& c : cases) {
        // PART.WLD is there for the include guard case, the one world that names it. Its loop runs
        // three times, but the file is read in the first pass only, so a single BOX line comes
        // out.
        PrecompileRun run = precompileTexts({{"WORLD.WLD", c.world}, {"PART.WLD", "BOX 1,2,3\n"}});
        EXPECT_EQ(run.result, 0) << c.name;
        // A box would mean that the pass complained even though it returned 0, so both are
        // checked. The conditional keeps the message from indexing an empty vector.
        EXPECT_TRUE(run.boxes.empty()) << c.name << ": " << (run.boxes.empty() ? "" : run.boxes[0]);
        EXPECT_EQ(run.statements, c.statements) << c.name;
    }
}

// The statement file is read back as it lies on disk, so the carriage returns show. Old contents
// are put there first to prove that the pass replaces them and does not append.
TEST(Precompile, StatementFileIsDosText)
{
    ScratchFolder folder;
    folder.write("WORLD.WLD", "BOX 1,1,1\nSPHERE 0,0,0,1\n");
    folder.write("world~~~.tmp", "old contents");
    ASSERT_EQ(precompileWorldFile("WORLD.WLD"), 0);
    EXPECT_EQ(folder.read("world~~~.tmp"), "BOX 1 1 1 \r\nSPHERE 0 0 0 1 \r\n");
}

// The argument RANDOM reaches the body as a word, not as a number drawn at the call: A stands
// twice in the BOX and gives two different values. A single draw at the call would print the same
// number twice.
TEST(Precompile, RandomArgumentIsDrawnAtEachUse)
{
    // The expected text holds the drawn numbers themselves, so the seed must be set first, and any
    // extra draw before these two would change them.
    runtime::seedRandom(1);
    PrecompileRun run = precompileText("DEFINE TWICE A { BOX A,A,1 }\nTWICE RANDOM\n");
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.statements, "{\nBOX 0.0105594043  0.0039674062  1 \n\n}\n");
}

// One faulty world and the full text of the single error box it must raise, line number and file
// name included.
struct Failure {
    const char* name;
    std::string world;
    std::string box;
};

TEST(Precompile, ErrorsShownWithLineAndFile)
{
    // Some cases rest on sizes. 300 nines can be assigned, but their square is near 1e600, beyond
    // the 1.8e308 or so that a double holds; 400 nines are too large by themselves. The long word
    // has 501 characters, of which the message shows 60, the X and 59 Ys, and then three dots.
    // Equal ends do not make a loop of one pass: FOR I 2, 2, 1 ends in the iteration error. A loop
    // also removes its variable when that name existed before, so I=7 is gone afterwards.
    const Failure cases[] = {
        {"stray closing brace", "BOX 1,1,1\n}\n",
         "Error in line 2 of file WORLD.WLD: Symbol } is undefined."},
        {"stray opening brace", "{\n", "Error in line 1 of file WORLD.WLD: Symbol { is undefined."},
        {"undefined word", "\n\nSPHEER 1,2,3,4\n",
         "Error in line 3 of file WORLD.WLD: Symbol SPHEER is undefined."},
        {"statement starting with =", "BOX 1,1,1\n=5\n",
         "Error in line 2 of file WORLD.WLD: Symbol = is undefined."},
        {"= in a loop", "FOR I 1,2,1 {\n=5\n}",
         "Error in line 2 of file WORLD.WLD: Symbol = is undefined."},
        {"X = 5 with blanks", "X = 5\n",
         "Error in line 1 of file WORLD.WLD: Symbol  5 is undefined."},
        {"primitive in clause", "[\nSPHERE 0,0,0,1\n]",
         "Error in line 2 of file WORLD.WLD: Primitive found in modifier clause."},
        {"modifier outside clause", "BOX 1,1,1\nMOVE 1,0,0",
         "Error in line 2 of file WORLD.WLD: Modifier found in primitive clause."},
        {"second modifier on a line", "BOX 1,1,1 [MOVE 1,0,0 SCALE 2]",
         "Error in line 1 of file WORLD.WLD: Symbol 0 SCALE 2 is undefined."},
        {"comment after a statement", "BOX 1,1,1 ' box",
         "Error in line 1 of file WORLD.WLD: Symbol 1 ' BOX is undefined."},
        {"SQRT alone", "BOX SQRT(4),1,1",
         "Error in line 1 of file WORLD.WLD: Symbol SQRT(4) is undefined."},
        {"too many arguments", "DEFINE D A { BOX A,1,1 }\nD 1,2",
         "Error in line 2 of file WORLD.WLD: Too many arguments for define."},
        {"too few arguments", "DEFINE D A, B { BOX A,B,1 }\n\nD 1",
         "Error in line 3 of file WORLD.WLD: Too few arguments for define."},
        {"parameter glued to a closing bracket", "DEFINE M D {\nBOX 1,1,1\n[SCALE D]\n}\nM 4",
         "Error in line 5 of file WORLD.WLD: Symbol D is undefined."},
        {"parameter glued to an opening bracket",
         "DEFINE RED { COLOUR 1,0,0 }\nDEFINE M C {\nBOX 1,1,1\n[C\n]\n}\nM RED",
         "Error in line 7 of file WORLD.WLD: Symbol C is undefined."},
        {"define name in its body", "DEFINE D { BOX 1,1,1\nD }\nD",
         "Error in line 3 of file WORLD.WLD: Cannot use define name in body of definition."},
        {"DEFINE in FOR", "FOR I 1,2,1 {\nDEFINE X { }\n}",
         "Error in line 2 of file WORLD.WLD: DEFINE keyword not allowed in For loop."},
        {"FOR value not a number", "X=\nDEFINE P A { }\nFOR I 1,P,1 { }",
         "Error in line 3 of file WORLD.WLD: Symbol should not need arguments."},
        {"endless loop upwards", "FOR I 3,1,1 {\nBOX 1,1,1\n}\n",
         "Error in line 3 of file WORLD.WLD: No more than 1000 iterations allowed in a For loop."},
        {"endless loop on equal ends", "FOR I 2, 2, 1 { }",
         "Error in line 1 of file WORLD.WLD: No more than 1000 iterations allowed in a For loop."},
        {"loop variable removed", "I=7\nFOR I 1,2,1 { }\nBOX I,1,1",
         "Error in line 3 of file WORLD.WLD: Symbol I is undefined."},
        {"body variable removed", "DEFINE D { W=2 }\nD\nBOX W,1,1",
         "Error in line 3 of file WORLD.WLD: Symbol W is undefined."},
        {"division by zero", "BOX 1/0,1,1",
         "Error in line 1 of file WORLD.WLD: Division by zero in expression."},
        {"huge product", "X=" + std::string(300, '9') + "\nBOX X*X,1,1",
         "Error in line 2 of file WORLD.WLD: Number too large in expression."},
        {"huge loop step", "FOR I 1," + std::string(400, '9') + ",1 { }",
         "Error in line 1 of file WORLD.WLD: Number too large in For loop."},
        {"unclosed parameter list", "BOX 1,1,1\nDEFINE D A, B",
         "Error in line 2 of file WORLD.WLD: Definition has no { before its body."},
        {"mutual recursion",
         "DEFINE A { SPHERE 0,0,0,1 }\nDEFINE B { A }\nA=1\nDEFINE C { B }\n"
         "X=1\nDEFINE E { F }\nDEFINE F { E }\nE",
         "Error in line 8 of file WORLD.WLD: Definition calls and FOR loops nested too deeply."},
        {"recursion through a body loop", "DEFINE E { FOR I 1,2,1 {\nE\n}\n}\nE",
         "Error in line 5 of file WORLD.WLD: Definition calls and FOR loops nested too deeply."},
        {"recursive value", "DEFINE V { V }\nBOX V,1,1",
         "Error in line 2 of file WORLD.WLD: Symbols or expressions nested too deeply."},
        {"long word is cut in the message", "X" + std::string(500, 'Y') + " 1",
         "Error in line 1 of file WORLD.WLD: Symbol X" + std::string(59, 'Y') +
             "... is undefined."},
    };
    for (const Failure& c : cases) {
        PrecompileRun run = precompileText(c.world);
        EXPECT_EQ(run.result, -1) << c.name;
        // The next check indexes the first box, so the test must stop here when there is none.
        // More than one box is wrong too: a fault is shown once, however deeply it was nested.
        ASSERT_EQ(run.boxes.size(), 1u) << c.name;
        EXPECT_EQ(run.boxes[0], c.box) << c.name;
        // This pass reports through the box alone. The message pointer, which the compile pass
        // uses for its own failures, must stay null.
        EXPECT_EQ(errorMessage, nullptr) << c.name;
        // The loop depth is a global that outlives the run. A failure inside a loop, as in "DEFINE
        // in FOR", must bring it back to 0, or the next run in this process would start as if it
        // were inside a loop.
        EXPECT_EQ(forDepth, 0) << c.name;
    }
}

// Each part writes its own small set of files and looks at how an INCLUDE passes errors, clause
// state and loop state between the including and the included file.
TEST(Precompile, IncludedFiles)
{
    // A fault in an included file is shown once, with that file's line.
    PrecompileRun inner =
        precompileTexts({{"WORLD.WLD", "BOX 1,1,1\nINCLUDE \"INC.WLD\"\nBOX 2,2,2\n"},
                         {"INC.WLD", "SPHERE 0,0,0,1\nFOO 1\n"}});
    EXPECT_EQ(inner.result, -1);
    EXPECT_EQ(inner.boxes, std::vector<std::string>{
                               "Error in line 2 of file INC.WLD: Symbol FOO is undefined."});

    PrecompileRun missing = precompileText("BOX 1,1,1\nINCLUDE \"missing.wld\"\n");
    EXPECT_EQ(missing.result, -1);
    // A file that cannot be opened is reported without a line number, and its name appears in
    // upper case although the world wrote it in lower case.
    EXPECT_EQ(missing.boxes, std::vector<std::string>{"Unable to open file MISSING.WLD."});

    PrecompileRun world = precompileTexts({}, "NOWORLD.WLD");
    EXPECT_EQ(world.boxes, std::vector<std::string>{"Unable to open file NOWORLD.WLD."});

    // Names are looked up without regard to case; a second INCLUDE does nothing.
    PrecompileRun twice = precompileTexts(
        {{"WORLD.WLD", "INCLUDE \"part.wld\"\nINCLUDE \"PART.WLD\"\nINCLUDE part.wld\n"},
         {"part.wld", "BOX 1,2,3\n"}});
    EXPECT_EQ(twice.result, 0);
    EXPECT_EQ(twice.statements, "BOX 1 2 3 \n");

    // An INCLUDE in a clause ends it; the included file's last state stays.
    PrecompileRun clause =
        precompileTexts({{"WORLD.WLD", "BOX 1,1,1\n[\nINCLUDE \"C.WLD\"\nSCALE 2\n]\n"},
                         {"C.WLD", "SPHERE 0,0,0,1\n[\n"}});
    EXPECT_EQ(clause.result, 0) << (clause.boxes.empty() ? "" : clause.boxes[0]);
    // The clause opened in WORLD.WLD is over when the SPHERE is read, or the primitive would be
    // refused. C.WLD then ends with a clause open, and that state carries back, so SCALE 2 is
    // accepted as a modifier and the last bracket closes the clause.
    EXPECT_EQ(clause.statements, "BOX 1 1 1 \nSPHERE 0 0 0 1 \nSCALE 2 \n");

    // DEFINE in a file included from a loop.
    PrecompileRun define = precompileTexts(
        {{"WORLD.WLD", "FOR I 1,2,1 {\nINCLUDE \"D.WLD\"\n}\n"}, {"D.WLD", "\nDEFINE X { }\n"}});
    EXPECT_EQ(define.boxes,
              std::vector<std::string>{
                  "Error in line 2 of file D.WLD: DEFINE keyword not allowed in For loop."});

    // A folder is not a file, and a file that includes itself is read once.
    ScratchFolder folder;
    PrecompileRun dir = precompileTexts({{"WORLD.WLD", "INCLUDE \".\"\n"}});
    // The first dot is the name of the folder, the second ends the sentence.
    EXPECT_EQ(dir.boxes, std::vector<std::string>{"Unable to open file .."});
    PrecompileRun self = precompileTexts({{"WORLD.WLD", "BOX 1,1,1\nINCLUDE \"WORLD.WLD\"\n"}});
    EXPECT_EQ(self.result, 0);
    // The world file itself has no guard: it is read once more.
    EXPECT_EQ(self.statements, "BOX 1 1 1 \nBOX 1 1 1 \n");
}

// F0 to F149 each include the next one. The chain must stop at F99, the hundredth included file.
// Without a limit it would run on to F150, which is not written, and the box would say that a file
// cannot be opened.
TEST(Precompile, IncludeChainsEndAtTheDepthLimit)
{
    std::map<std::string, std::string> files;
    files["WORLD.WLD"] = "INCLUDE \"F0\"\n";
    for (int i = 0; i < 150; ++i)
        files["F" + std::to_string(i)] = "INCLUDE \"F" + std::to_string(i + 1) + "\"\n";
    PrecompileRun run = precompileTexts(files);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.boxes, std::vector<std::string>{"Files included too deeply at F99."});
}

TEST(Precompile, CallMarkSurvivesRemovedHead)
{
    // I is the newest symbol at the call; the body's loop removes it.
    PrecompileRun run = precompileText("DEFINE D {\nFOR I 1,2,1 {\nBOX I,1,1\n}\n}\nI=1\nD\nD");
    EXPECT_EQ(run.result, 0) << (run.boxes.empty() ? "" : run.boxes[0]);
    EXPECT_EQ(run.statements, "{\nBOX 1.0000000000 1 1 \nBOX 2.0000000000 1 1 \n\n}\n"
                              "{\nBOX 1.0000000000 1 1 \nBOX 2.0000000000 1 1 \n\n}\n");
}

TEST(Precompile, BracesPairEvenWhenClausesDoNot)
{
    // U is called outside a clause and its body ends inside one. The closing brace is written all
    // the same, since the opening one was, and the clause stays open after the call, so SCALE 2 is
    // taken as a modifier.
    PrecompileRun open = precompileText("DEFINE U { SPHERE 0,0,0,1 [ }\nU\nSCALE 2\n]\nBOX 1,1,1");
    EXPECT_EQ(open.result, 0) << (open.boxes.empty() ? "" : open.boxes[0]);
    EXPECT_EQ(open.statements, "{\nSPHERE 0 0 0 1 \n\n}\nSCALE 2 \nBOX 1 1 1 \n");

    // The reverse: C is called inside a clause and its body closes it. The call began with a blank
    // line, so it ends with one, and no lone "}" appears. The BOX after it is accepted because the
    // clause is closed by then.
    PrecompileRun close = precompileText("DEFINE C { SCALE 2 ] }\nBOX 1,1,1\n[ C\nBOX 1,1,1");
    EXPECT_EQ(close.result, 0) << (close.boxes.empty() ? "" : close.boxes[0]);
    EXPECT_EQ(close.statements, "BOX 1 1 1 \n\nSCALE 2 \n\nBOX 1 1 1 \n");
}

// Each loop has 1000 passes and so keeps within the iteration limit, but nested they come to 1000
// x 1000 x 1000, a billion. Only the budget on the total work can end such a world in reasonable
// time.
TEST(Precompile, WorkBudgetEndsHugeExpansions)
{
    // The budget is a global shared with the other tests. It is lowered to keep this test quick
    // and put back before the checks, because a failing ASSERT leaves the function at once.
    uint64_t saved = precompileWorkBudget;
    precompileWorkBudget = 20000;
    PrecompileRun run =
        precompileText("FOR I 1,1000,1 {\nFOR J 1,1000,1 {\nFOR K 1,1000,1 {\n}\n}\n}\n");
    precompileWorkBudget = saved;
    EXPECT_EQ(run.result, -1);
    ASSERT_EQ(run.boxes.size(), 1u);
    // The message is searched for instead of compared whole, so the test does not depend on the
    // line at which the budget ran out.
    EXPECT_NE(run.boxes[0].find(WORK_BUDGET_MESSAGE), std::string::npos) << run.boxes[0];
}

} // namespace

#include <filesystem>
#include <memory>

#include "compiler/compile_pass.h"

namespace {

// The pre-compile pass over WORLD.WLD in the folder it is given, as every
// writer's test tries it.
WriterCase statementFileWriter(const std::string& world)
{
    // The two functions stored in the writer outlive this call, so they share the list of boxes
    // through a counted pointer. The write fills it and expectFailureSaid reads it, so the write
    // has to run first.
    auto shown = std::make_shared<std::vector<std::string>>();
    WriterCase writer;
    writer.name = "world~~~.tmp";
    writer.inputs = {{"WORLD.WLD", world}};
    writer.write = [shown](const std::filesystem::path& folder) {
        // The pass looks for the world and writes its output under bare names, so the given folder
        // must be the current one meanwhile. The current folder belongs to the whole process and
        // is put back before returning.
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        // The recorder must exist before the pass starts, so that the boxes the pass raises are
        // caught. What it caught is copied out, as the recorder ends with this function.
        ErrorBoxRecorder recorder;
        const int result = precompileWorldFile("WORLD.WLD");
        *shown = recorder.shown;
        std::filesystem::current_path(previous);
        return result == 0;
    };
    writer.expectFailureSaid = [shown] {
        EXPECT_EQ(*shown, std::vector<std::string>{"Unable to write world~~~.tmp: write failed: "
                                                   "No space left on device."});
    };
    writer.earlier = "the earlier statements";
    return writer;
}

TEST(StatementFile, ReplacesALinkInsteadOfWritingThroughIt)
{
    ScratchFolder folder;
    WriterCase writer = statementFileWriter("BOX 1,1,1\n");
    // The expected bytes depend on the world passed in, so they are set here and not in the shared
    // helper.
    writer.expectWritten = [](const std::filesystem::path& path) {
        EXPECT_EQ(fileBytes(path), "BOX 1 1 1 \r\n");
    };
    expectLinksAtTheNameReplaced(writer, folder.path());
}

TEST(StatementFile, ReadingDoesNotFollowALink)
{
    ScratchFolder folder;
    // The link's target holds a valid statement, so a reader that followed the link would compile
    // it and return 0. The refusal can come only from the name being a link.
    folder.write("elsewhere", "BOX 1 1 1\r\n");
    std::filesystem::create_symlink("elsewhere", folder.path() + "/world~~~.tmp");
    EXPECT_EQ(compileWorldFile(DEFAULT_COARSENESS), -1);
    // Unlike the pre-compile pass, this one leaves its failure in errorMessage, with the file name
    // in upper case.
    EXPECT_STREQ(errorMessage, "Compile not completed. Unable to open WORLD~~~.TMP.");
}

// A first run without faults counts the block writes. The same world is then written again with
// one fault at a time, and after each the earlier file, the list of names in the folder and the
// text of the box are checked.
TEST(StatementFile, AFailedWriteLeavesTheEarlierFileAndSaysWhy)
{
    ScratchFolder folder;
    std::string world;
    // The 2000 lines come to 38,890 bytes of statements: 16 characters a line, line end included,
    // plus 6890 digits for the numbers 0 to 1999. That spreads the output over several blocks.
    for (int i = 0; i < 2000; ++i)
        world += "SPHERE " + std::to_string(i) + ",0,0,1\n";
    folder.write("WORLD.WLD", world);
    const int blocks = countBlockWrites([] { ASSERT_EQ(precompileWorldFile("WORLD.WLD"), 0); });
    // With three blocks or more there is one that is neither the first nor the last, so a fault
    // can also fall in the middle of the file.
    ASSERT_GE(blocks, 3);
    struct Case {
        WriteFault fault;
        const char* reason;
    };
    std::vector<Case> cases;
    // The box names the step that failed, so the expected reason follows from the fault's step.
    // Creating and renaming are not block writes and are added below with reasons of their own.
    for (const WriteFault& fault : writeFaults(blocks))
        cases.push_back(
            {fault, fault.step == dos::SafeFileStep::Close ? "close failed" : "write failed"});
    cases.push_back({{"create", dos::SafeFileStep::Create, 1}, "cannot create a temporary file"});
    cases.push_back({{"rename", dos::SafeFileStep::Rename, 1}, "cannot replace world~~~.tmp"});
    for (const Case& c : cases) {
        // Written anew in each round: the counting run above left a real statement file under this
        // name, and each round must start from known contents.
        folder.write("world~~~.tmp", "the earlier statements");
        // Comparing the names before and after shows that a failed write leaves no temporary file
        // behind.
        const auto before = folderNames(folder.path());
        planWriteFault(c.fault);
        ErrorBoxRecorder recorder;
        EXPECT_EQ(precompileWorldFile("WORLD.WLD"), -1) << c.fault.label;
        ASSERT_EQ(recorder.shown.size(), 1u) << c.fault.label;
        EXPECT_EQ(recorder.shown[0], std::string("Unable to write world~~~.tmp: ") + c.reason +
                                         ": No space left on device.")
            << c.fault.label;
        EXPECT_EQ(folder.read("world~~~.tmp"), "the earlier statements") << c.fault.label;
        EXPECT_EQ(folderNames(folder.path()), before) << c.fault.label;
    }
    // Planned faults are global state, so they are cleared before other tests write files.
    dos::resetSafeFileFaults();
}

TEST(StatementFile, AFullDiskLeavesTheEarlierFile)
{
    std::string world;
    for (int i = 0; i < 2000; ++i)
        world += "SPHERE " + std::to_string(i) + ",0,0,1\n";
    // The world is as long as in the test above, so the disk can fill up partway through the
    // statements and not just at the first block.
    expectAFullDiskKeepsTheEarlierFile(statementFileWriter(world));
}

TEST(StatementFile, AFolderInTheWayIsReported)
{
    ScratchFolder folder;
    folder.write("WORLD.WLD", "BOX 1,1,1\n");
    std::filesystem::create_directory(folder.path() + "/world~~~.tmp");
    // An entry inside makes the folder one that cannot simply be removed as empty to make room for
    // the file.
    std::filesystem::create_directory(folder.path() + "/world~~~.tmp/x");
    ErrorBoxRecorder recorder;
    EXPECT_EQ(precompileWorldFile("WORLD.WLD"), -1);
    ASSERT_EQ(recorder.shown.size(), 1u);
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // the prefix. The reason after it comes from the system and is left open.
    EXPECT_EQ(recorder.shown[0].rfind("Unable to write world~~~.tmp: ", 0), 0u)
        << recorder.shown[0];
}

} // namespace
