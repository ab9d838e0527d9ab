/*
 * The whole viewer runs in these tests through viewerMain, with a screen in memory, a string
 * stream as console and a lambda that stands for the keyboard. Each run is judged by its exit
 * code, the console text, the record of mode sets and restores, and the GIF left on disk. File
 * names are relative, so the outcome depends on the current directory. Write faults are planned
 * outside the fixture and have to be cleared between runs. The last test checks the file name
 * rules without a screen.
 */
#include "viewer/viewer_main.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "gif_decoders.h"
#include "memory_screen.h"
#include "okula_texts.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"
#include "trace_fixtures.h"
#include "viewer/gif_save.h"

namespace fs = std::filesystem;
using namespace viewer;

namespace {

class ViewerRun : public ::testing::Test {
protected:
    // With the console attached, the screen notes how much text had been printed when text mode
    // came back; tests use that to prove the order of restore and message.
    void SetUp() override { screen.console = &out; }
    // Planned faults are not part of the fixture object, so one left armed would strike the next
    // test.
    void TearDown() override { dos::resetSafeFileFaults(); }

    // Runs OKULA with `args`; the key handed over is `key`, and the screen
    // as it stands at the key is kept in `atKey`.
    int run(std::vector<const char*> args, int key)
    {
        // The program name takes the place of argv[0]. The vector is a copy, so the caller's list
        // stays as it was.
        args.insert(args.begin(), "okula");
        KeyReader readKey = [&] {
            ++keysRead;
            // Copied before the key is returned, because saving a GIF afterwards draws marks over
            // the same pixels.
            atKey = screen.pixels;
            return key;
        };
        return viewerMain(int(args.size()), args.data(), screen, readKey, out);
    }

    // OKULA saving the picture `bytes` as a GIF from a screen of the given
    // size, as every writer's test tries it.
    WriterCase gifWriter(const std::vector<uint8_t>& bytes, int width, int height)
    {
        WriterCase writer;
        writer.name = "PIC.GIF";
        writer.inputs = {{"pic.bin", std::string(bytes.begin(), bytes.end())}};
        // Width and height are captured by value because this function has returned by the time
        // the lambda runs; the fixture itself must still be alive.
        writer.write = [this, width, height](const fs::path& folder) {
            // The viewer gets a relative name, so the folder under test is made current for the
            // run and the scratch folder again afterwards.
            fs::current_path(folder);
            out.str("");
            // A new screen starts with zero counters and no console, so the console has to be
            // attached again.
            screen = MemoryScreen{width, height};
            screen.console = &out;
            const int status = run({"pic.bin", "8bit"}, 'G');
            fs::current_path(scratch.path());
            return status == 0;
        };
        writer.expectWritten = [](const fs::path& path) {
            EXPECT_EQ(decodeWithGiflib(path.string()).error, "");
        };
        // The console is emptied at the start of each write, so this sees the text of the last run
        // alone.
        writer.expectFailureSaid = [this] {
            EXPECT_EQ(out.str(), OKULA_BANNER + "\n Unable to write file PIC.GIF.\n");
        };
        return writer;
    }

    WorkFolder scratch{"viewer-run"};
    // Tests that index atKey use the width 16 as the length of a screen row.
    MemoryScreen screen{16, 12};
    std::ostringstream out;
    std::vector<uint8_t> atKey;
    int keysRead = 0;
};

} // namespace

TEST_F(ViewerRun, MissingFileLeavesTheScreenAlone)
{
    // A folder with a picture's name has to fail like a missing file.
    fs::create_directories("folder.bin");
    for (const char* name : {"nothere.bin", "nothere", "folder.bin"}) {
        SCOPED_TRACE(name);
        out.str("");
        EXPECT_EQ(run({name}, 'G'), 1);
        EXPECT_EQ(out.str(), OKULA_BANNER + "\n Unable to open file.\n");
        // The counters are not reset inside the loop, so zero covers all the names tried so far:
        // the picture is opened before any mode is set.
        EXPECT_EQ(screen.modeSets, 0);
        EXPECT_EQ(screen.textRestores, 0);
        EXPECT_EQ(keysRead, 0);
    }
}

