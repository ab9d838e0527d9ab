/*
 * Drives the message splitting, the line wrapping and the modal boxes, the boxes with scripted
 * input and checks on the screen's pixels. A box reads its answer inside its constructor, so a
 * test queues its keys with play, and sets a screenshot hook if it needs one, before creating the
 * box; the hook is where the open box can be examined. Tests for leftovers compare the whole
 * screen once the box has gone out of scope, after hiding the pointer. Font size, window stack,
 * graphics mode and pointer position are global and carry over between steps.
 */
#include "tests/support/screen_fixture.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "gfx/boxes.h"
#include "gfx/font.h"

namespace {

using BoxTest = ScreenTest;

// The cut comes after the last space among the first maxChars characters, and that space stays on
// the first line. With 20, "Too many arguments " takes 19 and "to " would pass the limit. With 3,
// "abc d" has no space early enough, so it is cut at 3 and the space opens the second line. A
// message that fits has a null second line.
TEST(StringChk, LongMessagesSplitAfterTheLastSpaceThatFits)
{
    struct Case {
        int maxChars;
        const char* message;
        const char* first;
        const char* second; // null: one line
    };
    const Case cases[] = {
        {20, "Too many arguments to symbol.", "Too many arguments ", "to symbol."},
        {-44, "Too many arguments to symbol.", "Too many arguments to symbol.", nullptr},
        {26, "abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwxyz", "1234"},
        {26, "Compile successful.", "Compile successful.", nullptr},
        {5, "ab cd ef gh", "ab ", "cd ef gh"},
        {2, "ab", "ab", nullptr},
        {3, "abc d", "abc", " d"},
    };
    for (const auto& c : cases) {
        const char* message = c.message; // a constant text: only copies are cut
        // The cast turns -44 into 65536 - 44 = 65492, so with this negative limit the text stays
        // whole.
        StringChk split(static_cast<uint16_t>(c.maxChars), message);
        EXPECT_STREQ(split.firstLine(), c.first) << c.message << " at " << c.maxChars;
        if (c.second)
            EXPECT_STREQ(split.secondLine, c.second) << c.message;
        else
            EXPECT_EQ(split.secondLine, nullptr) << c.message;
        EXPECT_STREQ(message, c.message);
    }
}

// Unlike the splitter above, wrapping drops the blanks at a break. A word wider than a line starts
// on a line of its own and is cut at the width: 26 characters at 12 give 12, 12 and 2. When the
// lines run out, the last one ends in three dots within the width, so at 5 only "tw" is left. An
// empty text still gives one empty line.
TEST(WrapMessage, LinesBreakAtBlanksAndALongWordIsCut)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        size_t width, maxLines;
        Lines lines;
    };
    const Case cases[] = {
        {"Compiling world file: W.WLD", 46, 7, {"Compiling world file: W.WLD"}},
        {"Compiling world file: A_NAME_TOO_LONG_FOR_A_LINE",
         12,
         7,
         {"Compiling", "world file:", "A_NAME_TOO_L", "ONG_FOR_A_LI", "NE"}},
        {"ab  cd   ", 3, 7, {"ab", "cd"}},
        {"one two three four", 5, 2, {"one", "tw..."}},
        {"", 10, 3, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapMessage(c.text, c.width, c.maxLines), c.lines)
            << c.text << " at " << c.width << " x " << c.maxLines;
}

TEST_F(BoxTest, AnErrorBoxIsAnsweredInsideItsConstructorAndLeavesNoTrace)
{
    paintPattern();
    Window below(0, 0, 640, 24, paintNothing, drawPanel);
    below.addArea(new Text(8, 8, "File", 255, doNothing));
    hideMouseCursor();
    auto before = wholeScreen();
    int16_t activeBefore = windowStack.activeCount;
    play("screenshot error_box\nkey Enter\n");
    std::string shotPath;
    host::setScreenshotHook([&](const std::string& path) {
        shotPath = path;
        // While it is open: the warning sign's red mark, the OK button.
        EXPECT_EQ(windowStack.activeCount, 1);
        EXPECT_EQ(getPixel(320 - 4 * 22 - 56 + 50, 240 - 40 + 40), 63);
        return true;
    });
    {
        ErrorBox box(320, 240, "Error writing to file.", 255);
        // The message has 22 characters of 8 pixels at size 2, so half of it is 4 * 22 = 88
        // pixels; with 66 more on either side the box runs from 166 to 474.
        EXPECT_EQ(box.x1, 320 - 4 * 22 - 66);
        EXPECT_EQ(box.x2, 320 + 4 * 22 + 66);
        EXPECT_EQ(box.y1, 190);
        EXPECT_EQ(box.y2, 290);
        EXPECT_EQ(box.secondLine, nullptr);
        EXPECT_EQ(typeid(*box.areas), typeid(Button));
        EXPECT_EQ(charWidth, 4) << "the font is back at size 1";
    }
    EXPECT_NE(shotPath, "");
    hideMouseCursor(); // window operations show the pointer
    EXPECT_EQ(screenDifference(wholeScreen(), before), "");
    EXPECT_EQ(windowStack.activeCount, activeBefore);
    EXPECT_EQ(windowStack.windowAt(0), &below);
}

