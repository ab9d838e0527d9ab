/*
 * Drives the keyboard queue, the key-name translation and the timer interrupt through the calls a
 * DOS program makes, with no real time passing. Bytes enter by host::pushKey and leave by
 * dos::readKey. The clock moves when a test advances it or a wait idles the source, and a due tick
 * reaches the installed vector at the next safe point. The handlers are captureless lambdas, so
 * they share state with their test through statics, and the tests set the counters to zero before
 * installing a handler.
 */
#include "input_fixture.h"

#include "platform/input/keymap.h"

namespace {

using KeyboardTest = InputTest;
using TimerTest = InputTest;

TEST_F(KeyboardTest, ExtendedKeysAreQueuedAsZeroAndScanCodeTogether)
{
    EXPECT_EQ(dos::keyAvailable(), 0);
    host::pushKey('a', 0x1E);
    host::pushKey(0, 0x48);
    host::pushKey(3, 0x2E);
    ASSERT_NE(dos::keyAvailable(), 0);
    EXPECT_EQ(dos::readKey(), 'a');
    // The key pushed as (0, 0x48) takes two reads, the 0 first and then the scan code. The keys
    // with a character give one byte each, so 0x1E and 0x2E are not seen.
    EXPECT_EQ(dos::readKey(), 0);
    EXPECT_EQ(dos::readKey(), 0x48);
    EXPECT_EQ(dos::readKey(), 3) << "Ctrl+C is a key like any other";
    EXPECT_EQ(dos::keyAvailable(), 0);
}

TEST_F(KeyboardTest, AFullBufferDropsAWholeKeyNeverHalfOfOne)
{
    // Stops one byte short of full: the two bytes of an extended key no longer fit, but a plain
    // character still does.
    while (host::queuedKeyBytes() < host::KEY_BUFFER_BYTES - 1)
        ASSERT_TRUE(host::pushKey('x', 0));
    EXPECT_FALSE(host::pushKey(0, 0x50));
    // An unchanged count shows that the leading 0 was not stored either. A lone 0 would make the
    // reader take the next key's byte for a scan code.
    EXPECT_EQ(host::queuedKeyBytes(), host::KEY_BUFFER_BYTES - 1);
    EXPECT_TRUE(host::pushKey('y', 0));
    EXPECT_FALSE(host::pushKey('z', 0));
}

TEST_F(KeyboardTest, ReadKeyWaitsThroughIdleUntilAKeyComes)
{
    static ManualSource* waiting;
    waiting = source;
    // The third tick types the key, as an interrupt-driven keyboard would.
    dos::setTimerVector([] {
        // ManualSource::idle counts before it moves the clock, so the tick made by the third idle
        // sees 3 here. Testing for equality also keeps later ticks from typing more keys.
        if (waiting->idles == 3)
            host::pushKey('q', 0x10);
    });
    EXPECT_EQ(dos::readKey(), 'q');
    EXPECT_EQ(source->idles, 3);
}

struct KeyCase {
    const char* name;
    host::KeyModifiers modifiers;
    uint8_t ascii;
    uint8_t scan;
};

TEST(KeyMap, NamesAndModifiersGiveTheBiosBytes)
{
    const host::KeyModifiers none{}, shift{true, false, false}, ctrl{false, true, false},
        alt{false, false, true};
    const KeyCase cases[] = {
        {"Enter", none, 13, 0x1C}, {"esc", none, 27, 0x01},      {"Tab", none, 9, 0x0F},
        {"Tab", shift, 9, 0x0F},   {"Backspace", none, 8, 0x0E}, {"Up", none, 0, 0x48},
        {"Down", none, 0, 0x50},   {"Left", none, 0, 0x4B},      {"Right", none, 0, 0x4D},
        {"Home", none, 0, 0x47},   {"PgDn", none, 0, 0x51},      {"Del", none, 0, 0x53},
        {"F1", none, 0, 0x3B},     {"F10", none, 0, 0x44},       {"F1", shift, 0, 0x54},
        {"F2", ctrl, 0, 0x5F},     {"F3", alt, 0, 0x6A},         {"F12", none, 0, 0x86},
        {"a", none, 'a', 0x1E},    {"A", none, 'A', 0x1E},       {"c", ctrl, 3, 0x2E},
        {"C", ctrl, 3, 0x2E},      {"x", alt, 0, 0x2D},          {"1", alt, 0, 0x78},
        {"0", alt, 0, 0x81},       {"Space", none, ' ', 0},      {"-", none, '-', 0},
    };
    for (const auto& c : cases) {
        auto named = host::keyByName(c.name);
        ASSERT_TRUE(named) << c.name;
        auto bytes = host::translateKey(named->key, named->character, c.modifiers);
        ASSERT_TRUE(bytes) << c.name;
        EXPECT_EQ(bytes->ascii, c.ascii) << c.name;
        // Space and "-" have 0 in the scan column, which leaves their scan code unchecked. For an
        // ascii of 0 the scan code is the only thing that tells the key, so it is compared.
        if (c.ascii == 0 || c.scan != 0) {
            EXPECT_EQ(bytes->scan, c.scan) << c.name;
        }
    }
    EXPECT_FALSE(host::keyByName("Hyper"));
    // Ctrl with "-" has no bytes, and the result is empty rather than the plain character. The
    // script parser refuses "key Ctrl+-" too.
    EXPECT_FALSE(host::translateKey(host::HostKey::Character, '-', ctrl));
}

TEST_F(TimerTest, TicksComeAboutEighteenTimesASecondAtSafePoints)
{
    static int ticks;
    ticks = 0;
    dos::setTimerVector([] { ++ticks; });
    // Ten seconds of virtual time, looked at every millisecond.
    for (int ms = 0; ms < 10000; ++ms) {
        // Steps of 1 ms are far shorter than a tick of about 55 ms, so no two ticks fall due in
        // one step and collapse. At 18.2 ticks a second, ten seconds give 182.
        source->clockValue.advanceMicroseconds(1000);
        host::safePoint();
    }
    EXPECT_EQ(ticks, 182);
    EXPECT_EQ(host::deliveredTicks(), 182);
}

TEST_F(TimerTest, NoTickInsideACliStretchAndTheLateOneComesAtSti)
{
    static int ticks;
    ticks = 0;
    dos::setTimerVector([] { ++ticks; });
    dos::cli();
    for (int i = 0; i < 5; ++i) {
        source->clockValue.advanceToNextTick();
        host::safePoint();
        dos::keyAvailable();
    }
    EXPECT_EQ(ticks, 0);
    // Sti delivers the pending tick itself, before any further safe point. Five ticks fell due and
    // one is delivered, and the safe point after it finds nothing more to deliver.
    dos::sti();
    EXPECT_EQ(ticks, 1) << "ticks missed meanwhile collapse into one";
    host::safePoint();
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, TheHandlerRunsWithInterruptsOffAndIsNeverReentered)
{
    static int depth, deepest, ticks;
    static bool flagInside;
    depth = deepest = ticks = 0;
    static ManualSource* clockOwner;
    clockOwner = source;
    dos::setTimerVector([] {
        ++ticks;
        ++depth;
        deepest = std::max(deepest, depth);
        flagInside = dos::interruptsEnabled();
        // Work inside the handler that passes safe points while a further
        // tick is due.
        clockOwner->clockValue.advanceToNextTick();
        // The mouse call and the safe point are both chances for the due tick to break in. If
        // either delivered it, depth would reach 2.
        dos::MouseRegisters r{0x0B, 0, 0, 0};
        dos::int33(r);
        host::safePoint();
        --depth;
    });
    source->clockValue.advanceToNextTick();
    host::safePoint();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(flagInside);
    EXPECT_TRUE(dos::interruptsEnabled());
    host::safePoint();
    EXPECT_EQ(ticks, 2) << "the tick that fell due inside comes afterwards";
}

TEST_F(TimerTest, AHandlerChainsToTheVectorItReplaced)
{
    static dos::InterruptHandler previous;
    static int outer, inner;
    outer = inner = 0;
    EXPECT_EQ(dos::getTimerVector(), &dos::biosTimerTick);
    dos::setTimerVector([] { ++inner; });
    // Must be read before the next handler is installed; read afterwards, it would be the chaining
    // handler, which would then call itself without end.
    previous = dos::getTimerVector();
    dos::setTimerVector([] {
        ++outer;
        previous();
    });
    dos::idle();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
    dos::setTimerVector(previous);
    source->clockValue.advanceToNextTick();
    host::safePoint();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 2);
}

} // namespace
