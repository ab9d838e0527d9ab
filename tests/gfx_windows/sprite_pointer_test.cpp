/*
 * Checks how sprites are captured as runs of non-zero pixels, how spans are clipped and cross
 * video banks, and how the pointer is drawn and taken off again. The pointer tests feed motion to
 * an emulated mouse driver and call tick(), which moves the pointer while it is shown. mouseX and
 * mouseY hold its current position, cursorDrawnX and cursorDrawnY the place where its pixels were
 * put. Erasing must go by the drawn place, or the saved background would land somewhere else.
 */
#include "tests/support/screen_fixture.h"

#include "gfx/sprite.h"

namespace {

using SpriteTest = ScreenTest;
using PointerTest = ScreenTest;

TEST_F(SpriteTest, CaptureStoresRunsRowByRowAndSkipsEmptyRows)
{
    // Row 0: two stretches; row 1: empty; row 2: one stretch reaching the edge.
    putPixel(11, 20, 5);
    putPixel(12, 20, 6);
    putPixel(15, 20, 7);
    putPixel(13, 22, 8);
    putPixel(14, 22, 9);
    putPixel(15, 22, 10);
    // The right and bottom edges are exclusive: columns 10 to 15 and rows 20 to 22 are captured.
    sprite s(10, 20, 16, 23);
    EXPECT_EQ(s.rows, 3);
    EXPECT_EQ(s.runCount, 3);
    EXPECT_EQ(s.pixelCount, 6);
    EXPECT_EQ(s.yOffset, 0);
    // The empty row keeps an entry of 0, so that later runs stay on their own rows. runX counts
    // from the left edge, so column 15 becomes 5, and the run lengths add up to the six pixels
    // stored.
    EXPECT_EQ(s.runsPerRow, (std::vector<int16_t>{2, 0, 1}));
    EXPECT_EQ(s.runX, (std::vector<int16_t>{1, 5, 3}));
    EXPECT_EQ(s.runLength, (std::vector<int16_t>{2, 1, 3}));
    EXPECT_EQ(s.pixels, (std::vector<uint8_t>{5, 6, 7, 8, 9, 10}));

    s.draw(100, 200);
    EXPECT_EQ(grab(100, 200, 105, 202), grab(10, 20, 15, 22));
    // A plain sprite keeps no background, so erasing writes 0 over its pixels. The area compared
    // is 6 * 3 = 18 pixels.
    s.erase(100, 200);
    EXPECT_EQ(grab(100, 200, 105, 202), std::vector<uint8_t>(18, 0));

    sprite copy(s);
    EXPECT_EQ(copy.runX, s.runX);
    EXPECT_EQ(copy.pixels, std::vector<uint8_t>(6, 0)) << "a copy starts with zeroed pixels";
}

TEST_F(SpriteTest, AnEmptyCaptureHasNoRunsAndDrawsNothing)
{
    paintPattern();
    setClipRect(0, 0, 5, 5);
    sprite outside(100, 100, 120, 110); // all outside the clip: reads as 0
    // The clip is opened again before drawing; otherwise clipping alone could explain why nothing
    // appears at (300, 300).
    setClipRect(0, 0, screenWidth, screenHeight);
    EXPECT_EQ(outside.runCount, 0);
    EXPECT_EQ(outside.pixelCount, 0);
    auto before = wholeScreen();
    outside.draw(300, 300);
    outside.erase(300, 300);
    EXPECT_EQ(screenDifference(wholeScreen(), before), "");
}

TEST_F(SpriteTest, SpansAreClippedAtBothEdges)
{
    // Each value tells its position in the run, so a cut on the left shows: at x = 97 three pixels
    // fall away and column 100 gets the 4.
    const uint8_t run[6] = {1, 2, 3, 4, 5, 6};
    struct Case {
        int16_t x;
        int16_t expectFirstX; // first pixel written
        int16_t expectLastX;  // last pixel written
        uint8_t firstValue;
    };
    // Clip rectangle 100..199 across.
    const Case cases[] = {
        {194, 194, 199, 1}, // ends exactly at clipRight: whole
        {196, 196, 199, 1}, // crosses it: cut after clipRight
        {97, 100, 102, 4},  // starts left of clipLeft: its right-hand part
        {94, -1, -1, 0},    // wholly left
        {200, -1, -1, 0},   // wholly right
    };
    for (const auto& c : cases) {
        // The clip is narrowed only around the calls under test. Clearing the screen and reading
        // the result need all of it.
        setClipRect(0, 0, screenWidth, screenHeight);
        clearViewport();
        setClipRect(100, 50, 200, 60);
        putSpan(c.x, 55, 6, run);
        setClipRect(0, 0, screenWidth, screenHeight);
        for (int16_t x = 90; x < 210; ++x) {
            bool inside = c.expectFirstX >= 0 && x >= c.expectFirstX && x <= c.expectLastX;
            int expected = inside ? c.firstValue + (x - c.expectFirstX) : 0;
            EXPECT_EQ(getPixel(x, 55), expected) << "span at " << c.x << ", pixel " << x;
        }
        uint8_t back[6] = {};
        setClipRect(100, 50, 200, 60);
        getSpan(c.x, 55, 6, back);
        for (int i = 0; i < 6; ++i) {
            int16_t x = static_cast<int16_t>(c.x + i);
            // The right edge is exclusive, so 199 is the last column read. Places outside the clip
            // must hold 0 afterwards.
            int expected = (x >= 100 && x <= 199) ? run[i] : 0;
            EXPECT_EQ(back[i], expected) << "read back at " << c.x << ", pixel " << x;
        }
    }
}

TEST_F(SpriteTest, SpansOnARowAcrossABankSeamGoPixelByPixel)
{
    // At 640 x 480 row 102 runs from offset FF00h of bank 0 into bank 1.
    ASSERT_TRUE(rowCrossesBank(rowTable[0][102]));
    std::vector<uint8_t> run(640);
    // The values run from 1 to 251 and never reach 0. As 251 does not divide 256, data taken from
    // the wrong side of the seam would not match.
    for (size_t i = 0; i < run.size(); ++i)
        run[i] = static_cast<uint8_t>(i % 251 + 1);
    putSpan(0, 102, 640, run.data());
    // putSpan() may leave another bank selected, so this makes the reads start from a known one.
    // 255 is the last column in bank 0 and 256 the first in bank 1.
    setBank(0);
    for (int16_t x : {0, 255, 256, 639})
        EXPECT_EQ(getPixel(x, 102), run[static_cast<size_t>(x)]) << x;
    std::vector<uint8_t> back(640);
    getSpan(0, 102, 640, back.data());
    EXPECT_EQ(back, run);
}

TEST_F(SpriteTest, ASafeSpritePutsBackWhatWasUnderIt)
{
    paintPattern();
    auto before = wholeScreen();
    mouseCursor->draw(300, 200);
    EXPECT_NE(screenDifference(wholeScreen(), before), "");
    // move() takes the old place first and then the new one. It has to put back the background at
    // the old place before saving what lies under the new.
    mouseCursor->move(300, 200, 310, 205);
    mouseCursor->erase(310, 205);
    EXPECT_EQ(screenDifference(wholeScreen(), before), "");
}

TEST_F(PointerTest, OddMickeysAreLostAndThreeMoveOnePixel)
{
    struct Case {
        int mickeys;
        int moved;
    };
    // Mickeys are halved on every tick, rounding towards zero, and the remainder is not carried
    // over. Four ticks of 3 therefore move 4 pixels and not 6, and single mickeys never move the
    // pointer.
    const Case cases[] = {{1, 0}, {-1, 0}, {2, 1}, {3, 1}, {-3, -1}, {-4, -2}};
    for (const auto& c : cases) {
        mouseX = 320;
        mouseY = 240;
        showMouseCursor();
        for (int i = 0; i < 4; ++i) {
            host::mouseMickeys(c.mickeys, c.mickeys);
            tick();
        }
        EXPECT_EQ(mouseX, 320 + 4 * c.moved) << c.mickeys << " mickeys per tick";
        EXPECT_EQ(mouseY, 240 + 4 * c.moved) << c.mickeys << " mickeys per tick";
        // A tick also redraws the pointer, so the drawn place has caught up with mouseX.
        EXPECT_EQ(cursorDrawnX, mouseX);
        hideMouseCursor();
    }
}

TEST_F(PointerTest, ThePointerStaysOnTheScreenAndErasesExactlyAtTheEdge)
{
    paintPattern();
    auto before = wholeScreen();
    showMouseCursor();
    host::mouseMotion(2000, 2000);
    tick();
    EXPECT_EQ(mouseX, screenWidth - 1);
    EXPECT_EQ(mouseY, screenHeight - 1);
    // The last element of the copy is the pixel at (639, 479), where the pointer has been stopped
    // by the edge.
    EXPECT_NE(getPixel(639, 479), before.back()) << "the pointer's tip is drawn";
    host::mouseMotion(-5000, -5000);
    tick();
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
    hideMouseCursor();
    EXPECT_EQ(screenDifference(wholeScreen(), before), "");
}

TEST_F(PointerTest, ShowAndHideAreSwitchesNotACount)
{
    paintPattern();
    auto before = wholeScreen();
    showMouseCursor();
    auto shown = wholeScreen();
    showMouseCursor();
    // Were a second show to draw again, it could save the pointer's own pixels as background.
    EXPECT_EQ(screenDifference(wholeScreen(), shown), "") << "a second show draws nothing";
    hideMouseCursor();
    EXPECT_EQ(cursorVisible, 0);
    EXPECT_EQ(screenDifference(wholeScreen(), before), "");
    hideMouseCursor();
    EXPECT_EQ(screenDifference(wholeScreen(), before), "") << "hiding a hidden pointer draws nothing";
}

TEST_F(PointerTest, MotionWhileHiddenIsAppliedAtTheNextShowAndErasedFromWhereItWasDrawn)
{
    paintPattern();
    auto before = wholeScreen();
    host::mouseMotion(10, 20);
    tick();
    EXPECT_EQ(mouseX, 320) << "a hidden pointer does not track";
    showMouseCursor();
    // Showing the pointer collects the waiting motion first: 320 + 10 and 240 + 20.
    EXPECT_EQ(mouseX, 330);
    EXPECT_EQ(mouseY, 260);
    EXPECT_EQ(cursorDrawnX, 330);
    EXPECT_EQ(cursorDrawnY, 260);
    // Motion that arrives while it is shown, not yet tracked, must not
    // change where it is erased from.
    host::mouseMotion(50, 50);
    hideMouseCursor();
    EXPECT_EQ(screenDifference(wholeScreen(), before), "");
}

TEST_F(PointerTest, WithoutAMouseDriverThePointerStaysAtTheCentre)
{
    shutdownWindowSystem();
    // The driver is removed while the window system is down, so the following init starts without
    // a mouse.
    host::setMouseDriverInstalled(false);
    initWindowSystem();
    showMouseCursor();
    host::mouseMotion(100, 100);
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_EQ(mouseX, 320);
    EXPECT_EQ(mouseY, 240);
    // Put back because the setting belongs to the host and would outlast this test.
    host::setMouseDriverInstalled(true);
}

TEST_F(PointerTest, TheTickChainsToTheHandlerItReplaced)
{
    // A static can be used by a lambda without captures, which is what converts to the plain
    // function pointer of a timer vector. It outlives the test, so it is set to 0 each time.
    static int chained;
    chained = 0;
    shutdownWindowSystem();
    // The counting handler is installed while the window system is down, so that init finds it and
    // replaces it with onTimerTick.
    dos::setTimerVector([] { ++chained; });
    auto before = dos::getTimerVector();
    initWindowSystem();
    EXPECT_EQ(dos::getTimerVector(), &onTimerTick);
    tick();
    // One tick must reach the replaced handler exactly once.
    EXPECT_EQ(chained, 1);
    shutdownWindowSystem();
    EXPECT_EQ(dos::getTimerVector(), before);
    shutdownWindowSystem();
    EXPECT_EQ(dos::getTimerVector(), before) << "a second shutdown restores nothing";
    initWindowSystem();
}

} // namespace
