/*
 * Checks the state that window system start-up leaves behind: the screen, font, pointer, icons and
 * interface colours. The fixture does the starting, so the tests begin by reading globals or
 * drawing an icon and looking at single pixels. Icons are compared with a face drawn on the spot,
 * and colours are read back from the DAC ports instead of from a variable.
 */
#include "tests/support/screen_fixture.h"

#include "gfx/font.h"
#include "platform/video/video_services.h"

namespace {

using WindowSystemTest = ScreenTest;

TEST_F(WindowSystemTest, StartUpLeavesABlackScreenTheSmallFontAndNoPointer)
{
    EXPECT_EQ(wholeScreen(), std::vector<uint8_t>(640 * 480, 0));
    EXPECT_EQ(charWidth, 4);
    EXPECT_EQ(charHeight, 6);
    EXPECT_EQ(cursorVisible, 0);
    EXPECT_EQ(mouseX, 320);
    EXPECT_EQ(mouseY, 240);
    ASSERT_NE(mouseCursor, nullptr);
    EXPECT_EQ(mouseCursor->rows, 27);
    // The store for the pixels under the pointer must be as large as the pointer image itself, or
    // hiding the pointer could not put all of them back.
    EXPECT_EQ(mouseCursor->background->pixelCount, mouseCursor->pixelCount);
}

TEST_F(WindowSystemTest, TheOkIconCoversExactlyItsButtonRectangle)
{
    okIcon->draw(200, 100);
    // The scan goes 2 pixels beyond the button on each side, so a stray pixel just outside is
    // noticed too.
    for (int y = 98; y <= 118; ++y)
        for (int x = 198; x <= 252; ++x) {
            bool inside = x >= 200 && x <= 250 && y >= 100 && y <= 116;
            int16_t p = getPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
            if (inside)
                EXPECT_NE(p, 0) << x << "," << y;
            else
                EXPECT_EQ(p, 0) << x << "," << y;
        }
    // Width and height are differences between edges, and both edges are painted: columns 200 to
    // 250 are 51 pixels for a width of 50.
    EXPECT_EQ(okIcon->width, 50);
    EXPECT_EQ(okIcon->height, 16);
}

TEST_F(WindowSystemTest, EachIconIsItsOwnFaceWithNoTraceOfTheOneBefore)
{
    struct Case {
        Icon* icon;
        int16_t textX;
        const char* caption;
    };
    const Case cases[] = {{yesIcon, 264, "YES"}, {noIcon, 268, "NO"}, {helpIcon, 260, "HELP"}};
    for (const auto& c : cases) {
        // The reference face is drawn by hand and grabbed, then the screen is cleared, so a match
        // can come from nothing but the icon's own pixels. The clip rectangle is opened first so
        // that the clearing reaches the whole screen.
        setClipRect(0, 0, screenWidth, screenHeight);
        clearViewport();
        setFontSize(2);
        drawBevelBox(250, 10, 300, 26, UI_WHITE);
        drawText(c.textX, 14, c.caption, UI_BLACK);
        setFontSize(1);
        auto fresh = grab(250, 10, 300, 26);
        clearViewport();
        c.icon->draw(250, 10);
        EXPECT_EQ(grab(250, 10, 300, 26), fresh) << c.caption;
    }
}

TEST_F(WindowSystemTest, TheWarningSignAndArrowsHaveTheirExtents)
{
    EXPECT_EQ(warningIcon->width, 100);
    EXPECT_EQ(warningIcon->height, 80);
    // One row more than the height, since the top and bottom rows both belong to the image.
    EXPECT_EQ(warningIcon->rows, 81);
    warningIcon->draw(0, 0);
    EXPECT_EQ(getPixel(50, 79), UI_LIGHT_GREY) << "the triangle's base";
    EXPECT_EQ(getPixel(50, 70), 63) << "the dot";
    EXPECT_EQ(upArrowIcon->width, 20);
    EXPECT_EQ(leftArrowIcon->height, 20);
    upArrowIcon->draw(300, 300);
    EXPECT_EQ(getPixel(310, 304), UI_DARK_GREY) << "the arrow head";
}

TEST_F(WindowSystemTest, TheInterfaceColoursAreSetLast)
{
    // The DAC as the monitor sees it: read back through port 3C7h/3C9h.
    struct Case {
        int index, red, green, blue;
    };
    const Case cases[] = {{252, 0, 0, 0}, {253, 32, 32, 32}, {254, 48, 48, 48}, {255, 63, 63, 63}};
    for (const auto& c : cases) {
        // Writing the index to 3C7h selects the entry to read; each read of 3C9h then yields the
        // next component. The three reads must therefore stay in the order red, green, blue.
        pc::outb(0x3C7, static_cast<uint8_t>(c.index));
        EXPECT_EQ(pc::inb(0x3C9), c.red) << c.index;
        EXPECT_EQ(pc::inb(0x3C9), c.green) << c.index;
        EXPECT_EQ(pc::inb(0x3C9), c.blue) << c.index;
    }
}

} // namespace
