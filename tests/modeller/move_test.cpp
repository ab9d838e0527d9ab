// The view state and the Move command: the arithmetic of each mode, and the
// wire frame moved with the mouse in the real program.

#include "lumo_session.h"

#include <cmath>

#include "modeller/view.h"

namespace {

using area::PREVIEW_BOTTOM;
using area::PREVIEW_LEFT;
using area::PREVIEW_RIGHT;
using area::PREVIEW_TOP;

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { initViewState(); }
    void TearDown() override { initViewState(); }

    static FixedVector row(int i)
    {
        return {viewMatrix.m[i][0], viewMatrix.m[i][1], viewMatrix.m[i][2]};
    }
};

void expectRow(const FixedVector& v, int16_t x, int16_t y, int16_t z, const char* what)
{
    EXPECT_EQ(v.x, x) << what;
    EXPECT_EQ(v.y, y) << what;
    EXPECT_EQ(v.z, z) << what;
}

TEST_F(ViewTest, TheInitialEyeIsTwoWorldUnitsBehindTheOrigin)
{
    LongVector eye = viewEye();
    EXPECT_EQ(eye.x, 0);
    EXPECT_EQ(eye.y, 0);
    EXPECT_EQ(eye.z, -100000);
}

TEST_F(ViewTest, AShiftMovesTheTargetAgainstTheMouseAlongTheViewAxes)
{
    // One mickey to the right: -192 preview units along the right axis (the
    // 2.14 product cuts -200 to a multiple of 16 first).
    applyMove(SHIFT_MODE, 1, 0);
    EXPECT_EQ(viewTarget.x, -192);
    EXPECT_EQ(viewTarget.y, 0);
    EXPECT_EQ(viewTarget.z, 0);
    // Downwards moves it up, and the eye goes with it.
    applyMove(SHIFT_MODE, 0, 10);
    EXPECT_EQ(viewTarget.y, 2000);
    EXPECT_EQ(viewEye().y, 2000);
    EXPECT_EQ(viewEye().z, -100000);
}

TEST_F(ViewTest, ATurnOfOneMickeyFollowsTheFixedPointRotation)
{
    applyMove(ROTATE_MODE, 1, 0);
    expectRow(row(0), 16383, 0, -15, "right axis");
    expectRow(row(1), 0, 16384, 0, "up axis");
    expectRow(row(2), 15, 0, 16383, "forward axis");
    // Repeated turns shorten the rows slowly; they stay close to unit length.
    for (int i = 0; i < 1000; ++i)
        applyMove(ROTATE_MODE, 3, -2);
    for (int i = 0; i < 3; ++i) {
        FixedVector r = row(i);
        double len = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
        EXPECT_LT(len, 16384.5) << i;
        EXPECT_GT(len, 15000) << i;
    }
}

TEST_F(ViewTest, AZoomMovesTheEyeAlongTheForwardAxis)
{
    applyMove(ZOOM_MODE, 7, -500);
    EXPECT_EQ(viewDistance, 0);
    EXPECT_EQ(viewEye().z, 0);
    applyMove(ZOOM_MODE, 0, 100);
    EXPECT_EQ(viewDistance, -20000);
    // The arithmetic saturates instead of wrapping round.
    for (int i = 0; i < 400; ++i)
        applyMove(ZOOM_MODE, 0, 32767);
    EXPECT_EQ(viewDistance, INT32_MIN);
}

TEST_F(ViewTest, TheRightButtonCyclesTheThreeModes)
{
    EXPECT_EQ(nextMoveMode(SHIFT_MODE), ROTATE_MODE);
    EXPECT_EQ(nextMoveMode(ROTATE_MODE), ZOOM_MODE);
    EXPECT_EQ(nextMoveMode(ZOOM_MODE), SHIFT_MODE);
    EXPECT_STREQ(moveModeNames[SHIFT_MODE], "Shift mode");
    EXPECT_STREQ(moveModeNames[ROTATE_MODE], "Rotate mode");
    EXPECT_STREQ(moveModeNames[ZOOM_MODE], "Zoom mode");
}

// The wire frame of the test scene after a drag in a mode; the modes are
// reached with right clicks.
struct Drag {
    const char* name;
    int rightClicks;
    int dx, dy;    // host pixels of the drag
    bool leftDown; // the left button held while moving
};

struct Frame {
    double x = 0, y = 0; // centroid of the wire frame
    int width = 0, height = 0;
    int pixels = 0;
    int leftOverRight = 0; // pixels left of the centre line less those right of it
};

Frame frameOf(const Screenshot& s)
{
    Frame f;
    int l, t, r, b;
    s.centroid(WHITE, PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM, f.x, f.y);
    if (s.bounds(WHITE, PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM, l, t, r, b)) {
        f.width = r - l;
        f.height = b - t;
    }
    f.pixels = s.count(WHITE, PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM);
    f.leftOverRight = s.count(WHITE, PREVIEW_LEFT, PREVIEW_TOP, 319, PREVIEW_BOTTOM) -
                      s.count(WHITE, 321, PREVIEW_TOP, PREVIEW_RIGHT, PREVIEW_BOTTOM);
    return f;
}

