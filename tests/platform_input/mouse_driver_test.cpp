/*
 * Tests the mouse from both ends: host::mouseMotion and host::mouseButton put events in, and int
 * 33h calls read them back through the registers. One event can feed several records that are read
 * apart: the pointer position, the motion counters, the press and release counts of each button,
 * and the button state. Reading a counter clears it, so the order of calls within a test matters,
 * and most tests begin with function 00h to start from a known state.
 */
#include "input_fixture.h"

#include <vector>

using dos::MouseRegisters;

namespace {

// The driver answers in the registers it was called with, so the copy returned holds the outputs
// in place of the inputs.
MouseRegisters call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    MouseRegisters r{ax, bx, cx, dx};
    dos::int33(r);
    return r;
}

// Motion counts are signed but travel in unsigned registers: -10 arrives as 0xFFF6, and the cast
// turns it back.
int16_t s16(uint16_t v) { return static_cast<int16_t>(v); }

using MouseDriverTest = InputTest;

TEST_F(MouseDriverTest, ResetReportsAnInstalledTwoButtonDriverAndCentresThePointer)
{
    MouseRegisters r = call(0x00);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 2);
    r = call(0x03);
    EXPECT_EQ(r.cx, 320);
    EXPECT_EQ(r.dx, 100);
    EXPECT_EQ(r.bx, 0);
}

TEST_F(MouseDriverTest, MotionCountsTwoMickeysPerHostPixelAndClearsOnRead)
{
    call(0x00);
    host::mouseMotion(3, -5);
    host::mouseMotion(1, 0);
    MouseRegisters r = call(0x0B);
    // The two motions add up before the read: 3 + 1 = 4 host pixels across make 8 mickeys, and -5
    // down makes -10.
    EXPECT_EQ(s16(r.cx), 8);
    EXPECT_EQ(s16(r.dx), -10);
    r = call(0x0B);
    EXPECT_EQ(r.cx, 0);
    EXPECT_EQ(r.dx, 0);
}

TEST_F(MouseDriverTest, MotionCountersSaturateInsteadOfWrapping)
{
    call(0x00);
    // Ten motions of 30000 pixels make 600000 mickeys, far outside 16 bits. A counter that wrapped
    // would read 10176 here, a believable but wrong distance.
    for (int i = 0; i < 10; ++i)
        host::mouseMotion(30000, -30000);
    MouseRegisters r = call(0x0B);
    EXPECT_EQ(s16(r.cx), 32767);
    EXPECT_EQ(s16(r.dx), -32768);
}

TEST_F(MouseDriverTest, DriverPositionFollowsTheMickeyRatioWithinItsRange)
{
    call(0x00);
    // Default ratios: 8 mickeys per 8 pixels across, 16 down.
    host::mouseMotion(10, 10); // 20 mickeys each way
    MouseRegisters r = call(0x03);
    // 20 mickeys at 8 per 8 pixels move the pointer 20 across, from 320 to 340; at 16 per 8 pixels
    // they move it 10 down, from 100 to 110.
    EXPECT_EQ(r.cx, 340);
    EXPECT_EQ(r.dx, 110);
    call(0x0F, 0, 16, 8); // now 16 across, 8 down
    host::mouseMotion(10, 10);
    r = call(0x03);
    // With the ratios swapped the same 20 mickeys give 10 across and 20 down, added to the
    // position already reached.
    EXPECT_EQ(r.cx, 350);
    EXPECT_EQ(r.dx, 130);
    // Ranges given in either order, and the position kept inside them.
    call(0x07, 0, 300, 100);
    call(0x08, 0, 0, 50);
    r = call(0x03);
    // The pointer stood at 350, 130. Setting the ranges pulls it to 300, 50 at once, without
    // waiting for a motion.
    EXPECT_EQ(r.cx, 300);
    EXPECT_EQ(r.dx, 50);
    // Setting the position obeys the ranges as well: 5 is raised to 100, and 500 is lowered to 50.
    call(0x04, 0, 5, 500);
    r = call(0x03);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 50);
}

TEST_F(MouseDriverTest, PressAndReleaseCountsKeepThePositionOfTheLastOne)
{
    call(0x00);
    host::mouseButton(0, true);
    host::mouseButton(0, true); // already down: no new press
    // Moves the pointer 10 pixels between the first press at 320 and the second at 330, so a CX of
    // 330 below can only come from the last press.
    host::mouseMotion(5, 0);
    host::mouseButton(0, false);
    host::mouseButton(0, true);
    EXPECT_EQ(call(0x03).bx, 1) << "left button down";
    host::mouseButton(1, true);
    EXPECT_EQ(call(0x03).bx, 3) << "both buttons down";

    MouseRegisters r = call(0x05, 0);
    EXPECT_EQ(r.ax, 3);
    EXPECT_EQ(r.bx, 2);
    EXPECT_EQ(r.cx, 330);
    EXPECT_EQ(call(0x05, 0).bx, 0) << "the count clears when read";

    r = call(0x06, 0);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 330);
    EXPECT_EQ(call(0x05, 1).bx, 1);
    EXPECT_EQ(call(0x06, 1).bx, 0);
    // A button number the driver does not have gives a count of zero.
    EXPECT_EQ(call(0x05, 7).bx, 0) << "no such button";
}

