// The renderers inside their windows on the virtual screen, driven by input
// scripts: the status window's button from the keyboard, the OK wait, and
// what is left on the screen and in the file.
#include "tests/support/screen_fixture.h"

#include "gfx/mouse.h"
#include "platform/input/keymap.h"
#include "scene/plane.h"
#include "test_scene.h"
#include "tracer/renderers.h"
#include "tracer/scene_links.h"

namespace {

class RenderWindowTest : public ScreenTest {
protected:
    static void pressKey(host::HostKey key)
    {
        const auto bytes = host::translateKey(key, 0, {});
        ASSERT_TRUE(bytes.has_value());
        host::pushKey(bytes->ascii, bytes->scan);
    }

    // Renders a picture with renderer `index` into a temporary file and
    // returns the file's bytes.
    std::string renderWith(int index, int16_t width, int16_t height)
    {
        TempPicture picture;
        TraceImageFile file(picture.file);
        file.writeHeader(width, height);
        renderers[index](width, height, file);
        EXPECT_FALSE(file.failed());
        return picture.bytes();
    }
};

} // namespace

TEST_F(RenderWindowTest, TheTablesListTheRenderersInOrder)
{
    EXPECT_EQ(renderers[0], renderFirstHit);
    EXPECT_EQ(renderers[3], renderIntelligent);
    EXPECT_STREQ(rendererNames[0], "First hit ray-trace");
    EXPECT_STREQ(rendererNames[1], "Recursive ray-trace");
    EXPECT_STREQ(rendererNames[2], "Super sample ray-trace");
    EXPECT_STREQ(rendererNames[3], "Intelligent sample");
    EXPECT_EQ(rendererNames[4], nullptr);
}

TEST_F(RenderWindowTest, AFinishedRenderWaitsForOkAndPutsTheScreenBack)
{
    TestScene scene;
    ambientLevel = 1.0;
    scene.add<Plane>(Vector3{0.0, 0.0, -1.0}, -5.0); // a white wall: 1.0 everywhere
    paintPattern();
    const std::vector<uint8_t> before = wholeScreen();
    for (int index = 0; index < RENDERER_COUNT; ++index) {
        // The keys reach the program only once it waits, after the picture
        play("wait 1\nkey Right Enter\n");
        const std::string bytes = renderWith(index, 12, 10);
        EXPECT_EQ(bytes.size(), 4u + 6u * 12 * 10) << index;
        EXPECT_EQ(windowStack.head, nullptr) << index;
        EXPECT_EQ(cursorVisible, 1) << index;
        // The status window put back what was under it; the preview window
        // shows the picture: full red, green and blue in every cell
        const std::vector<uint8_t> after = wholeScreen();
        for (int y = 435; y < 470; ++y)
            for (int x = 320; x < 520; ++x)
                ASSERT_EQ(after[y * 640 + x], before[y * 640 + x])
                    << index << ": " << x << "," << y;
        const PreviewGeometry g = previewGeometry(12, 10, 640, 480);
        EXPECT_EQ(previewStep, 1);
        EXPECT_EQ(getPixel(g.x0 + 4, g.y0 + 2), 63) << index;
        EXPECT_EQ(getPixel(g.x0 + 5, g.y0 + 2), 127) << index;
        EXPECT_EQ(getPixel(g.x0 + 4, g.y0 + 3), 191) << index;
        EXPECT_EQ(getPixel(g.x0 + 5, g.y0 + 3), 0) << index; // never drawn
    }
}

TEST_F(RenderWindowTest, TheCancelButtonStopsTheRenderAtOnce)
{
    TestScene scene;
    paintPattern();
    const std::vector<uint8_t> before = wholeScreen();
    // Keys typed while the render runs: Right highlights CANCEL and Enter
    // chooses it at the first poll
    pressKey(host::HostKey::Right);
    pressKey(host::HostKey::Enter);
    const std::string bytes = renderWith(1, 12, 10);
    EXPECT_EQ(bytes.size(), 4u) << "stopped in the first row";
    EXPECT_EQ(windowStack.head, nullptr);
    EXPECT_EQ(cursorVisible, 1);
    const std::vector<uint8_t> after = wholeScreen();
    for (int y = 435; y < 470; ++y)
        for (int x = 320; x < 520; ++x)
            ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
}

TEST_F(RenderWindowTest, ClicksWhileThePointerIsHiddenAreNoChoiceOfOk)
{
    TestScene scene;
    // The pointer rests on the OK button's place; the click comes while the
    // render runs with the pointer hidden, and only that click is left
    mouseX = 320 + 70 + 4;
    mouseY = 435 + 8 + 4;
    host::mouseButton(LEFT_BUTTON, true);
    host::mouseButton(LEFT_BUTTON, false);
    EXPECT_THROW(renderWith(0, 6, 4), InputEnded);
    // The same press with the pointer shown is a choice
    host::mouseButton(LEFT_BUTTON, true);
    host::mouseButton(LEFT_BUTTON, false);
    showMouseCursor();
    Window window(300, 400, 600, 479, paintNothing, drawPanel);
    window.addArea(new Button(320 + 70, 435 + 8, okIcon, doNothing));
    EXPECT_EQ(window.run(), 0);
}
