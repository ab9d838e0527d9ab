// Printing into the port's spool file with the margins, cancelling, the
// ports that are accepted, and the Printer Setup dialog.

#include <algorithm>
#include <filesystem>

#include "editor_fixture.h"
#include "platform/terminal/keys.h"
#include "tests/support/write_faults.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Drives the editor as a user would: a test puts text into a document with SETTEXT, queues the
// answers with keys, calls printDocument, then checks the screens seen and the bytes of the spool
// file. Keys are queued before the call, because questions and error boxes come up while it runs.
// spoolWriter wraps the same sequence for the shared checks on links and full disks. The setup
// dialog is driven by messages or keys, and its result is read from editorConfiguration, the same
// place from which printing takes its port and margins.
class PrintingTest : public EditorTest {
protected:
    // Printing `text` to Lpt1 from the folder it is given, as every
    // writer's test tries it, with `answers` for the questions it asks; the
    // editor starts at the first print.
    WriterCase spoolWriter(const std::string& text, std::vector<int> answers)
    {
        WriterCase writer;
        writer.name = "Lpt1.PRN";
        // Text and answers are captured by value because the lambda runs after spoolWriter has
        // returned. It also holds the fixture through `this`, so the writer must not outlive the
        // test.
        writer.write = [this, text, answers](const fs::path& folder) {
            const fs::path previous = fs::current_path();
            fs::current_path(folder);
            // Later calls find the editor running and only add another new document to it.
            if (!app && !start())
                return false;
            KitWindow* doc = newDocument(app);
            sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>(text.c_str()), 0);
            setPrinterPortName(editorConfiguration, "Lpt1");
            // Forgets the screens of earlier prints, or an old "Cannot" would make this print
            // count as failed.
            term.screensSeen.clear();
            for (int key : answers)
                keys({key});
            printDocument(doc);
            fs::current_path(previous);
            // The one word covers both failures, "Cannot open printer file" and "Cannot write the
            // printer file".
            return !term.sawOnScreen("Cannot");
        };
        // Stricter than the result of write: only the message for a failed write will do, not the
        // one for a file that could not be opened.
        writer.expectFailureSaid = [this] {
            EXPECT_TRUE(term.sawOnScreen("Cannot write the printer file"));
        };
        writer.earlier = "the earlier spool file";
        return writer;
    }
};

// One page of a spool file: its leading line feeds and its lines.
struct Page {
    // Counted only directly after a form feed, so it stays 0 for the first page.
    int leadingLineFeeds = 0;
    std::vector<std::string> lines;
};

// Splits a spool file at its form feeds; every line must end in exactly one CR LF.
std::vector<Page> readPages(const std::string& spool, bool& wellFormed)
{
    wellFormed = true;
    // There is a page before any form feed, so even an empty spool gives one page, without lines.
    std::vector<Page> pages(1);
    size_t i = 0;
    std::string line;
    while (i < spool.size()) {
        const char c = spool[i++];
        if (c == '\f') {
            // The unfinished line is not cleared, so its characters go on into the first line of
            // the next page.
            if (!line.empty())
                wellFormed = false; // a form feed in the middle of a line
            pages.emplace_back();
            // Takes the top margin's bare line feeds here, so that the branch for a bare line feed
            // below does not count them as errors.
            while (i < spool.size() && spool[i] == '\n') {
                ++pages.back().leadingLineFeeds;
                ++i;
            }
        } else if (c == '\r') {
            if (i >= spool.size() || spool[i] != '\n')
                wellFormed = false;
            // Steps over the line feed of the pair, which would otherwise be read as a bare one in
            // the next round.
            ++i;
            pages.back().lines.push_back(line);
            line.clear();
        } else if (c == '\n') {
            // A top margin on the first page would also end up here, since no form feed comes
            // before it.
            wellFormed = false; // a bare line feed outside the top margin
        } else {
            line += c;
        }
    }
    // Text after the last CR LF still becomes a line, and wellFormed is left as it is.
    if (!line.empty())
        pages.back().lines.push_back(line);
    return pages;
}

std::string sampleText()
{
    // 150 lines, every tenth longer than a printed line, no empty ones.
    std::string text;
    for (int i = 1; i <= 150; ++i) {
        std::string line = "SPHERE " + std::to_string(i);
        if (i % 10 == 0)
            line += " " + std::string(100, static_cast<char>('a' + i % 26));
        text += line + "\n";
    }
    return text;
}