TEST_F(BoxTest, BoxesIgnoreEscAndClicksOutside)
{
    showMouseCursor();
    mouseX = 10;
    play("key Esc\nwait 1\nclick\nkey Enter\n");
    MessageBox box(320, 240, "Compile successful.", 255);
    // Had Esc or the click at x 10, left of the box, closed it, the Enter would still be queued;
    // an empty queue shows that the Enter ended it.
    EXPECT_TRUE(host::queuedKeyBytes() == 0);
    hideMouseCursor();
}

TEST_F(BoxTest, AQueryBoxStartsOnYes)
{
    struct Case {
        const char* script;
        int16_t answer;
    };
    // Right or Down moves from Yes to the other button, and Tab pressed twice comes back round to
    // Yes.
    const Case cases[] = {
        {"key Enter", 1}, {"key Right Enter", 0}, {"key Down Enter", 0}, {"key Tab Tab Enter", 1}};
    for (const auto& c : cases) {
        play(c.script);
        QueryBox box(320, 240, "Really quit?", 255);
        EXPECT_EQ(box.answer, c.answer) << c.script;
    }
}

TEST_F(BoxTest, AnErrorBoxSplitsOnlyOnAWideScreen)
{
    play("key Enter\nkey Enter\n");
    {
        ErrorBox narrow(320, 240, "There were errors in A_VERY_LONG_NAME.WLD during compile.", 255);
    }
    // The window system is shut down before the mode changes and started again after it, so that
    // it works with the new screen size.
    shutdownWindowSystem();
    setGraphicsMode(CHIP_VESA, 0x105);
    initWindowSystem();
    ASSERT_EQ(screenWidth, 1024);
    paintPattern();
    auto before = wholeScreen();
    std::vector<uint8_t> lineTwo, lineOne;
    host::setScreenshotHook([&](const std::string&) {
        // "Too many arguments " is 19 characters at 8 pixels; the second line
        // starts 15 pixels lower, 40 pixels right of the first.
        lineOne = grab(512 - 76 + 41, 384 - 30, 512 - 76 + 41 + 19 * 8, 384 - 22);
        lineTwo = grab(512 - 76 + 41, 384 - 15, 512 - 76 + 41 + 10 * 8, 384 - 7);
        return true;
    });
    play("screenshot split\nkey Enter\n");
    {
        ErrorBox wide(512, 384, "Too many arguments to symbol.", 255);
    }
    // Counts the text pixels of a strip. Both vectors stay empty if the hook never runs, so the
    // counts are then 0 and the test fails.
    auto lit = [](const std::vector<uint8_t>& pixels) {
        int n = 0;
        for (auto p : pixels)
            n += p == 255;
        return n;
    };
    EXPECT_GT(lit(lineOne), 40);
    EXPECT_GT(lit(lineTwo), 20);
    hideMouseCursor(); // window operations show the pointer
    EXPECT_EQ(screenDifference(wholeScreen(), before), "");
}

