// LEditor's options record and its file, and where the editor's files live.

#include "editor/config_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/dos_file.h"
#include "platform/core/dos_folder.h"
#include "platform/core/dos_path.h"
#include "platform/core/safe_file.h"
#include "textkit/colours.h"
#include "textkit/system.h"

// Starts with the built-in values, so the options are usable when loadConfiguration finds no file.
EditorConfiguration editorConfiguration = builtInConfiguration();

namespace {

// Offsets of the stored record.
enum : size_t {
    AT_SIGNATURE = 0,
    // The signature takes 11 bytes with its terminating zero. The fields follow one another
    // without padding.
    AT_COLOUR_MODE = 11,
    AT_SNOWY = 12,
    AT_INSERT = 14,
    AT_TAB_WIDTH = 16,
    AT_WORD_WRAP = 18,
    AT_BORDER = 20,
    AT_TITLE = 22,
    AT_STATUS_BAR = 24,
    AT_TEXTURE = 26,
    AT_SCREEN_LINES = 28,
    AT_PRINTER_PORT = 30,
    // The five-byte port name puts the integers from here on at odd offsets; put16 and get16 work
    // byte by byte, so alignment does not matter.
    AT_LINES_PER_PAGE = 35,
    AT_CHARACTERS_PER_LINE = 37,
    AT_LEFT_MARGIN = 39,
    AT_RIGHT_MARGIN = 41,
    AT_TOP_MARGIN = 43,
    AT_BOTTOM_MARGIN = 45,
    AT_COLOURS = 47,
};
// 47 + 184 = 231. A field added or resized without moving the later offsets and the total fails
// here.
static_assert(AT_COLOURS + COLOUR_TABLE_BYTES == CONFIGURATION_BYTES);
static_assert(sizeof(ColourTable) == COLOUR_TABLE_BYTES);

std::string fileFolderOverride;
// Set by loadConfiguration once the file could be opened, whatever it held; cleared only by
// resetConfiguration.
bool configurationFileFound = false;

// Stores the low byte first on any machine: 300 (0x012C) becomes 2C 01. The unsigned copy keeps
// the shift well defined for negative values.
void put16(uint8_t* at, int16_t v)
{
    const auto u = static_cast<uint16_t>(v);
    at[0] = static_cast<uint8_t>(u & 0xFF);
    at[1] = static_cast<uint8_t>(u >> 8);
}

// The inverse of put16; the bytes FF FF give -1.
int16_t get16(const uint8_t* at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

int16_t clampTo(int16_t v, int low, int high)
{
    return static_cast<int16_t>(std::clamp<int>(v, low, high));
}

int16_t flag(int16_t v)
{
    return v != 0 ? 1 : 0;
}

// Tab stops come in 2, 4, 6 and 8; anything else takes the nearest below.
int16_t tabWidthInRange(int16_t v)
{
    // Clamping comes first, then clearing the lowest bit rounds odd widths down: 7 gives 6, 3
    // gives 2, and 1 or a negative value gives 2.
    const int w = std::clamp<int>(v, 2, 8);
    return static_cast<int16_t>(w & ~1);
}

} // namespace

// The member initializers supply everything except the colours, which they leave all zero; those
// are copied from the kit's first scheme.
EditorConfiguration builtInConfiguration()
{
    EditorConfiguration c;
    std::memcpy(c.colours.data(), builtInColourSchemes[0], COLOUR_TABLE_BYTES);
    return c;
}

// Writes the fields as they stand, without range checks; decodeConfiguration applies the ranges
// when the record is read back.
std::array<uint8_t, CONFIGURATION_BYTES> encodeConfiguration(const EditorConfiguration& c)
{
    std::array<uint8_t, CONFIGURATION_BYTES> b{};
    std::memcpy(&b[AT_SIGNATURE], CONFIGURATION_SIGNATURE, sizeof CONFIGURATION_SIGNATURE);
    b[AT_COLOUR_MODE] = c.colourMode;
    put16(&b[AT_SNOWY], c.snowyDisplay);
    put16(&b[AT_INSERT], c.insertMode);
    put16(&b[AT_TAB_WIDTH], c.tabWidth);
    put16(&b[AT_WORD_WRAP], c.wordWrap);
    put16(&b[AT_BORDER], c.border);
    put16(&b[AT_TITLE], c.title);
    put16(&b[AT_STATUS_BAR], c.statusBar);
    put16(&b[AT_TEXTURE], c.texture);
    put16(&b[AT_SCREEN_LINES], c.screenLines);
    std::memcpy(&b[AT_PRINTER_PORT], c.printerPort, PRINTER_PORT_BYTES);
    // Ends the stored name even if all five bytes in memory were used.
    b[AT_PRINTER_PORT + PRINTER_PORT_BYTES - 1] = 0;
    put16(&b[AT_LINES_PER_PAGE], c.linesPerPage);
    put16(&b[AT_CHARACTERS_PER_LINE], c.charactersPerLine);
    put16(&b[AT_LEFT_MARGIN], c.leftMargin);
    put16(&b[AT_RIGHT_MARGIN], c.rightMargin);
    put16(&b[AT_TOP_MARGIN], c.topMargin);
    put16(&b[AT_BOTTOM_MARGIN], c.bottomMargin);
    std::memcpy(&b[AT_COLOURS], c.colours.data(), COLOUR_TABLE_BYTES);
    return b;
}

ConfigurationCheck decodeConfiguration(std::string_view bytes, EditorConfiguration& config)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t signatureBytes = sizeof CONFIGURATION_SIGNATURE;
    if (bytes.size() < signatureBytes ||
        std::memcmp(b, CONFIGURATION_SIGNATURE, signatureBytes) != 0)
        return ConfigurationCheck::OtherVersion;
    if (bytes.size() != CONFIGURATION_BYTES)
        return ConfigurationCheck::WrongSize;

