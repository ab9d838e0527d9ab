// The help file reader on files written by the test encoder: lookup, the
// decoded texts, topic ends, links, and damaged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "editor/config_file.h"
#include "editor/help_file.h"
#include "editor/help_window.h"
#include "help_encoder.h"
#include "tests/support/temp_folder.h"

namespace {

// Topics 0, 1 and 2 are linked in a chain by previous and next, while topic 3 stands alone with -1
// for both. The encoder writes the line count and width as given here and does not measure the
// text.
std::vector<TopicToEncode> sampleTopics()
{
    return {
        {"LEditor", "Lumo Editor", "The editor for world files.\r\nIt prints, too.\n", -1, 1, 2,
         28},
        {"ID_OPEN", "", "Open a file.\n\nPick it in the list.\n", 0, 2, 3, 20},
        {"EDITORDOC", "Documents", "Type the scene.\nSPHERE <1 2 3> is not a topic end.\n", 1, -1,
         2, 36},
        {"PRINT?", "", "Any command that starts with PRINT and one more.", -1, -1, 1, 48},
    };
}

// A refused file is recorded as a test failure with the reader's reason, yet the caller still gets
// a HelpFile: a one-topic file encoded on the spot, since the return type has no empty state.
HelpFile parsed(const EncodedHelp& e)
{
    std::string error;
    auto h = HelpFile::parse(e.bytes, &error);
    EXPECT_TRUE(h.has_value()) << error;
    return h ? *h : *HelpFile::parse(HelpEncoder::encode({{"x", "", "x\n"}}).bytes);
}

// A "?" stands for exactly one character, in the request or in the topic name: "id_op?n" finds
// ID_OPEN and "PRINTX" finds "PRINT?", but "PRINT" is too short and "printsetup" too long. Nine
// question marks find EDITORDOC, the one name of nine characters. Tildes are dropped before
// comparing, so "~" is left empty and finds nothing.
TEST(HelpFileTest, TopicsAreFoundIgnoringCaseWithTheQuestionMarkAndTildeRules)
{
    const HelpFile h = parsed(HelpEncoder::encode(sampleTopics()));
    ASSERT_EQ(h.topics().size(), 4u);
    struct Case {
        const char* requested;
        int expected;
    };
    const Case cases[] = {
        {"LEditor", 0}, {"leditor", 0},     {"LEDITOR", 0}, {"~LEditor", 0},  {"L~Edi~tor", 0},
        {"ID_OPEN", 1}, {"id_op?n", 1},     {"ID_OPE", -1}, {"ID_OPENX", -1}, {"EditorDoc", 2},
        {"PRINTX", 3},  {"printsetup", -1}, {"PRINT", -1},  {"?????????", 2}, {"", -1},
        {"~", -1},      {"ID_O~PEN~", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.findTopic(c.requested), c.expected) << c.requested;
}

TEST(HelpFileTest, TextsDecodeLineByLineAndEndAtTheNextTopic)
{
    const std::vector<TopicToEncode> topics = sampleTopics();
    const HelpFile h = parsed(HelpEncoder::encode(topics));
    // The CR LF inside this text comes back as a plain LF, and the line end before the next
    // topic's heading is not part of the text.
    EXPECT_EQ(h.topicText(0), "The editor for world files.\nIt prints, too.");
    EXPECT_EQ(h.topicText(1), "Open a file.\n\nPick it in the list.");
    // A "<" inside a line ends nothing; the last text has no final line end.
    EXPECT_EQ(h.topicText(2), "Type the scene.\nSPHERE <1 2 3> is not a topic end.");
    // This text has no line end of its own, so the encoder closes the stream with "\n<>\n";
    // decoding stops there, ahead of the padding bits in the last byte.
    EXPECT_EQ(h.topicText(3), "Any command that starts with PRINT and one more.");
    // An index just past the last topic, or below zero, gives an empty text.
    EXPECT_EQ(h.topicText(4), "");
    EXPECT_EQ(h.topicText(-1), "");
}

TEST(HelpFileTest, IndexFieldsAndLinksAreRead)
{
    const HelpFile h = parsed(HelpEncoder::encode(sampleTopics()));
    const HelpTopic& t = h.topics()[1];
    EXPECT_EQ(t.name, "ID_OPEN");
    EXPECT_EQ(t.secondText, "");
    EXPECT_EQ(t.lines, 3);
    EXPECT_EQ(t.width, 20);
    EXPECT_EQ(t.previous, 0);
    EXPECT_EQ(t.next, 2);
    EXPECT_EQ(h.topics()[0].secondText, "Lumo Editor");
    // Following next from the first topic visits the chain and stops.
    std::vector<int> visited;
    // The limit of ten ends the loop even if the links were read as a circle. Here it runs 0, 1, 2
    // and stops at -1, never reaching topic 3.
    for (int i = 0; i >= 0 && visited.size() < 10; i = h.topics()[static_cast<size_t>(i)].next)
        visited.push_back(i);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
}

TEST(HelpFileTest, TopicsStartAtEveryBitPosition)
{
    // Texts of different lengths put the starts at many bit positions, 8 included.
    std::vector<TopicToEncode> topics;
    // Lengths repeat every 7 topics and letters every 5, so a pair would first recur after 35. All
    // 24 texts therefore differ, and a text read from the wrong topic shows up.
    for (int i = 0; i < 24; ++i)
        topics.push_back({"T" + std::to_string(i), "",
                          std::string(static_cast<size_t>(i % 7 + 1), 'a' + i % 5) + "\n"});
    const EncodedHelp e = HelpEncoder::encode(topics);
    const HelpFile h = parsed(e);
    std::set<int> positions;
    for (size_t i = 0; i < topics.size(); ++i) {
        // The encoder notes a start after writing the heading, so the value runs from 1 to 8; 8
        // means the byte is used up and the text begins in the next one.
        positions.insert(h.topics()[i].bitsUsed);
        EXPECT_EQ(h.topicText(static_cast<int>(i)) + "\n", topics[i].text) << i;
    }
    EXPECT_GE(positions.size(), 5u);
}

TEST(HelpFileTest, DamagedFilesAreRefused)
{
    const EncodedHelp good = HelpEncoder::encode(sampleTopics());
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // An entry starts with its 16-bit name length, then the name and a zero byte: for ID_OPEN the
    // zero is at entry1 + 2 + 7. In the fixed fields the text's byte offset is at 0, its bit
    // position at 4, previous at 10 and next at 12.
    const size_t entry1 = good.topicEntries[1], fixed1 = good.topicFixedFields[1];
    // Nodes are numbered from 256, after the 256 characters, so this is the first code that names
    // no node.
    const int codes = static_cast<int>(256 + good.nodeCount);
    // In the header, offset 2 holds 256 plus the node count and offset 4 the root's code; the
    // first node's two children follow at 6 and 8. For the links, 4 is one past the last topic and
    // -2 is below the -1 that means none.
    const Case cases[] = {
        {"too short", [](std::string& b) { b.resize(9); }},
        {"no nodes", [](std::string& b) { HelpEncoder::set16(b, 2, 256); }},
        {"more nodes than bytes", [](std::string& b) { HelpEncoder::set16(b, 2, 30000); }},
        {"negative node count", [](std::string& b) { HelpEncoder::set16(b, 2, -5); }},
        {"root is a character", [](std::string& b) { HelpEncoder::set16(b, 4, 'a'); }},
        {"root past the nodes", [codes](std::string& b) { HelpEncoder::set16(b, 4, codes); }},
        {"node names a missing node",
         [codes](std::string& b) { HelpEncoder::set16(b, 6, codes + 3); }},
        {"node names a negative code", [](std::string& b) { HelpEncoder::set16(b, 8, -1); }},
        {"index offset past the file",
         [](std::string& b) { HelpEncoder::set32(b, b.size() - 4, 0x7FFFFFF0); }},
        {"index offset in the header",
         [](std::string& b) { HelpEncoder::set32(b, b.size() - 4, 3); }},
        {"index in the trailer",
         [](std::string& b) {
             // The last four bytes hold the index offset itself, so size - 3 points inside them.
             HelpEncoder::set32(b, b.size() - 4, static_cast<uint32_t>(b.size() - 3));
         }},
        {"count past the index",
         [&](std::string& b) { HelpEncoder::set16(b, good.indexOffset, 200); }},
        {"negative count", [&](std::string& b) { HelpEncoder::set16(b, good.indexOffset, -1); }},
        {"name runs past the file", [&](std::string& b) { HelpEncoder::set16(b, entry1, 30000); }},
        {"negative name length", [&](std::string& b) { HelpEncoder::set16(b, entry1, -2); }},
        {"name not terminated", [&](std::string& b) { b[entry1 + 2 + 7] = 'X'; }},
        {"text past the stream",
         [&](std::string& b) {
             // The coded texts end where the index begins, so an offset beyond that lies outside
             // them.
             HelpEncoder::set32(b, fixed1, static_cast<uint32_t>(good.indexOffset + 1));
         }},
        {"text in the tree", [&](std::string& b) { HelpEncoder::set32(b, fixed1, 2); }},
        {"bit position 9", [&](std::string& b) { HelpEncoder::set16(b, fixed1 + 4, 9); }},
        {"negative bit position", [&](std::string& b) { HelpEncoder::set16(b, fixed1 + 4, -1); }},
        {"previous topic missing", [&](std::string& b) { HelpEncoder::set16(b, fixed1 + 10, 4); }},
        {"next topic negative", [&](std::string& b) { HelpEncoder::set16(b, fixed1 + 12, -2); }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so a refusal can only come from its own change.
        std::string b = good.bytes;
        c.damage(b);
        std::string error;
        EXPECT_FALSE(HelpFile::parse(b, &error).has_value()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Every cut and every byte changed to a few values: the reader either refuses
// the file or gives texts no longer than the stream allows, and never reads
// outside it (the sanitizer build watches).
TEST(HelpFileTest, AnyDamageIsRefusedOrReadSafely)
{
    const EncodedHelp good = HelpEncoder::encode(sampleTopics());
    const auto exercise = [](const std::string& b, const std::string& what) {
        const auto h = HelpFile::parse(b);
        if (!h)
            return;
        // Each decoded character uses up at least one bit, so no text can have more characters
        // than the file has bits.
        for (size_t i = 0; i < h->topics().size(); ++i)
            EXPECT_LE(h->topicText(static_cast<int>(i)).size(), b.size() * 8) << what;
        // The result does not matter; the call makes the lookup go over names that may be damaged.
        h->findTopic("ID_OPEN");
    };
    for (size_t n = 0; n < good.bytes.size(); ++n)
        exercise(good.bytes.substr(0, n), "cut at " + std::to_string(n));
    for (size_t at = 0; at < good.bytes.size(); ++at)
        for (const char v : {'\0', '\x01', '\x7F', '\x80', '\xFF'}) {
            // The new value may equal the old byte, which leaves the file whole; exercise accepts
            // that as well.
            std::string b = good.bytes;
            b[at] = v;
            exercise(b, "byte " + std::to_string(at) + " = " +
                            std::to_string(static_cast<uint8_t>(v)));
        }
}

TEST(HelpFileTest, ATreeThatLoopsStillEndsWithTheStream)
{
    EncodedHelp e = HelpEncoder::encode(sampleTopics());
    // Every node's children point back at the root: no character ever comes out.
    for (size_t k = 0; k < e.nodeCount; ++k) {
        // Code 256 is the first node, so either bit leads back to it. The codes are all valid, so
        // the file is accepted, and only running out of bits can end the decoding.
        HelpEncoder::set16(e.bytes, 6 + 4 * k, 256);
        HelpEncoder::set16(e.bytes, 8 + 4 * k, 256);
    }
    HelpEncoder::set16(e.bytes, 4, 256);
    const auto h = HelpFile::parse(e.bytes);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->topicText(0), "");
}

} // namespace

// The help file beside the program: a whole file is loaded; none, a folder
// and a file whose reading fails (here at its first byte) give no help.
TEST(HelpFileTest, OnlyAFileReadToItsEndIsLoaded)
{
    TempFolder folder;
    // loadHelpFile looks in this folder and adds ".hlp" to the name it is given.
    setEditorFileFolder(folder.slashed());
    folder.write("LEditor.hlp", HelpEncoder::encode(sampleTopics()).bytes);
    EXPECT_TRUE(loadHelpFile("LEditor"));

    // The steps reuse one file name, so each must remove its entry before the next can create
    // another kind.
    std::filesystem::remove(folder.file("LEditor.hlp"));
    EXPECT_FALSE(loadHelpFile("LEditor")) << "no file";
    std::filesystem::create_directory(folder.file("LEditor.hlp"));
    EXPECT_FALSE(loadHelpFile("LEditor")) << "a folder";
    std::filesystem::remove(folder.file("LEditor.hlp"));
    // On Linux this opens like a file, but reading at offset 0 fails because nothing is mapped at
    // that address.
    std::filesystem::create_symlink("/proc/self/mem", folder.file("LEditor.hlp"));
    EXPECT_FALSE(loadHelpFile("LEditor")) << "a read error";
    // The folder and the loaded help outlive this test, so both are reset for the tests that run
    // after it in the same process.
    setEditorFileFolder("");
    useHelpFile(std::nullopt);
}
