#pragma once
// LEditor's configuration: the options record kept in memory and stored in
// LEditor.cfg in the program's directory, and the paths of the editor's own
// files there.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* editorApplicationName = "LEditor";

// Byte layout of the stored record (little-endian integers).
inline constexpr size_t CONFIGURATION_BYTES = 231;
inline constexpr size_t PRINTER_PORT_BYTES = 5;   // at most 4 characters and a zero byte
inline constexpr size_t COLOUR_TABLE_BYTES = 184; // 23 classes x 4 roles x (foreground, background)
inline constexpr char CONFIGURATION_SIGNATURE[11] = "Version 19";

struct EditorConfiguration {
    uint8_t colourMode = 0; // 0 colour, 1 and 2 the kit's other schemes
    int16_t snowyDisplay = 0;
    int16_t insertMode = 1;
    int16_t tabWidth = 4; // 2, 4, 6 or 8
    int16_t wordWrap = 1;
    int16_t border = 1;
    int16_t title = 1;
    int16_t statusBar = 1;
    int16_t texture = 1;
    int16_t screenLines = 25;
    char printerPort[PRINTER_PORT_BYTES] = {'L', 'p', 't', '1', 0};
    int16_t linesPerPage = 66;      // stored only
    int16_t charactersPerLine = 80; // stored only
    int16_t leftMargin = 6;         // printer columns, 0 to 80
    int16_t rightMargin = 70;       // counted from the paper's left edge, 0 to 80
    int16_t topMargin = 3;          // printer lines, 0 to 66
    int16_t bottomMargin = 55;      // 0 to 66
    std::array<uint8_t, COLOUR_TABLE_BYTES> colours{}; // the kit's colour table as stored

    bool operator==(const EditorConfiguration&) const = default;
};

inline constexpr int MAX_MARGIN_COLUMN = 80;
inline constexpr int MAX_MARGIN_LINE = 66;

// The options in use.
extern EditorConfiguration editorConfiguration;

// The built-in options, with the kit's built-in colour scheme.
EditorConfiguration builtInConfiguration();

// The stored form of a record.
std::array<uint8_t, CONFIGURATION_BYTES> encodeConfiguration(const EditorConfiguration& config);

enum class ConfigurationCheck {
    Accepted,     // the record, each field brought into its range
    OtherVersion, // the signature is not this version's
    WrongSize,    // this version's signature, but not a whole record
};
// Reads a stored record. Only exactly CONFIGURATION_BYTES bytes that begin
// with the signature are accepted; every field is then clamped to its range.
ConfigurationCheck decodeConfiguration(std::string_view bytes, EditorConfiguration& config);

// The program's directory with a trailing '/': the folder of the running
// executable, not of whatever name it was started by.
std::string programFolder();
// For tests: keep the editor's files in another folder (empty: the program's).
void setEditorFileFolder(std::string folder);
// The folder of the editor's files, with a trailing '/' (or empty).
std::string editorFileFolder();
// "<folder>LEditor" followed by `extension` (".cfg", ".hlp").
std::string editorFilePath(std::string_view extension);

// Reads LEditor.cfg into editorConfiguration. Answers 0 when there is no
// file (the built-in values stay) and 1 when one was found, valid or not;
// once a file was found, later calls answer 1 without reading again. A file
// of another version is deleted; a record that is not whole is left alone.
int loadConfiguration();
// Writes the record to LEditor.cfg; false when the file cannot be written.
bool saveConfiguration();
// Forgets that a file was found and takes the built-in values again.
void resetConfiguration();

// Hands the options that belong to the kit (colours, display options, tab
// width) to the kit, and takes them back into the record.
void applyConfigurationToKit();
void takeConfigurationFromKit();

// The printer port as a string (it is always terminated).
std::string printerPortName(const EditorConfiguration& config);
void setPrinterPortName(EditorConfiguration& config, std::string_view name);