    EditorConfiguration c = builtInConfiguration();
    c.colourMode = b[AT_COLOUR_MODE] <= 2 ? b[AT_COLOUR_MODE] : 0;
    c.snowyDisplay = flag(get16(&b[AT_SNOWY]));
    c.insertMode = flag(get16(&b[AT_INSERT]));
    c.tabWidth = tabWidthInRange(get16(&b[AT_TAB_WIDTH]));
    c.wordWrap = flag(get16(&b[AT_WORD_WRAP]));
    c.border = flag(get16(&b[AT_BORDER]));
    c.title = flag(get16(&b[AT_TITLE]));
    c.statusBar = flag(get16(&b[AT_STATUS_BAR]));
    c.texture = flag(get16(&b[AT_TEXTURE]));
    c.screenLines = clampTo(get16(&b[AT_SCREEN_LINES]), 1, 256);
    // The port is a terminated name of at most four characters.
    std::memset(c.printerPort, 0, PRINTER_PORT_BYTES);
    for (size_t i = 0; i + 1 < PRINTER_PORT_BYTES && b[AT_PRINTER_PORT + i] != 0; ++i)
        c.printerPort[i] = static_cast<char>(b[AT_PRINTER_PORT + i]);
    c.linesPerPage = clampTo(get16(&b[AT_LINES_PER_PAGE]), 0, MAX_MARGIN_LINE);
    c.charactersPerLine = clampTo(get16(&b[AT_CHARACTERS_PER_LINE]), 0, MAX_MARGIN_COLUMN);
    c.leftMargin = clampTo(get16(&b[AT_LEFT_MARGIN]), 0, MAX_MARGIN_COLUMN);
    c.rightMargin = clampTo(get16(&b[AT_RIGHT_MARGIN]), 0, MAX_MARGIN_COLUMN);
    c.topMargin = clampTo(get16(&b[AT_TOP_MARGIN]), 0, MAX_MARGIN_LINE);
    c.bottomMargin = clampTo(get16(&b[AT_BOTTOM_MARGIN]), 0, MAX_MARGIN_LINE);
    // A page needs its text between the margins; crossed margins take the built-in pair.
    const EditorConfiguration builtIn = builtInConfiguration();
    if (c.leftMargin >= c.rightMargin) {
        c.leftMargin = builtIn.leftMargin;
        c.rightMargin = builtIn.rightMargin;
    }
    if (c.topMargin >= c.bottomMargin) {
        c.topMargin = builtIn.topMargin;
        c.bottomMargin = builtIn.bottomMargin;
    }
    // PC colours are 0 to 15.
    for (size_t i = 0; i < COLOUR_TABLE_BYTES; ++i)
        c.colours[i] = b[AT_COLOURS + i] & 0x0F;
    config = c;
    return ConfigurationCheck::Accepted;
}