TEST_F(ViewerRun, ShowsThePictureAndSavesWhatIsShownWithG)
{
    writeBytes("pic.bin", traceImageBytes(2, 2, twoByTwo));
    // The 2 x 2 picture fills 4 x 4 screen pixels except with 8bit, which draws one screen pixel
    // for one of the picture. Names without an extension or in capitals must still find pic.bin.
    struct Case {
        std::vector<const char*> args;
        int key;
        int gifWidth, gifHeight;
        bool ramps; // the palette of the colour ramps, else 3-3-2
    } cases[] = {
        {{"pic.bin"}, 'G', 4, 4, true},
        {{"pic.bin", "dither"}, 'g', 4, 4, true},
        {{"pic", "8bit"}, 'G', 2, 2, false},
        {{"PIC", "8bit2", "vesa"}, 'g', 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "plain");
        // A GIF left by the case before would hide a save that did not happen.
        fs::remove("PIC.GIF");
        out.str("");
        screen = MemoryScreen{16, 12};
        screen.console = &out;
        ASSERT_EQ(run(c.args, c.key), 0);
        EXPECT_EQ(out.str(), OKULA_BANNER);
        EXPECT_EQ(screen.chipType, 14);
        EXPECT_EQ(screen.mode, 0x101);
        EXPECT_EQ(screen.modeSets, 1);
        EXPECT_EQ(screen.textRestores, 1);

        DecodedGif gif = decodeWithGiflib("PIC.GIF");
        ASSERT_EQ(gif.error, "");
        ASSERT_EQ(gif.width, c.gifWidth);
        ASSERT_EQ(gif.height, c.gifHeight);
        for (int y = 0; y < c.gifHeight; ++y) {
            for (int x = 0; x < c.gifWidth; ++x) {
                // The GIF must match the screen as it stood at the key, so a row has to be read
                // before its ends are marked.
                EXPECT_EQ(gif.indices[size_t(y) * c.gifWidth + x], atKey[size_t(y) * 16 + x])
                    << x << ", " << y;
                // Each finished row is marked white at both ends.
                bool mark = x == 0 || x == c.gifWidth - 1;
                // In a 4-pixel row, columns 0 and 3 turn to 255 and columns 1 and 2 keep their
                // colour.
                EXPECT_EQ(screen.index(x, y), mark ? 255 : atKey[size_t(y) * 16 + x]);
            }
        }
        // The GIF carries the palette of the method: ramps or 3-3-2.
        for (int i = 0; i < 256; ++i) {
            // Entries from 192 up stay black with the ramps.
            std::array<int, 3> expected{};
            // Three ramps of 64 steps, red, green and blue. Entry 70 is step 6 of the second ramp,
            // so green is 24 and the rest 0.
            if (c.ramps && i < 192)
                expected[i / 64] = 4 * (i % 64);
            // Red is in the low three bits, green in the next three, blue in the top two. Entry 10
            // gives 72, 36, 0 and entry 255 gives 252 for all three.
            if (!c.ramps)
                expected = {36 * (i & 7), 36 * ((i / 8) & 7), 84 * (i / 64)};
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(gif.palette[3 * i + k], expected[k]) << "entry " << i;
        }
    }
}

TEST_F(ViewerRun, OtherKeysEndWithoutSaving)
{
    writeBytes("pic.bin", traceImageBytes(2, 2, twoByTwo));
    for (int key : {int('x'), 0, 27, 13}) {
        SCOPED_TRACE(key);
        // Leaving without a save is a normal end, so the exit code is 0.
        EXPECT_EQ(run({"pic.bin"}, key), 0);
        EXPECT_FALSE(fs::exists("PIC.GIF"));
    }
}

TEST_F(ViewerRun, AReadErrorIsReportedNotTakenForAShortFile)
{
    // Reading this file fails with an input/output error at its first byte.
    fs::create_symlink("/proc/self/mem", "bad.bin");
    // Two bytes are less than a whole header. That counts as an empty picture, and with no save
    // asked for the run still succeeds.
    writeBytes("short.bin", {2, 0});
    EXPECT_EQ(run({"short.bin"}, 'x'), 0) << "a short file is an empty picture";
    EXPECT_EQ(out.str(), OKULA_BANNER);

    out.str("");
    screen = MemoryScreen{16, 12};
    screen.console = &out;
    EXPECT_EQ(run({"bad.bin"}, 'G'), 1);
    EXPECT_EQ(out.str(), OKULA_BANNER + "\n Unable to read file BAD.BIN.\n");
    // The console held just the banner when text mode was restored, so the error text came after
    // it.
    EXPECT_EQ(screen.consoleAtRestore, OKULA_BANNER.size()) << "text mode first";
    EXPECT_EQ(screen.textRestores, 1);
    EXPECT_FALSE(fs::exists("BAD.GIF")) << "no GIF of a picture that could not be read";
}