// A tap: the button goes down and up between two calls of the program; the
// first call that reports the state sees it down, so no poll misses it.
TEST_F(MouseDriverTest, EveryCallThatReportsTheStateShowsATapOnce)
{
    // Functions 05h and 06h report the state in AX, as 03h does in BX.
    for (uint16_t function : {0x05, 0x06}) {
        call(0x00);
        host::mouseButton(1, true);
        host::mouseButton(1, false);
        // BX asks for the counts of button 0, yet AX shows bit 1 for the tapped right button: the
        // state covers both buttons whichever one is asked about. This report uses up the tap, so
        // the 03h call after it reads 0.
        EXPECT_EQ(call(function, 0).ax, 2) << "function " << function;
        EXPECT_EQ(call(0x03).bx, 0) << "function " << function;
        call(0x05, 1);
        call(0x06, 1);
    }
    // Motion counters report no buttons, and leave the tap to be seen.
    host::mouseButton(0, true);
    host::mouseButton(0, false);
    call(0x0B);
    EXPECT_EQ(call(0x03).bx, 1);
}

TEST_F(MouseDriverTest, TapsAndHeldPressesBetweenPollsKeepTheirCountsAndTheLastState)
{
    struct Case {
        const char* name;
        std::vector<bool> events; // button 0 down (true) or up, in order, between two polls
        uint16_t firstPoll, secondPoll;
        uint16_t presses, releases;
    };
    const Case cases[] = {
        {"tap", {true, false}, 1, 0, 1, 1},
        {"tap then press", {true, false, true}, 1, 1, 2, 1},
        {"two taps", {true, false, true, false}, 1, 0, 2, 2},
        {"press only", {true}, 1, 1, 1, 0},
        {"release of a press already seen", {false}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        call(0x00);
        // A row that starts with a release needs a press to release. That press is made, seen and
        // its count read away beforehand, so the row measures the release alone: 0 presses, 1
        // release.
        if (c.events.front() == false) {
            host::mouseButton(0, true);
            call(0x03); // the press was seen
            call(0x05, 0);
        }
        for (bool down : c.events)
            host::mouseButton(0, down);
        // The state cannot tell one tap from two: "two taps" reads 1 and then 0, just as "tap"
        // does. The counts below still give 2 and 2.
        EXPECT_EQ(call(0x03).bx, c.firstPoll) << c.name;
        EXPECT_EQ(call(0x03).bx, c.secondPoll) << c.name;
        EXPECT_EQ(call(0x05, 0).bx, c.presses) << c.name;
        EXPECT_EQ(call(0x06, 0).bx, c.releases) << c.name;
        // Brings the button up and reads away what that leaves behind, since "press only" and "tap
        // then press" end with it held.
        host::mouseButton(0, false);
        call(0x03);
        call(0x06, 0);
    }
}

TEST_F(MouseDriverTest, WithoutADriverEveryOutputReadsAsZero)
{
    host::setMouseDriverInstalled(false);
    host::mouseMotion(50, 50);
    host::mouseButton(0, true);
    for (uint16_t function : {0x00, 0x03, 0x05, 0x06, 0x0B}) {
        // Every register goes in filled, so a zero coming back proves that the call wrote it.
        MouseRegisters r{function, 0x1234, 0x5678, 0x9ABC};
        dos::int33(r);
        EXPECT_EQ(r.ax, 0) << "function " << function;
        EXPECT_EQ(r.bx, 0) << "function " << function;
        EXPECT_EQ(r.cx, 0) << "function " << function;
        EXPECT_EQ(r.dx, 0) << "function " << function;
    }
    host::setMouseDriverInstalled(true);
}

TEST_F(MouseDriverTest, EveryDriverCallIsASafePointForTheTick)
{
    static int ticks;
    ticks = 0;
    dos::setTimerVector([] { ++ticks; });
    source->clockValue.advanceToNextTick();
    // The tick is already due and nothing else here passes a safe point, so this call must deliver
    // it.
    call(0x03);
    EXPECT_EQ(ticks, 1);
    EXPECT_GT(source->pumps, 0);
}

} // namespace
