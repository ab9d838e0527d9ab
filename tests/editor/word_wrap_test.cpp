// Word wrap in LEditor's document windows: the Options toggle folds and
// unfolds the open document on the screen only, and the status line keeps
// counting in the text's own lines and columns.

#include <string>

#include "editor_fixture.h"
#include "platform/terminal/keys.h"

namespace {

using WordWrapTest = EditorTest;

// 73 characters; the window's 58 columns fold it after "with " (57).
const std::string LONG_LINE =
    "' Every kind of primitive, two lights, a definition with parameters whose";

TEST_F(WordWrapTest, TheToggleFoldsTheScreenAndNeverTheText)
{
    const std::string file = LONG_LINE + "\r\nSPHERE 0, 0, 0, 1\r\n";
    folder.write("W.WLD", file);
    ASSERT_TRUE(start({"W.WLD"}));
    ASSERT_EQ(documents().size(), 1u);
    KitWindow* doc = documents()[0];
    ASSERT_TRUE(doc->wordWrap) << "on by default";
    const Rect area = clientRect(doc);
    auto rowStartsWith = [&](int row, const std::string& text) {
        std::string shown;
        for (int x = area.left; x < area.left + static_cast<int>(text.size()); ++x)
            shown += static_cast<char>(term.cellAt(x, area.top + row).ch);
        return shown == text;
    };
    screen();
    EXPECT_TRUE(rowStartsWith(1, "parameters whose")) << term.screenText();
    EXPECT_TRUE(rowStartsWith(2, "SPHERE"));

    // Down goes to the folded row; the status line gives the text's place.
    keys({DOWN_ARROW, END});
    ASSERT_TRUE(run());
    EXPECT_NE(screen().find("Line:   1  Column: 74"), std::string::npos) << term.screenText();
    term.typeText(" X");
    ASSERT_TRUE(run());
    EXPECT_TRUE(rowStartsWith(1, "parameters whose X"));

    // Off: one row a line, scrolled sideways to the cursor.
    keys({ALT_O, 'w'});
    ASSERT_TRUE(run());
    EXPECT_FALSE(doc->wordWrap);
    EXPECT_FALSE(rowStartsWith(1, "parameters")) << term.screenText();
    EXPECT_GT(doc->leftColumn, 0);
    EXPECT_NE(screen().find("Line:   1  Column: 76"), std::string::npos);
    keys({HOME});
    ASSERT_TRUE(run());
    EXPECT_TRUE(rowStartsWith(0, LONG_LINE.substr(0, 58)));
    EXPECT_TRUE(rowStartsWith(1, "SPHERE 0, 0, 0, 1"));

    // On again, and saved: the file gained exactly what was typed.
    keys({ALT_O, 'w'});
    ASSERT_TRUE(run());
    EXPECT_TRUE(doc->wordWrap);
    EXPECT_TRUE(rowStartsWith(1, "parameters whose X"));
    ASSERT_TRUE(saveDocument(doc, false));
    EXPECT_EQ(folder.read("W.WLD"), LONG_LINE + " X\r\nSPHERE 0, 0, 0, 1\r\n");
}

} // namespace
