// Document windows: the cascade, files from the command line, the Open
// dialog, loading and saving DOS text, failed saves, closing and deleting.

#include <filesystem>
#include <unistd.h>

#include "editor_fixture.h"
#include "platform/core/dos_file.h"
#include "platform/terminal/keys.h"
#include "tests/support/write_faults.h"

namespace {

namespace fs = std::filesystem;

using DocumentTest = EditorTest;

// Each document opens four columns right of and two rows below the one before, so a row r goes
// with column 2r - 2: row 18 gives column 34. After nine places the tenth document is back at (2,
// 2).
TEST_F(DocumentTest, NewWindowsCascadeAndAnyCloseStartsAgain)
{
    term.setSize(100, 45); // a desktop that holds every place of the cascade whole
    ASSERT_TRUE(start());
    struct Step {
        int column;
        int row;
    };
    // 2, 4, ..., 18, then 20 becomes 2.
    const Step expected[] = {{2, 2},   {6, 4},   {10, 6},  {14, 8}, {18, 10}, {22, 12},
                             {26, 14}, {30, 16}, {34, 18}, {2, 2},  {6, 4}};
    std::vector<KitWindow*> opened;
    for (size_t i = 0; i < std::size(expected); ++i) {
        KitWindow* w = newDocument(app);
        ASSERT_TRUE(w);
        opened.push_back(w);
        EXPECT_EQ(placeOf(w), std::make_pair(expected[i].column, expected[i].row))
            << "document " << i + 1;
        EXPECT_EQ(w->rect.width(), 60);
        EXPECT_EQ(w->rect.height(), 20);
        // Requires all bits of the mask to be set and leaves any others open.
        EXPECT_EQ(w->attributes & 0x6637, 0x6637);
        EXPECT_EQ(w->title, "Untitled");
        EXPECT_EQ(lastDocumentWindow, w);
        EXPECT_EQ(focusedWindow, w);
    }
    // Closing any document (here one from the middle) resets the cascade.
    ASSERT_EQ(sendWindowMessage(opened[4], CLOSE_WINDOW), 1);
    EXPECT_EQ(documentCascade, 0);
    // Back at the first place although ten other documents are still open.
    EXPECT_EQ(placeOf(newDocument(app)), std::make_pair(2, 2));
}

TEST_F(DocumentTest, CommandLineOpensEveryMatchingFileInOrder)
{
    // Names in mixed case, so that matching and sorting have to ignore it: a plain byte order
    // would put B.WLD before a.Wld. The text file, the hidden file and the folder dir.wld must not
    // come out of the pattern.
    for (const char* name : {"c.wld", "B.WLD", "a.Wld", "note.txt", ".hidden.wld"})
        folder.write(name, std::string(name) + "\r\n");
    fs::create_directory(folder.path() / "dir.wld");
    fs::create_directory(folder.path() / "sub");
    folder.write("sub/deep.wld", "DEEP\r\n");
    // Matches are sorted within one pattern, while the arguments keep their own order. The second
    // uses a backslash and the wrong case, and its window still takes the name as the disk spells
    // it, deep.wld.
    ASSERT_TRUE(start({"*.WLD", "sub\\DEEP.WLD", "missing*.wld", "nothing.wld"}));
    const std::vector<KitWindow*> docs = documents();
    std::vector<std::string> titles, paths;
    for (KitWindow* d : docs) {
        titles.push_back(d->title);
        paths.push_back(*documentPath(d));
    }
    // A single name that names no file is a new document of that name; a
    // pattern with wildcards that matches nothing opens nothing.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"a.Wld", "B.WLD", "c.wld", "deep.wld", "nothing.wld"}));
    EXPECT_EQ(paths[0], path("a.Wld")) << "stored with its full path";
    EXPECT_EQ(paths[3], path("sub/deep.wld"));
    EXPECT_EQ(paths[4], path("nothing.wld"));
    EXPECT_EQ(docs[3]->text, "DEEP\n");
    EXPECT_EQ(docs[4]->text, "");
    EXPECT_FALSE(docs[4]->textChanged);
    EXPECT_FALSE(folder.exists("nothing.wld")) << "nothing is written before Save";
    EXPECT_FALSE(screen().find("Error") != std::string::npos) << "no match is not an error";
}

TEST_F(DocumentTest, OpeningAnOpenFileAgainFocusesItsWindow)
{
    folder.write("a.wld", "A\r\n");
    folder.write("b.wld", "B\r\n");
    ASSERT_TRUE(start({path("a.wld")}));
    KitWindow* first = documents().at(0);
    // Takes the focus away from the first window, so finding it focused later proves that the Open
    // dialog brought it back.
    newDocument(app);
    ASSERT_NE(focusedWindow, first);

    // The same file by its bare name, in other case: the first window.
    keys({ALT_F, 'o', SHIFT_END});
    term.typeText("A.WLD\n");
    ASSERT_TRUE(run());
    // The file's own window and the new document: opening the file again added none.
    EXPECT_EQ(documents().size(), 2u);
    EXPECT_EQ(focusedWindow, first);

    // A minimised window comes back when chosen again.
    sendWindowMessage(first, MINIMIZE);
    // Moves the focus away again, so that the restored window has to win it back.
    newDocument(app);
    keys({ALT_F, 'o', SHIFT_END});
    term.typeText("a.wld\n");
    ASSERT_TRUE(run());
    EXPECT_EQ(focusedWindow, first);
    EXPECT_EQ(first->condition, WindowCondition::Normal);

    // Another file opens its own window.
    keys({ALT_F, 'o', SHIFT_END});
    term.typeText("b.wld\n");
    ASSERT_TRUE(run());
    // The first file, two new documents and b.wld.
    ASSERT_EQ(documents().size(), 4u);
    EXPECT_EQ(focusedWindow->title, "b.wld");
    EXPECT_EQ(focusedWindow->text, "B\n");
}

TEST_F(DocumentTest, AFileNamedUntitledIsAFileAndOthersAreNot)
{
    // The file has the very title that new documents get, so the title cannot tell the two apart.
    // Whether documentPath gives a path is what does.
    folder.write("Untitled", "named\r\n");
    ASSERT_TRUE(start({"Untitled"}));
    KitWindow* named = documents().at(0);
    ASSERT_TRUE(documentPath(named));
    EXPECT_EQ(named->text, "named\n");
    KitWindow* fresh = newDocument(app);
    EXPECT_FALSE(documentPath(fresh));
    EXPECT_EQ(fresh->title, "Untitled");

    // Delete on a new document does nothing, asks nothing.
    deleteDocumentFile(fresh);
    EXPECT_FALSE(fresh->closed);
    // Delete on the named one asks with its base name and removes the file.
    keys({'y'});
    term.screensSeen.clear();
    // The delete command goes to the application and acts on the focused document, which at this
    // point would otherwise be the new one.
    sendWindowMessage(named, SETFOCUS, 1);
    sendWindowMessage(app, COMMAND, ID_DELETEFILE);
    EXPECT_TRUE(term.sawOnScreen("Delete Untitled?"));
    EXPECT_FALSE(folder.exists("Untitled"));
    // Deleting the file closed its window too; only the new document is left.
    EXPECT_EQ(documents().size(), 1u);
}

TEST_F(DocumentTest, DeleteAsksAndNoKeepsTheFile)
{
    folder.write("gone.wld", "x\r\n");
    ASSERT_TRUE(start({"gone.wld"}));
    // The keys only wait in a queue until run() works through them: the menu, its delete entry,
    // then the answer to the question.
    keys({ALT_F, 'e', 'n'});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Delete gone.wld?"));
    EXPECT_TRUE(folder.exists("gone.wld"));
    keys({ALT_F, 'e', 'y'});
    ASSERT_TRUE(run());
    EXPECT_FALSE(folder.exists("gone.wld"));
    EXPECT_TRUE(documents().empty());
}

TEST_F(DocumentTest, DosTextLoadsWithoutCarriageReturnsAndSavesBackByteForByte)
{
    // A blank line, a tab and a last line without a line end: each must survive loading and
    // saving, and no line end may be added after END.
    const std::string dosText = "SPHERE 1 2 3\r\n\r\nBOX 0 0 0\r\n\tCOLOUR 255 0 0\r\nEND";
    folder.write("plain.wld", dosText);
    // The literal is split after \x1a because the "af" of "after" are hexadecimal digits and would
    // otherwise be read as part of the escape.
    folder.write("ended.wld", "A\r\nB\r\n\x1a"
                              "after the end\r\n");
    ASSERT_TRUE(start({"plain.wld", "ended.wld"}));
    KitWindow* plain = documents().at(0);
    KitWindow* ended = documents().at(1);
    ASSERT_EQ(ended->title, "ended.wld");
    EXPECT_EQ(plain->text, "SPHERE 1 2 3\n\nBOX 0 0 0\n\tCOLOUR 255 0 0\nEND");
    EXPECT_EQ(ended->text, "A\nB\n");
    EXPECT_FALSE(plain->textChanged);

    ASSERT_TRUE(saveDocument(plain, false));
    EXPECT_EQ(folder.read("plain.wld"), dosText);
    ASSERT_TRUE(saveDocument(ended, false));
    EXPECT_EQ(folder.read("ended.wld"), "A\r\nB\r\n") << "what followed Ctrl-Z is not text";
}

TEST_F(DocumentTest, SavingKeepsTheLineEndsTheFileHadWhenRead)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string unchanged; // saved as read
        std::string saved;     // after typing "#" and Enter at the start
    };
    // Each file is saved twice, once as read and once with a line typed in front. In lf-first.wld
    // the first end is a bare LF, so the CR before the second LF is lost even when nothing was
    // typed; in crlf-first.wld the bare LF gains one.
    const Case cases[] = {
        {"lf.wld", "SPHERE 1 2 3\nBOX 0 0 0\n", "SPHERE 1 2 3\nBOX 0 0 0\n",
         "#\nSPHERE 1 2 3\nBOX 0 0 0\n"},
        {"lf-open.wld", "A\nB", "A\nB", "#\nA\nB"},
        {"crlf.wld", "A\r\nB\r\n", "A\r\nB\r\n", "#\r\nA\r\nB\r\n"},
        // The first line end decides for the whole file.
        {"lf-first.wld", "A\nB\r\nC\n", "A\nB\nC\n", "#\nA\nB\nC\n"},
        {"crlf-first.wld", "A\r\nB\nC", "A\r\nB\r\nC", "#\r\nA\r\nB\r\nC"},
        {"blank-lf.wld", "\n\nA\n", "\n\nA\n", "#\n\n\nA\n"},
        // Without a line end it is DOS text.
        {"one.wld", "ONE", "ONE", "#\r\nONE"},
        {"empty.wld", "", "", "#\r\n"},
        {"ended-lf.wld", "A\nB\n\x1arest", "A\nB\n", "#\nA\nB\n"},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        folder.write(c.name, c.bytes);
        names.push_back(c.name);
    }
    ASSERT_TRUE(start(names));
    const std::vector<KitWindow*> docs = documents();
    // Later steps pair docs[i] with cases[i], which holds only if every file opened and in the
    // order given.
    ASSERT_EQ(docs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(docs[i]->title, c.name);
        ASSERT_TRUE(saveDocument(docs[i], false)) << c.name;
        EXPECT_EQ(folder.read(c.name), c.unchanged) << c.name;
        // Typing goes to the focused window, and Ctrl+Home puts the cursor before the first
        // character, where the "#" is expected.
        sendWindowMessage(docs[i], SETFOCUS, 1);
        keys({CTRL_HOME});
        term.typeText("#\n");
        ASSERT_TRUE(run());
        ASSERT_TRUE(saveDocument(docs[i], false)) << c.name;
        EXPECT_EQ(folder.read(c.name), c.saved) << c.name;
    }

    // Save as keeps the document's line ends; a new document has DOS ones.
    sendWindowMessage(docs[0], SETFOCUS, 1);
    keys({ALT_F, 'a', SHIFT_END});
    term.typeText("copy.wld\n");
    ASSERT_TRUE(run());
    // The source had LF ends, so the copy has them as well, including the one typed after "#".
    EXPECT_EQ(folder.read("copy.wld"), cases[0].saved);
    newDocument(app);
    term.typeText("SPHERE\nBOX");
    keys({ALT_F, 's', SHIFT_END});
    term.typeText("fresh.wld\n");
    ASSERT_TRUE(run());
    EXPECT_EQ(folder.read("fresh.wld"), "SPHERE\r\nBOX");
}

