// The host terminal: ncursesw shows the kit's cells (code page 437 turned into
// Unicode when the locale is UTF-8, plain ASCII otherwise) and hands over the
// raw input bytes, which the key decoder turns into kit keys. The window size
// is followed through SIGWINCH.

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <map>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <ncursesw/curses.h>

#include "platform/core/termination.h"

#include "platform/terminal/cp437.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal.h"

namespace {

volatile std::sig_atomic_t resizePending = 0;

void onWindowChange(int)
{
    resizePending = 1;
}

// How the terminal is given back when a signal ends the program: the bytes a
// normal exit sends (mouse reports off, the screen blanked in the terminal's
// own colours, the cursor shown, the alternate screen left) and the line
// mode the program was started in, both made while the terminal is set up,
// for the handler only writes.
struct TerminalExit {
    char bytes[512] = {};
    size_t length = 0;
    struct termios lineMode {};
    bool haveLineMode = false;
    // The screen is the editor's (not handed to a shell or closed).
    volatile std::sig_atomic_t active = 0;
};
TerminalExit terminalExit;

void addExitBytes(const char* text)
{
    if (!text || text == reinterpret_cast<const char*>(-1))
        return;
    const size_t n = std::strlen(text);
    if (terminalExit.length + n < sizeof terminalExit.bytes) {
        std::memcpy(terminalExit.bytes + terminalExit.length, text, n);
        terminalExit.length += n;
    }
}

void giveTerminalBack() noexcept
{
    if (!terminalExit.active)
        return;
    terminalExit.active = 0;
    const char* p = terminalExit.bytes;
    size_t left = terminalExit.length;
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (terminalExit.haveLineMode)
        tcsetattr(STDIN_FILENO, TCSADRAIN, &terminalExit.lineMode);
}

// The short wait after ESC that tells the Esc key from Alt and from the start
// of a key sequence.
constexpr int ESC_DELAY_MS = 40;
// How often a waiting read looks at the resize flag.
constexpr int POLL_MS = 100;

// PC colour numbers (blue is 1, red 4) to curses colour numbers.
constexpr short PC_TO_CURSES[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

const char* MOUSE_ON = "\033[?1000h\033[?1002h\033[?1006h";
const char* MOUSE_OFF = "\033[?1006l\033[?1002l\033[?1000l";

class CursesTerminal : public Terminal {
public:
    CursesTerminal(SCREEN* screen, bool mouse) : screen_(screen), mouse_(mouse)
    {
        unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        prepareExit();
        setUpModes();
        terminalExit.active = 1;
        host::setEndingCleanup(giveTerminalBack);
    }

    ~CursesTerminal() override
    {
        host::setEndingCleanup(nullptr);
        leaveScreen();
        delscreen(screen_);
        std::signal(SIGWINCH, SIG_DFL);
    }

    int columns() const override { return COLS; }
    int rows() const override { return LINES; }
    bool hasColour() const override { return colour_; }

    void present(const CellBuffer& cells, const CursorState& cursor) override
    {
        const int h = std::min(cells.height(), LINES);
        const int w = std::min(cells.width(), COLS);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Cell& c = cells.at(x, y);
                attr_t attrs = A_NORMAL;
                const short pair = pairFor(c.attr, attrs);
                if (unicode_) {
                    wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(c.ch)), 0};
                    cchar_t cc;
                    setcchar(&cc, text, attrs, pair, nullptr);
                    mvadd_wch(y, x, &cc);
                } else {
                    attrset(attrs | COLOR_PAIR(pair));
                    mvaddch(y, x, static_cast<unsigned char>(cp437ToAscii(c.ch)));
                }
            }
        }
        attrset(A_NORMAL);
        if (cursor.visible && cursor.x >= 0 && cursor.y >= 0 && cursor.x < w && cursor.y < h) {
            move(cursor.y, cursor.x);
            curs_set(cursor.block ? 2 : 1);
        } else {
            curs_set(0);
        }
        refresh();
    }

    InputEvent readEvent(Wait wait) override
    {
        for (;;) {
            if (resizePending) {
                resizePending = 0;
                takeTerminalSize();
                InputEvent e;
                e.type = InputEvent::Type::Resize;
                e.x = COLS;
                e.y = LINES;
                return e;
            }
            if (!pending_.empty()) {
                DecodedInput d = decodeTerminalInput(pending_, false);
                if (d.consumed == 0) {
                    // An unfinished sequence: wait a moment for the rest.
                    timeout(ESC_DELAY_MS);
                    const int c = getch();
                    if (c != ERR && c >= 0 && c < 256) {
                        pending_ += static_cast<char>(c);
                        continue;
                    }
                    d = decodeTerminalInput(pending_, true);
                }
                pending_.erase(0, d.consumed);
                if (d.event.type != InputEvent::Type::None)
                    return d.event;
                continue;
            }
            timeout(wait == Wait::Yes ? POLL_MS : 0);
            const int c = getch();
            if (c == ERR) {
                if (wait == Wait::No)
                    return {};
                continue;
            }
            if (c >= 0 && c < 256)
                pending_ += static_cast<char>(c);
        }
    }

    void suspend() override { leaveScreen(); }

    void resume() override
    {
        reset_prog_mode();
        setUpModes();
        clearok(curscr, TRUE);
        takeTerminalSize();
        resizePending = 1; // the kit lays out and redraws everything
        terminalExit.active = 1;
    }

    void beep() override { ::beep(); }

