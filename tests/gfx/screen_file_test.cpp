// Screen files when writing fails: the earlier file stays as it was and no
// temporary file is left; a link at the name is replaced, its target kept.

#include "gfx/drawing.h"
#include "gfx/svga.h"
#include "screen_support.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr int WIDTH = 255, HEIGHT = 230;

class ScreenFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen_test::useScreen(CHIP_VESA, 0x101);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                putPixel(static_cast<int16_t>(x), static_cast<int16_t>(y),
                         static_cast<int16_t>(x * 3 ^ y));
    }
    void TearDown() override { dos::resetSafeFileFaults(); }

public:
    // What the screen file of the area holds, built from the pixels drawn.
    static std::string expectedBytes()
    {
        std::string bytes = {static_cast<char>(WIDTH), static_cast<char>(HEIGHT)};
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                bytes.push_back(static_cast<char>(x * 3 ^ y));
        return bytes;
    }

protected:
    static int16_t save(const std::string& path)
    {
        return saveScreenFile(WIDTH, HEIGHT, path.c_str());
    }

    TempFolder folder{"screen_file"};
};

TEST_F(ScreenFileTest, AFailedWriteLeavesTheEarlierFile)
{
    const std::string path = folder.file("SHOT.SCR");
    const int blocks = countBlockWrites([&] { ASSERT_EQ(save(path), 0); });
    ASSERT_GE(blocks, 3);
    ASSERT_EQ(folder.read("SHOT.SCR"), expectedBytes());
    for (const WriteFault& fault : writeFaults(blocks)) {
        folder.write("SHOT.SCR", "an earlier screen");
        planWriteFault(fault);
        EXPECT_EQ(save(path), 6) << fault.label;
        EXPECT_EQ(folder.read("SHOT.SCR"), "an earlier screen") << fault.label;
        EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"SHOT.SCR"}) << fault.label;
    }
    // With no earlier file, a failure leaves no file at all; a file that
    // cannot even be begun answers 1.
    fs::remove(path);
    planWriteFault(writeFaults(blocks)[1]);
    EXPECT_EQ(save(path), 6);
    planWriteFault({"create", dos::SafeFileStep::Create, 1});
    EXPECT_EQ(save(path), 1);
    EXPECT_TRUE(folderNames(folder.path()).empty());
}

TEST_F(ScreenFileTest, TheNameIsLookedUpAsADosName)
{
    folder.write("Shot.Scr", "an earlier screen");
    ASSERT_EQ(save(folder.file("SHOT.SCR")), 0);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"Shot.Scr"});
    EXPECT_EQ(folder.read("Shot.Scr"), expectedBytes());
    // A folder at the name is never written.
    fs::create_directory(folder.path() / "DIR.SCR");
    EXPECT_EQ(save(folder.file("DIR.SCR")), 1);
    EXPECT_TRUE(fs::is_empty(folder.path() / "DIR.SCR"));
}

// saveScreenFile as every writer's test tries it; 6 is its write error.
WriterCase screenFileWriter()
{
    WriterCase writer;
    writer.name = "SHOT.SCR";
    writer.write = [](const fs::path& folder) {
        const int16_t result = saveScreenFile(WIDTH, HEIGHT, (folder / "SHOT.SCR").c_str());
        EXPECT_TRUE(result == 0 || result == 6) << result;
        return result == 0;
    };
    writer.expectWritten = [](const fs::path& path) {
        EXPECT_EQ(fileBytes(path), ScreenFileTest::expectedBytes());
    };
    writer.earlier = "an earlier screen";
    return writer;
}

TEST_F(ScreenFileTest, ALinkAtTheNameIsReplacedAndItsTargetKept)
{
    expectLinksAtTheNameReplaced(screenFileWriter(), folder.path());
}

TEST_F(ScreenFileTest, AFullDiskLeavesTheEarlierFile)
{
    expectAFullDiskKeepsTheEarlierFile(screenFileWriter());
}

} // namespace