TEST_F(DocumentTest, ASingleNameThatNamesNoFileOpensANewDocumentThatSaveWritesThere)
{
    fs::create_directory(folder.path() / "Sub");
    folder.write(".hidden", "H\n");
    folder.write("other.txt", "x\r\n");
    keys({ENTER, ENTER}); // the error boxes of a name in a missing folder and of a folder
    // Seven arguments give three documents. The pattern matches nothing, the second NEW.WLD finds
    // the window already open, and gone/X.WLD and Sub each end in an error box. The keys that
    // dismiss those boxes had to be queued beforehand, as the boxes appear during start().
    ASSERT_TRUE(start(
        {"NEW.WLD", "sub\\LATER.WLD", "none*.wld", "NEW.WLD", "gone/X.WLD", ".hidden", "Sub"}));
    EXPECT_TRUE(term.sawOnScreen("No such file as"));
    EXPECT_TRUE(term.sawOnScreen("Is a directory")) << "a folder named opens no document";
    const std::vector<KitWindow*> docs = documents();
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[0]->title, "NEW.WLD");
    EXPECT_EQ(*documentPath(docs[0]), path("NEW.WLD"));
    EXPECT_EQ(docs[0]->text, "");
    EXPECT_EQ(docs[1]->title, "LATER.WLD");
    EXPECT_EQ(*documentPath(docs[1]), path("Sub/LATER.WLD")) << "the folder found ignoring case";
    EXPECT_EQ(docs[2]->title, ".hidden") << "a hidden file named on its own is opened";
    EXPECT_EQ(docs[2]->text, "H\n");
    EXPECT_FALSE(folder.exists("NEW.WLD"));
    EXPECT_FALSE(folder.exists("gone"));

    // Save writes the new document where it was named, without asking, as
    // DOS text.
    sendWindowMessage(docs[0], SETFOCUS, 1);
    term.typeText("SPHERE 0 0 0 1\n");
    keys({ALT_F, 's'});
    ASSERT_TRUE(run());
    EXPECT_EQ(folder.read("NEW.WLD"), "SPHERE 0 0 0 1\r\n");
    // A successful save clears the changed mark.
    EXPECT_FALSE(docs[0]->textChanged);
    EXPECT_FALSE(folder.exists("Sub/LATER.WLD")) << "an unsaved new document writes nothing";
}