TEST_F(PrintingTest, MarginsShapeEveryPage)
{
    ASSERT_TRUE(start());
    KitWindow* doc = newDocument(app);
    const std::string text = sampleText();
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>(text.c_str()), 0);
    // The counts below rest on these defaults: 70 - 6 gives 64 characters a line, and 55 - 3 gives
    // 52 lines on a page with a top margin.
    ASSERT_EQ(editorConfiguration.leftMargin, 6);
    ASSERT_EQ(editorConfiguration.rightMargin, 70);
    ASSERT_EQ(editorConfiguration.topMargin, 3);
    ASSERT_EQ(editorConfiguration.bottomMargin, 55);

    keys({'y'}); // Form Feed? yes
    printDocument(doc);
    EXPECT_TRUE(term.sawOnScreen("Form Feed?"));
    const std::string spool = folder.read("Lpt1.PRN");
    bool wellFormed = false;
    const std::vector<Page> pages = readPages(spool, wellFormed);
    EXPECT_TRUE(wellFormed) << "CR LF once each";
    // With fewer pages the loop below would have no full middle page to check. The 165 printed
    // lines fill pages of 55, 52, 52 and 6, and the final form feed opens a fifth, empty one.
    ASSERT_GE(pages.size(), 4u);

    EXPECT_EQ(pages[0].leadingLineFeeds, 0) << "no top margin on the first page";
    EXPECT_EQ(pages[0].lines.size(), 55u);
    for (size_t p = 1; p + 1 < pages.size(); ++p) {
        EXPECT_EQ(pages[p].leadingLineFeeds, 3) << "page " << p + 1;
        // Leaves out the last page with text, which may be partly filled; here it has 6 lines.
        if (p + 2 < pages.size()) {
            EXPECT_EQ(pages[p].lines.size(), 52u) << "page " << p + 1;
        }
    }
    EXPECT_TRUE(pages.back().lines.empty()) << "the requested form feed ends the output";

    // Every line: 6 blanks and at most 64 characters; together they are the text.
    std::string printed;
    for (const Page& page : pages)
        for (const std::string& line : page.lines) {
            // Must stop the test on failure, because line[6] is read below: six blanks and at
            // least one character are needed.
            ASSERT_GE(line.size(), 7u) << line;
            EXPECT_EQ(line.substr(0, 6), "      ") << line;
            EXPECT_LE(line.size() - 6, 64u) << line;
            EXPECT_NE(line[6], ' ') << line;
            printed += line.substr(6) + "\n";
        }
    std::string expected;
    // Folds the source text the way the printer should, every 64 characters without regard to
    // words. It relies on each line of the text ending in a line feed; without one, find would
    // give npos and end + 1 would wrap round to 0.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        for (size_t k = 0; k < line.size(); k += 64)
            expected += line.substr(k, 64) + "\n";
        start = end + 1;
    }
    EXPECT_EQ(printed, expected);
}

TEST_F(PrintingTest, CancelStopsThePrintAndStillOffersTheFormFeed)
{
    ASSERT_TRUE(start());
    KitWindow* doc = newDocument(app);
    const std::string text = sampleText();
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>(text.c_str()), 0);
    term.keysForPolls = 1;
    keys({ESC, 'n'});
    printDocument(doc);
    EXPECT_TRUE(term.sawOnScreen("Form Feed?"));
    const std::string spool = folder.read("Lpt1.PRN");
    // What was printed before the cancel stays in the file.
    EXPECT_FALSE(spool.empty());
    // The text has 3057 characters and a full print adds margins and carriage returns to them, so
    // a spool under half that length was cut short.
    EXPECT_LT(spool.size(), text.size() / 2);
    EXPECT_EQ(spool.find('\f'), std::string::npos) << "no form feed asked for";
}