TEST_F(ViewerRun, TrueColourModeRefusesDisplayMethods)
{
    writeBytes("pic.bin", traceImageBytes(2, 2, twoByTwo));
    for (const char* method : {"dither", "8bit", "8bit2"}) {
        SCOPED_TRACE(method);
        out.str("");
        screen = MemoryScreen{16, 12};
        screen.console = &out;
        EXPECT_EQ(run({"pic.bin", "vesa640h", method}, 'G'), 1);
        EXPECT_EQ(out.str(), OKULA_BANNER + "Cannot perform operation in current mode.");
        EXPECT_EQ(screen.consoleAtRestore, OKULA_BANNER.size()) << "text mode first";
        // The refusal comes after the mode was set, hence the restore, but before a key is read.
        EXPECT_EQ(screen.modeSets, 1);
        EXPECT_EQ(keysRead, 0);
        // Two rows of 2048 bytes, the area where the 2 x 2 picture would have been drawn.
        for (uint32_t k = 0; k < 2 * 2048; ++k)
            ASSERT_EQ(screen.videoByte(k), 0);
    }
}

TEST_F(ViewerRun, TrueColourShowsAndSavesNothing)
{
    writeBytes("pic.bin", traceImageBytes(2, 2, twoByTwo));
    EXPECT_EQ(run({"pic.bin", "vesa320h"}, 'G'), 0);
    EXPECT_EQ(out.str(), OKULA_BANNER);
    EXPECT_EQ(screen.mode, 0x10F);
    EXPECT_EQ(screen.textRestores, 1);
    // Offset 2053: one row of 2048 bytes, one pixel of 3 bytes, then red as the third byte after
    // blue and green. The sample 4095 is shown as 255.
    EXPECT_EQ(screen.videoByte(2048 + 3 * 1 + 2), 255); // red of (1, 1)
    EXPECT_FALSE(fs::exists("PIC.GIF"));
}

