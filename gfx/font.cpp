/*
 * Draws text as strokes instead of bitmaps, so one table of glyph descriptions serves every
 * character size. The descriptions are parsed once, on first use, into strokes whose ends are
 * anchors of the cell. Each draw then turns the anchors into pixels from charWidth and charHeight,
 * the state shared by drawing, clearing and setFontSize. Text goes from drawText to drawGlyph, one
 * cell per character, and from there to the line and pixel primitives, which clip it.
 */
#include "gfx/font.h"

#include "gfx/drawing.h"

#include <array>
#include <string_view>
#include <vector>

// These are the distances from the first to the last column and row of a glyph, not pixel counts:
// a glyph at x reaches from x to x + charWidth, five columns at the width of 4. The starting
// values are those setFontSize(1) gives.
int16_t charWidth = 4;
int16_t charHeight = 6;

namespace {

// The strokes of the characters 33 to 124 on the cell's anchors:
//   columns L = x, X = x + W / 2, R = x + W (and L+H/2 = x + H / 2);
//   rows T = y, M = y + H / 2, Q = M + (H / 2) / 2, B = y + H;
// with offsets written after the anchor (X+1, M-1). "a,b to c,d" is a line,
// "h r: c1..c2" a horizontal line, "p a,b" a point.
constexpr const char* GLYPH_STROKES[92] = {
    "X,T to X,M+1; p X,B",                                                         // 33 !
    "L+1,T to L+1,M-1; X+1,T to X+1,M-1",                                          // 34 "
    "h M-1: L..R; h M+1: L..R; X-1,T to X-1,B; X+1,T to X+1,B",                    // 35 #
    "X,T to X,B; h T+1: L..R; h M: L..R; h B-1: L..R; L,T+1 to L,M; R,M to R,B-1", // 36 $
    "R,T to L,B; p L+1,T+1; p R-1,B-1",                                            // 37 %
    "L,T to R,B; h T: L..R; R,T to L,M; L,M to L,B; h B: L..X; X,B to R,M",        // 38 &
    "X,T to X,M-1",                                                                // 39 '
    "h T: L+1..X; L,T+1 to L,B-1; h B: L+1..X",                                    // 40 (
    "h T: X..R-1; R,T+1 to R,B-1; h B: X..R-1",                                    // 41 )
    "L,T to R,B; R,T to L,B; h M: L..R",                                           // 42 *
    "X,T+1 to X,B-1; h M: L..R",                                                   // 43 +
    "X,M+1 to X,B",                                                                // 44 ,
    "h M: L..R",                                                                   // 45 -
    "p X,B-1",                                                                     // 46 .
    "R,T to L,B",                                                                  // 47 /
    "h T: L..R; R,T to R,B; h B: L..R; L,B to L,T",                                // 48 0
    "X,T to X,B",                                                                  // 49 1
    "h T: L..R; R,T to R,M; h M: L..R; L,M to L,B; h B: L..R",                     // 50 2
    "R,T to R,B; h T: L..R; h M: L+1..R; h B: L..R",                               // 51 3
    "L,T to L,M; L,M to R,M; R,T to R,B",                                          // 52 4
    "h T: L..R; L,T to L,M; h M: L..R; R,M to R,B; h B: L..R",                     // 53 5
    "h T: L..R; L,T to L,B; h B: L..R; R,B to R,M; h M: L..R",                     // 54 6
    "h T: L..R; R,T to R,B",                                                       // 55 7
    "h M: L..R; h T: L..R; R,T to R,B; h B: L..R; L,B to L,T",                     // 56 8
    "h M: L..R; L,M to L,T; h T: L..R; R,T to R,B",                                // 57 9
    "p X,M-1; p X,B-1",                                                            // 58 :
    "p X,M-1; X,M+1 to X,B",                                                       // 59 ;
    "R,T to L,M; L,M to R,B",                                                      // 60 <
    "h M-1: L..R; h M+1: L..R",                                                    // 61 =
    "L,T to R,M; R,M to L,B",                                                      // 62 >
    "h T: L..R; R,T to R,M; h M: X..R; p X,M+1; p X,B-1",                          // 63 ?
    "h T: L..R; h M: X..R; h B: L..R; h M-1: X..X+2; L,T to L,B; R,T to R,M",      // 64 @
    "h T: L..R; h M: L..R; L,T to L,B; R,T to R,B",                                // 65 A
    "h M: L..R; R,M to R,B; X+1,T to X+1,M; h T: L..X; h B: L..R; L,T to L,B",     // 66 B
    "h T: L..R; h B: L..R; L,T to L,B",                                            // 67 C
    "L,T to R,M; R,M to R,B; h B: L..R; L,T to L,B",                               // 68 D
    "h B: L..R; h T: L..R; h M: L..R; L,T to L,B",                                 // 69 E
    "h T: L..R; h M: L..R; L,T to L,B",                                            // 70 F
    "h T: L..R; h B: L..R; L,T to L,B; R,M to R,B",                                // 71 G
    "h M: L..R; L,T to L,B; R,T to R,B",                                           // 72 H
    "h B: L..R; h T: L..R; X,T to X,B",                                            // 73 I
    "h T: L..R; h B: L..X; X,T to X,B",                                            // 74 J
    "L,T to L,B; R,T to L,M; L,M to R,B",                                          // 75 K
    "L,T to L,B; h B: L..R",                                                       // 76 L
    "X,T to X,M; h T: L..R; L,T to L,B; R,T to R,B",                               // 77 M
    "h T: L..R; L,T to L,B; R,T to R,B",                                           // 78 N
    "h T: L..R; R,T to R,B; h B: L..R; L,B to L,T",                                // 79 O
    "h T: L..R; h M: L..R; L,T to L,B; R,T to R,M",                                // 80 P
    "h T: L..R; h B: L..L+H/2; L,T to L,B; R,T to R,M; R,M to X,B; X,M to R,B",    // 81 Q
    "X,M to R,B; h T: L..R; h M: L..R; L,T to L,B; R,T to R,M",                    // 82 R
    "h T: L..R; L,T to L,M; h M: L..R; R,M to R,B; h B: L..R",                     // 83 S
    "h T: L..R; X,T to X,B",                                                       // 84 T
    "L,T to L,B; R,T to R,B; h B: L..R",                                           // 85 U
    "L,T to L,M; R,T to R,M; L,M to X,B; R,M to X,B",                              // 86 V
    "X,M to X,B; L,T to L,B; R,T to R,B; h B: L..R",                               // 87 W
    "L,T to R,B; R,T to L,B",                                                      // 88 X
    "h M: L..R; h B: L..R; L,T to L,M; R,T to R,B",                                // 89 Y
    "h T: L..R; h B: L..R; R,T to L,B",                                            // 90 Z
    "h T: L..R; h B: L..R; L,T to L,B",                                            // 91 [
    "L,T to R,B",                                                                  // 92 backslash
    "h T: L..R; h B: L..R; R,T to R,B",                                            // 93 ]
    "L,M to X,T; X,T to R,M",                                                      // 94 ^
    "h B: L..R",                                                                   // 95 _
    "X,T to X,M-1",                                                                // 96 `
    "L,Q to X,M-1; L,Q to L,B; h M-1: X..R; R,M-1 to R,B; h B: L..R",              // 97 a
    "L,T to L,B; h M-1: L..R; h B: L..R; R,M-1 to R,B",                            // 98 b
    "h M-1: L..R; h B: L..R; L,M-1 to L,B",                                        // 99 c
    "R,T to R,B; h M-1: L..R; h B: L..R; L,M-1 to L,B",                            // 100 d
    "h M-1: L..R; h Q: L..R; h B: L..R; L,M-1 to L,B; R,M-1 to R,Q",               // 101 e
    "X,T to X,B; h T: X..R; h M-1: L+1..R-1",                                      // 102 f
    "h M-1: L..R; h Q: L..R; h B: L..R; R,M-1 to R,B; L,M-1 to L,Q",               // 103 g
    "L,T to L,B; h M-1: L..R; R,M-1 to R,B",                                       // 104 h
    "X,M to X,B; p X,M-2",                                                         // 105 i
    "X,M to X,B; h B: L..X; p X,M-2",                                              // 106 j
    "L,T to L,B; L,Q to R,M-1; L,Q to R,B",                                        // 107 k
    "X,T+1 to X,B",                                                                // 108 l
    "L,M-1 to L,B; X,M-1 to X,B; R,M-1 to R,B; h M-1: L..R",                       // 109 m
    "L,M-1 to L,B; R,M-1 to R,B; h M-1: L..R",                                     // 110 n
    "R,M-1 to R,B; h M-1: L..R; h B: L..R; L,M-1 to L,B",                          // 111 o
    "L,M-1 to L,B; h M-1: L..R; h Q: L..R; R,M-1 to R,Q",                          // 112 p
    "R,M-1 to R,B; h M-1: L..R; h Q: L..R; L,M-1 to L,Q",                          // 113 q
    "L,M-1 to L,B; h M-1: L..R",                                                   // 114 r
    "h M-1: L..R; h Q: L..R; h B: L..R; L,M-1 to L,Q; R,Q to R,B",                 // 115 s
    "X,T+1 to X,B; h M: L+1..R-1",                                                 // 116 t
    "R,M-1 to R,B; h B: L..R; L,M-1 to L,B",                                       // 117 u
    "L,M-1 to X,B; R,M-1 to X,B",                                                  // 118 v
    "L,M-1 to L,B; X,M-1 to X,B; R,M-1 to R,B; h B: L..R",                         // 119 w
    "L,M-1 to R,B; R,M-1 to L,B",                                                  // 120 x
    "h Q: L..R; h B: L..R; R,M-1 to R,B; L,M-1 to L,Q",                            // 121 y
    "h M-1: L..R; h B: L..R; R,M-1 to L,B",                                        // 122 z
    "",                                                                            // 123 {
    "X,T to X,M-1; X,M+1 to X,B",                                                  // 124 |
};

// An anchor and its offset; `base` is one of L X R H (the L+H/2 column) or
// T M Q B.
struct Anchor {
    // The defaults stand in the anchors a stroke does not use; drawGlyph reads only those its kind
    // needs.
    char base = 'L';
    int offset = 0;
};

enum class StrokeKind { Line, HLine, Point };

// One parsed stroke, still free of pixels, so a change of character size needs no new parse. The
// meaning of a depends on the kind: it is a column for lines and points but a row for horizontal
// lines, which leave b unused.
struct Stroke {
    StrokeKind kind;
    Anchor a, b, c, d; // line: (a, b) to (c, d); h: row a, columns c..d; p: (a, b)
};

// Reads one glyph description from left to right, with pos_ moving only forward. It does not check
// the grammar, so a new table entry must follow the notation exactly. Only a view of the text is
// kept, which must therefore outlive the parser; the strokes returned do not refer to it.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::vector<Stroke> strokes()
    {
        std::vector<Stroke> result;
        // Blanks are skipped before the end is tested, so that trailing ones do not start another
        // stroke. An empty description gives an empty list.
        while (skipSpaces(), pos_ < text_.size()) {
            result.push_back(stroke());
            skipSpaces();
            // The semicolon separates strokes, and the last one has none.
            if (pos_ < text_.size() && text_[pos_] == ';')
                ++pos_;
        }
        return result;
    }

private:
    Stroke stroke()
    {
        Stroke s{StrokeKind::Line, {}, {}, {}, {}};
        // The lower-case letter with its blank tells points and horizontal lines from general
        // lines, which begin with an upper-case anchor.
        if (startsWith("p ")) {
            pos_ += 2;
            s.kind = StrokeKind::Point;
            s.a = anchor();
            expect(',');
            s.b = anchor();
        } else if (startsWith("h ")) {
            pos_ += 2;
            s.kind = StrokeKind::HLine;
            // The row comes first, then the two end columns: "h M-1: L..R" puts M-1 in a, L in c
            // and R in d.
            s.a = anchor();
            expect(':');
            skipSpaces();
            s.c = anchor();
            expect('.');
            expect('.');
            s.d = anchor();
        } else {
            // A line has no mark of its own: "X,T to X,M+1" fills a to d in the order written,
            // column before row at both ends.
            s.a = anchor();
            expect(',');
            s.b = anchor();
            skipSpaces();
            expect('t');
            expect('o');
            skipSpaces();
            s.c = anchor();
            expect(',');
            s.d = anchor();
        }
        return s;
    }