TEST_F(PrintingTest, OnlyTheSevenPortsPrintAndOnlyIntoTheirSpoolFiles)
{
    ASSERT_TRUE(start());
    KitWindow* doc = newDocument(app);
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>("SPHERE"), 0);
    struct Case {
        const char* port;
        const char* spool;   // the file printed into, or null
        const char* message; // the error shown, or null
    };
    const Case cases[] = {
        {"LPT2", "Lpt2.PRN", nullptr},
        {"com4", "Com4.PRN", nullptr},
        {"Com1", "Com1.PRN", nullptr},
        {"", nullptr, "No printer selected"},
        {"Lpt9", nullptr, "Cannot open printer file"},
        {"Prn", nullptr, "Cannot open printer file"},
        {"../x", nullptr, "Cannot open printer file"},
        {"/tmp", nullptr, "Cannot open printer file"},
        {"|ls", nullptr, "Cannot open printer file"},
    };
    for (const Case& c : cases) {
        // Each spool file is removed again before the second count, so equal counts mean that the
        // print created nothing else in the folder.
        const auto before =
            std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
        setPrinterPortName(editorConfiguration, c.port);
        term.screensSeen.clear();
        // A refused port needs ENTER to close the error box, while a good one asks about the form
        // feed.
        keys({c.message ? static_cast<int>(ENTER) : 'n'});
        printDocument(doc);
        if (c.spool) {
            // The name has the port's own spelling, whatever case was set. The text has no line
            // end, so the file is just the 6 blanks of the margin and the word.
            EXPECT_EQ(folder.read(c.spool), "      SPHERE") << c.port;
            fs::remove(folder.path() / c.spool);
        } else {
            EXPECT_TRUE(term.sawOnScreen(c.message)) << c.port;
            EXPECT_TRUE(term.sawOnScreen("Error")) << c.port;
        }
        const auto after =
            std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator());
        EXPECT_EQ(after, before) << c.port << ": no other file";
    }
}

TEST_F(PrintingTest, ASpoolFileThatIsNoPlainFileIsNotOpened)
{
    fs::create_directory(folder.path() / "Lpt2.PRN");
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so a print
    // that simply opened it would hang instead of showing the message.
    ASSERT_EQ(::mkfifo((folder.path() / "Lpt3.PRN").c_str(), 0600), 0);
    ASSERT_TRUE(start());
    KitWindow* doc = newDocument(app);
    sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>("SPHERE"), 0);
    for (const char* port : {"Lpt2", "Lpt3"}) {
        setPrinterPortName(editorConfiguration, port);
        term.screensSeen.clear();
        keys({ENTER});
        printDocument(doc);
        EXPECT_TRUE(term.sawOnScreen("Cannot open printer file")) << port;
    }
    // The refusal must also leave the FIFO in place and not put a plain file there.
    EXPECT_TRUE(fs::is_fifo(folder.path() / "Lpt3.PRN"));
}

TEST_F(PrintingTest, ALinkAtTheSpoolFileIsReplacedAndItsTargetKept)
{
    WriterCase writer = spoolWriter("SPHERE", {'n'});
    writer.expectWritten = [](const fs::path& path) { EXPECT_EQ(fileBytes(path), "      SPHERE"); };
    expectLinksAtTheNameReplaced(writer, folder.path());
}

// The editor with a document whose spool file takes several blocks, and
// Lpt1 chosen.
class LongPrintTest : public PrintingTest {
protected:
    // Returns null when the editor does not start, since ASSERT macros work only in functions
    // returning void; the caller has to check.
    KitWindow* startWithALongDocument()
    {
        if (!start())
            return nullptr;
        KitWindow* doc = newDocument(app);
        for (int i = 0; i < 6; ++i)
            text += sampleText();
        sendWindowMessage(doc, SETTEXT, reinterpret_cast<long>(text.c_str()), 0);
        setPrinterPortName(editorConfiguration, "Lpt1");
        return doc;
    }
    std::string text;
};

TEST_F(LongPrintTest, AFailedWriteLeavesTheEarlierSpoolFile)
{
    KitWindow* doc = startWithALongDocument();
    ASSERT_TRUE(doc);
    // A print without faults comes first, because the list of faults is built from the number of
    // blocks it wrote.
    const int blocks = countBlockWrites([&] {
        keys({'n'});
        printDocument(doc);
    });
    // From three blocks on there is a write that is neither the first nor the last.
    ASSERT_GE(blocks, 3);
    for (const WriteFault& fault : writeFaults(blocks)) {
        folder.write("Lpt1.PRN", "the earlier spool file");
        // Listed after the earlier file is written, so the comparison below finds any partial or
        // temporary file that a failed print leaves behind.
        const auto before = folderNames(folder.path());
        // Planned only after the test has written its own file, so that the fault falls on the
        // print.
        planWriteFault(fault);
        term.screensSeen.clear();
        keys({'n', ENTER});
        printDocument(doc);
        EXPECT_TRUE(term.sawOnScreen("Cannot write the printer file")) << fault.label;
        EXPECT_EQ(folder.read("Lpt1.PRN"), "the earlier spool file") << fault.label;
        EXPECT_EQ(folderNames(folder.path()), before) << fault.label;
    }
}

