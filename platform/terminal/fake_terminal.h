#pragma once
// A terminal for tests: input is a script of events queued in advance, output
// is the last buffer presented, read back as text or as cells.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal.h"

class FakeTerminal : public Terminal {
public:
    FakeTerminal(int columns, int rows);

    int columns() const override { return columns_; }
    int rows() const override { return rows_; }
    bool hasColour() const override { return true; }
    void present(const CellBuffer& cells, const CursorState& cursor) override;
    // Wait::Yes with an empty script throws InputExhausted.
    InputEvent readEvent(Wait wait) override;
    void suspend() override { ++suspendCount; }
    void resume() override { ++resumeCount; }
    void beep() override { ++beepCount; }

    void pushKey(int key);
    // Each character of `text` as a key (Enter for '\n').
    void typeText(std::string_view text);
    void pushMouse(InputEvent::Type type, int x, int y, int button = 0);
    void pushClick(int x, int y);
    // The terminal takes the new size when the event is read.
    void pushResize(int columns, int rows);
    // Takes a size at once, for a kit that has not started yet.
    void setSize(int columns, int rows)
    {
        columns_ = columns;
        rows_ = rows;
    }
    bool scriptEmpty() const { return script_.empty(); }

    // The row as UTF-8 text, trailing blanks kept.
    std::string rowText(int y) const;
    // All rows joined by '\n'.
    std::string screenText() const;
    // True when some row contains `text`.
    bool screenContains(std::string_view text) const;
    // The row and column where `text` first appears, or -1, -1.
    std::pair<int, int> find(std::string_view text) const;
    Cell cellAt(int x, int y) const { return shown_.contains(x, y) ? shown_.at(x, y) : Cell{}; }
    // True when some screen shown while the kit waited for input contained
    // `text` (a box that came and went, a list while its dialog ran).
    bool sawOnScreen(std::string_view text) const;
    const CursorState& cursor() const { return cursor_; }

    int presentCount = 0;
    int suspendCount = 0;
    int resumeCount = 0;
    int beepCount = 0;
    // The screen at every read that waited for input.
    std::vector<std::string> screensSeen;

private:
    int columns_;
    int rows_;
    std::deque<InputEvent> script_;
    CellBuffer shown_;
    CursorState cursor_;
};
