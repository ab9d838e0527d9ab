// The options record: its stored bytes, the round trip, files of another
// version, short and out-of-range files, and where the file lives.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "editor/config_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"
#include "textkit/colours.h"
#include "textkit/system.h"

namespace {

// Checks the options record from both ends: as bytes through encodeConfiguration and
// decodeConfiguration, and as LEditor.cfg on disk through saveConfiguration and loadConfiguration.
// The options and the folder they are stored in are process-wide, so the fixture points the folder
// at a fresh temporary one and resets the options around each test. Loading decides once and
// remembers its answer until resetConfiguration, so a test that wants a file read again has to
// reset first.
class ConfigurationTest : public ::testing::Test {
protected:
    TempFolder folder;

    void SetUp() override
    {
        setEditorFileFolder(folder.slashed());
        resetConfiguration();
    }
    void TearDown() override
    {
        setEditorFileFolder("");
        resetConfiguration();
    }

    std::string stored() const { return folder.read("LEditor.cfg"); }
    // Reads a signed 16-bit value stored low byte first. The casts to uint8_t keep a byte of 0x80
    // or more from spreading its sign into the other half: FD FF becomes 0xFFFD, which is -3. Both
    // bytes must lie inside the string.
    static int at16(const std::string& b, size_t at)
    {
        return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1])
                                                                      << 8);
    }
    // Encoded afresh from the built-in options, so it shows agreement with the encoder only; the
    // offsets themselves are pinned by FirstSaveWritesTheBuiltInRecord.
    static std::string builtInBytes()
    {
        const auto b = encodeConfiguration(builtInConfiguration());
        return std::string(b.begin(), b.end());
    }
    // Saving the options into the folder it is given, as every writer's
    // test tries it.
    static WriterCase configurationWriter()
    {
        WriterCase writer;
        writer.name = "LEditor.cfg";
        // This moves the process-wide folder and leaves it moved. A test that goes on using its
        // own folder must set it again.
        writer.write = [](const std::filesystem::path& folder) {
            setEditorFileFolder(folder.string() + "/");
            return saveConfiguration();
        };
        // Holds only while editorConfiguration still has its built-in values when write runs.
        writer.expectWritten = [](const std::filesystem::path& path) {
            EXPECT_EQ(fileBytes(path), builtInBytes());
        };
        return writer;
    }
};

TEST_F(ConfigurationTest, FirstSaveWritesTheBuiltInRecord)
{
    EXPECT_EQ(loadConfiguration(), 0) << "no file yet";
    EXPECT_EQ(editorConfiguration, builtInConfiguration());
    ASSERT_TRUE(saveConfiguration());
    const std::string b = stored();
    // 11 bytes of signature, 1 of colour mode, nine 16-bit values, 5 bytes of port name, six more
    // 16-bit values and 184 colour bytes: 11 + 1 + 18 + 5 + 12 + 184 = 231.
    ASSERT_EQ(b.size(), 231u);
    // The signature's zero byte is part of the record, so eleven bytes are compared rather than a
    // C string.
    EXPECT_EQ(std::memcmp(b.data(), "Version 19\0", 11), 0);
    struct Field {
        const char* name;
        size_t offset;
        int value;
    };
    // The port name takes the five bytes 30 to 34, so the values after it sit at odd offsets. The
    // record has no padding there.
    const Field fields[] = {
        {"snowy", 12, 0},
        {"insert mode", 14, 1},
        {"tab width", 16, 4},
        {"word wrap", 18, 1},
        {"border", 20, 1},
        {"title", 22, 1},
        {"status bar", 24, 1},
        {"texture", 26, 1},
        {"screen lines", 28, 25},
        {"lines per page", 35, 66},
        {"characters per line", 37, 80},
        {"left margin", 39, 6},
        {"right margin", 41, 70},
        {"top margin", 43, 3},
        {"bottom margin", 45, 55},
    };
    EXPECT_EQ(static_cast<uint8_t>(b[11]), 0) << "colour mode";
    for (const Field& f : fields)
        EXPECT_EQ(at16(b, f.offset), f.value) << f.name;
    EXPECT_EQ(std::memcmp(b.data() + 30, "Lpt1\0", 5), 0);
    EXPECT_EQ(std::memcmp(b.data() + 47, builtInColourSchemes[0], 184), 0)
        << "the kit's colour scheme";
}

