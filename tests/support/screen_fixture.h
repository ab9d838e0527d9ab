#pragma once
// A 640 x 480 VESA screen with the window system started, on a virtual
// clock: each test begins with a black screen, the pointer hidden at the
// centre, an empty window stack and no field focus. Input comes from a
// script (play), and a wait for input that the script cannot answer throws.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/areas.h"
#include "gfx/drawing.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_stack.h"
#include "gfx/window_system.h"
#include "gfx/windows.h"
#include "platform/input/input_source.h"
#include "platform/input/interrupts.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"
#include "platform/input/script_source.h"
#include "platform/video/video_services.h"
#include "tests/support/expanded_memory.h"

struct InputEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The pixels of a rectangle (edges inclusive), to compare screens.
inline std::vector<uint8_t> grab(int x1, int y1, int x2, int y2)
{
    std::vector<uint8_t> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            pixels.push_back(static_cast<uint8_t>(getPixel(static_cast<int16_t>(x), static_cast<int16_t>(y))));
    return pixels;
}

inline std::vector<uint8_t> wholeScreen() { return grab(0, 0, screenWidth - 1, screenHeight - 1); }

// "" when two whole screens agree, else where they first differ.
inline std::string screenDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return "screens of different sizes";
    int differing = 0;
    size_t first = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && differing++ == 0)
            first = i;
    if (differing == 0)
        return "";
    return std::to_string(differing) + " pixels differ, the first at (" +
           std::to_string(first % screenWidth) + ", " + std::to_string(first / screenWidth) +
           "): " + std::to_string(a[first]) + " instead of " + std::to_string(b[first]);
}

// Fills the screen with a pattern in which neighbouring pixels differ.
inline void paintPattern()
{
    for (int16_t y = 0; y < screenHeight; ++y)
        for (int16_t x = 0; x < screenWidth; ++x)
            putPixel(x, y, static_cast<int16_t>(1 + (x * 7 + y * 13) % 200));
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::setInputFailureHandler([](const std::string& m) { throw InputEnded(m); });
        play("");
        host::resetKeyboard();
        host::resetMouseDevice();
        startEms(64);
        pc::installVideoCard(CHIP_VESA);
        setGraphicsMode(CHIP_VESA, 0x101);
        for (int16_t i = 0; i < 256; ++i)
            setPaletteEntry(i, 0, 0, 0);
        windowStack.clear();
        focusedField = nullptr;
        keyboardNavigation = 1;
        lastKey = 0;
        defaultFramePainter = drawPanel;
        initWindowSystem();
    }

    void TearDown() override
    {
        hideMouseCursor();
        shutdownWindowSystem();
        windowStack.clear();
        host::resetInterrupts();
        host::setInputFailureHandler(nullptr);
    }

    // Input for the rest of the test.
    void play(const std::string& script)
    {
        auto parsed = host::parseInputScript(script);
        ASSERT_EQ(parsed.error, "") << script;
        host::setInputSource(
            std::make_unique<host::ScriptInputSource>("test script", std::move(parsed.steps)));
    }

    // Delivers the next tick, as a wait for input does.
    void tick()
    {
        auto& clock = static_cast<host::VirtualClock&>(host::inputSource().clock());
        clock.advanceToNextTick();
        host::safePoint();
    }
};
