// The File, Compile and Options commands end to end: world file names, the
// compile with its boxes, the external editor and the coarseness.

#include "lumo_session.h"

namespace {

using area::PREVIEW_BOTTOM;
using area::PREVIEW_LEFT;
using area::PREVIEW_RIGHT;
using area::PREVIEW_TOP;

// Counts the white pixels inside the preview rectangle, its edges included. White text of a box
// lying over the preview would count as well, so the tests close their boxes before they take the
// shot they pass here.
int wireFramePixels(const Screenshot& s)
{
    return s.count(WHITE, PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM);
}

// A box at the centre of the screen (message and error boxes): red frame
// lines and white text across the middle band.
bool showsCentreBox(const Screenshot& s)
{
    // Both counts are needed: a wire frame also puts white in this band, and the red lines are
    // what tell a box from it. The same limits serve the compile box, the error boxes and the
    // message about a missing editor.
    return s.count(RED, 0, 190, 639, 290) > 300 && s.count(WHITE, 60, 200, 600, 230) > 50;
}

TEST(Names, OpenAndNewMakeTheWorldFileNameByTheirRules)
{
    // A name without an extension gets .WLD and upper case, one with an extension keeps it, and an
    // empty one becomes the bare ".WLD". A file found on disk wins over the upper case, so "lower"
    // arrives as lower.wld and not as LOWER.WLD.
    struct Case {
        std::string typed;
        std::string arrives; // the file name the editor is given
    } cases[] = {
        {"test", "TEST.WLD"},   {"scene.dat", "SCENE.DAT"},
        {"", ".WLD"},           {"my scene;ls", "MY SCENE;LS.WLD"}, // one argument, no shell
        {"lower", "lower.wld"}, // found on disk under its own case
    };
    for (const Case& c : cases) {
        // Every case uses the same directory. The constructor empties it, so an editor-args.txt
        // left by the case before cannot satisfy this one.
        LumoSession session("names");
        session.writeStandInEditor();
        session.write("lower.wld", SPHERE_WORLD);
        // The name goes in through New and comes out through Edit, the line that starts the
        // editor. What the editor receives is therefore the name the program really holds, not
        // just the one it draws.
        LumoRun run = session.run(ScriptBuilder()
                                      .setEditor("./editor.sh")
                                      .newWorld(c.typed)
                                      .fileMenu(3)
                                      .park()
                                      .shot("edited")
                                      .quit());
        EXPECT_EQ(run.status, 0) << c.typed << run.errors;
        // The editor script records each argument in brackets on a line of its own. If "my
        // scene;ls" were split at the space or the semicolon, there would be more lines than these
        // two.
        EXPECT_EQ(session.read("editor-args.txt"), "[./editor.sh]\n[" + c.arrives + "]\n")
            << c.typed;
    }
}

TEST(Names, OpenFindsAFileWhoseNameIsInOtherCaseAndCompilesIt)
{
    LumoSession session("names_open");
    session.write("scene.wld", SPHERE_WORLD);
    // Open compiles at once and leaves the result box up. "box" is therefore taken before Enter
    // closes it, and "opened" after, when the preview is clear.
    LumoRun run = session.run(
        ScriptBuilder().openWorld("scene").shot("box").keys("Enter").park().shot("opened").quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(showsCentreBox(session.shot("box")));
    EXPECT_GT(wireFramePixels(session.shot("opened")), 500);
    // The compile writes its expanded text to world~~~.tmp. Finding the sphere there shows that
    // the text of scene.wld was read, which the box alone would not prove.
    EXPECT_NE(session.read("world~~~.tmp").find("SPHERE 0 0 0 0.25"), std::string::npos);
}

TEST(Names, NewNeverCompilesAndCancelChangesNothing)
{
    LumoSession session("names_new");
    session.writeStandInEditor();
    session.write("WORLD.WLD", SPHERE_WORLD);
    // BOX does not occur in what the first world compiles to, so the word in world~~~.tmp would
    // give away a compile of this file.
    session.write("OTHER.WLD", "BOX 1, 1, 1\r\n");
    // The pointer is parked before the first shot and again after each dialog click. All three
    // shots then have it in the same place and can be compared over large areas.
    LumoRun run = session.run(ScriptBuilder()
                                  .setEditor("./editor.sh")
                                  .park()
                                  .compile()
                                  .shot("compiled")
                                  .newWorld("other")
                                  .park()
                                  .shot("after_new")
                                  // Open with a name typed, then CANCEL.
                                  .fileMenu(2)
                                  .type("zzz")
                                  .clickAt(350, 297)
                                  .park()
                                  .shot("after_cancel")
                                  .fileMenu(3)
                                  .quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    Screenshot compiled = session.shot("compiled");
    Screenshot afterNew = session.shot("after_new");
    EXPECT_GT(wireFramePixels(compiled), 500);
    // The old scene stays on the screen; only the name in the status panel
    // changes.
    EXPECT_EQ(
        compiled.differences(afterNew, PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM),
        0);
    // Rows 434 to 441 hold the name and rows 444 to 461 the counts. New changes the first and must
    // leave the second, since the counts still belong to the scene compiled before.
    EXPECT_GT(compiled.differences(afterNew, 124, 434, 300, 441), 0);
    EXPECT_EQ(compiled.differences(afterNew, 190, 444, 210, 461), 0) << "the old counts";
    EXPECT_EQ(session.read("world~~~.tmp").find("BOX"), std::string::npos);
    // CANCEL has to drop the typed "zzz" completely: the whole screen matches the one before the
    // dialog, and the editor started afterwards still gets OTHER.WLD.
    EXPECT_EQ(afterNew.differences(session.shot("after_cancel"), 0, 0, 639, 479), 0);
    EXPECT_EQ(session.read("editor-args.txt"), "[./editor.sh]\n[OTHER.WLD]\n");
}

TEST(Names, ALongNameLeavesNothingOfItselfOnTheScreen)
{
    LumoSession session("names_long");
    session.write("WORLD.WLD", SPHERE_WORLD);
    // The compile box's label for this name is wider than the box.
    const std::string longName = "a_rather_long_world_name_that_goes_on_and_on";
    // No file has this name, so two error boxes follow each other. The wait between the two Enters
    // lets the second box come up before the key meant for it; in other tests shot() brings that
    // wait with it.
    LumoRun run = session.run(ScriptBuilder()
                                  .park()
                                  .compile()
                                  .shot("compiled")
                                  .openWorld(longName)
                                  .keys("Enter") // "Unable to open file ..."
                                  .wait()
                                  .keys("Enter") // "There were errors in ..."
                                  .park()
                                  .shot("after_fail")
                                  .newWorld("s")
                                  .park()
                                  .shot("short")
                                  .quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    Screenshot compiled = session.shot("compiled");
    // The full width from 0 to 639 is compared, not just the preview, because a label wider than
    // its box spills out at the sides, where restoring only the area of the box would leave it.
    EXPECT_EQ(compiled.differences(session.shot("after_fail"), 0, PREVIEW_TOP, 639, PREVIEW_BOTTOM),
              0)
        << "the old preview, and nothing of the label beside the box";
    // "S.WLD" ends near x = 160; nothing of the long name is left after it.
    Screenshot shortName = session.shot("short");
    // Some yellow must be found left of x = 170. Without this check, the zero count to the right
    // of it would also pass on a panel where no name was drawn.
    EXPECT_GT(shortName.count(YELLOW, 120, 431, 170, 441), 0);
    EXPECT_EQ(shortName.count(YELLOW, 170, 431, 634, 441), 0);
}

TEST(Compile, ASuccessfulCompileShowsItsBoxAndTheWireFrame)
{
    LumoSession session("compile_ok");
    session.write("WORLD.WLD", SPHERE_WORLD);
    // Uses menuBar(1) and not compile(), which presses Enter itself and would close the box before
    // it could be shot.
    LumoRun run = session.run(
        ScriptBuilder().park().menuBar(1).shot("box").keys("Enter").shot("compiled").quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "\nLumo v0.9 Ray Tracing Software.\n") << "no ERROR line";
    // The text is compared byte for byte, so the space before each line end, the CR LF and the ten
    // decimals of -6.0000000000 are all part of what is checked.
    EXPECT_EQ(session.read("world~~~.tmp"),
              "SPHERE 0 0 0 0.25 \r\nSPHERE 0.6 0 1 0.2 \r\nLIGHT 3 3 -6.0000000000 1 1 1 \r\n");
    Screenshot box = session.shot("box");
    EXPECT_TRUE(showsCentreBox(box));
    Screenshot compiled = session.shot("compiled");
    EXPECT_FALSE(showsCentreBox(compiled));
    EXPECT_GT(wireFramePixels(compiled), 500);
    // The middle sphere is drawn about the centre of the preview (320, 225).
    double x = 0, y = 0;
    // The window reaches 120 pixels to either side of x = 320 and 125 above and below y = 225, so
    // an evenly drawn mesh averages out at its centre. It is an ASSERT because x and y stay 0 when
    // no white pixel is found.
    ASSERT_TRUE(compiled.centroid(WHITE, 200, 100, 440, 350, x, y));
    EXPECT_NEAR(x, 320, 10);
    EXPECT_NEAR(y, 225, 10);
}

TEST(Compile, ErrorsOfEitherPassAreShownInTwoBoxes)
{
    // The two worlds fail at different stages. 1/N with N=0 cannot be calculated, so the
    // pre-compile stops and the old scene stays. "SPHERE 1, 2" gets through the pre-compile and
    // fails in the compile for want of numbers, when the old scene is already gone.
    struct Case {
        const char* name;
        const char* world;
        bool sceneKept; // a failed pre-compile frees nothing
    } cases[] = {
        {"precompile", "N=0\r\nSPHERE 1/N, 0, 0, 1\r\n", true},
        {"compile", "SPHERE 1, 2\r\n", false},
    };
    for (const Case& c : cases) {
        LumoSession session(std::string("compile_") + c.name);
        session.write("GOOD.WLD", SPHERE_WORLD);
        session.write("BAD.WLD", c.world);
        // A good world is compiled first so that there is a scene to keep or to lose. Each Enter
        // closes one box, and each box is shot before its Enter.
        LumoRun run = session.run(ScriptBuilder()
                                      .openWorld("good")
                                      .keys("Enter")
                                      .park()
                                      .shot("good")
                                      .fileMenu(2)
                                      .type("bad")
                                      .clickAt(270, 297)
                                      .shot("first_box")
                                      .keys("Enter")
                                      .shot("second_box")
                                      .keys("Enter")
                                      .park()
                                      .shot("after")
                                      .quit());
        EXPECT_EQ(run.status, 0) << c.name << run.errors;
        // The message was shown and cleared: nothing is printed at exit.
        EXPECT_EQ(run.output, "\nLumo v0.9 Ray Tracing Software.\n") << c.name;
        Screenshot first = session.shot("first_box");
        Screenshot second = session.shot("second_box");
        EXPECT_TRUE(showsCentreBox(first)) << c.name;
        EXPECT_TRUE(showsCentreBox(second)) << c.name;
        // Compares only the text band of the boxes. Two shots of one and the same box would give 0
        // here.
        EXPECT_GT(first.differences(second, 60, 200, 600, 230), 0) << c.name << ": two texts";
        // Without this check, an empty preview after the failure would prove nothing, as it might
        // have been empty from the start.
        EXPECT_GT(wireFramePixels(session.shot("good")), 500) << c.name;
        Screenshot good = session.shot("good");
        Screenshot after = session.shot("after");
        if (c.sceneKept)
            EXPECT_EQ(
                good.differences(after, PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM),
                0)
                << c.name;
        else
            EXPECT_EQ(wireFramePixels(after), 0) << c.name;
    }
}

TEST(Compile, AMissingWorldFileIsReported)
{
    LumoSession session("compile_missing");
    // No world is written to the directory, so Compile cannot find its file. Two boxes come up,
    // one for the file and one for the failed compile, and both need an Enter before the menu can
    // be used to quit.
    LumoRun run = session.run(ScriptBuilder()
                                  .park()
                                  .menuBar(1)
                                  .shot("unable")
                                  .keys("Enter")
                                  .shot("errors")
                                  .keys("Enter")
                                  .quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(showsCentreBox(session.shot("unable")));
    EXPECT_TRUE(showsCentreBox(session.shot("errors")));
}

TEST(Compile, EveryRenderReseedsTheGeneratorThatRandomDrawsFrom)
{
    // The noise lattice of a render (made even when the render is cancelled)
    // reseeds the run-time generator, so RANDOM after it starts afresh.
    auto randomAfter = [](const std::string& name, bool renderFirst, int compiles) {
        // Each call starts a new process in its own directory, so the generator begins from its
        // start-up state every time and only the steps of this script move it on.
        LumoSession session("random_" + name);
        session.write("WORLD.WLD", "X=RANDOM\r\nSPHERE X, 0, 1, 0.1\r\n");
        ScriptBuilder script;
        if (renderFirst)
            script.renderDialog(ScriptBuilder::RenderChoice().cancelled());
        // Every compile evaluates X=RANDOM once and writes world~~~.tmp anew, so the file read
        // below holds the draw of the last compile.
        for (int i = 0; i < compiles; ++i)
            script.compile();
        LumoRun run = session.run(script.quit());
        EXPECT_EQ(run.status, 0) << name << run.errors;
        return session.read("world~~~.tmp");
    };
    // The expected value is the draw 346 divided by 32767, the largest draw: 346 / 32767 =
    // 0.0105594043, written with ten decimals.
    std::string fresh = randomAfter("fresh", false, 1);
    std::string second = randomAfter("second", false, 2);
    std::string afterRender = randomAfter("after_render", true, 1);
    // The first draw of the generator from its start-up state 1 is 346.
    EXPECT_EQ(fresh, "SPHERE 0.0105594043 0 1 0.1 \r\n");
    EXPECT_NE(fresh, second) << "the generator goes on between compiles";
    EXPECT_NE(fresh, afterRender) << "the lattice drew from the generator seeded with 0";
    // The same steps in a new process give the same number, so the reseeding uses a fixed value
    // and not, for example, the time.
    EXPECT_EQ(afterRender, randomAfter("after_render_again", true, 1));
}

TEST(Edit, TheEditorGetsTheWorldFileAndTheScreenComesBackWithAnEmptyPreview)
{
    LumoSession session("edit");
    session.writeStandInEditor();
    session.write("WORLD.WLD", SPHERE_WORLD);
    // The first compile gives the preview something to lose, and the last one shows that the name
    // and the file are still usable once the editor has ended.
    LumoRun run = session.run(ScriptBuilder()
                                  .setEditor("./editor.sh")
                                  .park()
                                  .compile()
                                  .shot("compiled")
                                  .fileMenu(3)
                                  .park()
                                  .shot("edited")
                                  .compile()
                                  .shot("recompiled")
                                  .quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(session.read("editor-args.txt"), "[./editor.sh]\n[WORLD.WLD]\n");
    Screenshot compiled = session.shot("compiled");
    Screenshot edited = session.shot("edited");
    EXPECT_EQ(wireFramePixels(edited), 0);
    // The rest of the main screen is as it was, counts included.
    EXPECT_EQ(compiled.differences(edited, 0, 0, 639, 28), 0);
    EXPECT_EQ(compiled.differences(edited, 0, 421, 639, 479), 0);
    // The whole screen is compared: compiling the unchanged world again has to bring back the
    // preview, the name and the counts exactly.
    EXPECT_EQ(compiled.differences(session.shot("recompiled"), 0, 0, 639, 479), 0);
}

TEST(Edit, AMissingEditorIsReportedOverTheRebuiltScreen)
{
    LumoSession session("edit_missing");
    session.write("WORLD.WLD", SPHERE_WORLD);
    // The built-in path names a DOS program that is not here.
    LumoRun run = session.run(ScriptBuilder()
                                  .park()
                                  .compile()
                                  .fileMenu(3)
                                  .shot("not_found")
                                  .keys("Enter")
                                  .park()
                                  .shot("after")
                                  .quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    Screenshot notFound = session.shot("not_found");
    EXPECT_TRUE(showsCentreBox(notFound));
    Screenshot after = session.shot("after");
    EXPECT_EQ(wireFramePixels(after), 0);
    // A red pixel in the top left corner shows that the main screen was drawn again, which the
    // empty preview alone would not tell from a blank screen.
    EXPECT_EQ(after.at(2, 2), RED);
}

TEST(Coarseness, TheMeshFollowsTheCoarsenessAtTheNextCompile)
{
    LumoSession session("coarseness");
    session.write("WORLD.WLD", "SPHERE 0, 0, 0, 0.4\r\nSPHERE 0, 0, 1, 0.1\r\n");
    // The first compile runs at the built-in coarseness, the later ones at 3 and 12.
    // setCoarseness() leaves the pointer on the dialog's button, so the script parks it again
    // before the next shot.
    LumoRun run = session.run(ScriptBuilder()
                                  .park()
                                  .compile()
                                  .shot("six")
                                  .setCoarseness("3")
                                  .park()
                                  .shot("set_three")
                                  .compile()
                                  .shot("three")
                                  .setCoarseness("12")
                                  .compile()
                                  .park()
                                  .shot("twelve")
                                  .quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    Screenshot six = session.shot("six");
    EXPECT_EQ(six.differences(session.shot("set_three"), PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT,
                              PREVIEW_BOTTOM),
              0)
        << "no change before the compile";
    int coarse = wireFramePixels(session.shot("three"));
    int normal = wireFramePixels(six);
    int fine = wireFramePixels(session.shot("twelve"));
    // Only the order is checked, not exact numbers: a higher coarseness value divides the spheres
    // more finely and so draws more white pixels.
    EXPECT_LT(coarse, normal);
    EXPECT_LT(normal, fine);
}

TEST(Coarseness, TheFieldStoresWhatItGivesWithinItsMaximum)
{
    // The dialog opened again shows the stored value as "Old coarseness".
    auto oldValueShown = [](const std::string& name, const std::string& typed, bool cancel) {
        LumoSession session("coarseness_" + name);
        ScriptBuilder script;
        script.setCoarseness(typed);
        // The second visit to the dialog types 7 and clicks CANCEL, 80 pixels to the right of OK.
        // If 7 were stored all the same, the third visit would show it as the old value.
        if (cancel)
            script.menuBar(2).keys("Down").keys("Enter").wait().type("7").clickAt(350, 207);
        // Opens the dialog only to photograph it. The pointer is parked so that it does not cover
        // the line, and CANCEL closes the dialog because quit() needs the menu bar.
        script.menuBar(2)
            .keys("Down")
            .keys("Enter")
            .wait()
            .park()
            .shot("old")
            .clickAt(350, 207)
            .quit();
        LumoRun run = session.run(script);
        EXPECT_EQ(run.status, 0) << name << run.errors;
        return session.shot("old");
    };
    const int x1 = 140, y1 = 136, x2 = 330, y2 = 150; // the "Old coarseness" line
    // The number is never read as text. Two runs are taken to hold the same value when their
    // pixels on this line are the same.
    Screenshot typed250 = oldValueShown("250", "250", false);
    Screenshot typed100 = oldValueShown("100", "100", false);
    Screenshot typed99 = oldValueShown("99", "99", false);
    Screenshot nothing = oldValueShown("nothing", "", false);
    Screenshot typed0 = oldValueShown("0", "0", false);
    Screenshot cancelled = oldValueShown("cancel", "99", true);
    // Colour 127, the top of the green ramp.
    EXPECT_GT(typed100.count(0x00FF00, x1, y1, x2, y2), 50) << "the line is there";
    EXPECT_EQ(typed250.differences(typed100, x1, y1, x2, y2), 0) << "250 is lowered to 100";
    // Proves that the line differs for different values; otherwise the comparisons that expect 0
    // would mean nothing.
    EXPECT_GT(typed99.differences(typed100, x1, y1, x2, y2), 0);
    EXPECT_EQ(nothing.differences(typed0, x1, y1, x2, y2), 0) << "nothing typed stores 0";
    EXPECT_EQ(cancelled.differences(typed99, x1, y1, x2, y2), 0) << "CANCEL keeps 99";
}

} // namespace