TEST_F(LongPrintTest, PrintingOntoAFullDiskLeavesTheEarlierSpoolFile)
{
    std::string longText;
    for (int i = 0; i < 6; ++i)
        longText += sampleText();
    // No form feed at the end, and the message of the failure seen.
    WriterCase writer = spoolWriter(longText, {'n', ENTER});
    // Six samples make 18342 characters before margins, far more than this room, so the print
    // cannot fit.
    writer.roomBytes = 4096;
    expectAFullDiskKeepsTheEarlierFile(writer);
}

TEST_F(PrintingTest, PrinterPortNamesAreFoundIgnoringCase)
{
    EXPECT_STREQ(findPrinterPort("lpt1"), "Lpt1");
    EXPECT_STREQ(findPrinterPort("COM3"), "Com3");
    // The whole name has to match: neither the start of a port name nor one with a digit too many
    // is found.
    EXPECT_EQ(findPrinterPort("Lpt"), nullptr);
    EXPECT_EQ(findPrinterPort("Lpt10"), nullptr);
    EXPECT_EQ(findPrinterPort(""), nullptr);
    EXPECT_EQ(printerSpoolFile("Com2"), "Com2.PRN");
    int count = 0;
    // The array of names ends with a null pointer.
    for (const char* const* p = printerPortNames; *p; ++p)
        ++count;
    EXPECT_EQ(count, 7);
}

// The dialog runs without its modal loop here, so that a test can look at
// its controls and then press OK.
class PrintSetupTest : public EditorTest {
protected:
    KitWindow* dialog = nullptr;

    void openDialog()
    {
        ASSERT_TRUE(runDialogBox(app, &printSetupDialog, false, handlePrintSetupMessage));
        // Finds the dialog through the focus, which one of its controls must have received on
        // opening.
        dialog = kit::dialogOf(focusedWindow);
        ASSERT_TRUE(dialog);
    }
    KitWindow* spin(int command) { return findControlWindow(dialog, command, SPINBUTTON); }
    int selected(int command) { return sendWindowMessage(spin(command), LB_CURRENTSELECTION); }
    // The lists run downwards from their highest number, so callers pass the maximum less the
    // value: a left margin of 10 is entry 80 - 10 = 70.
    void select(int command, int index)
    {
        sendWindowMessage(spin(command), LB_SETSELECTION, index);
    }
};

TEST_F(PrintSetupTest, ListsShowTheConfigurationAndMapBack)
{
    ASSERT_TRUE(start());
    openDialog();
    EXPECT_EQ(dialog->title, "Printer Setup");
    EXPECT_EQ(dialog->rect.width(), 32);
    EXPECT_EQ(dialog->rect.height(), 17);
    KitWindow* combo = findControlWindow(dialog, ID_PRINTERPORT, COMBOBOX);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->text, "Lpt1");
    EXPECT_EQ(combo->items,
              (std::vector<std::string>{"Lpt1", "Lpt2", "Lpt3", "Com1", "Com2", "Com3", "Com4"}));
    struct Margin {
        int command;
        size_t entries;
        int configured;
    };
    // The entries include 0, hence 81 for 80 to 0 and 67 for 66 to 0.
    for (const Margin m : {Margin{ID_LEFTMARGIN, 81, 6}, Margin{ID_RIGHTMARGIN, 81, 70},
                           Margin{ID_TOPMARGIN, 67, 3}, Margin{ID_BOTTOMMARGIN, 67, 55}}) {
        ASSERT_TRUE(spin(m.command)) << m.command;
        const std::vector<std::string>& items = spin(m.command)->items;
        ASSERT_EQ(items.size(), m.entries) << m.command;
        EXPECT_EQ(items.front(), m.entries == 81 ? " 80" : " 66");
        EXPECT_EQ(items.back(), "  0");
        // Compares the number shown, not the index: for the bottom margin, entry 66 - 55 = 11
        // reads " 55". stoi skips the leading blank.
        EXPECT_EQ(std::stoi(items[static_cast<size_t>(selected(m.command))]), m.configured)
            << m.command;
    }

    // Blanks around the name and its case are ignored, and the configuration gets the port's own
    // spelling, "Com2".
    putDialogItemText(dialog, ID_PRINTERPORT, " com2 ");
    select(ID_LEFTMARGIN, 80 - 10);
    // The right and bottom margins at their highest and the top margin at 0 are all still
    // accepted.
    select(ID_RIGHTMARGIN, 0);
    select(ID_TOPMARGIN, 66 - 0);
    select(ID_BOTTOMMARGIN, 66 - 66);
    sendWindowMessage(dialog, COMMAND, ID_OK, 0);
    EXPECT_TRUE(dialog->closed || dialog->dialogEnded);
    EXPECT_EQ(printerPortName(editorConfiguration), "Com2");
    EXPECT_EQ(editorConfiguration.leftMargin, 10);
    EXPECT_EQ(editorConfiguration.rightMargin, 80);
    EXPECT_EQ(editorConfiguration.topMargin, 0);
    EXPECT_EQ(editorConfiguration.bottomMargin, 66);
}