TEST_F(DocumentTest, LargeDocumentsLoadWhole)
{
    std::string big;
    // Every line carries its own number, so a piece lost, repeated or out of order on the way
    // makes the final comparison fail.
    for (int i = 0; big.size() < 300000; ++i)
        big += "SPHERE " + std::to_string(i) + " 0 0\r\n";
    folder.write("big.wld", big);
    ASSERT_TRUE(start({"big.wld"}));
    KitWindow* d = documents().at(0);
    // Loading drops one CR per line and nothing else, so the window's text is shorter by exactly
    // the number of CRs.
    EXPECT_EQ(d->text.size(), big.size() - std::count(big.begin(), big.end(), '\r'));
    ASSERT_TRUE(saveDocument(d, false));
    EXPECT_EQ(folder.read("big.wld"), big);
}

TEST_F(DocumentTest, FilesThatCannotBeEditedOpenNoWindow)
{
    // Eleven bytes counted by hand, since the NUL after SPHERE would end the string early.
    folder.write("nul.wld", std::string("SPHERE\0 1\r\n", 11));
    fs::create_directory(folder.path() / "folder.wld");
    ASSERT_TRUE(start());
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {path("nul.wld"), "holds NUL characters"},
        {path("folder.wld"), "Is a directory"},
        {path("missing.wld"), "No such file as\n"},
    };
    for (const Case& c : cases) {
        std::string text, error;
        dos::LineEnds ends;
        // Loading only returns the reason and shows nothing. The error box comes from
        // openDocumentWindow below, for which Enter is queued.
        EXPECT_FALSE(loadDocumentText(c.path, text, ends, error)) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << ": " << error;
        keys({ENTER});
        EXPECT_FALSE(openDocumentWindow(app, &c.path)) << c.path;
        // The message for a missing file holds a line break, which the screen does not show as a
        // character, so that case looks for the first line alone.
        EXPECT_TRUE(term.sawOnScreen(
            c.message == std::string("No such file as\n") ? "No such file as" : c.message))
            << c.path;
        EXPECT_TRUE(documents().empty()) << c.path;
        // A document that did not open uses up no place in the cascade.
        EXPECT_EQ(documentCascade, 0) << c.path;
    }
}

