// Busy steps: input for a program at work that looks for keys without
// waiting, such as a render polling its window.

#include "input_fixture.h"

#include "platform/input/script_source.h"

namespace {

class BusyStepTest : public InputTest {
protected:
    void play(const char* text)
    {
        auto parsed = host::parseInputScript(text);
        ASSERT_EQ(parsed.error, "") << text;
        host::setInputSource(
            std::make_unique<host::ScriptInputSource>("busy.script", parsed.steps));
        host::resetInterrupts();
    }

    // Looks for a key without waiting, as a busy loop does; the look that
    // finds one takes it.
    int looksUntilKey(int limit, int16_t& key)
    {
        for (int look = 1; look <= limit; ++look)
            if (dos::keyAvailable()) {
                key = dos::readKey();
                return look;
            }
        return 0;
    }
};

TEST_F(BusyStepTest, InputAfterABusyStepComesAtTheCountedLookWithoutWaiting)
{
    play("busy 5\nclick\nkey Enter\nkey Esc Tab\n");
    dos::idle(); // the wait that sets the work going: the click, no key yet
    EXPECT_EQ(host::queuedKeyBytes(), 0u);
    int16_t key = 0;
    EXPECT_EQ(looksUntilKey(100, key), 5);
    EXPECT_EQ(key, 13);
    // The later steps come one at each further look.
    EXPECT_EQ(looksUntilKey(100, key), 1);
    EXPECT_EQ(key, 27);
    EXPECT_EQ(looksUntilKey(100, key), 1);
    EXPECT_EQ(key, 9);
}

TEST_F(BusyStepTest, TheStepBeforeTheWorkStillComesAtTheWait)
{
    play("busy 3\ntext go\nkey Esc\n");
    dos::idle();
    EXPECT_EQ(host::queuedKeyBytes(), 2u) << "the text that starts the work";
    dos::readKey();
    dos::readKey();
    int16_t key = 0;
    EXPECT_EQ(looksUntilKey(10, key), 3);
    EXPECT_EQ(key, 27);
}

TEST_F(BusyStepTest, AWaitOrWaitingAgainEndsTheBusyPlay)
{
    play("busy 2\nclick\nkey a\nwait 1\nkey b\n");
    dos::idle();
    int16_t key = 0;
    EXPECT_EQ(looksUntilKey(10, key), 2);
    EXPECT_EQ(key, 'a');
    EXPECT_EQ(looksUntilKey(10, key), 0) << "the wait is left for the next wait for input";
    dos::idle(); // the wait of one tick
    dos::idle();
    EXPECT_EQ(dos::readKey(), 'b');

    play("busy 50\nclick\nkey x\n");
    dos::idle();
    EXPECT_EQ(looksUntilKey(10, key), 0);
    dos::idle(); // the program waits before the count was reached
    EXPECT_EQ(dos::readKey(), 'x');
}

TEST(BusyStepParse, TheCountIsRequired)
{
    for (const char* text : {"busy\n", "busy 0\n", "busy x\n", "busy 1 2\n"})
        EXPECT_NE(host::parseInputScript(text).error, "") << text;
    EXPECT_EQ(host::parseInputScript("busy 12\n").error, "");
}

} // namespace
