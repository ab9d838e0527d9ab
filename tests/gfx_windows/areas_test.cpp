/*
 * Checks the geometry, drawing and key handling of texts, number and text fields, check texts and
 * buttons. Each is built directly on the fixture's screen, driven through its methods, and judged
 * by its coordinates, its bound variable or the pixels read back. The fields share focusedField:
 * focusField() begins an edit, and releaseFieldFocus(), Enter or another field taking the focus
 * ends it. A number follows the keys during the edit, and its maximum is applied only at the end.
 * Horizontal positions are counted in cells of charWidth + 2 pixels, which is 6 at font size 1.
 */
#include "tests/support/screen_fixture.h"

#include <cstring>

#include "gfx/font.h"

namespace {

using AreaTest = ScreenTest;

// True when any pixel of the rectangle (edges inclusive) is `colour`.
bool anyPixel(int x1, int y1, int x2, int y2, int colour)
{
    for (auto p : grab(x1, y1, x2, y2))
        if (p == colour)
            return true;
    return false;
}

TEST_F(AreaTest, ATextCoversItsCharactersAndIsHighlightedTwoPixelsOutside)
{
    // Five characters of 6 pixels run from 100 to 129. The area adds one pixel on the left and
    // above.
    Text text(100, 50, "Hello", 255, doNothing);
    EXPECT_EQ(text.x1, 99);
    EXPECT_EQ(text.y1, 49);
    EXPECT_EQ(text.x2, 129);
    EXPECT_EQ(text.y2, 57);
    struct Case {
        int16_t x, y;
        int16_t inside;
    };
    // The four corners belong to the area, and one pixel beyond each side does not.
    const Case cases[] = {{99, 49, 1}, {129, 57, 1}, {99, 57, 1}, {129, 49, 1}, {98, 50, 0},
                          {130, 50, 0}, {100, 48, 0}, {100, 58, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(text.contains(c.x, c.y), c.inside) << c.x << "," << c.y;

    text.select();
    EXPECT_EQ(getPixel(97, 47), UI_DARK_GREY);
    EXPECT_EQ(getPixel(131, 59), UI_DARK_GREY);
    EXPECT_EQ(getPixel(131, 47), UI_DARK_GREY);
    // This pixel lies between the text's area and the highlight and stays black, so the highlight
    // is an outline and not a filled block.
    EXPECT_EQ(getPixel(98, 48), 0);
    text.deselect();
    EXPECT_FALSE(anyPixel(97, 47, 131, 47, UI_DARK_GREY));
}

TEST_F(AreaTest, AFieldPlacesItsBoxAfterTheLabel)
{
    // The 7 shows that the constructor resets the bound variable to 0.
    int16_t value = 7;
    IntegerField field(25, 60, "New Width", &value, 255, 2048, 5);
    EXPECT_EQ(value, 0);
    // The label takes 9 * 6 = 54 pixels and two more cells follow, so the box text starts at 25 +
    // 54 + 12 = 91. Five cells from there reach 121, the right outline.
    EXPECT_EQ(field.textX, 91);
    EXPECT_EQ(field.textY, 60);
    EXPECT_EQ(field.x1, 24);
    EXPECT_EQ(field.y1, 59);
    EXPECT_EQ(field.x2, 126);
    EXPECT_EQ(field.y2, 67);
    // The box outline (89, 58)-(121, 68) in white.
    EXPECT_EQ(getPixel(89, 58), UI_WHITE);
    EXPECT_EQ(getPixel(121, 68), UI_WHITE);
    EXPECT_EQ(getPixel(88, 58), 0);
    EXPECT_EQ(getPixel(122, 68), 0);
    EXPECT_EQ(focusedField, nullptr) << "a number field does not take the focus";
}

TEST_F(AreaTest, NumberFieldKeysSpellTheirValue)
{
    struct Case {
        const char* keys;
        const char* text;
        int16_t value;
    };
    // A minus is accepted anywhere, but the value stops at the first character that cannot
    // continue a number: "1-2" gives 1 and "--5" gives 0. Letters are dropped. A width of 5 holds
    // four characters, so the 5 of "12345" is refused. Backspace on an empty buffer does nothing.
    const Case cases[] = {
        {"-12", "-12", -12}, {"1-2", "1-2", 1}, {"", "", 0},     {"12345", "1234", 1234},
        {"9a8", "98", 98},   {"12\b", "1", 1},  {"\b\b", "", 0}, {"--5", "--5", 0},
    };
    for (const auto& c : cases) {
        int16_t value = -99;
        IntegerField field(25, 60, "N", &value, 255, 20000, 5);
        // A number field does not take the focus when it is built, so the edit has to be started
        // here.
        focusField(&field);
        for (const char* k = c.keys; *k; ++k)
            field.handleKey(*k);
        EXPECT_STREQ(field.buffer, c.text) << "keys " << c.keys;
        EXPECT_EQ(value, c.value) << "keys " << c.keys;
        releaseFieldFocus();
    }
}

TEST_F(AreaTest, ANumberFieldWiderThanNineCellsHoldsItsText)
{
    int32_t value = 0;
    // Fifteen cells leave room for all 13 digits typed below.
    LongField field(10, 10, "L", &value, 255, 2000000000, 15);
    focusField(&field);
    for (const char* k = "2100000000123"; *k; ++k)
        field.handleKey(*k);
    EXPECT_STREQ(field.buffer, "2100000000123");
    for (int i = 0; i < 3; ++i)
        field.handleKey(8);
    // Three backspaces leave ten digits. 2100000000 still fits an int32_t but lies above the
    // field's maximum, and it stands as typed while the edit lasts.
    EXPECT_EQ(value, 2100000000);
    releaseFieldFocus();
    EXPECT_EQ(value, 2000000000) << "the maximum holds at the end of the edit";
}

TEST_F(AreaTest, TheMaximumHoldsWhenTheEditEndsWhileTheBoxStillShowsTheText)
{
    int16_t value = 0;
    IntegerField field(25, 60, "Coarseness", &value, 255, 100, 5);
    focusField(&field);
    // Taken with the focus already set, so this picture has the cursor in it but no digits.
    auto emptyBox = grab(field.textX, field.textY, field.textX + 30, field.textY + 8);
    for (char k : {'5', '0', '0'})
        field.handleKey(k);
    EXPECT_EQ(value, 500);
    // 13 is Enter, which ends the edit and gives up the focus. The value is cut to 100, while the
    // buffer and the box keep "500".
    field.handleKey(13);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(focusedField, nullptr);
    EXPECT_STREQ(field.buffer, "500");
    EXPECT_NE(grab(field.textX, field.textY, field.textX + 30, field.textY + 8), emptyBox);
}

TEST_F(AreaTest, ATextFieldScrollsAtItsLastCellAndRefusesPastItsMaximum)
{
    char buffer[82] = "";
    TextField field(10, 100, "Name", buffer, 255, 80, 20);
    // Unlike a number field, a text field takes the focus in its constructor.
    ASSERT_EQ(focusedField, &field);
    int16_t cw = static_cast<int16_t>(charWidth + 2);
    int16_t boxRight = static_cast<int16_t>(field.textX + 20 * cw); // the outline
    // This strip starts at the right outline. It is kept from before any typing, to be compared
    // after scrolling and after deleting.
    auto outside = grab(boxRight, 90, boxRight + 40, 115);
    auto firstCell = [&] {
        return grab(field.textX, field.textY, field.textX + cw - 2, field.textY + charHeight);
    };
    // Nineteen characters and the "_" fill the 20 cells exactly, so nothing has scrolled yet.
    for (int i = 0; i < 19; ++i)
        field.handleKey('a' + i % 26);
    auto firstCellBefore = firstCell();
    field.handleKey('t'); // the 20th character scrolls
    EXPECT_EQ(field.cursor, 20);
    EXPECT_NE(firstCell(), firstCellBefore) << "the first character scrolled out";
    // The "_" now stands in the last cell: its bottom row is lit there.
    EXPECT_EQ(getPixel(static_cast<int16_t>(field.textX + 19 * cw + 2),
                       static_cast<int16_t>(field.textY + charHeight)),
              255);
    // Sixty more characters bring the text to its maximum of 80. The buffer also has to hold the
    // terminating zero.
    for (int i = 20; i < 80; ++i)
        field.handleKey('a' + i % 26);
    EXPECT_EQ(std::strlen(buffer), 80u);
    field.handleKey('z');
    EXPECT_EQ(std::strlen(buffer), 80u) << "the 81st character is refused";
    // However the edit ends and starts again, nothing is drawn right of the box.
    releaseFieldFocus();
    focusField(&field);
    EXPECT_EQ(grab(boxRight, 90, boxRight + 40, 115), outside);
    // 80 - 70 leaves 10 characters, few enough to fit the box without scrolling.
    for (int i = 0; i < 70; ++i)
        field.handleKey(8);
    EXPECT_EQ(std::strlen(buffer), 10u);
    EXPECT_EQ(field.cursor, 10);
    EXPECT_EQ(grab(boxRight, 90, boxRight + 40, 115), outside);
}

TEST_F(AreaTest, ATextFieldShowsALongTextFromItsEnd)
{
    char buffer[40] = "abcdefghijklmnopqrstuvwxyz";
    TextField field(10, 100, "Name", buffer, 255, 30, 10);
    // The cursor counts characters of the whole text, not cells of the box, so it stands at 26
    // although only ten cells are visible.
    EXPECT_EQ(field.cursor, 26);
    int16_t boxRight = static_cast<int16_t>(field.textX + 10 * (charWidth + 2));
    // Both searches leave out the box outline: this one starts a pixel right of it, and the next
    // ends at textX - 3, just left of it.
    EXPECT_FALSE(anyPixel(boxRight + 1, 95, boxRight + 200, 110, 255));
    EXPECT_FALSE(anyPixel(field.textX - 2 * (charWidth + 2), field.textY,
                          field.textX - 3, field.textY + charHeight, 255))
        << "the text does not spill over the label side";
}

TEST_F(AreaTest, ACheckTextTogglesItsFlagAndMark)
{
    int16_t flag = 1;
    CheckText check(50, 140, "Dither Picture", 255, &flag);
    // The flag is already 1, so the constructor has drawn the mark in the columns left of the
    // text. This copy proves later that switching off and on again restores the same pixels.
    auto marked = grab(40, 138, 49, 148);
    EXPECT_TRUE(anyPixel(40, 138, 49, 148, 255));
    check.activate();
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(anyPixel(40, 138, 49, 148, 255));
    check.activate();
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(grab(40, 138, 49, 148), marked);
}

TEST_F(AreaTest, FocusMovesByEndingTheOldEditFirst)
{
    int16_t a = 0, b = 0;
    IntegerField first(10, 10, "A", &a, 255, 100, 5);
    IntegerField second(10, 30, "B", &b, 255, 100, 5);
    auto cursorCell = [](Field& f) {
        return grab(f.textX, f.textY, f.textX + charWidth, f.textY + charHeight);
    };
    // One blank cell serves for both fields, since an empty cell without a cursor looks the same
    // in either.
    auto blank = cursorCell(first);
    EXPECT_EQ(focusField(&first), 1);
    EXPECT_NE(cursorCell(first), blank);
    first.handleKey('7');
    first.handleKey('0');
    first.handleKey('0');
    // Moving the focus ends the first edit, which cuts the 700 typed there to the maximum of 100.
    EXPECT_EQ(focusField(&second), 1);
    EXPECT_EQ(a, 100) << "the old edit ended";
    EXPECT_EQ(focusedField, &second);
    EXPECT_NE(cursorCell(second), blank);
    EXPECT_EQ(releaseFieldFocus(), 1);
    EXPECT_EQ(cursorCell(second), blank);
    EXPECT_EQ(releaseFieldFocus(), 0) << "no field had the focus";
}

TEST_F(AreaTest, AButtonTakesTheExtentOfItsIcon)
{
    Button ok(200, 300, okIcon, doNothing);
    EXPECT_EQ(ok.x1, 200);
    EXPECT_EQ(ok.y1, 300);
    // No size is passed in: the extra 50 across and 16 down come from the icon.
    EXPECT_EQ(ok.x2, 250);
    EXPECT_EQ(ok.y2, 316);
}

} // namespace