TEST_F(ConfigurationTest, ChangedOptionsComeBackAfterARestart)
{
    // A reference to the live options, so each assignment below changes what saveConfiguration
    // writes. The values all lie within the ranges the decoder allows; one outside would come back
    // altered and the comparison would fail.
    EditorConfiguration& c = editorConfiguration;
    c.insertMode = 0;
    c.tabWidth = 8;
    c.wordWrap = 0;
    c.screenLines = 50;
    setPrinterPortName(c, "Com3");
    c.leftMargin = 10;
    c.rightMargin = 79;
    c.topMargin = 0;
    c.bottomMargin = 66;
    c.colourMode = 2;
    c.colours[5] = 14;
    // A copy, because the reset below overwrites the object that c refers to.
    const EditorConfiguration saved = c;
    ASSERT_TRUE(saveConfiguration());

    resetConfiguration();
    // Without this check the later comparison could pass on values left in memory instead of
    // values read from the file.
    ASSERT_EQ(editorConfiguration, builtInConfiguration());
    EXPECT_EQ(loadConfiguration(), 1);
    EXPECT_EQ(editorConfiguration, saved);
    EXPECT_EQ(printerPortName(editorConfiguration), "Com3");
}

TEST_F(ConfigurationTest, AFileOfAnotherVersionIsDeletedAndLaterCallsDoNotReadAgain)
{
    std::string old = builtInBytes();
    // The length is given because the literal holds a zero byte, at which the plain constructor
    // would stop. The record stays 231 bytes long, so only the version is wrong.
    old.replace(0, 11, std::string("Version 18\0", 11));
    old[16] = 8; // a tab width that must not be taken
    folder.write("LEditor.cfg", old);

    // The result says that a file was found, not that its contents were accepted.
    EXPECT_EQ(loadConfiguration(), 1) << "a file was found";
    EXPECT_FALSE(folder.exists("LEditor.cfg"));
    EXPECT_EQ(editorConfiguration, builtInConfiguration());

    // A valid file that appears later is not read: the first call decided.
    EditorConfiguration other = builtInConfiguration();
    other.tabWidth = 2;
    const auto bytes = encodeConfiguration(other);
    folder.write("LEditor.cfg", std::string(bytes.begin(), bytes.end()));
    // Still 1, the remembered answer, and the tab width stays 4 instead of the file's 2.
    EXPECT_EQ(loadConfiguration(), 1);
    EXPECT_EQ(editorConfiguration.tabWidth, 4);
}

TEST_F(ConfigurationTest, RecordsThatAreNotWholeGiveTheBuiltInValues)
{
    const std::string whole = builtInBytes();
    struct Case {
        const char* what;
        std::string bytes;
        bool deleted;
    };
    // A tab width of 2 is valid but not the built-in 4, so a record of the wrong length that was
    // accepted all the same would show.
    std::string changed = whole;
    changed[16] = 2;
    // The first 11 bytes decide whether the file survives: if they are not the signature it is
    // deleted. With the signature in place but a length other than 231 it is kept, and only its
    // values are ignored.
    const Case cases[] = {
        {"empty", "", true},
        {"shorter than the signature", "Vers", true},
        {"the signature only", whole.substr(0, 11), false},
        {"one byte short", changed.substr(0, 230), false},
        {"one byte long", changed + "x", false},
        {"signature without its zero byte", "Version 19x" + whole.substr(11), true},
    };
    for (const Case& c : cases) {
        // Makes loadConfiguration look at the disk again; otherwise every case after the first
        // would get the first one's answer.
        resetConfiguration();
        folder.write("LEditor.cfg", c.bytes);
        EXPECT_EQ(loadConfiguration(), 1) << c.what;
        EXPECT_EQ(editorConfiguration, builtInConfiguration()) << c.what;
        EXPECT_EQ(folder.exists("LEditor.cfg"), !c.deleted) << c.what;
    }
}