TEST_F(DocumentTest, ClosingAnUnchangedDocumentAsksNothing)
{
    folder.write("a.wld", "A\r\n");
    ASSERT_TRUE(start({"a.wld"}));
    EXPECT_EQ(sendWindowMessage(documents().at(0), CLOSE_WINDOW), 1);
    EXPECT_TRUE(documents().empty());
}

TEST_F(DocumentTest, ClosingAChangedDocumentAsksAndSavesOnYes)
{
    folder.write("a.wld", "A\r\n");
    ASSERT_TRUE(start({"a.wld"}));
    term.typeText("typed ");
    // Ctrl+F4 closes the window and 'y' answers its question. The typed text stands before the A
    // because the cursor starts at the top of the file.
    keys({CTRL_F4, 'y'});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Text changed. Save it?"));
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(folder.read("a.wld"), "typed A\r\n");
}

TEST_F(DocumentTest, ClosingAChangedDocumentWithNoLeavesTheFile)
{
    folder.write("a.wld", "A\r\n");
    ASSERT_TRUE(start({"a.wld"}));
    term.typeText("typed ");
    // With 'n' the window closes and the typed text is dropped.
    keys({CTRL_F4, 'n'});
    ASSERT_TRUE(run());
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(folder.read("a.wld"), "A\r\n");
}