private:
    // Hands the terminal back as the user had it. The editor's screen is
    // blanked first: a terminal that was resized meanwhile (tmux) reflows
    // the alternate screen into its scroll-back when it switches back, and
    // the shell's screen would come back with rows of the editor above it.
    void leaveScreen()
    {
        terminalExit.active = 0;
        mouseReports(false);
        attrset(A_NORMAL);
        bkgdset(' ');
        clear();
        refresh();
        endwin();
    }

    // What giveTerminalBack sends. CAN first ends any escape sequence that
    // the signal cut in two.
    void prepareExit()
    {
        terminalExit.length = 0;
        addExitBytes("\030");
        if (mouse_)
            addExitBytes(MOUSE_OFF);
        addExitBytes(tigetstr(const_cast<char*>("sgr0")));
        addExitBytes(tigetstr(const_cast<char*>("clear")));
        addExitBytes(tigetstr(const_cast<char*>("cnorm")));
        addExitBytes(tigetstr(const_cast<char*>("rmcup")));
    }

    void setUpModes()
    {
        raw();
        noecho();
        nonl();
        keypad(stdscr, FALSE);
        meta(stdscr, TRUE);
        intrflush(stdscr, FALSE);
        leaveok(stdscr, FALSE);
        if (has_colors()) {
            start_color();
            // Pair 0 is the terminal's own colours, which a blanked screen
            // takes (see leaveScreen).
            use_default_colors();
            colour_ = true;
        }
        mouseReports(true);
    }

    void mouseReports(bool on)
    {
        if (!mouse_)
            return;
        std::fputs(on ? MOUSE_ON : MOUSE_OFF, stdout);
        std::fflush(stdout);
    }

    void takeTerminalSize()
    {
        struct winsize ws {};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
            resizeterm(ws.ws_row, ws.ws_col);
    }

    // The colour pair of a PC attribute, allocated on first use; bright
    // colours become the upper eight colours or bold, as the terminal allows.
    short pairFor(uint8_t attr, attr_t& attrs)
    {
        const int fg = attr & 0x0F, bg = (attr >> 4) & 0x0F;
        if (!colour_) {
            if ((bg & 7) == 7 || bg > 7)
                attrs |= A_REVERSE;
            if (fg > 7)
                attrs |= A_BOLD;
            return 0;
        }
        const bool sixteen = COLORS >= 16;
        short cf = PC_TO_CURSES[fg & 7], cb = PC_TO_CURSES[bg & 7];
        if (fg > 7) {
            if (sixteen)
                cf = static_cast<short>(cf + 8);
            else
                attrs |= A_BOLD;
        }
        if (bg > 7 && sixteen)
            cb = static_cast<short>(cb + 8);
        const int keyValue = cf * 256 + cb;
        const auto it = pairs_.find(keyValue);
        if (it != pairs_.end())
            return it->second;
        if (static_cast<int>(pairs_.size()) + 1 >= COLOR_PAIRS)
            return 0;
        const short pair = static_cast<short>(pairs_.size() + 1);
        init_pair(pair, cf, cb);
        pairs_[keyValue] = pair;
        return pair;
    }

    SCREEN* screen_;
    bool mouse_;
    bool unicode_ = false;
    bool colour_ = false;
    std::string pending_;
    std::map<int, short> pairs_;
};

} // namespace

std::unique_ptr<Terminal> openHostTerminal(std::string* error)
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        if (error)
            *error = "standard input and output must be a terminal";
        return nullptr;
    }
    std::setlocale(LC_ALL, "");
    terminalExit.haveLineMode = tcgetattr(STDIN_FILENO, &terminalExit.lineMode) == 0;
    // Ours before ncurses starts, so that ncurses leaves SIGWINCH to us.
    std::signal(SIGWINCH, onWindowChange);
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (!screen) {
        if (error)
            *error = "the terminal type is not known (TERM)";
        std::signal(SIGWINCH, SIG_DFL);
        return nullptr;
    }
    set_term(screen);
    const char* mouse = std::getenv("LUMO_TEXT_MOUSE");
    const bool wantMouse =
        !(mouse && (std::strcmp(mouse, "off") == 0 || std::strcmp(mouse, "0") == 0));
    return std::make_unique<CursesTerminal>(screen, wantMouse);
}