Frame dragged(const Drag& d, Screenshot* during = nullptr, Screenshot* before = nullptr)
{
    LumoSession session(std::string("move_") + d.name);
    session.write("WORLD.WLD", "SPHERE 0, 0, 0, 0.2\r\nBOX 0, 0, 1, 0.1, 0.1, 0.1\r\n");
    ScriptBuilder script;
    script.park().compile().shot("before").menuBar(3);
    for (int i = 0; i < d.rightClicks; ++i)
        script.line("click right").wait();
    if (d.leftDown)
        script.line("press");
    script.line("move " + std::to_string(d.dx) + " " + std::to_string(d.dy));
    if (d.leftDown)
        script.line("release");
    script.shot("during").keys("Esc").wait().shot("after").quit();
    LumoRun run = session.run(script);
    EXPECT_EQ(run.status, 0) << d.name << run.errors;
    if (during)
        *during = session.shot("during");
    if (before)
        *before = session.shot("before");
    return frameOf(session.shot("after"));
}

TEST(Move, EachModeMovesTheWireFrameItsOwnWay)
{
    Screenshot before;
    Frame still = dragged({"none", 0, 0, 0, false}, nullptr, &before);
    Frame start = frameOf(before);
    EXPECT_GT(start.pixels, 300);
    EXPECT_NEAR(still.x, start.x, 0.01);
    EXPECT_EQ(still.pixels, start.pixels);

    // Shift: the frame follows the mouse, 96 screen pixels of the mickeys
    // of a 40 pixel drag (80 mickeys, 15360 preview units at distance 2).
    Frame shifted = dragged({"shift", 0, 40, 0, true});
    EXPECT_GT(shifted.x, start.x + 60);
    EXPECT_NEAR(shifted.y, start.y, 2);
    EXPECT_NEAR(shifted.width, start.width, 10) << "the same size, seen a little from the side";

    Frame shiftedUp = dragged({"shift_up", 0, 0, -30, true});
    EXPECT_LT(shiftedUp.y, start.y - 40);
    EXPECT_NEAR(shiftedUp.x, start.x, 2);

    // Rotate about the target: the sphere there stays where it is, the box
    // behind it swings to the left; the height stays.
    Frame turned = dragged({"rotate", 1, 60, 0, true});
    EXPECT_LT(std::abs(start.leftOverRight), 10);
    EXPECT_GT(turned.leftOverRight, 40);
    EXPECT_NEAR(turned.height, start.height, 3);
    EXPECT_NEAR(turned.y, start.y, 2);

    // Zoom: up brings the eye nearer and the frame grows; down shrinks it.
    Frame nearer = dragged({"zoom_in", 2, 0, -60, true});
    Frame farther = dragged({"zoom_out", 2, 0, 60, true});
    EXPECT_GT(nearer.width, start.width + 20);
    EXPECT_LT(farther.width, start.width - 20);
    EXPECT_NEAR(nearer.x, start.x, 5);

    // The third right click comes back to Shift mode.
    Frame cycled = dragged({"cycle", 3, 40, 0, true});
    EXPECT_NEAR(cycled.x, shifted.x, 0.5);
}

TEST(Move, WithTheLeftButtonUpNothingMovesAndTheBoxShowsTheMode)
{
    Screenshot during, before;
    Frame still = dragged({"button_up", 1, 80, 40, false}, &during, &before);
    EXPECT_EQ(still.pixels, frameOf(before).pixels);
    // The Move box at (W/2, H - 45) - (W/2 + 200, H - 10), over the status
    // window: its mode label in orange (193).
    EXPECT_GT(during.count(0xFFA214, 330, 445, 520, 470), 20);
    EXPECT_EQ(before.count(0xFFA214, 330, 445, 520, 470), 0);
    // The box is gone again afterwards; the menu bar never changed.
    EXPECT_EQ(during.differences(before, 0, 0, 639, 24), 0);
}

TEST(Move, ACompileResetsAMovedView)
{
    LumoSession session("move_reset");
    session.write("WORLD.WLD", SPHERE_WORLD);
    LumoRun run = session.run(ScriptBuilder()
                                  .park()
                                  .compile()
                                  .shot("first")
                                  .menuBar(3)
                                  .line("press")
                                  .line("move 30 20")
                                  .line("release")
                                  .line("click right")
                                  .line("press")
                                  .line("move 25 5")
                                  .line("release")
                                  .keys("Esc")
                                  .shot("moved")
                                  .compile()
                                  .shot("again")
                                  .quit());
    EXPECT_EQ(run.status, 0) << run.errors;
    Screenshot first = session.shot("first");
    EXPECT_GT(first.differences(session.shot("moved"), PREVIEW_LEFT, PREVIEW_TOP, PREVIEW_RIGHT,
                                PREVIEW_BOTTOM),
              100);
    EXPECT_EQ(first.differences(session.shot("again"), 0, 0, 639, 479), 0);
}

} // namespace
