/*
 * Plays back a queue of input events prepared in advance and keeps the last picture presented, so
 * that it can be examined. The push functions append to script_, readEvent takes from its front,
 * and present replaces shown_ and cursor_. Text queries turn the cells of shown_ into UTF-8 first.
 */
#include "platform/terminal/fake_terminal.h"

#include "platform/terminal/cp437.h"
#include "platform/terminal/keys.h"

FakeTerminal::FakeTerminal(int columns, int rows)
    : columns_(columns), rows_(rows), shown_(columns, rows)
{
}

void FakeTerminal::present(const CellBuffer& cells, const CursorState& cursor)
{
    shown_ = cells;
    cursor_ = cursor;
    ++presentCount;
}

InputEvent FakeTerminal::readEvent(Wait wait)
{
    // Recorded before the script is checked, so the last screen is kept even when this read
    // throws.
    if (wait == Wait::Yes)
        screensSeen.push_back(screenText());
    if (script_.empty()) {
        if (wait == Wait::Yes)
            throw InputExhausted();
        return {};
    }
    InputEvent e = script_.front();
    script_.pop_front();
    // Until the event is taken, columns() and rows() report the old size; shown_ keeps its
    // dimensions until the next present.
    if (e.type == InputEvent::Type::Resize) {
        columns_ = e.x;
        rows_ = e.y;
    }
    return e;
}

void FakeTerminal::pushKey(int key)
{
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    script_.push_back(e);
}

void FakeTerminal::typeText(std::string_view text)
{
    // The cast keeps bytes from 0x80 up from becoming negative keys where char is signed.
    for (char c : text)
        pushKey(c == '\n' ? static_cast<int>(ENTER) : static_cast<unsigned char>(c));
}

void FakeTerminal::pushMouse(InputEvent::Type type, int x, int y, int button)
{
    InputEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    script_.push_back(e);
}

void FakeTerminal::pushClick(int x, int y)
{
    pushMouse(InputEvent::Type::MousePress, x, y);
    pushMouse(InputEvent::Type::MouseRelease, x, y);
}

void FakeTerminal::pushResize(int columns, int rows)
{
    InputEvent e;
    e.type = InputEvent::Type::Resize;
    e.x = columns;
    e.y = rows;
    script_.push_back(e);
}

std::string FakeTerminal::rowText(int y) const
{
    std::string out;
    if (y < 0 || y >= shown_.height())
        return out;
    for (int x = 0; x < shown_.width(); ++x)
        appendUtf8(out, cp437ToUnicode(shown_.at(x, y).ch));
    return out;
}

std::string FakeTerminal::screenText() const
{
    std::string out;
    for (int y = 0; y < shown_.height(); ++y) {
        out += rowText(y);
        out += '\n';
    }
    return out;
}

bool FakeTerminal::screenContains(std::string_view text) const
{
    return find(text).first >= 0;
}

std::pair<int, int> FakeTerminal::find(std::string_view text) const
{
    for (int y = 0; y < shown_.height(); ++y) {
        // Compare on the cells so that columns count characters, not bytes.
        for (int x = 0; x < shown_.width(); ++x) {
            std::string here;
            // A match cannot wrap into the next row: a run cut off by the row's end stays shorter
            // than the text and compares unequal.
            for (int k = x; k < shown_.width() && here.size() < text.size(); ++k)
                appendUtf8(here, cp437ToUnicode(shown_.at(k, y).ch));
            if (here.compare(0, text.size(), text) == 0)
                return {y, x};
        }
    }
    return {-1, -1};
}

bool FakeTerminal::sawOnScreen(std::string_view text) const
{
    // Rows are joined by '\n' here, so text containing a line break can match across rows, which
    // find cannot do.
    for (const std::string& s : screensSeen)
        if (s.find(text) != std::string::npos)
            return true;
    return false;
}
