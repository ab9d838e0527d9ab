// The terminal side: key decoding, code page 437, the fake terminal and the
// program runner.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/program_runner.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/keys.h"

namespace {

// Passing true says that no more bytes will follow, so a lone Esc byte decodes as a key. A result
// of -1 means that the event was not a key.
int decodeKey(std::string_view bytes)
{
    const DecodedInput d = decodeTerminalInput(bytes, true);
    EXPECT_EQ(d.consumed, bytes.size()) << "all of " << bytes.size() << " bytes";
    return d.event.type == InputEvent::Type::Key ? d.event.key : -1;
}

TEST(KeyDecoderTest, SequencesOfCommonTerminals)
{
    // The bytes are read up to the terminating zero, so a case cannot hold a zero byte.
    struct Case {
        const char* bytes;
        int key;
    };
    // In the xterm forms the number after the semicolon is 1 plus the modifier bits, Shift 1 and
    // Ctrl 4: 2 is Shift, 5 is Ctrl and 6 is both. The rxvt forms mark Shift with $ and Ctrl with
    // ^ at the end instead.
    const Case cases[] = {
        {"a", 'a'},
        {"\r", ENTER},
        {"\x7f", BACKSPACE},
        {"\x08", BACKSPACE},
        {"\t", TAB},
        {"\x1b", ESC},
        {"\x1bx", ALT_X},
        {"\x1bX", ALT_X},
        {"\x1bp", ALT_P},
        {"\x1b\x7f", ALT_BS},
        {"\x1b\x08", ALT_BS},
        {"\x1b[A", UP_ARROW},
        {"\x1bOB", DOWN_ARROW},
        {"\x1b[1;2D", SHIFT_LEFT},
        {"\x1b[1;5C", CTRL_RIGHT},
        {"\x1b[H", HOME},
        {"\x1b[4~", END},
        {"\x1b[1;5F", CTRL_END},
        {"\x1b[2~", INS},
        {"\x1b[3~", DEL},
        {"\x1b[3;2~", SHIFT_DEL},
        {"\x1b[2;2~", SHIFT_INS},
        {"\x1b[2;5~", CTRL_INS},
        {"\x1b[2^", CTRL_INS},
        {"\x1b[3$", SHIFT_DEL},
        {"\x1b[2$", SHIFT_INS},
        {"\x1bOP", F1},
        {"\x1bOR", F3},
        {"\x1b[13~", F3},
        {"\x1b[[C", F3},
        {"\x1b[21~", F10},
        {"\x1b[15~", F5},
        {"\x1b[5~", PGUP},
        {"\x1b[6;2~", SHIFT_PGDN},
        {"\x1b[Z", SHIFT_TAB},
        {"\x1b[1;5S", CTRL_F4},
        {"\x1b[17~", F6},
        {"\x1b[17;5~", CTRL_F6}, // xterm, tmux, VTE, kitty
        {"\x1b[17^", CTRL_F6},   // rxvt
        {"\x1b[17;6~", F6},      // Shift+Ctrl: no key of its own
        {"\xc3\xa9", 0x82},
        {"\x1b ", ALT_SPACE},
    };
    // Dropping the first byte keeps Esc out of the failure text. A case needs at least one byte,
    // since substr(1) throws on an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(decodeKey(c.bytes), c.key) << "bytes: " << std::string(c.bytes).substr(1);
}

TEST(KeyDecoderTest, UnfinishedSequencesWaitUnlessTheDelayHasPassed)
{
    // With false more bytes may still come, so a beginning that could grow into a longer sequence
    // consumes nothing and the caller keeps it.
    EXPECT_EQ(decodeTerminalInput("\x1b", false).consumed, 0u);
    EXPECT_EQ(decodeTerminalInput("\x1b[1;", false).consumed, 0u);
    // This is the first byte of a two-byte UTF-8 character.
    EXPECT_EQ(decodeTerminalInput("\xc3", false).consumed, 0u);
    const DecodedInput esc = decodeTerminalInput("\x1b", true);
    EXPECT_EQ(esc.consumed, 1u);
    EXPECT_EQ(esc.event.key, ESC);
    // Two keys in one read: only the first is taken.
    const DecodedInput first = decodeTerminalInput("\x1b[Ab", false);
    // Esc, [ and A make three bytes; the b stays behind for the next call.
    EXPECT_EQ(first.consumed, 3u);
    EXPECT_EQ(first.event.key, UP_ARROW);
    // Something unknown is dropped whole.
    const DecodedInput unknown = decodeTerminalInput("\x1b[99~x", false);
    // Five bytes run from Esc to the tilde. They are consumed although no event results, so the
    // reader gets past them, and the x is left as input of its own.
    EXPECT_EQ(unknown.consumed, 5u);
    EXPECT_EQ(unknown.event.type, InputEvent::Type::None);
}

TEST(KeyDecoderTest, MouseReports)
{
    // The report gives button, column and row, counted from 1, while events count from 0: 11;5
    // becomes x 10, y 4. A final M is a press and a final m a release.
    const DecodedInput press = decodeTerminalInput("\x1b[<0;11;5M", false);
    EXPECT_EQ(press.event.type, InputEvent::Type::MousePress);
    EXPECT_EQ(press.event.x, 10);
    EXPECT_EQ(press.event.y, 4);
    EXPECT_EQ(decodeTerminalInput("\x1b[<0;11;5m", false).event.type,
              InputEvent::Type::MouseRelease);
    // 32 is added to the button number when the mouse moves with the button held.
    EXPECT_EQ(decodeTerminalInput("\x1b[<32;12;5M", false).event.type, InputEvent::Type::MouseDrag);
    // Wheel reports start at 64 and 65 is the wheel turned down, which the event gives as step 1.
    const DecodedInput wheel = decodeTerminalInput("\x1b[<65;1;1M", false);
    EXPECT_EQ(wheel.event.type, InputEvent::Type::MouseWheel);
    EXPECT_EQ(wheel.event.key, 1);
}

TEST(KeyNamesTest, MenuNamesOfKeys)
{
    EXPECT_EQ(keyName(ALT_X), "Alt+X");
    EXPECT_EQ(keyName(ALT_BS), "Alt+BS");
    EXPECT_EQ(keyName(SHIFT_DEL), "Shift+Del");
    EXPECT_EQ(keyName(CTRL_INS), "Ctrl+Ins");
    EXPECT_EQ(keyName(F3), "F3");
    EXPECT_EQ(keyName(CTRL_F6), "Ctrl+F6");
    EXPECT_EQ(keyName(DEL), "Del");
    // A plain character has no menu name, and a character without an Alt key gives 0.
    EXPECT_EQ(keyName('a'), "");
    EXPECT_EQ(altKey('Q'), ALT_Q);
    EXPECT_EQ(altKey('!'), 0);
}

TEST(Cp437Test, RoundTripsAndLineCharacters)
{
    // Byte 0 is left out of the round trip. The counter is an int because a uint8_t would wrap to
    // 0 and never reach 256.
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
    EXPECT_EQ(cp437ToUnicode(0xC4), U'\u2500');
    EXPECT_EQ(cp437ToUnicode(0xC9), U'\u2554');
    EXPECT_EQ(cp437ToUnicode(0xDB), U'\u2588');
    EXPECT_EQ(cp437ToAscii(0xC4), '-');
    EXPECT_EQ(cp437ToAscii(0xBA), '|');
    EXPECT_EQ(cp437ToAscii(0xC9), '+');
    std::string s;
    // U+2592 lies above U+07FF, so it takes three bytes in UTF-8.
    appendUtf8(s, U'\u2592');
    EXPECT_EQ(s, "\xe2\x96\x92");
}

TEST(ProgramRunnerTest, ExitStatusAndStartErrors)
{
    const dos::RunResult ok = dos::runProgram("/bin/sh", {"-c", "exit 3"});
    EXPECT_EQ(ok.error, dos::RunError::None);
    // A program that ran and ended with a nonzero status is not a start error; the two results are
    // separate.
    EXPECT_EQ(ok.exitStatus, 3);
    const dos::RunResult missing = dos::runProgram("/no/such/program", {});
    EXPECT_EQ(missing.error, dos::RunError::FileNotFound);
    // The numeric value is checked too, as 2 is the DOS code for a file not found; renumbering the
    // enumerators would break this.
    EXPECT_EQ(static_cast<int>(missing.error), 2);
    EXPECT_EQ(dos::runProgram("", {}).error, dos::RunError::FileNotFound);
    // No shell: the argument reaches the program as one word.
    const dos::RunResult literal =
        dos::runProgram("/bin/sh", {"-c", "test \"$0\" = 'a; exit 9'", "a; exit 9"});
    // With -c, the word after the script becomes $0. The test command gives 0 only if that word
    // arrived whole, with its semicolon and space.
    EXPECT_EQ(literal.exitStatus, 0);
}

} // namespace
