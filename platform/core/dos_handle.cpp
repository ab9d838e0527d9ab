/*
 * Opens, describes and closes DOS handles on top of host file descriptors. openHandle() tries the
 * character devices first and looks for a disk file only when none matches; in both cases
 * addEntry() records the result in one process-wide table. A handle is the slot number in that
 * table plus FIRST_HANDLE, and entryOf() reverses this for deviceInformation() and closeHandle().
 */
#include "platform/core/dos_handle.h"

#include "platform/core/dos_file.h"
#include "platform/core/ems_manager.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dos {
namespace {

// Handles 0 to 4 belong to the standard devices; opened handles follow.
constexpr uint16_t FIRST_HANDLE = 5;
// Slots 0 to 249 become handles 5 to 254.
constexpr size_t MAX_OPEN = 250;

// Device information words: character device, plus "is the NUL device" for
// NUL and "takes IOCTL control strings" for the expanded-memory driver.
constexpr uint16_t NUL_DEVICE_INFO = DEVICE_INFO_CHARACTER_DEVICE | 0x0004;
constexpr uint16_t EMM_DEVICE_INFO = DEVICE_INFO_CHARACTER_DEVICE | 0x4000;
// A disk file on drive C: (bits 0-5 hold the drive number, bit 7 clear).
constexpr uint16_t DISK_FILE_INFO = 0x0002;

struct Device {
    const char* name;
    uint16_t info;
    bool (*installed)();
};

const Device devices[] = {
    {"NUL", NUL_DEVICE_INFO, [] { return true; }},
    {"EMMXXXX0", EMM_DEVICE_INFO, [] { return emm::manager() != nullptr; }},
};

struct OpenEntry {
    bool used = false;
    int fd = -1; // host descriptor of a file, -1 for a device
    uint16_t info = 0;
};

std::vector<OpenEntry>& table()
{
    static std::vector<OpenEntry> entries;
    return entries;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A device that is not installed is passed over, so its name goes on to the file lookup. Asking
// for EMMXXXX0 may itself create the manager, because emm::manager() installs one on first use.
const Device* deviceNamed(std::string_view name)
{
    std::string base = upper(baseName(name));
    for (const Device& device : devices) {
        if (base == device.name && device.installed())
            return &device;
    }
    return nullptr;
}

DosError errorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return DosError::FileNotFound;
    case ENOTDIR:
        return DosError::PathNotFound;
    case EMFILE:
    case ENFILE:
        return DosError::TooManyOpenFiles;
    default:
        return DosError::AccessDenied;
    }
}

// Takes over the descriptor in `entry`, so a full table closes it here. The lowest free slot is
// reused: with 5, 6 and 7 open, closing 6 makes the next open return 6.
OpenResult addEntry(OpenEntry entry)
{
    std::vector<OpenEntry>& entries = table();
    size_t slot = 0;
    while (slot < entries.size() && entries[slot].used)
        ++slot;
    if (slot == MAX_OPEN) {
        if (entry.fd >= 0)
            ::close(entry.fd);
        return {DosError::TooManyOpenFiles, 0};
    }
    if (slot == entries.size())
        entries.emplace_back();
    entry.used = true;
    entries[slot] = entry;
    return {DosError::None, static_cast<uint16_t>(FIRST_HANDLE + slot)};
}

OpenEntry* entryOf(uint16_t handle)
{
    std::vector<OpenEntry>& entries = table();
    // Slots are never removed, only marked unused, so a table of three entries lets 5 to 7 through
    // here and the `used` flag decides the rest.
    if (handle < FIRST_HANDLE || handle - FIRST_HANDLE >= static_cast<int>(entries.size()))
        return nullptr;
    OpenEntry& entry = entries[handle - FIRST_HANDLE];
    return entry.used ? &entry : nullptr;
}

} // namespace

OpenResult openHandle(std::string_view name, OpenAccess access)
{
    int flags;
    switch (access) {
    case OpenAccess::Read:
        flags = O_RDONLY;
        break;
    case OpenAccess::Write:
        flags = O_WRONLY;
        break;
    case OpenAccess::ReadWrite:
        flags = O_RDWR;
        break;
    default:
        return {DosError::InvalidAccessCode, 0};
    }
    if (const Device* device = deviceNamed(name))
        return addEntry(OpenEntry{false, -1, device->info});
    auto path = findPath(name);
    if (!path)
        return {DosError::FileNotFound, 0};
    int fd = ::open(path->c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return {errorFromErrno(errno), 0};
    struct stat st;
    // A read-only open() succeeds on a folder, so the type is checked on the descriptor just
    // opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // DOS opens no folders.
        ::close(fd);
        return {DosError::AccessDenied, 0};
    }
    return addEntry(OpenEntry{false, fd, DISK_FILE_INFO});
}

DeviceInfoResult deviceInformation(uint16_t handle)
{
    const OpenEntry* entry = entryOf(handle);
    if (!entry)
        return {DosError::InvalidHandle, 0};
    return {DosError::None, entry->info};
}

DosError closeHandle(uint16_t handle)
{
    OpenEntry* entry = entryOf(handle);
    if (!entry)
        return DosError::InvalidHandle;
    // Devices carry -1 and have nothing to close on the host. Resetting the entry clears `used`,
    // which frees the slot and makes a second close return InvalidHandle.
    if (entry->fd >= 0)
        ::close(entry->fd);
    *entry = OpenEntry{};
    return DosError::None;
}

} // namespace dos