TEST_F(ConfigurationTest, AFileThatCannotBeReadIsKeptNotTakenForAShortOne)
{
    // Reading this file fails with an input/output error at its first byte;
    // read as a short file it would be one of another version, and deleted.
    std::filesystem::create_symlink("/proc/self/mem", folder.file("LEditor.cfg"));
    EXPECT_EQ(loadConfiguration(), 1) << "a file was found";
    EXPECT_EQ(editorConfiguration, builtInConfiguration());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("LEditor.cfg")));

    // A folder at the name is no file at all.
    resetConfiguration();
    // Removes the link itself, not what it points to, and frees the name for the folder.
    std::filesystem::remove(folder.file("LEditor.cfg"));
    std::filesystem::create_directory(folder.file("LEditor.cfg"));
    EXPECT_EQ(loadConfiguration(), 0);
    EXPECT_EQ(editorConfiguration, builtInConfiguration());
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("LEditor.cfg")));
}

TEST_F(ConfigurationTest, EachFieldIsBroughtIntoItsRange)
{
    struct Case {
        const char* what;
        size_t offset;
        int stored;
        int16_t EditorConfiguration::*field;
        int expected;
    };
    // Tab widths go down to an even number within 2 to 8, so 5 gives 4 and 200 gives 8. Any
    // non-zero switch becomes 1. Margins are first held to their limits and then compared as
    // pairs: a top margin of 60 is allowed alone but lies below the bottom margin of 55, so it
    // returns to 3, while a left margin of 69 is still short of 70 and stays.
    const Case cases[] = {
        {"tab width 0", 16, 0, &EditorConfiguration::tabWidth, 2},
        {"tab width 5", 16, 5, &EditorConfiguration::tabWidth, 4},
        {"tab width 7", 16, 7, &EditorConfiguration::tabWidth, 6},
        {"tab width 200", 16, 200, &EditorConfiguration::tabWidth, 8},
        {"tab width -3", 16, -3, &EditorConfiguration::tabWidth, 2},
        {"tab width 6", 16, 6, &EditorConfiguration::tabWidth, 6},
        {"insert mode 7", 14, 7, &EditorConfiguration::insertMode, 1},
        {"word wrap -1", 18, -1, &EditorConfiguration::wordWrap, 1},
        {"right margin 200", 41, 200, &EditorConfiguration::rightMargin, 80},
        {"left margin -5", 39, -5, &EditorConfiguration::leftMargin, 0},
        {"bottom margin 300", 45, 300, &EditorConfiguration::bottomMargin, 66},
        {"top margin 60", 43, 60, &EditorConfiguration::topMargin, 3},   // crossed: built-in pair
        {"left margin 75", 39, 75, &EditorConfiguration::leftMargin, 6}, // crossed: built-in pair
        {"left margin 69", 39, 69, &EditorConfiguration::leftMargin, 69},
        {"screen lines -20", 28, -20, &EditorConfiguration::screenLines, 1},
        {"lines per page 1000", 35, 1000, &EditorConfiguration::linesPerPage, 66},
    };
    for (const Case& c : cases) {
        std::string b = builtInBytes();
        // Low byte first, the order at16 reads: -20 is stored as EC FF.
        b[c.offset] = static_cast<char>(c.stored & 0xFF);
        b[c.offset + 1] = static_cast<char>((c.stored >> 8) & 0xFF);
        EditorConfiguration read;
        // A value out of range is corrected and does not cause the record to be refused.
        ASSERT_EQ(decodeConfiguration(b, read), ConfigurationCheck::Accepted) << c.what;
        EXPECT_EQ(read.*(c.field), c.expected) << c.what;
    }
}

TEST_F(ConfigurationTest, PrinterPortAndColoursAreKeptWithinTheirBytes)
{
    std::string b = builtInBytes();
    b.replace(30, 5, "LPT12"); // no terminating zero
    b[11] = 9;                 // no such colour mode
    // Every byte gets its upper four bits set, so each is at least 240 and none is a valid colour
    // below 16.
    for (size_t i = 47; i < 231; ++i)
        b[i] = static_cast<char>(0xF0 | (i & 0x0F));
    EditorConfiguration read;
    ASSERT_EQ(decodeConfiguration(b, read), ConfigurationCheck::Accepted);
    EXPECT_EQ(printerPortName(read), "LPT1");
    EXPECT_EQ(read.printerPort[4], '\0');
    EXPECT_EQ(read.colourMode, 0);
    for (size_t i = 0; i < 184; ++i)
        ASSERT_LT(read.colours[i], 16) << i;

    setPrinterPortName(read, "Printer");
    EXPECT_EQ(printerPortName(read), "Prin");
    // Byte 34 is the last of the port's five, so a long name must leave it zero: four characters
    // fit.
    const auto bytes = encodeConfiguration(read);
    EXPECT_EQ(bytes[34], 0);
}