std::string programFolder()
{
    return dos::folderOf(dos::programPath(), dos::PathStyle::Host);
}

void setEditorFileFolder(std::string folder)
{
    // editorFilePath appends the file name directly, so the folder has to end in '/'. An empty
    // folder is left empty, since that selects the program's own.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    fileFolderOverride = std::move(folder);
}

std::string editorFileFolder()
{
    return fileFolderOverride.empty() ? programFolder() : fileFolderOverride;
}

std::string editorFilePath(std::string_view extension)
{
    return editorFileFolder() + editorApplicationName + std::string(extension);
}

int loadConfiguration()
{
    if (configurationFileFound)
        return 1;
    const std::string path = editorFilePath(".cfg");
    // One byte more than a record tells a longer file from a whole one.
    std::string bytes;
    const dos::FileRead read =
        dos::readRegularFile(path, dos::LinkRule::Follow, [&](std::string_view block) {
            bytes += block.substr(0, CONFIGURATION_BYTES + 1 - bytes.size());
        });
    if (read.status == dos::ReadStatus::Missing || read.status == dos::ReadStatus::NotRegular ||
        read.status == dos::ReadStatus::CannotOpen)
        return 0;
    configurationFileFound = true;
    // A file that could not be read is no record of another version: it
    // stays, and so do the built-in values.
    if (read.status == dos::ReadStatus::ReadFailed)
        return 1;
    EditorConfiguration decoded;
    switch (decodeConfiguration(bytes, decoded)) {
    case ConfigurationCheck::Accepted:
        editorConfiguration = decoded;
        break;
    case ConfigurationCheck::OtherVersion:
        std::remove(path.c_str());
        break;
    case ConfigurationCheck::WrongSize:
        break;
    }
    return 1;
}

bool saveConfiguration()
{
    const auto bytes = encodeConfiguration(editorConfiguration);
    int error = 0;
    return dos::writeWholeFile(
        editorFilePath(".cfg"),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error,
        dos::NameKind::Host);
}

// Leaves the file on disk alone; clearing the flag makes the next loadConfiguration read it again.
void resetConfiguration()
{
    configurationFileFound = false;
    editorConfiguration = builtInConfiguration();
}

// The kit works from its own copies, so a change to editorConfiguration reaches it only through
// this call.
void applyConfigurationToKit()
{
    const EditorConfiguration& c = editorConfiguration;
    std::memcpy(kitColours, c.colours.data(), COLOUR_TABLE_BYTES);
    kitDisplayOptions.border = c.border != 0;
    kitDisplayOptions.title = c.title != 0;
    kitDisplayOptions.statusBar = c.statusBar != 0;
    kitDisplayOptions.texture = c.texture != 0;
    kitTabWidth = c.tabWidth;
}

void takeConfigurationFromKit()
{
    EditorConfiguration& c = editorConfiguration;
    std::memcpy(c.colours.data(), kitColours, COLOUR_TABLE_BYTES);
    c.border = kitDisplayOptions.border;
    c.title = kitDisplayOptions.title;
    c.statusBar = kitDisplayOptions.statusBar;
    c.texture = kitDisplayOptions.texture;
}

std::string printerPortName(const EditorConfiguration& config)
{
    // The limit of four characters bounds the search even if the array held no zero byte.
    return std::string(config.printerPort, strnlen(config.printerPort, PRINTER_PORT_BYTES - 1));
}

// A longer name is cut to four characters: "LPT10" is kept as "LPT1". Clearing all five bytes
// first removes the rest of a longer old name, which would otherwise also make equal records
// compare as different.
void setPrinterPortName(EditorConfiguration& config, std::string_view name)
{
    std::memset(config.printerPort, 0, PRINTER_PORT_BYTES);
    std::memcpy(config.printerPort, name.data(), std::min(name.size(), PRINTER_PORT_BYTES - 1));
}
