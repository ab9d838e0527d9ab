// The host setting of how many threads a render traces on.
#include "platform/core/host_settings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Sets LUMO_THREADS for the life of the object (nothing: unset).
class ThreadsSetting {
public:
    explicit ThreadsSetting(const std::optional<std::string>& value)
    {
        // Read before the change, so that the destructor can put it back. The optional tells an
        // unset variable from one set to the empty string.
        saved = host::environment("LUMO_THREADS");
        if (value)
            ::setenv("LUMO_THREADS", value->c_str(), 1);
        else
            ::unsetenv("LUMO_THREADS");
    }
    ~ThreadsSetting()
    {
        if (saved)
            ::setenv("LUMO_THREADS", saved->c_str(), 1);
        else
            ::unsetenv("LUMO_THREADS");
    }

private:
    std::optional<std::string> saved;
};

TEST(HostSettings, RenderThreadsComeFromTheSettingOrTheMachinesCores)
{
    const unsigned cores = std::thread::hardware_concurrency();
    // The library may return 0 when it can't tell the number of cores; that counts as one thread.
    // Larger machines are capped at 256.
    const int machine = cores == 0 ? 1 : std::min(static_cast<int>(cores), 256);
    // Only whole numbers from 1 to 256 are taken. A sign, a leading space, trailing letters or a
    // number out of range fall back to the machine's count.
    const struct {
        std::optional<std::string> value;
        int threads;
    } cases[] = {
        {std::nullopt, machine},  {"", machine},  {"1", 1},        {"2", 2},        {"256", 256},
        {"257", machine},         {"0", machine}, {"-3", machine}, {"4x", machine}, {" 4", machine},
        {"99999999999", machine},
    };
    for (const auto& c : cases) {
        ThreadsSetting setting(c.value);
        EXPECT_EQ(host::renderThreads(), c.threads) << (c.value ? "\"" + *c.value + "\"" : "unset");
    }
}

} // namespace
