// The Render command: the camera it makes of the view, the picture files it
// names and writes, the renderer choice and a render stopped from the
// keyboard.

#include "lumo_session.h"

#include <algorithm>

#include "gfx/svga.h"
#include "modeller/render_command.h"
#include "modeller/view.h"
#include "tests/support/write_faults.h"
#include "tracer/camera.h"

namespace {

using Choice = ScriptBuilder::RenderChoice;

TEST(RenderCamera, TheInitialViewGivesTheCameraTwiceTheScreenHeightBehindTheEye)
{
    // These are globals of the test process, not of a lumo run. The checks are EXPECTs, which let
    // the test go on after a failure, so the restoring lines at the end are still reached.
    int16_t savedHeight = screenHeight;
    screenHeight = 480;
    initViewState();
    setCameraFromView();
    EXPECT_DOUBLE_EQ(cameraPosition.x, 0.0);
    EXPECT_DOUBLE_EQ(cameraPosition.y, 0.0);
    // The eye starts at z = -100000 and the camera sits 2 * 480 = 960 units further back. At 50000
    // units to the world unit, that is -100960 / 50000 = -2.0192.
    EXPECT_DOUBLE_EQ(cameraPosition.z, -100960 / 50000.0);
    EXPECT_DOUBLE_EQ(cameraRight.x, 1.0);
    EXPECT_DOUBLE_EQ(cameraUp.y, 1.0);
    EXPECT_DOUBLE_EQ(cameraForward.z, 1.0);

    // Axes that have drifted are made unit again; one that has shrunk to
    // nothing keeps its direction of the initial view.
    viewMatrix = FixedMatrix{{{8192, 0, 0}, {0, 0, 0}, {0, 0, -20000}}};
    // One is 16384 in these 2.14 rows, so the first is 0.5 long, the second zero and the third
    // about 1.22 long and pointing backwards. Only length is corrected, so the third must come out
    // as -1, not +1.
    setCameraFromView();
    EXPECT_DOUBLE_EQ(cameraRight.x, 1.0);
    EXPECT_DOUBLE_EQ(cameraUp.y, 1.0);
    EXPECT_DOUBLE_EQ(cameraForward.z, -1.0);
    initViewState();
    screenHeight = savedHeight;
}

// The pixel at the centre of the sphere world is lit; the corners, past the
// sphere's edge, show the black background.
void expectSphere(const PictureFile& p, const std::string& what)
{
    // Halving the size finds the middle at any picture size, for example pixel (150, 120) of a 300
    // x 240 one. The two corners are the first and the last pixel, so a picture that is cut short
    // or shifted is likely to show here too.
    EXPECT_GT(p.sample(p.width / 2, p.height / 2, 0), 1000) << what;
    EXPECT_EQ(p.sample(0, 0, 0), 0) << what;
    EXPECT_EQ(p.sample(p.width - 1, p.height - 1, 2), 0) << what;
}

TEST(Render, DefaultNamesCountUpAndNeverReplaceAPicture)
{
    LumoSession session("render_names");
    session.write("WORLD.WLD", SPHERE_WORLD);
    // Plain text stands in the way of the third default name, so a render that took the name would
    // visibly change the content.
    session.write("trace002.bin", "an earlier picture");
    ScriptBuilder script;
    script.park().compile();
    // The order matters: "rendered" is taken while the status window still waits, "after" once it
    // is closed and the pointer is out of the preview.
    script.renderDialog(Choice()).shot("rendered").closeRender().park().shot("after");
    script.renderDialog(Choice()).closeRender();
    script.renderDialog(Choice().named("picture")).closeRender();
    script.renderDialog(Choice().named("pic.x")).closeRender();
    // This is the third render without a name. 000 and 001 are taken by the first two and 002 by
    // the planted file, so it gets 003; the two named renders in between use up no number.
    script.renderDialog(Choice()).closeRender();
    LumoRun run = session.run(script.quit());
    EXPECT_EQ(run.status, 0) << run.errors;

    EXPECT_EQ(session.read("trace002.bin"), "an earlier picture");
    // A name without an extension gets .bin, so "picture" itself must not appear, while "pic.x"
    // keeps the extension it was given.
    EXPECT_FALSE(session.exists("picture"));
    for (const char* name :
         {"trace000.bin", "trace001.bin", "trace003.bin", "picture.bin", "pic.x"}) {
        PictureFile p;
        // The checks below read samples, so a file that does not load ends the test here.
        ASSERT_TRUE(p.load(session.path(name))) << name;
        EXPECT_EQ(p.width, 100) << name;
        EXPECT_EQ(p.height, 100) << name;
        EXPECT_EQ(p.rows, 100) << name;
        EXPECT_EQ(p.extraBytes, 0) << name;
        expectSphere(p, name);
    }
    EXPECT_EQ(session.read("trace000.bin"), session.read("trace003.bin")) << "the same render";
    EXPECT_FALSE(session.exists("trace004.bin"));

    // On the screen: the picture in its preview window while the status
    // window waits for OK, then the wire frame again.
    Screenshot rendered = session.shot("rendered");
    // Counts what is neither black nor white in a box of 120 x 110 pixels about (320, 225). White
    // is left out so that the lines of the wire frame cannot pass for the picture.
    int picture = 0;
    for (int y = 170; y < 280; ++y)
        for (int x = 260; x < 380; ++x)
            picture += rendered.at(x, y) != 0 && rendered.at(x, y) != WHITE;
    EXPECT_GT(picture, 2000);
    Screenshot after = session.shot("after");
    EXPECT_GT(after.count(WHITE, area::PREVIEW_LEFT, area::PREVIEW_TOP, area::PREVIEW_RIGHT,
                          area::PREVIEW_BOTTOM),
              500);
}

TEST(Render, TheSizeAndScaleFieldsSetThePicture)
{
    LumoSession session("render_sizes");
    session.write("WORLD.WLD", SPHERE_WORLD);
    ScriptBuilder script;
    script.park().compile();
    // The scale multiplies both sides: 100 x 80 at scale 3 gives 300 x 240. Unequal sides would
    // also show up a swap of width and height.
    script.renderDialog(Choice().sized("100", "80").named("scaled").scaled("3")).closeRender();
    // The size stays, the scale starts afresh; sizes and scales of 0 or
    // below count as not given.
    script.renderDialog(Choice().named("again")).closeRender();
    script.renderDialog(Choice().sized("-5", "0").named("negative").scaled("-2")).closeRender();
    // An empty text is not typed, so the height field keeps the 80 of the earlier renders and the
    // picture becomes 160 x 80.
    script.renderDialog(Choice().sized("160", "").named("wide")).closeRender();
    LumoRun run = session.run(script.quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {{"scaled.bin", 300, 240},
                 {"again.bin", 100, 80},
                 {"negative.bin", 100, 80},
                 {"wide.bin", 160, 80}};
    for (const Case& c : cases) {
        PictureFile p;
        ASSERT_TRUE(p.load(session.path(c.file))) << c.file;
        EXPECT_EQ(p.width, c.width) << c.file;
        EXPECT_EQ(p.height, c.height) << c.file;
        EXPECT_EQ(p.rows, c.height) << c.file;
        expectSphere(p, c.file);
    }
    // Both come from 100 x 80 at scale 1, one by keeping the old values and one by refusing the
    // new, so they must match byte for byte.
    EXPECT_EQ(session.read("again.bin"), session.read("negative.bin"));
}

TEST(Render, EachRendererWritesItsOwnPictureAndTheChoiceLasts)
{
    LumoSession session("render_renderers");
    // A mirror sphere beside a red one: reflections tell the first renderer
    // from the others, edges the sampling ones.
    session.write("WORLD.WLD", "SPHERE -0.12, 0, 0, 0.1\r\n[\r\nATTRIBUTES 0.7, 0.3, 0, 0\r\n]\r\n"
                               "SPHERE 0.14, 0, 0.1, 0.1 [COLOUR 1, 0.2, 0.2]\r\n"
                               "SPHERE 1, 0, 0, 0.01\r\nLIGHT 0, 3, -6, 1, 1, 1\r\n");
    ScriptBuilder script;
    script.park().compile();
    const char* names[] = {"first", "recursive", "super", "intelligent"};
    // Only the first round types the size. The later ones rely on the dialog keeping 48 x 48, so
    // the four pictures differ by renderer alone.
    for (int k = 0; k < 4; ++k)
        script
            .renderDialog(
                Choice().sized(k == 0 ? "48" : "", k == 0 ? "48" : "").named(names[k]).with(k))
            .closeRender();
    // The choice lasts; a cancelled renderer menu keeps it.
    script.renderDialog(Choice().named("still_intelligent")).closeRender();
    script.menuBar(4).clickAt(370, 161).shot("renderer_menu").keys("Esc").wait().shot("cancelled");
    // The dialog is still open, since Esc closed only the renderer menu. Three Tabs lead from the
    // width field to the name, and the click is on OK.
    script.keys("Tab Tab Tab").type("cancelled").clickAt(270, 347).closeRender();
    // Going back to an earlier renderer must give its earlier picture again, which is compared
    // with "super" below.
    script.renderDialog(Choice().named("third").with(2)).shot("third").closeRender();
    LumoRun run = session.run(script.quit());
    EXPECT_EQ(run.status, 0) << run.errors;

    std::string bytes[4];
    for (int k = 0; k < 4; ++k) {
        PictureFile p;
        ASSERT_TRUE(p.load(session.path(std::string(names[k]) + ".bin"))) << names[k];
        EXPECT_EQ(p.width, 48) << names[k];
        EXPECT_EQ(p.rows, 48) << names[k];
        bytes[k] = session.read(std::string(names[k]) + ".bin");
    }
    // Compares each of the six pairs once; two equal files would mean that a choice had no effect.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_NE(bytes[a], bytes[b]) << names[a] << " and " << names[b];
    EXPECT_EQ(session.read("still_intelligent.bin"), bytes[3]);
    EXPECT_EQ(session.read("cancelled.bin"), bytes[3]);
    EXPECT_EQ(session.read("third.bin"), bytes[2]);

    // The menu of the four renderers, and the "Current Render:" line of the
    // dialog, which follows the choice.
    Screenshot menu = session.shot("renderer_menu");
    // The same rectangle is counted with the menu open and after Esc, where it must hold no white
    // at all.
    EXPECT_GT(menu.count(WHITE, 336, 195, 470, 215), 100);
    Screenshot cancelled = session.shot("cancelled");
    Screenshot third = session.shot("third");
    EXPECT_EQ(cancelled.count(WHITE, 336, 195, 470, 215), 0) << "the menu is gone";
    // "cancelled" was taken with the intelligent renderer chosen and "third" with the super one,
    // so the line naming the renderer must differ.
    EXPECT_GT(cancelled.differences(third, 340, 126, 520, 136), 0);
}

TEST(Render, AFinishedPictureIsInPlaceWhileItsStatusWindowWaits)
{
    const char* names[] = {"first", "recursive", "super", "intelligent"};
    auto render = [](int renderer, const char* name) {
        return Choice().sized("40", "30").named(name).with(renderer);
    };
    // Each renderer's picture, saved after its OK was chosen.
    LumoSession closed("render_waits_closed");
    closed.write("WORLD.WLD", SPHERE_WORLD);
    ScriptBuilder script;
    script.park().compile();
    for (int k = 0; k < 4; ++k)
        script.renderDialog(render(k, names[k])).closeRender();
    LumoRun run = closed.run(script.quit());
    ASSERT_EQ(run.status, 0) << run.errors;

    // Runs that end while the status window waits for OK: the input script
    // ends there, and the run with it.
    for (int k = 0; k < 4; ++k) {
        const std::string picture = std::string(names[k]) + ".bin";
        LumoSession waiting(std::string("render_waits_") + names[k]);
        waiting.write("WORLD.WLD", SPHERE_WORLD);
        waiting.write(picture, "an earlier picture");
        ScriptBuilder ends;
        ends.park().compile().renderDialog(render(k, names[k])).shot("waiting");
        LumoRun ended = waiting.run(ends);
        ASSERT_TRUE(ended.exited) << names[k];
        EXPECT_EQ(ended.status, 3) << names[k] << ended.errors;
        EXPECT_NE(ended.errors.find("exhausted"), std::string::npos) << ended.errors;
        PictureFile p;
        ASSERT_TRUE(p.load(waiting.path(picture))) << names[k];
        EXPECT_EQ(p.width, 40) << names[k];
        EXPECT_EQ(p.rows, 30) << names[k];
        EXPECT_EQ(p.extraBytes, 0) << names[k];
        EXPECT_EQ(waiting.read(picture), closed.read(picture)) << names[k];
        // Nothing of the safe writer is left beside it.
        std::vector<std::string> files{"WORLD.WLD", picture, "session.script", "world~~~.tmp"};
        std::sort(files.begin(), files.end());
        EXPECT_EQ(waiting.files(), files) << names[k];
    }
}

TEST(Render, ARenderStoppedFromTheKeyboardKeepsTheRowsItFinished)
{
    LumoSession session("render_stop");
    session.write("WORLD.WLD", SPHERE_WORLD);
    ScriptBuilder script;
    script.park().compile().shot("compiled").menuBar(4);
    // The dialog is filled in by hand because the keys that stop the render must follow the click
    // directly. The pointer is put on OK beforehand, so that the click needs no move.
    script.type("200").keys("Tab").type("200").keys("Tab Tab").type("stopped").pointTo(270, 347);
    // The click sets the render going; while it polls its window, Down
    // highlights CANCEL and Enter chooses it.
    script.wait().line("busy 3000").line("click").keys("Down").keys("Enter");
    // No closeRender here: the Enter on CANCEL has already ended the render.
    script.park().shot("after").quit();
    LumoRun run = session.run(script);
    EXPECT_EQ(run.status, 0) << run.errors;
    PictureFile p;
    ASSERT_TRUE(p.load(session.path("stopped.bin")));
    // The header gives the full size asked for even when the render stops early; only the count of
    // rows tells how far it came.
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.height, 200);
    EXPECT_GT(p.rows, 0);
    EXPECT_LT(p.rows, 100) << "stopped early";
    EXPECT_EQ(p.extraBytes, 0) << "whole rows only";
    // The main screen with the wire frame comes back.
    EXPECT_EQ(session.shot("compiled").differences(session.shot("after"), 0, 0, 639, 479), 0);
}

TEST(Render, CancelAndAFileThatCannotBeWrittenRenderNothing)
{
    LumoSession session("render_cancel");
    session.write("WORLD.WLD", SPHERE_WORLD);
    ScriptBuilder script;
    script.park().compile().shot("compiled");
    script.renderDialog(Choice().named("cancelled").cancelled()).park().shot("after_cancel");
    // The session folder was emptied first, so this path has no folder to go in. The error box
    // comes instead of a render, and Enter closes it without a closeRender.
    script.renderDialog(Choice().named("no/such/folder/pic"))
        .shot("error_box")
        .keys("Enter")
        .park()
        .shot("after_error");
    LumoRun run = session.run(script.quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    // The whole listing is compared, so a picture or temporary file left in it by either attempt
    // would fail the test.
    EXPECT_EQ(session.files(),
              std::vector<std::string>({"WORLD.WLD", "session.script", "world~~~.tmp"}));
    Screenshot compiled = session.shot("compiled");
    EXPECT_EQ(compiled.differences(session.shot("after_cancel"), 0, 0, 639, 479), 0);
    EXPECT_EQ(compiled.differences(session.shot("after_error"), 0, 0, 639, 479), 0);
    Screenshot box = session.shot("error_box");
    // Lower limits are enough: red pixels for the frame of the box, white ones for the message in
    // its upper part.
    EXPECT_GT(box.count(RED, 0, 190, 639, 290), 300);
    EXPECT_GT(box.count(WHITE, 60, 200, 600, 230), 50);
}

TEST(Render, ALightOnAPlaneRendersWithEveryRendererAndLumoQuitsNormally)
{
    // The light lies on the plane, where the centre ray of the default
    // picture meets it
    LumoSession session("render_light_on_plane");
    session.write("WORLD.WLD", "LIGHT 0,0,0,1,1,1\r\nPLANE 0,0,-1,0,0,0\r\n");
    ScriptBuilder script;
    script.park().compile();
    const char* names[] = {"first", "recursive", "super", "intelligent"};
    // No size is typed, so each picture has the default 100 x 100 pixels that the loops below walk
    // through.
    for (int renderer = 0; renderer < 4; ++renderer)
        script.renderDialog(Choice().named(names[renderer]).with(renderer)).closeRender();
    LumoRun run = session.run(script.quit());
    EXPECT_EQ(run.status, 0) << run.errors << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    for (const char* name : names) {
        PictureFile p;
        ASSERT_TRUE(p.load(session.path(std::string(name) + ".bin"))) << name;
        EXPECT_EQ(p.rows, 100) << name;
        // The light lights no point of its own plane: the ambient level alone
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                ASSERT_EQ(p.sample(x, y, 1), 1024) << name << " at " << x << "," << y;
    }
}

// LUMO rendering the sphere world into "pic.bin" of the folder it is given
// (the session's or one inside it), as every writer's test tries it. The
// render answers whether a whole picture is there afterwards; an error box,
// closed with Enter, is kept as the screenshot "error_box".
WriterCase renderWriter(LumoSession& session, bool errorBox)
{
    WriterCase writer;
    writer.name = "pic.bin";
    writer.write = [&session, errorBox](const std::filesystem::path& folder) {
        const std::string inside = std::filesystem::relative(folder, session.dir).string();
        const std::string name = inside == "." ? "pic" : inside + "/pic";
        ScriptBuilder script;
        script.park().compile().shot("compiled");
        script.renderDialog(Choice().named(name)).closeRender();
        if (errorBox)
            script.shot("error_box").keys("Enter");
        script.park().shot("after");
        LumoRun run = session.run(script.quit());
        EXPECT_EQ(run.status, 0) << run.errors;
        PictureFile p;
        return p.load((folder / "pic.bin").string()) && p.rows == 100;
    };
    writer.expectWritten = [](const std::filesystem::path& path) {
        PictureFile p;
        ASSERT_TRUE(p.load(path.string()));
        EXPECT_EQ(p.rows, 100);
        expectSphere(p, "pic.bin");
    };
    writer.expectFailureSaid = [&session] {
        Screenshot box = session.shot("error_box");
        EXPECT_GT(box.count(RED, 0, 190, 639, 290), 300);
        EXPECT_GT(box.count(WHITE, 60, 200, 600, 230), 50);
        EXPECT_EQ(session.shot("compiled").differences(session.shot("after"), 0, 0, 639, 479), 0);
    };
    writer.earlier = "an earlier picture";
    return writer;
}

TEST(Render, ARenderOntoAFullDiskLeavesTheEarlierPictureAndSaysSo)
{
    LumoSession session("render_full_disk");
    session.write("WORLD.WLD", SPHERE_WORLD);
    WriterCase writer = renderWriter(session, true);
    writer.diskFolder = session.path("disk");
    writer.roomBytes = 4096;
    expectAFullDiskKeepsTheEarlierFile(writer);
}

TEST(Render, ALinkAtThePictureNameIsReplacedAndItsTargetKept)
{
    LumoSession session("render_link");
    session.write("WORLD.WLD", SPHERE_WORLD);
    expectLinksAtTheNameReplaced(renderWriter(session, false), session.dir);
}

} // namespace