// A message wider than the screen (or whose second line would leave its box)
// is wrapped at blanks: the box lies on the screen, hugs its longest line,
// holds every pixel of the text, and closing it leaves the screen as it was.
TEST_F(BoxTest, AnOverWideMessageWrapsAtBlanksInsideItsBox)
{
    constexpr int16_t TEXT = 250; // a colour neither the pattern nor the box uses
    const std::string name60 = std::string(56, 'N').replace(0, 10, "SCENE_OF_A") + ".WLD";
    ASSERT_EQ(name60.size(), 60u);
    const std::string word100(100, 'W');
    // At twelve words to a line of 63 characters, 400 words make 34 lines, and 34 * 15 = 510
    // pixels is more than the 480 rows.
    const std::string endless = [] {
        std::string text;
        for (int i = 0; i < 400; ++i)
            text += "word ";
        return text;
    }();
    struct Case {
        const char* what;
        int16_t mode;
        bool error; // an ErrorBox, else a MessageBox
        std::string message;
        std::vector<std::string> lines; // empty: not compared
    };
    // At 640 an ErrorBox takes 63 characters a line: 63 * 8 + 2 * 66 = 636 pixels fit, while 64
    // would need 644. A MessageBox starts its text 90 pixels further left, so its line of 67 fits
    // as well. At 1024 the message of 79 characters needs 764 and stays on one line.
    const Case cases[] = {
        {"a compile error naming a 60-character file at 640",
         0x101,
         true,
         "Error in line 3 of file " + name60 + ": Symbol FOO is undefined.",
         {"Error in line 3 of file", name60 + ":", "Symbol FOO is undefined."}},
        {"news too long for 640",
         0x101,
         false,
         "There were errors in " + name60 + " during pre-compile.",
         {"There were errors in", name60 + " during", "pre-compile."}},
        {"a word longer than a line is cut",
         0x101,
         true,
         "File " + word100 + " is bad.",
         {"File", word100.substr(0, 63), word100.substr(63) + " is bad."}},
        {"a second line that would leave its box at 1024",
         0x105,
         true,
         "Error in line 3 of file WORLD.WLD: Symbol A_SYMBOL_OF_SOME_LENGTH is undefined.",
         {"Error in line 3 of file WORLD.WLD: Symbol A_SYMBOL_OF_SOME_LENGTH is undefined."}},
        {"a message wider than 1024",
         0x105,
         true,
         "Error in line 3 of file " + name60 + ": Symbol " + name60 + " is undefined.",
         {"Error in line 3 of file " + name60 + ": Symbol", name60 + " is undefined."}},
        {"more lines than the screen holds", 0x101, true, endless, {}},
    };
    for (const Case& c : cases) {
        shutdownWindowSystem();
        setGraphicsMode(CHIP_VESA, c.mode);
        initWindowSystem();
        mouseX = mouseY = 0; // the pointer away from the text
        paintPattern();
        hideMouseCursor();
        auto before = wholeScreen();
        std::vector<uint8_t> shown;
        host::setScreenshotHook([&](const std::string&) {
            shown = wholeScreen();
            return true;
        });
        play("screenshot open\nkey Enter\n");
        WindowData rect(0, 0, 0, 0);
        {
            // The base pointer holds either kind of box. The box must be gone before the screen is
            // compared, so rect keeps a copy of its edges.
            std::unique_ptr<SaveWindow> box;
            int16_t x = static_cast<int16_t>(screenWidth / 2);
            int16_t y = static_cast<int16_t>(screenHeight / 2);
            if (c.error)
                box = std::make_unique<ErrorBox>(x, y, c.message.c_str(), TEXT);
            else
                box = std::make_unique<MessageBox>(x, y, c.message.c_str(), TEXT);
            rect = *box;
        }
        hideMouseCursor(); // window operations show the pointer
        EXPECT_EQ(screenDifference(wholeScreen(), before), "") << c.what;
        // An empty picture means that the hook never ran; stopping here keeps the loops below from
        // indexing it.
        ASSERT_EQ(shown.size(), before.size()) << c.what;
        EXPECT_GE(rect.x1, 0) << c.what;
        EXPECT_GE(rect.y1, 0) << c.what;
        EXPECT_LE(rect.x2, screenWidth) << c.what;
        EXPECT_LE(rect.y2, screenHeight) << c.what;

        // Every pixel of the text lies inside the frame; the widest line
        // reaches near the right side.
        int left = screenWidth, right = -1, top = screenHeight, bottom = -1;
        // Pixels are stored row by row: at 640 wide, index 1285 is column 5 of row 2. If no pixel
        // has the text colour, right stays -1.
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != TEXT)
                continue;
            int px = static_cast<int>(i % static_cast<size_t>(screenWidth));
            int py = static_cast<int>(i / static_cast<size_t>(screenWidth));
            left = std::min(left, px), right = std::max(right, px);
            top = std::min(top, py), bottom = std::max(bottom, py);
        }
        ASSERT_GE(right, 0) << c.what << ": no text";
        EXPECT_GE(left, rect.x1 + 5) << c.what;
        EXPECT_LT(right, rect.x2 - 5) << c.what;
        EXPECT_GE(top, rect.y1 + 5) << c.what;
        EXPECT_LT(bottom, rect.y2 - 5) << c.what;
        EXPECT_LE(rect.x2 - right, 40) << c.what << ": the box is wider than its longest line";

        if (c.lines.empty())
            continue;
        // The text is the expected lines, 15 pixels apart at font size 2,
        // from where a box's single line starts.
        int16_t textX = static_cast<int16_t>(rect.x1 + (c.error ? 107 : 17));
        // The expected lines are drawn on a cleared screen and only the text colour is compared,
        // so frame, button and pattern play no part. Size 2 matches the box's text and is set back
        // to 1 afterwards.
        clearViewport();
        setFontSize(2);
        for (size_t i = 0; i < c.lines.size(); ++i)
            drawText(textX, static_cast<int16_t>(rect.y1 + 20 + 15 * i), c.lines[i].c_str(), TEXT);
        setFontSize(1);
        auto expected = wholeScreen();
        int wrong = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            wrong += (shown[i] == TEXT) != (expected[i] == TEXT);
        EXPECT_EQ(wrong, 0) << c.what << ": the lines drawn differ from the expected ones";
    }
}

} // namespace