TEST_F(DocumentTest, ClosingAChangedUntitledDocumentGoesThroughSaveAs)
{
    ASSERT_TRUE(start());
    newDocument(app);
    term.typeText("SPHERE\nBOX");
    // With no path to save to, a yes leads on to the Save as dialog. Shift+End there marks the
    // name already in the field, so the typed one replaces it.
    keys({CTRL_F4, 'y', SHIFT_END});
    term.typeText("new.wld\n");
    ASSERT_TRUE(run());
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(folder.read("new.wld"), "SPHERE\r\nBOX");

    // Cancelling Save as keeps the window and its text.
    KitWindow* d = newDocument(app);
    term.typeText("kept");
    // Esc in the dialog calls off the close as well as the save; otherwise the text would be lost
    // without a no from the user.
    keys({CTRL_F4, 'y', ESC});
    ASSERT_TRUE(run());
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(d->text, "kept");
    EXPECT_TRUE(d->textChanged);
}

TEST_F(DocumentTest, SaveAsRenamesTheDocument)
{
    folder.write("old.wld", "OLD\r\n");
    ASSERT_TRUE(start({"old.wld"}));
    KitWindow* d = documents().at(0);
    keys({ALT_F, 'a', SHIFT_END});
    term.typeText("renamed.wld\n");
    ASSERT_TRUE(run());
    // The title is the bare name while documentPath holds the full path, and both move to the new
    // file. The old file stays as it was.
    EXPECT_EQ(d->title, "renamed.wld");
    EXPECT_EQ(*documentPath(d), path("renamed.wld"));
    EXPECT_EQ(folder.read("renamed.wld"), "OLD\r\n");
    EXPECT_EQ(folder.read("old.wld"), "OLD\r\n");
}

TEST_F(DocumentTest, SaveAsOverAFileOpenElsewhereIsRefused)
{
    folder.write("a.wld", "A\r\n");
    folder.write("b.wld", "B\r\n");
    ASSERT_TRUE(start({"a.wld", "b.wld"}));
    KitWindow* b = documents().at(1);
    // b.wld was opened last and so has the focus; the typing and the Save as below apply to it.
    term.typeText("changed ");
    keys({ALT_F, 'a', SHIFT_END});
    term.typeText("a.wld\n");
    keys({'y'}); // replace the existing file: yes
    // Dismisses the refusal, which comes even after the user agreed to replace the file. Writing
    // it would leave the other window showing text that is no longer on disk.
    keys({ENTER});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("open in another window"));
    EXPECT_EQ(folder.read("a.wld"), "A\r\n");
    EXPECT_EQ(b->title, "b.wld");
    EXPECT_TRUE(b->textChanged);
}