    Anchor anchor()
    {
        Anchor result;
        // This must be tried before the single letters. Otherwise the L would be taken with its
        // plus sign and no digits, leaving "H/2" to be read as the next part of the stroke. This
        // anchor takes no further offset.
        if (startsWith("L+H/2")) {
            pos_ += 5;
            result.base = 'H';
            return result;
        }
        result.base = text_[pos_++];
        if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
            int sign = text_[pos_++] == '-' ? -1 : 1;
            int value = 0;
            // Digits are gathered without their sign, which is applied afterwards: "M-1" ends as
            // base M with offset -1.
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
                value = value * 10 + (text_[pos_++] - '0');
            result.offset = sign * value;
        }
        return result;
    }

    // Looks ahead without moving pos_. substr throws when pos_ lies beyond the end of the text, so
    // pos_ may reach the length but not pass it.
    bool startsWith(std::string_view s) const { return text_.substr(pos_).starts_with(s); }
    // Steps over one character without comparing it; the argument only shows the reader which one
    // belongs there.
    void expect(char) { ++pos_; }
    void skipSpaces()
    {
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

const std::array<std::vector<Stroke>, 92>& glyphs()
{
    // The static local is initialised by the first call alone, and the reference returned stays
    // good for later calls. Index 0 is character 33, so callers subtract that first.
    static const auto table = [] {
        std::array<std::vector<Stroke>, 92> parsed;
        for (size_t i = 0; i < parsed.size(); ++i)
            parsed[i] = Parser(GLYPH_STROKES[i]).strokes();
        return parsed;
    }();
    return table;
}

// Where an anchor lies in the cell at (x, y) of the current size.
int16_t place(const Anchor& anchor, int x, int y)
{
    int w = charWidth, h = charHeight;
    // Halves are rounded down. With y = 10 and a height of 6, M is row 13, Q is 13 + 3 / 2 = 14
    // and B is row 16.
    int m = y + h / 2;
    int at = 0;
    switch (anchor.base) {
    case 'L':
        at = x;
        break;
    case 'X':
        at = x + w / 2;
        break;
    case 'R':
        at = x + w;
        break;
    // A column measured by the height: at the size 4 by 6 it is x + 3, one to the right of the
    // middle column X.
    case 'H':
        at = x + h / 2;
        break;
    case 'T':
        at = y;
        break;
    case 'M':
        at = m;
        break;
    case 'Q':
        at = m + (h / 2) / 2;
        break;
    case 'B':
        at = y + h;
        break;
    }
    // The offset is in whole pixels and does not grow with the character size, unlike the anchor
    // it is added to.
    return static_cast<int16_t>(at + anchor.offset);
}

// Glyph codes are character codes less 33 and run from 0 to 91; the left brace is 123 - 33 = 90.
constexpr int16_t FIRST_CODE = 33;
constexpr int16_t GLYPH_COUNT = 92;
constexpr int16_t LEFT_BRACE = 90;

} // namespace

