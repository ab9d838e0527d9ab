/*
 * Reads the program's settings from environment variables, each with a fallback when the variable
 * is unset or unusable. Nothing is stored, so every call reads the environment again and a bad
 * value is passed over without a message.
 */
#include "platform/core/host_settings.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace host {
namespace {

// A whole decimal number within [low, high], else `fallback`.
int parseSetting(const std::optional<std::string>& text, int fallback, int low, int high)
{
    if (!text)
        return fallback;
    long value = 0;
    for (char c : *text) {
        if (c < '0' || c > '9')
            return fallback;
        // Checking against `high` after each digit stops a long number before it can overflow:
        // with a limit of 256, "300" goes 3, 30, 300 and falls back. Out-of-range values are not
        // clamped, and signs or spaces also give the fallback.
        value = value * 10 + (c - '0');
        if (value > high)
            return fallback;
    }
    return value < low ? fallback : static_cast<int>(value);
}

} // namespace

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so parseSetting never sees an empty string from here.
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

Display displayChoice()
{
    if (auto choice = environment("LUMO_DISPLAY")) {
        if (*choice == "headless")
            return Display::Headless;
        if (*choice == "window")
            return Display::Window;
    }
    // Reached also when LUMO_DISPLAY holds an unknown word.
    if (environment("DISPLAY") || environment("WAYLAND_DISPLAY"))
        return Display::Window;
    return Display::Headless;
}

std::optional<std::string> inputScriptPath()
{
    return environment("LUMO_SCRIPT");
}

int windowScale()
{
    return parseSetting(environment("LUMO_SCALE"), 1, 1, 8);
}

int emsTotalPages()
{
    return parseSetting(environment("LUMO_EMS_PAGES"), 2048, 0, 32767);
}

std::string screenshotDir()
{
    return environment("LUMO_SCREENSHOT_DIR").value_or(".");
}

int renderThreads()
{
    constexpr int MOST_THREADS = 256;
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the fallback must stay within 1
    // to 256, as parseSetting returns it unchecked.
    const int fallback = cores == 0 ? 1 : std::min<int>(static_cast<int>(cores), MOST_THREADS);
    return parseSetting(environment("LUMO_THREADS"), fallback, 1, MOST_THREADS);
}

std::string userShell()
{
    return environment("SHELL").value_or("/bin/sh");
}

} // namespace host