// Root may write anywhere, so the save fails on a folder that became a file.
TEST_F(DocumentTest, AFailedSaveIsReportedAndTheWindowStaysOpen)
{
    fs::create_directory(folder.path() / "scenes");
    folder.write("scenes/a.wld", "A\r\n");
    ASSERT_TRUE(start({"scenes/a.wld"}));
    KitWindow* d = documents().at(0);
    term.typeText("unsaved ");
    // Lets the editor take in the typed text while the folder is still in place.
    ASSERT_TRUE(run());
    // The document's path now runs through a plain file, so no user, root included, can create
    // anything at it. The original a.wld lives on under moved, where the last check reads it.
    fs::rename(folder.path() / "scenes", folder.path() / "moved");
    folder.write("scenes", "a file where the folder was");

    keys({ALT_F, 's', ENTER});
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Error"));
    EXPECT_TRUE(term.sawOnScreen("Cannot save"));
    // The mark has to survive the failure, since it is what makes closing ask again.
    EXPECT_TRUE(d->textChanged);

    // Closing asks, the save fails again, and the window stays.
    keys({CTRL_F4, 'y', ENTER});
    ASSERT_TRUE(run());
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(d->text, "unsaved A\n");

    // Exit with yes, then yes to saving: the save fails and the editor stays.
    keys({ALT_X, 'y', 'y', ENTER});
    // run() gives true while the editor goes on and false once it has exited, so true here means
    // that the failed save stopped the exit.
    EXPECT_TRUE(run());
    EXPECT_EQ(documents().size(), 1u);
    EXPECT_EQ(folder.read("moved/a.wld"), "A\r\n");
}

// Lines of text up to `bytes` long, with DOS line ends or with the window's.
std::string worldText(size_t bytes, const std::string& word, const char* lineEnd = "\r\n")
{
    std::string text;
    // The length is tested before each line is added, so the text ends with a whole line and may
    // pass `bytes` by less than one line.
    for (int i = 0; text.size() < bytes; ++i)
        text += word + " " + std::to_string(i) + " 0 0" + lineEnd;
    return text;
}

TEST_F(DocumentTest, AFailedSaveKeepsTheFileOnDiskWholeAndTheTextInTheWindow)
{
    const std::string earlier = worldText(40000, "SPHERE");
    folder.write("scene.wld", earlier);
    ASSERT_TRUE(start({"scene.wld"}));
    KitWindow* d = documents().at(0);
    const std::string typed = worldText(60000, "BOX", "\n");
    // What the file must hold after a good save: the window keeps bare LFs, and scene.wld was read
    // with DOS line ends.
    const std::string changed = dos::toDosText(typed);
    sendWindowMessage(d, SETTEXT, reinterpret_cast<long>(typed.c_str()), 0);
    const std::string text = d->text;

    // This counting save succeeds and replaces scene.wld, which is why each round below writes the
    // earlier text back first.
    const int blocks = countBlockWrites([&] { ASSERT_TRUE(saveDocument(d, false)); });
    // With several block writes a fault can also strike when part of the text has already gone
    // out, not just at the start.
    ASSERT_GE(blocks, 3);
    for (const WriteFault& fault : writeFaults(blocks)) {
        folder.write("scene.wld", earlier);
        // Taken before the fault, so a temporary file left behind would show up as an extra name.
        const auto before = folderNames(folder.path());
        planWriteFault(fault);
        // Set by hand because the successful counting save cleared it; the check at the end of the
        // round would otherwise mean nothing.
        d->textChanged = true;
        // Forgets the screens of earlier rounds, whose error boxes would satisfy the checks below.
        term.screensSeen.clear();
        keys({ENTER});
        EXPECT_FALSE(saveDocument(d, false)) << fault.label;
        EXPECT_TRUE(term.sawOnScreen("Cannot save")) << fault.label;
        EXPECT_TRUE(term.sawOnScreen("No space left on device")) << fault.label;
        EXPECT_EQ(folder.read("scene.wld"), earlier) << fault.label;
        EXPECT_EQ(folderNames(folder.path()), before) << fault.label;
        EXPECT_EQ(d->text, text) << fault.label;
        EXPECT_TRUE(d->textChanged) << fault.label;
    }
    // A later save that goes through writes all of the text, and is synced.
    dos::resetSafeFileFaults();
    ASSERT_TRUE(saveDocument(d, false));
    EXPECT_EQ(folder.read("scene.wld"), changed);
    EXPECT_FALSE(d->textChanged);
    EXPECT_EQ(dos::safeFileStepCount(dos::SafeFileStep::Sync), 1);
}

