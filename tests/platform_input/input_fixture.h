#pragma once
// A clean virtual PC for each test: a source on a virtual clock that the test
// moves itself, power-on devices, and input failures thrown instead of
// ending the test program.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/input/input_source.h"
#include "platform/input/interrupts.h"
#include "platform/input/keyboard.h"
#include "platform/input/mouse_driver.h"

struct InputEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Keeps time only; idle moves to the next tick.
class ManualSource final : public host::InputSource {
public:
    void pump() override { ++pumps; }
    void idle() override
    {
        ++idles;
        clockValue.advanceToNextTick();
    }
    host::Clock& clock() override { return clockValue; }

    host::VirtualClock clockValue;
    int pumps = 0;
    int idles = 0;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<ManualSource>();
        source = owned.get();
        host::setInputSource(std::move(owned));
        host::setInputFailureHandler([](const std::string& m) { throw InputEnded(m); });
        host::resetInterrupts();
        host::resetKeyboard();
        host::resetMouseDevice();
        host::setFrameHook(nullptr);
        host::setScreenshotHook(nullptr);
    }

    void TearDown() override
    {
        host::resetInterrupts();
        host::setInputFailureHandler(nullptr);
    }

    ManualSource* source = nullptr;
};