int16_t setFontSize(int16_t size)
{
    // The width is even for any size, and the height is about one and a half times the width,
    // rounded down to an even number so that h / 2 is exact. Size 2 gives a width of 6, then 18 /
    // 2 = 9, then 4 * 2 = 8 for the height.
    charWidth = static_cast<int16_t>(2 * size + 2);
    charHeight = static_cast<int16_t>((((3 * charWidth) / 2) / 2) * 2);
    return charHeight;
}

void drawGlyph(int16_t x, int16_t y, int16_t code, int16_t colour)
{
    // The code is already less 33, so a blank arrives as -1 and is dropped here, while the
    // characters from 125 up exceed the table. This test must stay ahead of the index below.
    if (code < 0 || code >= GLYPH_COUNT || code == LEFT_BRACE)
        return;
    for (const Stroke& s : glyphs()[code]) {
        switch (s.kind) {
        case StrokeKind::Line:
            drawLine(place(s.a, x, y), place(s.b, x, y), place(s.c, x, y), place(s.d, x, y),
                     colour);
            break;
        case StrokeKind::HLine:
            // drawHLine takes the row before the columns, unlike drawLine, and draws both end
            // columns.
            drawHLine(place(s.a, x, y), place(s.c, x, y), place(s.d, x, y), colour);
            break;
        case StrokeKind::Point:
            // Single pixels need their own kind, because drawLine draws nothing when both ends are
            // the same.
            putPixel(place(s.a, x, y), place(s.b, x, y), colour);
            break;
        }
    }
}

