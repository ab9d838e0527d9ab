/*
 * Keeps the live colour table from which controls get their attributes, and two constant schemes
 * to fill it from. A static object copies scheme 0 in at program start, and selectColourScheme
 * later overwrites the whole table with either scheme, exchanging foreground and background for
 * mode 2. colourAttribute looks up one pair at the moment of the call and packs it into a byte.
 * Switching therefore changes no attribute already handed out and asks for no repaint, so a caller
 * that wants the new colours on screen has to redraw.
 */
#include "textkit/colours.h"

#include <cstring>
#include <utility>

namespace {

// The order gives the values 0 to 15, so inserting or moving a name would change the colours in
// both schemes. A bright colour is its dark one plus 8: BLUE is 1 and LIGHTBLUE 9, BROWN 6 and
// YELLOW 14, LIGHTGRAY 7 and WHITE 15.
enum : uint8_t {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE,
};

} // namespace

// Per class: standard, selected, frame, highlight, each {foreground, background}.
const ColourTable builtInColourSchemes[2] = {
    {
        /* NORMAL      */ {{LIGHTGRAY, BLUE}, {BLACK, CYAN}, {WHITE, BLUE}, {YELLOW, BLUE}},
        /* APPLICATION */ {{LIGHTGRAY, BLUE}, {LIGHTGRAY, BLUE}, {WHITE, BLUE}, {YELLOW, BLUE}},
        /* TEXTBOX     */
        {{BLACK, LIGHTGRAY}, {WHITE, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* LISTBOX     */ {{BLACK, CYAN}, {WHITE, BLUE}, {BLACK, LIGHTGRAY}, {YELLOW, CYAN}},
        /* EDITBOX     */ {{YELLOW, BLUE}, {BLACK, LIGHTGRAY}, {WHITE, BLUE}, {LIGHTCYAN, BLUE}},
        /* MENUBAR     */
        {{BLACK, LIGHTGRAY}, {WHITE, BLACK}, {BLACK, LIGHTGRAY}, {RED, LIGHTGRAY}},
        /* POPDOWNMENU */
        {{BLACK, LIGHTGRAY}, {WHITE, BLACK}, {BLACK, LIGHTGRAY}, {RED, LIGHTGRAY}},
        /* BUTTON      */ {{BLACK, GREEN}, {WHITE, GREEN}, {BLACK, LIGHTGRAY}, {YELLOW, GREEN}},
        /* SPINBUTTON  */ {{BLACK, CYAN}, {WHITE, BLUE}, {BLACK, LIGHTGRAY}, {YELLOW, CYAN}},
        /* COMBOBOX    */ {{BLACK, CYAN}, {WHITE, BLUE}, {BLACK, LIGHTGRAY}, {YELLOW, CYAN}},
        /* TEXT        */
        {{BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {YELLOW, LIGHTGRAY}},
        /* BOX         */
        {{BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {YELLOW, LIGHTGRAY}},
        /* CHECKBOX    */
        {{BLACK, LIGHTGRAY}, {WHITE, BLUE}, {BLACK, LIGHTGRAY}, {YELLOW, LIGHTGRAY}},
        /* SCROLLBAR   */ {{BLUE, CYAN}, {CYAN, BLUE}, {BLUE, CYAN}, {WHITE, CYAN}},
        /* DIALOG      */
        {{BLACK, LIGHTGRAY}, {WHITE, BLUE}, {WHITE, LIGHTGRAY}, {YELLOW, LIGHTGRAY}},
        /* MESSAGEBOX  */
        {{BLACK, LIGHTGRAY}, {WHITE, BLUE}, {WHITE, LIGHTGRAY}, {YELLOW, LIGHTGRAY}},
        /* ERRORBOX    */ {{YELLOW, RED}, {WHITE, BLUE}, {WHITE, RED}, {WHITE, RED}},
        /* HELPBOX     */ {{BLACK, CYAN}, {WHITE, BLUE}, {WHITE, CYAN}, {YELLOW, CYAN}},
        /* STATUSBAR   */ {{BLACK, CYAN}, {BLACK, CYAN}, {BLACK, CYAN}, {YELLOW, CYAN}},
        /* TITLEBAR    */ {{BLACK, CYAN}, {BLACK, CYAN}, {BLACK, CYAN}, {WHITE, CYAN}},
        /* SLIDERBOX   */
        {{BLACK, LIGHTGRAY}, {WHITE, BLUE}, {WHITE, LIGHTGRAY}, {BLUE, LIGHTGRAY}},
        /* WATCHICON   */ {{WHITE, MAGENTA}, {WHITE, MAGENTA}, {WHITE, MAGENTA}, {YELLOW, MAGENTA}},
        /* DESKTOP     */
        {{LIGHTGRAY, BLUE}, {LIGHTGRAY, BLUE}, {LIGHTGRAY, BLUE}, {LIGHTGRAY, BLUE}},
    },
    {
        /* NORMAL      */ {
            {LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* APPLICATION */
        {{LIGHTGRAY, BLACK}, {LIGHTGRAY, BLACK}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* TEXTBOX     */
        {{LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* LISTBOX     */
        {{LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* EDITBOX     */
        {{LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* MENUBAR     */
        {{BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* POPDOWNMENU */
        {{BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* BUTTON      */
        {{BLACK, LIGHTGRAY}, {WHITE, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* SPINBUTTON  */
        {{LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* COMBOBOX    */
        {{LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* TEXT        */
        {{BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* BOX         */
        {{BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* CHECKBOX    */
        {{BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* SCROLLBAR   */
        {{LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* DIALOG      */
        {{BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* MESSAGEBOX  */
        {{BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* ERRORBOX    */
        {{BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* HELPBOX     */
        {{LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {WHITE, BLACK}},
        /* STATUSBAR   */
        {{BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* TITLEBAR    */
        {{BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* SLIDERBOX   */
        {{BLACK, LIGHTGRAY}, {LIGHTGRAY, BLACK}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* WATCHICON   */
        {{BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {BLACK, LIGHTGRAY}, {WHITE, LIGHTGRAY}},
        /* DESKTOP     */
        {{LIGHTGRAY, BLACK}, {LIGHTGRAY, BLACK}, {LIGHTGRAY, BLACK}, {LIGHTGRAY, BLACK}},
    },
};

// Holds zeros, black on black, until schemeSetup below has run. The order of initialisers across
// source files is not fixed, so a static object elsewhere must not count on finding colours here.
ColourTable kitColours;

namespace {

// Its constructor runs once at program start, so colourAttribute gives usable colours even if
// selectColourScheme is not called.
struct SchemeSetup {
    SchemeSetup() { std::memcpy(kitColours, builtInColourSchemes[0], sizeof(ColourTable)); }
} schemeSetup;

} // namespace

// A mode outside 0 to 2 counts as 0. The table is replaced whole, so single colours changed in
// kitColours beforehand are lost.
void selectColourScheme(int mode)
{
    if (mode < 0 || mode > 2)
        mode = 0;
    // Modes 1 and 2 both start from a fresh copy of scheme 1, so selecting mode 2 twice does not
    // swap back. The standard pair of NORMAL, {7, 0}, gives attribute 0x07 in mode 1 and,
    // exchanged to {0, 7}, 0x70 in mode 2.
    std::memcpy(kitColours, builtInColourSchemes[mode == 0 ? 0 : 1], sizeof(ColourTable));
    // The reverse scheme is the monochrome one with the two colours exchanged.
    if (mode == 2)
        for (auto& cls : kitColours)
            for (auto& role : cls)
                std::swap(role[0], role[1]);
}

// In scheme 0 the standard colours of NORMAL are foreground 7 and background 1, which gives 7 | 1
// << 4 = 0x17.
uint8_t colourAttribute(WindowClass cls, ColourRole role)
{
    // An unknown class borrows the colours of NORMAL, which keeps the index inside the table. The
    // role is used as it comes and must be one of the four ColourRole values.
    const int c = cls >= 0 && cls < WINDOW_CLASS_COUNT ? cls : NORMAL;
    // The masks keep both colours to four bits: a stored foreground of 0x12 counts as 2 and cannot
    // spill into the background half.
    return static_cast<uint8_t>((kitColours[c][role][0] & 0x0F) |
                                ((kitColours[c][role][1] & 0x0F) << 4));
}

// A configuration stores the table as it is: 23 classes x 4 roles x 2 bytes.
static_assert(sizeof(ColourTable) == 184);
