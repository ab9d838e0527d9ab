#pragma once
// The text screen as the kit sees it: a buffer of character and attribute
// cells shown on a terminal, and the terminal's input as kit key codes and
// mouse events. The host terminal (ncursesw) and the fake terminal of the
// tests both implement `Terminal`.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// One screen cell: a code page 437 character and a PC text attribute
// (foreground in the low nibble, background in the high nibble).
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

class CellBuffer {
public:
    CellBuffer() = default;
    CellBuffer(int width, int height) { resize(width, height); }

    void resize(int width, int height)
    {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
        cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Cell& at(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
    const Cell& at(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
    void fill(Cell c) { cells_.assign(cells_.size(), c); }

private:
    int width_ = 1;
    int height_ = 1;
    std::vector<Cell> cells_ = std::vector<Cell>(1);
};

struct CursorState {
    int x = 0;
    int y = 0;
    bool visible = false;
    // A block cursor (overwrite) rather than the normal underline (insert).
    bool block = false;
};

struct InputEvent {
    enum class Type { None, Key, MousePress, MouseRelease, MouseDrag, MouseWheel, Resize };
    Type type = Type::None;
    int key = 0;    // Key: the kit key code; MouseWheel: -1 up, +1 down
    int x = 0;      // mouse column, 0-based
    int y = 0;      // mouse row, 0-based
    int button = 0; // 0 left, 1 middle, 2 right
};

enum class Wait { Yes, No };

class Terminal {
public:
    virtual ~Terminal() = default;
    virtual int columns() const = 0;
    virtual int rows() const = 0;
    virtual bool hasColour() const = 0;
    // Shows the cells (the buffer has the terminal's size) and places the cursor.
    virtual void present(const CellBuffer& cells, const CursorState& cursor) = 0;
    // The next input event; with Wait::No, Type::None when there is none.
    virtual InputEvent readEvent(Wait wait) = 0;
    // Hands the terminal back to normal line mode (for a shell) and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void beep() {}
};

// Thrown by the fake terminal when a test's scripted input runs out while the
// kit waits for input, so that a wrong script fails instead of hanging.
struct InputExhausted : std::runtime_error {
    InputExhausted() : std::runtime_error("scripted terminal input exhausted") {}
};

// The terminal on standard input and output through ncursesw; null with
// `error` set when there is no usable terminal.
std::unique_ptr<Terminal> openHostTerminal(std::string* error);
