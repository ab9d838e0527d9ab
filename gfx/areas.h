#pragma once
// Active areas: everything a user can point at or type into inside a window.
// An area is a rectangle (all four edges inclusive) with an identifier,
// linked into its window's list; it can be highlighted, hit by a click and
// chosen. Labels, icon buttons, check texts and the entry fields, with the
// keyboard focus that typed characters go to.

#include <cstdint>
#include <vector>

class Icon;

using Action = void (*)();

class ActiveArea {
public:
    virtual ~ActiveArea() = default;
    virtual int16_t contains(int16_t x, int16_t y);
    // The keyboard highlight: a frame 2 pixels outside the rectangle.
    virtual void select();
    virtual void deselect();
    virtual void activate() = 0;

    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t id = -1;
    ActiveArea* next = nullptr;
};

// A label; also every menu item. The text is kept, not copied.
class Text : public virtual ActiveArea {
public:
    Text(int16_t x, int16_t y, const char* text, int16_t colour, Action action);
    void activate() override;

    const char* text;
    Action action;
};

class Button : public virtual ActiveArea {
public:
    Button(int16_t x, int16_t y, Icon* icon, Action action);
    void activate() override;

    Icon* icon; // not owned
    Action action;
};

// A label with a check mark "*" to its left, bound to the caller's flag.
class CheckText : public Text {
public:
    CheckText(int16_t x, int16_t y, const char* text, int16_t colour, int16_t* flag);
    void activate() override;

    int16_t* flag;
    int16_t colour;
};

// A label followed by an entry box of `width` character cells; the "_"
// cursor shows the field that has the keyboard focus.
class Field : public Text {
public:
    Field(int16_t x, int16_t y, const char* label, int16_t colour, int16_t width);
    ~Field() override;
    void activate() override;
    // Ends the edit: the "_" is erased. Returns 1 when the field gives up the focus.
    virtual int16_t finishEdit();
    virtual void handleKey(int16_t key) = 0;
    void select() override;
    void deselect() override;
    // Brings the caller's variable within the field's limits without ending
    // the edit; the run loop calls it for the focused field whenever a
    // window's selection ends.
    virtual void limitValue() {}

    // Where the "_" stands: the cursor cell, or the box's last cell while the
    // text fills the box.
    int16_t cursorCellX() const;

    char* buffer = nullptr;
    int16_t width;
    int16_t colour;
    int16_t textX = 0;
    int16_t textY = 0;
    int16_t cursor = 0; // the length of the text

protected:
    struct Metrics {
        int16_t charWidth, charHeight;
    };
    Field(int16_t x, int16_t y, const char* label, int16_t colour, int16_t width, Metrics atEntry);

    void drawCursor(int16_t colourIndex) const;
    // The clip rectangle set to the box's cells and cleared; the caller
    // restores the full-screen clip.
    void clearBox() const;
    // Draws `text` so that its character `first` stands in the first cell.
    void drawScrolled(const char* text, int16_t first) const;
    // The unscrolled edits shared by all fields.
    void eraseLastCharacter();
    void appendCharacter(char c);
    // A key for a number field: Backspace, digits and "-", never scrolling.
    void numberKey(int16_t key);
};

class TextField : public Field {
public:
    // Takes the focus. `buffer` is the caller's and holds maxLen + 2 bytes.
    TextField(int16_t x, int16_t y, const char* label, char* buffer, int16_t colour, int16_t maxLen,
              int16_t width);
    // maxLen = width, without taking the focus.
    TextField(int16_t x, int16_t y, const char* label, char* buffer, int16_t colour, int16_t width);
    int16_t finishEdit() override;
    void handleKey(int16_t key) override;

    int16_t maxLen;

private:
    void showText();
};

// Number fields keep their text in a buffer of their own, sized from the
// width, and set the caller's variable from it after every key; the variable
// is lowered to the maximum when the edit ends (there is no lower bound).
template <class Value> class NumberField : public Field {
public:
    NumberField(int16_t x, int16_t y, const char* label, Value* value, int16_t colour,
                Value maximum, int16_t width);
    int16_t finishEdit() override;
    void handleKey(int16_t key) override;
    void limitValue() override;

    Value* value;
    Value maximum;

protected:
    // The number the text spells.
    virtual Value parse(const char* text) const = 0;

private:
    std::vector<char> ownBuffer;
};

class IntegerField : public NumberField<int16_t> {
public:
    // Sets the caller's variable to 0; draws no text; does not take the focus.
    using NumberField::NumberField;

protected:
    int16_t parse(const char* text) const override;
};

class LongField : public NumberField<int32_t> {
public:
    using NumberField::NumberField;

protected:
    int32_t parse(const char* text) const override;
};

// The field that receives typed characters, or null.
extern Field* focusedField;

// Ends the focused field's edit and gives the focus to `field`; 0 (and the
// focus where it was) when the old field refuses.
int16_t focusField(Field* field);
int16_t releaseFieldFocus();
