#include "tests/support/screen_fixture.h"

#include <cstring>

#include "gfx/boxes.h"
#include "gfx/font.h"

namespace {

using BoxTest = ScreenTest;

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
        StringChk split(static_cast<uint16_t>(c.maxChars), message);
        EXPECT_STREQ(split.firstLine(), c.first) << c.message << " at " << c.maxChars;
        if (c.second)
            EXPECT_STREQ(split.secondLine, c.second) << c.message;
        else
            EXPECT_EQ(split.secondLine, nullptr) << c.message;
        EXPECT_STREQ(message, c.message);
    }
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
    EXPECT_TRUE(host::queuedKeyBytes() == 0);
    hideMouseCursor();
}

TEST_F(BoxTest, AQueryBoxStartsOnYes)
{
    struct Case {
        const char* script;
        int16_t answer;
    };
    const Case cases[] = {{"key Enter", 1}, {"key Right Enter", 0}, {"key Down Enter", 0},
                          {"key Tab Tab Enter", 1}};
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

} // namespace