// Draws one line of text up to the terminating zero, without wrapping and without clearing what
// lies behind it. The result is 0 in every case.
int16_t drawText(int16_t x, int16_t y, const char* text, int16_t colour)
{
    for (int i = 0; text[i] != '\0'; ++i) {
        // Characters are signed bytes: 128 and above draw nothing.
        int code = static_cast<signed char>(text[i]) - FIRST_CODE;
        // Cells are charWidth + 2 apart, which leaves one empty column between full-width glyphs.
        // Characters that draw nothing still take their cell, since the position comes from the
        // index: at width 4 the third character starts at x + 12.
        drawGlyph(static_cast<int16_t>(x + i * (charWidth + 2)), y, static_cast<int16_t>(code),
                  colour);
    }
    return 0;
}

void clearTextLine(int16_t x, int16_t y, int16_t n)
{
    // fillRect includes its edges. At the size 4 by 6, n = 3 clears columns x to x + 18 and rows y
    // to y + 7, one row below the glyphs. The cell width must match the one in drawText.
    fillRect(x, y, static_cast<int16_t>(x + n * (charWidth + 2)),
             static_cast<int16_t>(y + charHeight + 1), 0);
}

void clearTextCells(int16_t x, int16_t y, int16_t column, int16_t row, int16_t n)
{
    int left = x + column * (charWidth + 2);
    // Text rows are charHeight + 4 apart, though only charHeight + 2 of them are cleared. At the
    // size 4 by 6, from (0, 0) with column 2, row 1 and n = 3, the area is (12, 10)-(30, 17).
    int top = y + row * (charHeight + 4);
    fillRect(static_cast<int16_t>(left), static_cast<int16_t>(top),
             static_cast<int16_t>(x + (column + n) * (charWidth + 2)),
             static_cast<int16_t>(top + charHeight + 1), 0);
}