TEST_F(DocumentTest, SaveOntoAFullDiskKeepsTheFileAndALaterSaveWritesAll)
{
    // The document scene.wld opened, its text replaced by a longer one,
    // saved: as every writer's test tries it.
    const std::string typed = worldText(60000, "BOX", "\n");
    const std::string changed = dos::toDosText(typed);
    // Filled in by write and used by the two later callbacks, which all share it by reference. It
    // stays null if the editor did not start, and they check for that first.
    KitWindow* d = nullptr;
    WriterCase writer;
    writer.name = "scene.wld";
    writer.earlier = worldText(20480, "SPHERE");
    // The editor starts in here because the disk's folder is known only now. The earlier text must
    // already be on the disk, or a new, empty document would open instead.
    writer.write = [&](const fs::path& disk) {
        if (!start({(disk / "scene.wld").string()}))
            return false;
        d = documents().at(0);
        sendWindowMessage(d, SETTEXT, reinterpret_cast<long>(typed.c_str()), 0);
        d->textChanged = true;
        keys({ENTER});
        return saveDocument(d, false);
    };
    writer.expectFailureSaid = [&] {
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(term.sawOnScreen("No space left on device"));
        EXPECT_TRUE(d->textChanged);
    };
    writer.afterFullDisk = [&](const fs::path& disk) {
        ASSERT_NE(d, nullptr);
        // Gives the disk its room back, so the same window can save the text it kept through the
        // failure.
        fs::remove(disk / "filler");
        ASSERT_TRUE(saveDocument(d, false));
        EXPECT_EQ(fileBytes(disk / "scene.wld"), changed);
        EXPECT_FALSE(d->textChanged);
    };
    expectAFullDiskKeepsTheEarlierFile(writer);
}

TEST_F(DocumentTest, SaveAsIntoAReadOnlyFolderIsReported)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root; the folder-as-file case covers the failure";
    fs::create_directory(folder.path() / "locked");
    // The folder can still be listed and entered, but no file can be created in it.
    fs::permissions(folder.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    ASSERT_TRUE(start());
    KitWindow* d = newDocument(app);
    term.typeText("SPHERE");
    keys({ALT_F, 'a', SHIFT_END});
    term.typeText("locked/new.wld\n");
    keys({ENTER, ESC}); // the dialog says so and stays; Esc leaves it
    ASSERT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Cannot save"));
    EXPECT_FALSE(d->closed);
    EXPECT_TRUE(d->textChanged);
    EXPECT_EQ(d->title, "Untitled") << "the document keeps its name";
    fs::permissions(folder.path() / "locked", fs::perms::owner_all);
}

TEST_F(DocumentTest, ExitAsksAndNoKeepsTheEditor)
{
    ASSERT_TRUE(start());
    keys({ALT_X, 'n'});
    EXPECT_TRUE(run());
    EXPECT_TRUE(term.sawOnScreen("Exit?"));
    // The same question again, this time with yes: run() then gives false.
    keys({ALT_X, 'y'});
    EXPECT_FALSE(run());
}

TEST_F(DocumentTest, StatusLineShowsTheCursorAndClearsWithoutADocument)
{
    folder.write("a.wld", "SPHERE\r\nBOX\r\n");
    ASSERT_TRUE(start({"a.wld"}));
    keys({DOWN_ARROW, RIGHT_ARROW, RIGHT_ARROW});
    ASSERT_TRUE(run());
    EXPECT_EQ(app->statusText, "Line:   2  Column:  3");
    EXPECT_TRUE(term.screenContains("Line:   2  Column:  3")) << screen();
    // With the focus on the application window itself no document has a cursor to report, and the
    // text must go rather than keep the last position.
    sendWindowMessage(app, SETFOCUS, 1);
    EXPECT_EQ(app->statusText, "");
}

} // namespace
