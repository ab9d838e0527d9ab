/*
 * Checks how DOS names are matched to files on a case-sensitive host, how regular files are
 * opened, read and positioned, and how text goes between CR LF and LF. The file tests share a
 * fixture that builds a scratch folder holding Scenes/scene.wld and makes it the current
 * directory, so their relative names resolve there. The current directory belongs to the whole
 * process, so these tests must run one after another within it. The text and name tests at the end
 * work on strings alone and need no fixture.
 */
#include "platform/core/dos_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch folder that is the current directory while the test runs.
class DosFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the directory changes, since TearDown has to return there.
        saved = fs::current_path();
        // The process id keeps test processes that run at the same time in separate folders; a
        // folder left under the same id is emptied first.
        dir = fs::temp_directory_path() / ("dosfile-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Scenes");
        fs::current_path(dir);
        std::ofstream(dir / "Scenes" / "scene.wld") << "SPHERE 0 0 0 1\r\n";
    }
    void TearDown() override
    {
        // Leave the folder before deleting it: with its current directory gone, the process could
        // not ask for current_path() in the next SetUp.
        fs::current_path(saved);
        fs::remove_all(dir);
    }
    fs::path saved, dir;
};

} // namespace

TEST_F(DosFileTest, FindsNamesIgnoringCaseAndSeparators)
{
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"Scenes/scene.wld", true},
        {"SCENES\\SCENE.WLD", true},
        {"scenes/Scene.Wld", true},
        {"SCENES\\OTHER.WLD", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A path that is found comes back spelled as on disk and with '/', whatever case and
        // separator were asked for. The empty name finds nothing.
        auto path = dos::findPath(c.name);
        EXPECT_EQ(path.has_value(), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(*path, "Scenes/scene.wld") << c.name;
        }
    }
}

TEST_F(DosFileTest, CreatesInsideExistingFolderWithNameAsWritten)
{
    // Parts that exist take their spelling from the disk, parts that don't keep the one given:
    // SCENES becomes Scenes, while NEW.WLD stays. With SCENE.WLD both parts exist, so both change.
    EXPECT_EQ(dos::creationPath("SCENES\\NEW.WLD"), "Scenes/NEW.WLD");
    EXPECT_EQ(dos::creationPath("SCENES\\SCENE.WLD"), "Scenes/scene.wld");
    EXPECT_EQ(dos::creationPath("TOP.BIN"), "TOP.BIN");
}

TEST_F(DosFileTest, DosTextDropsCarriageReturnsAndStopsAtCtrlZ)
{
    EXPECT_EQ(dos::fromDosText("a\r\nb\r\n\x1ajunk"), "a\nb\n");
    EXPECT_EQ(dos::toDosText("a\nb\n"), "a\r\nb\r\n");
    std::string text, error;
    ASSERT_TRUE(dos::readTextFile("scenes/SCENE.wld", text, error)) << error;
    EXPECT_EQ(text, "SPHERE 0 0 0 1\n");
    EXPECT_FALSE(dos::readTextFile("Scenes", text, error)); // a folder is not a file
}

TEST_F(DosFileTest, OpensOnlyRegularFilesAndReportsReadErrors)
{
    std::FILE* file = dos::openRegularFile("SCENES\\SCENE.WLD");
    ASSERT_NE(file, nullptr);
    // One byte more than is read, so that the text ends in a zero for EXPECT_STREQ.
    char first[7] = {};
    EXPECT_EQ(std::fread(first, 1, 6, file), 6u);
    EXPECT_STREQ(first, "SPHERE");
    std::fclose(file);

    // Opening a pipe for reading normally waits for a writer, and none comes here, so an open that
    // blocked would hang the test.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    for (const char* name : {"Scenes", "pipe", "nothere.bin", "/dev/null"})
        EXPECT_EQ(dos::openRegularFile(name), nullptr) << name;

    // Reading this file fails with an input/output error at its first byte:
    // the stream says so, and it is not the end of the file.
    fs::create_symlink("/proc/self/mem", "bad.bin");
    file = dos::openRegularFile("BAD.BIN");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fread(first, 1, 4, file), 0u);
    EXPECT_TRUE(std::ferror(file));
    EXPECT_FALSE(std::feof(file));
    std::fclose(file);
}

TEST_F(DosFileTest, SeeksBeyondTwoGigabytes)
{
    std::FILE* file = dos::openRegularFile("Scenes/scene.wld");
    ASSERT_NE(file, nullptr);
    // The shift is done in 64 bits: 5 << 30 is 5368709120, more than 32 bits hold. The file has
    // just 16 bytes; a position past the end is allowed as long as nothing is read there.
    const int64_t far = int64_t{5} << 30;
    EXPECT_TRUE(dos::seekFile(file, far));
    EXPECT_EQ(dos::filePosition(file), far);
    EXPECT_FALSE(dos::seekFile(file, -1));
    EXPECT_TRUE(dos::seekFile(file, 2));
    EXPECT_EQ(dos::filePosition(file), 2);
    // Offset 2 of "SPHERE" is 'H', so the stream still reads properly after the far seek and the
    // refused one.
    EXPECT_EQ(std::fgetc(file), 'H');
    std::fclose(file);
}

TEST(DosText, TheFirstLineEndDecidesHowTextIsWrittenBack)
{
    struct Case {
        const char* bytes;
        dos::LineEnds ends;
    };
    const Case cases[] = {
        {"a\nb\n", dos::LineEnds::Lf},       {"\n", dos::LineEnds::Lf},
        {"a\r\nb\r\n", dos::LineEnds::CrLf}, {"\r\n", dos::LineEnds::CrLf},
        {"a\nb\r\n", dos::LineEnds::Lf},     {"a\r\nb\n", dos::LineEnds::CrLf},
        {"a\rb\n", dos::LineEnds::Lf}, // a CR inside the line is not its end
        {"", dos::LineEnds::CrLf},           {"no line end", dos::LineEnds::CrLf},
        {"a\x1a\n", dos::LineEnds::CrLf}, // after Ctrl-Z nothing is text
    };
    // Text without any line end, or with none before Ctrl-Z, counts as CR LF.
    for (const Case& c : cases)
        EXPECT_EQ(dos::firstLineEnd(c.bytes), c.ends) << '"' << c.bytes << '"';
    EXPECT_EQ(dos::encodeText("a\nb\n", dos::LineEnds::Lf), "a\nb\n");
    EXPECT_EQ(dos::encodeText("a\nb", dos::LineEnds::CrLf), "a\r\nb");
    EXPECT_EQ(dos::encodeText("", dos::LineEnds::Lf), "");
}

TEST(DosNames, BaseNameAndExtensions)
{
    EXPECT_EQ(dos::baseName("C:\\A.B\\PIC.BIN"), "PIC");
    EXPECT_EQ(dos::baseName("dir/pic"), "pic");
    EXPECT_EQ(dos::replaceExtension("dir.x/pic", ".GIF"), "dir.x/pic.GIF");
    // The dot in the folder b.c must not be taken for the start of the extension.
    EXPECT_EQ(dos::replaceExtension("a\\b.c\\PIC.BIN", ".GIF"), "a\\b.c\\PIC.GIF");
    EXPECT_TRUE(dos::hasExtension("pic.ray"));
    EXPECT_FALSE(dos::hasExtension("a.b/pic"));
    EXPECT_TRUE(dos::sameNameIgnoringCase("Lpt1", "LPT1"));
    EXPECT_FALSE(dos::sameNameIgnoringCase("Lpt1", "LPT"));
}
