// The editor's entry fields as a user meets them (the file name of Open and
// Save as, the port of Printer Setup): preset text is selected, so typing
// replaces it; and document windows that fit the desktop at 80 x 25.

#include "editor_fixture.h"
#include "platform/terminal/keys.h"

namespace {

using FieldsTest = EditorTest;

TEST_F(FieldsTest, OpenTakesATypedNameAndSaveAsANewOne)
{
    folder.write("WORLD.WLD", "SPHERE 1 2 3\r\n");
    ASSERT_TRUE(start());
    keys({ALT_F, 'o'});
    term.typeText("WORLD.WLD\n");
    ASSERT_TRUE(run());
    ASSERT_EQ(documents().size(), 1u);
    KitWindow* d = documents().at(0);
    EXPECT_EQ(d->title, "WORLD.WLD");
    EXPECT_EQ(d->text, "SPHERE 1 2 3\n");

    // Save as: a wildcard lists, then a new name saves.
    keys({ALT_F, 'a'});
    term.typeText("*.WLD\n");
    term.typeText("COPY.WLD\n");
    ASSERT_TRUE(run());
    EXPECT_EQ(d->title, "COPY.WLD");
    EXPECT_EQ(folder.read("COPY.WLD"), "SPHERE 1 2 3\r\n");
    EXPECT_EQ(folder.read("WORLD.WLD"), "SPHERE 1 2 3\r\n");
}

TEST_F(FieldsTest, PrinterSetupTakesATypedPort)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(printerPortName(editorConfiguration), "Lpt1");
    keys({ALT_F, 'r'});
    term.typeText("Com2\n");
    ASSERT_TRUE(run());
    EXPECT_EQ(printerPortName(editorConfiguration), "Com2");
    EXPECT_FALSE(term.sawOnScreen("There is no printer port"));
}

// At 80 x 25 the desktop has 22 rows: the second document and later ones
// give up rows rather than run under the status bar.
TEST_F(FieldsTest, DocumentsAt80x25ShowTheirWholeFrame)
{
    ASSERT_TRUE(start());
    const Rect desk = clientRect(app);
    for (int i = 0; i < 9; ++i) {
        KitWindow* w = newDocument(app);
        ASSERT_TRUE(w);
        const Rect r = w->rect;
        EXPECT_LE(r.bottom, desk.bottom) << "document " << i + 1;
        EXPECT_LE(r.right, desk.right) << "document " << i + 1;
        screen();
        EXPECT_EQ(term.cellAt(r.right - 1, r.bottom - 1).ch, 0xBC) << "document " << i + 1;
        EXPECT_EQ(term.cellAt(r.right - 1, r.bottom - 2).ch, 0x19) << "the scroll bar's down arrow";
        EXPECT_NE(term.rowText(24).find("Line:   1  Column:  1"), std::string::npos)
            << term.rowText(24);
    }
    // The first keeps the place and size the cascade gives it.
    EXPECT_EQ(placeOf(documents().at(0)), std::make_pair(2, 2));
    EXPECT_EQ(documents().at(0)->rect.height(), 20);
    EXPECT_EQ(placeOf(documents().at(1)), std::make_pair(6, 4));
}

} // namespace
