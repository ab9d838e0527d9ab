/*
 * Holds the program's one current input source, chooses it when first needed, and sends frames and
 * screenshots to the presenter or to an installed hook. startMachine forces the choice early;
 * otherwise the first inputSource() call makes it. A run that cannot get input ends in
 * endRunForInput, which gives the failure handler its turn before exiting.
 */
#include "platform/input/input_source.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/host_settings.h"
#include "platform/core/termination.h"
#include "platform/input/script_source.h"
#include "platform/video/presenter.h"

namespace host {
namespace {

std::unique_ptr<InputSource> current;
InputFailureHandler failureHandler;
FrameHook frameHook;
ScreenshotHook screenshotHook;

class NoInputSource final : public InputSource {
public:
    explicit NoInputSource(std::string reason) : reason(std::move(reason)) {}
    void pump() override {}
    // Only waiting ends the run: pump() does nothing, so a program that never waits can run to its
    // end.
    void idle() override { endRunForInput(reason); }
    Clock& clock() override { return virtualClock; }

private:
    std::string reason;
    VirtualClock virtualClock;
};

constexpr const char* NO_INPUT = "the program waits for input, but this run has no input: it "
                                 "has no window and no input script is set (LUMO_SCRIPT)";

std::unique_ptr<InputSource> chooseSource()
{
    if (auto script = inputScriptPath())
        return loadScriptInputSource(*script);
    if (displayChoice() == Display::Window) {
        // A window that could not be opened: its first wait for input ends
        // the run, saying why and how to run without a display.
        if (!windowPresenterActive())
            return std::make_unique<NoInputSource>(
                windowFailure() + "\n" + program_invocation_short_name +
                ": to run without a display, set LUMO_DISPLAY=headless and an input script "
                "in LUMO_SCRIPT");
        // A window that no one can type into leaves the run without input.
        if (auto window = makeSdlInputSource())
            return window;
    }
    // Reached when the display is headless, or when the window opened but makeSdlInputSource()
    // gave null.
    return makeNoInputSource();
}

} // namespace

InputSource& inputSource()
{
    if (!current)
        current = chooseSource();
    return *current;
}

void setInputSource(std::unique_ptr<InputSource> source)
{
    // The previous source is destroyed here, so references obtained from inputSource() become
    // invalid. Passing null makes the next inputSource() call choose again.
    current = std::move(source);
}

void startMachine(const std::string& name)
{
    setWindowTitle(name);
    installTerminationHandlers();
    // Comes last because choosing may end the run, for instance on an unreadable script.
    inputSource();
}

std::unique_ptr<InputSource> makeNoInputSource()
{
    return std::make_unique<NoInputSource>(NO_INPUT);
}

void setInputFailureHandler(InputFailureHandler handler)
{
    failureHandler = std::move(handler);
}

void endRunForInput(const std::string& message)
{
    // A handler that throws leaves from here, skipping the message and the exit.
    if (failureHandler)
        failureHandler(message);
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    // Unlike endProcessNow, this runs the exit handlers, including the removal of pending
    // temporary files once one has been registered.
    std::exit(EXIT_INPUT_FAILED);
}

void setFrameHook(FrameHook hook)
{
    frameHook = std::move(hook);
}

void setScreenshotHook(ScreenshotHook hook)
{
    screenshotHook = std::move(hook);
}

void presentFrame()
{
    // The hook replaces the presenter's update; it does not run in addition to it.
    if (frameHook)
        frameHook();
    else
        presentScreen();
}

bool takeScreenshot(const std::string& path, std::string& error)
{
    if (!screenshotHook)
        return saveScreenshot(path, error);
    if (screenshotHook(path))
        return true;
    // The hook returns only a bool, so the text is general; on success `error` is left untouched.
    error = "the screen could not be saved";
    return false;
}

} // namespace host
