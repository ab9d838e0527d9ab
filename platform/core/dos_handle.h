#pragma once
// DOS file handles (interrupt 21h functions 3Dh open, 3Eh close and 4400h
// device information). A name whose base name, without folders or extension,
// is that of an installed character device opens the device, as DOS does in
// any folder; every other name opens a file through the DOS name lookup.

#include <cstdint>
#include <string_view>

namespace dos {

// DOS error codes, returned in AX when the carry flag is set.
enum class DosError : uint16_t {
    None = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidHandle = 6,
    InvalidAccessCode = 12,
};

// AL of the open call.
enum class OpenAccess : uint8_t { Read = 0, Write = 1, ReadWrite = 2 };

struct OpenResult {
    DosError error;
    uint16_t handle; // valid when error is None
};

struct DeviceInfoResult {
    DosError error;
    uint16_t info; // DX of function 4400h
};

// Bit 7 of the device information word: the handle names a character device.
constexpr uint16_t DEVICE_INFO_CHARACTER_DEVICE = 0x0080;

OpenResult openHandle(std::string_view name, OpenAccess access);
DeviceInfoResult deviceInformation(uint16_t handle);
DosError closeHandle(uint16_t handle);

} // namespace dos
