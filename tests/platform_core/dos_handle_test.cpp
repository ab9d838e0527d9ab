/*
 * Checks opening, querying and closing DOS handles, and how the name EMMXXXX0 switches between a
 * device and a plain file. The fixture puts a real file of that name in the current folder, so
 * whether an expanded-memory manager is installed decides what an open finds. Most checks go
 * through infoOf, which opens a name, reads its device information and closes it again.
 */
#include "platform/core/dos_handle.h"
#include "platform/core/ems_manager.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using dos::DosError;

namespace {

// A scratch current directory that holds a file called like the
// expanded-memory device.
class DosHandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = fs::current_path();
        dir = fs::temp_directory_path() / ("doshandle-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        fs::current_path(dir);
        std::ofstream("EMMXXXX0") << "not a driver";
        std::ofstream("data.txt") << "text";
    }
    void TearDown() override
    {
        fs::current_path(saved);
        fs::remove_all(dir);
        // The manager outlives a single test, so it is taken away here for the next one.
        emm::installManager(0);
    }

    // Device information of `name`, or the open's error.
    static dos::DeviceInfoResult infoOf(const char* name)
    {
        dos::OpenResult opened = dos::openHandle(name, dos::OpenAccess::Read);
        // No handle was opened, so there is nothing to close, and the info bits are reported as 0.
        if (opened.error != DosError::None)
            return {opened.error, 0};
        dos::DeviceInfoResult info = dos::deviceInformation(opened.handle);
        EXPECT_EQ(dos::closeHandle(opened.handle), DosError::None) << name;
        return info;
    }

    fs::path saved, dir;
};

// False can mean a failed open as well as a plain file, so the error has to be checked separately
// to tell them apart.
bool isDevice(const dos::DeviceInfoResult& info)
{
    return info.error == DosError::None && (info.info & dos::DEVICE_INFO_CHARACTER_DEVICE);
}

} // namespace

TEST_F(DosHandleTest, ExpandedMemoryDeviceExistsOnlyWithAManager)
{
    emm::installManager(8);
    // With a manager present, case, folder and extension do not matter, and the folders named need
    // not exist.
    for (const char* name : {"EMMXXXX0", "emmxxxx0", "\\DEV\\EMMXXXX0", "C:\\LUMO\\EMMXXXX0.SYS"})
        EXPECT_TRUE(isDevice(infoOf(name))) << name;

    // Without a manager the name is an ordinary file name: the file in the
    // current directory opens, and it is no device.
    emm::installManager(0);
    dos::DeviceInfoResult file = infoOf("EMMXXXX0");
    EXPECT_EQ(file.error, DosError::None);
    EXPECT_FALSE(isDevice(file));
    // The folder sub exists but holds no such file, so the search fails once the name is no longer
    // special.
    EXPECT_EQ(infoOf("SUB\\EMMXXXX0").error, DosError::FileNotFound);
}

TEST_F(DosHandleTest, OpensFilesAndReportsDosErrors)
{
    EXPECT_FALSE(isDevice(infoOf("DATA.TXT")));
    EXPECT_TRUE(isDevice(infoOf("NUL")));
    EXPECT_EQ(infoOf("MISSING.TXT").error, DosError::FileNotFound);
    EXPECT_EQ(infoOf("SUB").error, DosError::AccessDenied);
    // The file exists, so the error can only come from the access code 7.
    EXPECT_EQ(dos::openHandle("DATA.TXT", static_cast<dos::OpenAccess>(7)).error,
              DosError::InvalidAccessCode);

    dos::OpenResult opened = dos::openHandle("data.txt", dos::OpenAccess::ReadWrite);
    ASSERT_EQ(opened.error, DosError::None);
    // DOS reserves handles 0 to 4 for the standard devices, so files start at 5.
    EXPECT_GE(opened.handle, 5);
    EXPECT_EQ(dos::closeHandle(opened.handle), DosError::None);
    // A closed handle is dead at once, for a second close and for a query alike.
    EXPECT_EQ(dos::closeHandle(opened.handle), DosError::InvalidHandle);
    EXPECT_EQ(dos::deviceInformation(opened.handle).error, DosError::InvalidHandle);
    EXPECT_EQ(dos::deviceInformation(0).error, DosError::InvalidHandle);
}