TEST_F(ViewerRun, FailedSavesAreReportedAfterTextModeIsBack)
{
    struct Case {
        const char* label;
        const char* picture; // file written with the picture
        std::vector<uint8_t> bytes;
        const char* argument;
        const char* message;
    } cases[] = {
        {"empty picture", "pic.bin", traceImageBytes(0, 2, twoByTwo), "pic",
         "\n The picture is empty; no GIF file written.\n"},
        {"header cut short",
         "pic.bin",
         {2, 0},
         "pic",
         "\n The picture is empty; no GIF file written.\n"},
        {"output is the picture", "shot.gif", traceImageBytes(2, 2, twoByTwo), "shot.gif",
         "\n SHOT.GIF is the picture shown; it is not overwritten.\n"},
        {"cannot create", "pic.bin", traceImageBytes(2, 2, twoByTwo), "pic.bin",
         "\n Unable to create file PIC.GIF.\n"},
        {"write fails", "pic.bin", traceImageBytes(2, 2, twoByTwo), "pic.bin",
         "\n Unable to write file PIC.GIF.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The "cannot create" case leaves a folder at this name, which would block the case after
        // it.
        fs::remove_all("PIC.GIF");
        // A folder of that name keeps the GIF from being created.
        if (std::string(c.label) == "cannot create")
            fs::create_directories("PIC.GIF");
        if (std::string(c.label) == "write fails")
            dos::failSafeFileStep(dos::SafeFileStep::Write, 1);
        writeBytes(c.picture, c.bytes);
        out.str("");
        screen = MemoryScreen{16, 12};
        screen.console = &out;

        EXPECT_EQ(run({c.argument}, 'G'), 1);
        EXPECT_EQ(out.str(), OKULA_BANNER + c.message);
        EXPECT_EQ(screen.consoleAtRestore, OKULA_BANNER.size()) << "text mode first";
        // This matters most for shot.gif, where the GIF name derived from the picture leads back
        // to the picture itself.
        EXPECT_EQ(readBytes(c.picture), c.bytes) << "the picture is kept";
        if (std::string(c.label) == "write fails") {
            // symlink_status does not follow links, so even a dangling link left at the name would
            // be noticed.
            EXPECT_FALSE(fs::exists(fs::symlink_status("PIC.GIF"))) << "no partial file";
        } else if (std::string(c.label) != "cannot create") {
            EXPECT_FALSE(fs::exists("PIC.GIF"));
        }
        fs::remove(c.picture);
    }
}

// A picture of noise, whose GIF takes several blocks.
std::vector<uint8_t> noisePicture(int width, int height)
{
    std::vector<TracePixel> pixels;
    // A fixed start value gives the same picture on each call with the same size.
    uint32_t seed = 12345;
    for (int i = 0; i < width * height; ++i) {
        auto next = [&] {
            // The 32-bit product wraps round, which is well defined for unsigned numbers.
            seed = seed * 1103515245u + 12345u;
            // The shift binds tighter than the mask: bits 16 to 27 are taken, giving samples from
            // 0 to 4095.
            return static_cast<uint16_t>(seed >> 16 & 4095);
        };
        // Calls inside braces run from left to right, so the order of red, green and blue is
        // fixed.
        pixels.push_back({next(), next(), next()});
    }
    return traceImageBytes(width, height, pixels);
}

TEST_F(ViewerRun, AFailedSaveLeavesTheEarlierGif)
{
    writeBytes("pic.bin", noisePicture(160, 120));
    auto save = [&] {
        out.str("");
        screen = MemoryScreen{160, 120};
        screen.console = &out;
        return run({"pic.bin", "8bit"}, 'G');
    };
    // A clean run counts the block writes, and the faults below are laid out from that count. The
    // ASSERT inside the lambda leaves only the lambda.
    const int blocks = countBlockWrites([&] { ASSERT_EQ(save(), 0); });
    // Three blocks are the least that give one that is neither first nor last.
    ASSERT_GE(blocks, 3);
    const std::vector<uint8_t> written = readBytes("PIC.GIF");
    for (const WriteFault& fault : writeFaults(blocks)) {
        SCOPED_TRACE(fault.label);
        writeBytes("PIC.GIF", {'o', 'l', 'd'});
        // The folder is listed before the fault is planned; an equal list afterwards proves that
        // no temporary file stays behind.
        const auto before = folderNames(".");
        planWriteFault(fault);
        EXPECT_EQ(save(), 1);
        EXPECT_EQ(out.str(), OKULA_BANNER + "\n Unable to write file PIC.GIF.\n");
        EXPECT_EQ(readBytes("PIC.GIF"), std::vector<uint8_t>({'o', 'l', 'd'}));
        EXPECT_EQ(folderNames("."), before);
    }
    // With the faults cleared, the same picture must give the same bytes again, so the failed
    // saves left nothing behind that changes a later one.
    dos::resetSafeFileFaults();
    ASSERT_EQ(save(), 0);
    EXPECT_EQ(readBytes("PIC.GIF"), written);
}

TEST_F(ViewerRun, ALinkAtTheGifNameIsReplacedAndItsTargetKept)
{
    expectLinksAtTheNameReplaced(gifWriter(traceImageBytes(2, 2, twoByTwo), 16, 12),
                                 scratch.path());
}

TEST_F(ViewerRun, SavingOntoAFullDiskLeavesTheEarlierGif)
{
    WriterCase writer = gifWriter(noisePicture(160, 120), 160, 120);
    // Content of the GIF already in place, which has to survive the failed save.
    writer.earlier = "old";
    expectAFullDiskKeepsTheEarlierFile(writer);
}

TEST_F(ViewerRun, NamesWithDotsInFolders)
{
    // The dot in the folder name must not pass for the picture's extension: .BIN is still added to
    // "pic", and the GIF goes into the same folder.
    fs::create_directories("pics.v2");
    writeBytes("pics.v2/pic.bin", traceImageBytes(2, 2, twoByTwo));
    EXPECT_EQ(run({"pics.v2/pic"}, 'G'), 0);
    EXPECT_EQ(out.str(), OKULA_BANNER);
    EXPECT_TRUE(fs::exists("pics.v2/PIC.GIF"));
    EXPECT_EQ(decodeWithGiflib("pics.v2/PIC.GIF").error, "");
}

TEST(ViewerNames, ImageAndGifNames)
{
    // An image name gets .BIN only if its last part has no dot, so "PIC." stays. The GIF name is
    // cut at the first dot of that part: A.B.BIN gives A.GIF. Both kinds of slash end a folder,
    // and long names are not shortened.
    struct Case {
        const char* argument;
        const char* image;
        const char* gif;
    } cases[] = {
        {"PIC.BIN", "PIC.BIN", "PIC.GIF"},
        {"PIC", "PIC.BIN", "PIC.GIF"},
        {"A.B.BIN", "A.B.BIN", "A.GIF"},
        {"PIC.", "PIC.", "PIC.GIF"},
        {"..\\PICS.V2\\PIC", "..\\PICS.V2\\PIC.BIN", "..\\PICS.V2\\PIC.GIF"},
        {"../PICS.V2/PIC.X.BIN", "../PICS.V2/PIC.X.BIN", "../PICS.V2/PIC.GIF"},
        {"C:\\RENDERS\\A_VERY_LONG_PICTURE_NAME_THAT_GOES_ON_AND_ON_AND_ON",
         "C:\\RENDERS\\A_VERY_LONG_PICTURE_NAME_THAT_GOES_ON_AND_ON_AND_ON.BIN",
         "C:\\RENDERS\\A_VERY_LONG_PICTURE_NAME_THAT_GOES_ON_AND_ON_AND_ON.GIF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(imageFileName(c.argument), c.image) << c.argument;
        EXPECT_EQ(gifOutputName(imageFileName(c.argument)), c.gif) << c.argument;
    }
}