TEST_F(PrintSetupTest, CrossedMarginsAndUnknownPortsAreRefusedAndCancelKeepsAll)
{
    ASSERT_TRUE(start());
    const EditorConfiguration before = editorConfiguration;
    struct Case {
        const char* what;
        const char* port;
        int left, right, top, bottom;
        const char* message;
    };
    // Equal margins are refused as well as crossed ones: 70 and 70 would leave no column to print
    // in. Each row breaks one rule only, so its message shows which check refused it.
    const Case cases[] = {
        {"left at right", "Lpt1", 70, 70, 3, 55, "left margin must be less"},
        {"left past right", "Lpt1", 75, 20, 3, 55, "left margin must be less"},
        {"top past bottom", "Lpt1", 6, 70, 60, 10, "top margin must be less"},
        {"unknown port", "Lpt4", 6, 70, 3, 55, "no printer port"},
        {"a path for a port", "../Lpt1", 6, 70, 3, 55, "no printer port"},
    };
    for (const Case& c : cases) {
        openDialog();
        putDialogItemText(dialog, ID_PRINTERPORT, c.port);
        select(ID_LEFTMARGIN, 80 - c.left);
        select(ID_RIGHTMARGIN, 80 - c.right);
        select(ID_TOPMARGIN, 66 - c.top);
        select(ID_BOTTOMMARGIN, 66 - c.bottom);
        term.screensSeen.clear();
        // Queued before OK is sent, because the message box opens while that command is handled
        // and waits for a key.
        keys({ENTER});
        sendWindowMessage(dialog, COMMAND, ID_OK, 0);
        EXPECT_TRUE(term.sawOnScreen(c.message)) << c.what;
        EXPECT_FALSE(dialog->dialogEnded) << c.what << ": the dialog stays to be put right";
        EXPECT_EQ(editorConfiguration, before) << c.what;
        sendWindowMessage(dialog, COMMAND, ID_CANCEL, 0);
        EXPECT_EQ(editorConfiguration, before) << c.what;
        // Lets the editor work through the cancel before the next round opens a new dialog.
        ASSERT_TRUE(run());
    }
}

// An empty port, unlike an unknown one, passes the dialog's OK and is reported only when something
// is printed.
TEST_F(PrintSetupTest, AnEmptyPortIsKeptAndReportedWhenPrinting)
{
    ASSERT_TRUE(start());
    openDialog();
    putDialogItemText(dialog, ID_PRINTERPORT, "");
    sendWindowMessage(dialog, COMMAND, ID_OK, 0);
    EXPECT_EQ(printerPortName(editorConfiguration), "");
    ASSERT_TRUE(run());
    KitWindow* doc = newDocument(app);
    keys({ENTER});
    printDocument(doc);
    EXPECT_TRUE(term.sawOnScreen("No printer selected"));
}

TEST_F(PrintSetupTest, TheDialogWorksFromTheKeyboard)
{
    ASSERT_TRUE(start());
    // File, Printer setup; the port field first: a new name; then the spins.
    keys({ALT_F, 'r', SHIFT_END});
    term.typeText("com3");
    // Each '+' or '-' changes the number by one: left 6 to 8, right 70 to 69, top 3 to 4 and
    // bottom 55 to 53. TAB goes through the fields in that order, and ALT_O presses OK.
    keys({TAB, '+', '+', TAB, '-', TAB, '+', TAB, '-', '-', ALT_O});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Printer Setup"));
    EXPECT_TRUE(term.sawOnScreen("Margins"));
    EXPECT_EQ(printerPortName(editorConfiguration), "Com3");
    EXPECT_EQ(editorConfiguration.leftMargin, 8);
    EXPECT_EQ(editorConfiguration.rightMargin, 69);
    EXPECT_EQ(editorConfiguration.topMargin, 4);
    EXPECT_EQ(editorConfiguration.bottomMargin, 53);
}

} // namespace