TEST_F(ConfigurationTest, FileFolderIsTheRunningProgramsNotItsArgument)
{
    setEditorFileFolder("");
    char name[] = "C:\\ELSEWHERE\\LEDITOR.EXE";
    char* argv[] = {name, nullptr};
    // argv lives on this function's stack, so the global pointer has to be put back before the
    // test returns. The checks between are EXPECTs, which do not leave early when they fail.
    char** before = programArguments;
    programArguments = argv;
    const std::filesystem::path expected =
        std::filesystem::canonical(std::filesystem::path(LUMO_BINARY_DIR) / "tests" / "editor");
    EXPECT_EQ(programFolder(), expected.string() + "/");
    EXPECT_EQ(editorFilePath(".cfg"), expected.string() + "/LEditor.cfg");
    EXPECT_EQ(editorFilePath(".hlp"), expected.string() + "/LEditor.hlp");
    programArguments = before;
}

TEST_F(ConfigurationTest, SaveIntoAFolderThatIsAFileFails)
{
    folder.write("plain", "x");
    setEditorFileFolder(folder.file("plain"));
    EXPECT_FALSE(saveConfiguration());
}

TEST_F(ConfigurationTest, AFailedSaveLeavesTheEarlierFile)
{
    const int blocks = countBlockWrites([] { ASSERT_TRUE(saveConfiguration()); });
    // Makes the new record differ from the built-in bytes on disk, so any part of it reaching the
    // file would be noticed.
    editorConfiguration.tabWidth = 7;
    for (const WriteFault& fault : writeFaults(blocks)) {
        folder.write("LEditor.cfg", builtInBytes());
        planWriteFault(fault);
        EXPECT_FALSE(saveConfiguration()) << fault.label;
        EXPECT_EQ(stored(), builtInBytes()) << fault.label;
        // LEditor.cfg must be the only name left: a failed save may not leave a half-written file
        // beside it.
        EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"LEditor.cfg"})
            << fault.label;
    }
    dos::resetSafeFileFaults();
}

TEST_F(ConfigurationTest, ALinkAtTheFileIsReplacedAndItsTargetKept)
{
    expectLinksAtTheNameReplaced(configurationWriter(), folder.path());
}

TEST_F(ConfigurationTest, AFullDiskLeavesTheEarlierFile)
{
    WriterCase writer = configurationWriter();
    writer.earlier = builtInBytes();
    writer.diskBytes = 64 * 1024;
    writer.roomBytes = 0;
    editorConfiguration.tabWidth = 7;
    expectAFullDiskKeepsTheEarlierFile(writer);
    // The writer left the process-wide folder pointing at the full disk.
    setEditorFileFolder(folder.slashed());
}

TEST_F(ConfigurationTest, KitTakesTheOptionsThatAreItsOwn)
{
    editorConfiguration.tabWidth = 6;
    editorConfiguration.texture = 0;
    editorConfiguration.colours[0] = 3;
    applyConfigurationToKit();
    EXPECT_EQ(kitTabWidth, 6);
    EXPECT_FALSE(kitDisplayOptions.texture);
    // The record's flat colour bytes fill the kit's table with the last index running fastest:
    // colours[0] is [0][0][0] and colours[1] is [0][0][1].
    EXPECT_EQ(kitColours[0][0][0], 3);

    kitDisplayOptions.texture = true;
    kitColours[0][0][1] = 9;
    takeConfigurationFromKit();
    EXPECT_EQ(editorConfiguration.texture, 1);
    EXPECT_EQ(editorConfiguration.colours[1], 9);
    // The kit's colours and display options are global too and are put back for the tests that
    // follow.
    selectColourScheme(0);
    kitDisplayOptions = {};
}

} // namespace
