// Printing a document with the configured margins, and the Printer Setup
// dialog. A printer port is a spool file in the current directory named
// after the port; nothing else is ever opened for printing.

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "editor/config_file.h"
#include "editor/editor_app.h"
#include "platform/core/dos_file.h"
#include "platform/core/dos_folder.h"
#include "platform/core/safe_file.h"

// Turns a document's text into a paginated spool file and lets the user choose the port and
// margins that shape it. The setup dialog loads its controls from editorConfiguration and, on OK,
// writes them back only when the port and both pairs of margins are valid. Printing finds the
// spool file of the configured port, then passes the text one character at a time through
// printCharacter. That function keeps its place on the page in the globals printLine and
// printColumn, which have to be reset before each document.
const char* const printerPortNames[PRINTER_PORT_COUNT + 1] = {
    "Lpt1", "Lpt2", "Lpt3", "Com1", "Com2", "Com3", "Com4", nullptr,
};

int16_t printLine = 0;
int16_t printColumn = 0;

const DialogTemplate printSetupDialog = {
    "PrintSetup",
    "Printer Setup",
    -1,
    -1,
    17,
    32,
    {
        {BOX, "Margins", 2, 3, 9, 26, 0},
        {TEXT, "~Port:", 4, 1, 1, 5, ID_PRINTERPORT, "ID_PRINTERPORT"},
        {COMBOBOX, nullptr, 12, 1, 8, 9, ID_PRINTERPORT, "ID_PRINTERPORT"},
        {TEXT, "~Left:", 6, 4, 1, 5, ID_LEFTMARGIN, "ID_LEFTMARGIN"},
        {SPINBUTTON, nullptr, 17, 4, 1, 6, ID_LEFTMARGIN, "ID_LEFTMARGIN"},
        {TEXT, "~Right:", 6, 6, 1, 6, ID_RIGHTMARGIN, "ID_RIGHTMARGIN"},
        {SPINBUTTON, nullptr, 17, 6, 1, 6, ID_RIGHTMARGIN, "ID_RIGHTMARGIN"},
        {TEXT, "~Top:", 6, 8, 1, 4, ID_TOPMARGIN, "ID_TOPMARGIN"},
        {SPINBUTTON, nullptr, 17, 8, 1, 6, ID_TOPMARGIN, "ID_TOPMARGIN"},
        {TEXT, "~Bottom:", 6, 10, 1, 7, ID_BOTTOMMARGIN, "ID_BOTTOMMARGIN"},
        {SPINBUTTON, nullptr, 17, 10, 1, 6, ID_BOTTOMMARGIN, "ID_BOTTOMMARGIN"},
        {BUTTON, "   ~OK   ", 1, 13, 1, 8, ID_OK, "ID_OK"},
        {BUTTON, " ~Cancel ", 11, 13, 1, 8, ID_CANCEL, "ID_CANCEL"},
        {BUTTON, "  ~Help  ", 21, 13, 1, 8, ID_HELP, "ID_HELP"},
    },
};

namespace {

std::string trimmed(std::string s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Opens the port's spool file: a new file that takes the place of an earlier
// one (or of a link there) when it is closed, never a device or a pipe.
bool openSpoolFile(const std::string& name, dos::SafeFile& spool)
{
    const std::string host = dos::findPath(name).value_or(name);
    const dos::EntryKind kind = dos::entryKind(host, dos::LinkRule::Refuse);
    if (kind != dos::EntryKind::None && kind != dos::EntryKind::File &&
        kind != dos::EntryKind::Link)
        return false;
    return spool.open(host, dos::NameKind::Host);
}

// The margin lists run from the largest value down to 0.
struct MarginControl {
    int command;
    int16_t EditorConfiguration::*field;
    int largest;
};
constexpr MarginControl marginControls[] = {
    {ID_LEFTMARGIN, &EditorConfiguration::leftMargin, MAX_MARGIN_COLUMN},
    {ID_RIGHTMARGIN, &EditorConfiguration::rightMargin, MAX_MARGIN_COLUMN},
    {ID_TOPMARGIN, &EditorConfiguration::topMargin, MAX_MARGIN_LINE},
    {ID_BOTTOMMARGIN, &EditorConfiguration::bottomMargin, MAX_MARGIN_LINE},
};

// The dialog's choices, checked before anything of the configuration changes.
bool takePrintSetup(KitWindow* dialog)
{
    const std::string typed = trimmed(getDialogItemText(dialog, ID_PRINTERPORT));
    // A blank entry is a valid choice: it stores an empty port name, which printDocument answers
    // with "No printer selected".
    const char* port = typed.empty() ? "" : findPrinterPort(typed);
    if (!port) {
        showEditorError("There is no printer port\n" + typed);
        return false;
    }
    EditorConfiguration changed = editorConfiguration;
    for (const MarginControl& m : marginControls) {
        KitWindow* spin = findControlWindow(dialog, m.command, SPINBUTTON);
        const int index = spin ? sendWindowMessage(spin, LB_CURRENTSELECTION, 0, 0) : -1;
        // Item 0 is the largest margin, so in a list that starts at 80, item 70 means 10. A
        // missing control or an index outside the list leaves the configured value alone.
        if (index >= 0 && index <= m.largest)
            changed.*(m.field) = static_cast<int16_t>(m.largest - index);
    }
    // Equality is refused as well, since printCharacter would then break the line after each
    // character; equal top and bottom margins would start a new page at every line.
    if (changed.leftMargin >= changed.rightMargin) {
        showEditorError("The left margin must be less\nthan the right margin.");
        return false;
    }
    if (changed.topMargin >= changed.bottomMargin) {
        showEditorError("The top margin must be less\nthan the bottom margin.");
        return false;
    }
    setPrinterPortName(changed, port);
    editorConfiguration = changed;
    return true;
}

} // namespace

const char* findPrinterPort(std::string_view name)
{
    for (const char* const* p = printerPortNames; *p; ++p)
        if (dos::sameNameIgnoringCase(name, *p))
            return *p;
    return nullptr;
}

std::string printerSpoolFile(const char* port)
{
    return std::string(port) + ".PRN";
}

int handlePrintSetupMessage(KitWindow* window, Message message, long p1, long p2)
{
    if (message == CREATE_WINDOW) {
        const int r = baseClassProcedure(window, message, p1, p2);
        putDialogItemText(window, ID_PRINTERPORT, printerPortName(editorConfiguration).c_str());
        for (const char* const* p = printerPortNames; *p; ++p)
            addComboBoxListItem(window, ID_PRINTERPORT, *p);
        for (const MarginControl& m : marginControls) {
            for (int v = m.largest; v >= 0; --v) {
                char item[16];
                std::snprintf(item, sizeof item, "%3d", v);
                addComboBoxListItem(window, m.command, item);
            }
            // A stored margin outside the list is brought into range, so that the item selected
            // below exists.
            const int value = std::clamp<int>(editorConfiguration.*(m.field), 0, m.largest);
            if (KitWindow* spin = findControlWindow(window, m.command, SPINBUTTON))
                sendWindowMessage(spin, LB_SETSELECTION, m.largest - value, 0);
        }
        return r;
    }
    if (message == COMMAND && p1 == ID_OK && p2 == 0 && !takePrintSetup(window))
        return 1; // the dialog stays open to be put right
    return baseClassProcedure(window, message, p1, p2);
}

// Breaks the line or page before the character when needed. The right margin is exclusive: with
// margins 5 and 10, columns 5 to 9 take five characters and the sixth starts a new line. As the
// break waits for the next character, a newline right after a full line ends that line once, not
// twice.
void printCharacter(std::FILE* printer, char c)
{
    const EditorConfiguration& config = editorConfiguration;
    if (c == '\n' || printColumn >= config.rightMargin) {
        std::fputs("\r\n", printer);
        ++printLine;
        if (printLine >= config.bottomMargin) {
            std::fputc('\f', printer);
            for (int i = 0; i < config.topMargin; ++i)
                std::fputc('\n', printer);
            printLine = config.topMargin;
        }
        printColumn = 0;
        if (c == '\n')
            return;
    }
    // The padding waits for a character to print, so empty lines carry no spaces.
    if (printColumn == 0)
        for (; printColumn < config.leftMargin; ++printColumn)
            std::fputc(' ', printer);
    ++printColumn;
    std::fputc(c, printer);
}

void printDocument(KitWindow* document)
{
    const std::string configured = printerPortName(editorConfiguration);
    if (configured.empty()) {
        showEditorError("No printer selected");
        return;
    }
    const char* port = findPrinterPort(configured);
    dos::SafeFile spool;
    if (!port || !openSpoolFile(printerSpoolFile(port), spool)) {
        showEditorError("Cannot open printer file");
        return;
    }
    std::FILE* printer = spool.file();
    KitWindow* slider = showSliderBox(20, document->title.c_str(), "Printing");
    printLine = printColumn = 0;
    const std::string& text = document->text;
    const uint64_t length = text.size();
    bool cancelled = false;
    long shown = 0;
    for (uint64_t i = 0; i < length && !cancelled; ++i) {
        printCharacter(printer, text[i]);
        // In a text of 250 characters the third gives 300 / 250 = 1, the first percentage sent.
        // The slider gets a message only when the whole percentage changes, and its answer of 0
        // cancels the printing.
        const long percent = static_cast<long>((i + 1) * 100 / length);
        if (percent != shown) {
            shown = percent;
            cancelled = sendWindowMessage(slider, PAINT, percent, 0) == 0;
        }
    }
    // Without a cancel, only an empty document gets here below 100, as the last character yields
    // exactly 100.
    if (!cancelled && shown < 100)
        sendWindowMessage(slider, PAINT, 100, 0);
    sendWindowMessage(slider, CLOSE_WINDOW, 0, 0);
    // A cancelled print comes through here too, and what was written so far is still committed.
    if (askEditorQuestion("Form Feed?"))
        std::fputc('\f', printer);
    if (!spool.commit())
        showEditorError("Cannot write the printer file\n" + printerSpoolFile(port));
}
