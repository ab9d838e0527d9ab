// The safe writer: a new file appears whole or not at all, the earlier file
// survives every failure, a link at the name is replaced and not written
// through; and the one reader of regular files.

#include "platform/core/safe_file.h"

#include "platform/core/dos_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/write_faults.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Bytes that take several blocks, none like its neighbour.
std::string largeBytes(size_t size = 40000, char seed = 'a')
{
    std::string bytes(size, '\0');
    // The offset is worked out before the seed is added: with 'a' the bytes run a, h, o, v, c and
    // repeat after 26, as 7 and 26 share no factor. A lost or shifted block therefore shows up in
    // a comparison.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 % 26);
    return bytes;
}

mode_t modeOf(const fs::path& path)
{
    // A path that can't be examined gives 0. The mask drops the file type and keeps the permission
    // and special bits; stat follows links.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

mode_t umaskDefault()
{
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // result is 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

class SafeFileTest : public ::testing::Test {
protected:
    // A planned fault is not tied to one SafeFile, so one that was never reached would otherwise
    // hit the next test.
    void TearDown() override { dos::resetSafeFileFaults(); }
    WorkFolder folder{"safe_file"};
};

TEST_F(SafeFileTest, ANewFileHasItsBytesAndTheUsualMode)
{
    const std::string bytes = largeBytes();
    int error = 0;
    ASSERT_TRUE(dos::writeWholeFile("NEW.BIN", bytes, error)) << error;
    EXPECT_EQ(folder.read("NEW.BIN"), bytes);
    EXPECT_EQ(modeOf("NEW.BIN"), umaskDefault());
    // Comparing the whole listing also proves that no temporary file stays behind.
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"NEW.BIN"});
}

TEST_F(SafeFileTest, AReplacedFileKeepsItsPermissionBitsAndItsDosName)
{
    folder.write("Pic.Gif", "old");
    fs::permissions("Pic.Gif",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    int error = 0;
    ASSERT_TRUE(dos::writeWholeFile("PIC.GIF", "new", error)) << error;
    EXPECT_EQ(folder.read("Pic.Gif"), "new");
    // A new file would get 0644 under a umask of 022, so 0640 shows that the bits were carried
    // over from the replaced file.
    EXPECT_EQ(modeOf("Pic.Gif"), 0640u);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"Pic.Gif"});
}

TEST_F(SafeFileTest, EveryFailureLeavesTheEarlierFileAndNoTemporaryFile)
{
    const std::string bytes = largeBytes();
    // A first run counts the block writes these bytes take, and the write faults are planned from
    // that count.
    const int blocks = countBlockWrites([&] {
        int error = 0;
        dos::writeWholeFile("OUT.BIN", bytes, error);
    });
    ASSERT_GE(blocks, 3) << "the bytes take several blocks";

    std::vector<WriteFault> faults = writeFaults(blocks);
    faults.push_back({"sync", dos::SafeFileStep::Sync, 1});
    faults.push_back({"rename", dos::SafeFileStep::Rename, 1});
    faults.push_back({"create", dos::SafeFileStep::Create, 1});
    for (const WriteFault& fault : faults) {
        // Written anew in each round, since the counting run has left the large bytes at this
        // name, and before the fault is planned, so that the fault is meant for the write under
        // test.
        folder.write("OUT.BIN", "the earlier file");
        planWriteFault(fault);
        int error = 0;
        // The sync has to be asked for here, or the planned sync fault might have no step to
        // strike.
        EXPECT_FALSE(dos::writeWholeFile("OUT.BIN", bytes, error, dos::NameKind::Dos,
                                         dos::FileSync::BeforeRename))
            << fault.label;
        EXPECT_EQ(error, ENOSPC) << fault.label;
        EXPECT_EQ(folder.read("OUT.BIN"), "the earlier file") << fault.label;
        EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"OUT.BIN"}) << fault.label;
    }
    // With no earlier file, a failure leaves no file at all.
    fs::remove("OUT.BIN");
    planWriteFault(writeFaults(blocks)[1]);
    int error = 0;
    EXPECT_FALSE(dos::writeWholeFile("OUT.BIN", bytes, error));
    EXPECT_TRUE(folderNames(folder.path()).empty());
}

TEST_F(SafeFileTest, TheFailedStepIsTold)
{
    struct Case {
        dos::SafeFileStep step;
    } cases[] = {{dos::SafeFileStep::Create},
                 {dos::SafeFileStep::Write},
                 {dos::SafeFileStep::Close},
                 {dos::SafeFileStep::Rename}};
    for (const Case& c : cases) {
        planWriteFault({"", c.step, 1});
        dos::SafeFile file;
        // A failed create already shows in open, the other steps only later. The result of commit
        // is not checked, because failedStep and error must still tell the cause afterwards.
        if (file.open("X.BIN")) {
            std::fputs("bytes", file.file());
            file.commit();
        }
        EXPECT_EQ(file.failedStep(), c.step) << static_cast<int>(c.step);
        EXPECT_EQ(file.error(), ENOSPC) << static_cast<int>(c.step);
    }
    // A folder at the name would refuse the rename: that is found at once.
    fs::create_directories("DIR.BIN/inside");
    dos::SafeFile file;
    EXPECT_FALSE(file.open("dir.bin"));
    // Rename is told as the failed step although open returned the failure: it names the step that
    // the folder would have stopped.
    EXPECT_EQ(file.failedStep(), dos::SafeFileStep::Rename);
    EXPECT_EQ(file.error(), EISDIR);
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"DIR.BIN"});
}

// The safe writer itself, as every writer's test tries it.
WriterCase wholeFileWriter(const std::string& name, std::string bytes)
{
    WriterCase writer;
    writer.name = name;
    // The lambdas hold copies of the name and the bytes, because they are called after this
    // function has returned.
    writer.write = [name, bytes](const fs::path& folder) {
        int error = 0;
        const bool written =
            dos::writeWholeFile((folder / name).string(), bytes, error, dos::NameKind::Host);
        // Success must leave the error at 0. ENOSPC is the one failure accepted, so this writer
        // only suits cases where the disk is full or appears to be.
        EXPECT_EQ(error, written ? 0 : ENOSPC);
        return written;
    };
    writer.expectWritten = [bytes](const fs::path& path) { EXPECT_EQ(fileBytes(path), bytes); };
    return writer;
}

TEST_F(SafeFileTest, ALinkAtTheNameIsReplacedAndItsTargetKept)
{
    expectLinksAtTheNameReplaced(wholeFileWriter("LINK.BIN", "new"), folder.path());
    // A DOS name finds the link too.
    folder.write("target", "keep me");
    // The target is relative, so it is looked up in the link's own folder.
    fs::create_symlink("target", "DOSLINK.BIN");
    int error = 0;
    ASSERT_TRUE(dos::writeWholeFile("doslink.bin", "new", error)) << error;
    // is_symlink looks at the name itself without following it, so this shows that a plain file
    // has taken the link's place.
    EXPECT_FALSE(fs::is_symlink("DOSLINK.BIN"));
    EXPECT_EQ(folder.read("DOSLINK.BIN"), "new");
    EXPECT_EQ(folder.read("target"), "keep me");
}

TEST_F(SafeFileTest, ADeviceIsWrittenAsItIs)
{
    int error = 0;
    EXPECT_TRUE(dos::writeWholeFile("/dev/null", "bytes", error, dos::NameKind::Host));
    // Linux refuses each write to /dev/full with ENOSPC. A device has to be written directly,
    // since a rename would put a plain file in its place; the last check shows that it is still a
    // device.
    EXPECT_FALSE(dos::writeWholeFile("/dev/full", "bytes", error, dos::NameKind::Host));
    EXPECT_EQ(error, ENOSPC);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(SafeFileTest, TheFileIsReadAndWrittenAtAnyPlace)
{
    dos::SafeFile file;
    ASSERT_TRUE(file.open("RANDOM.BIN"));
    std::FILE* f = file.file();
    std::fputs("0123456789", f);
    // The ten digits become 01ab456789, as "ab" goes over offsets 2 and 3. Three bytes read from
    // offset 1 are then "1ab".
    ASSERT_TRUE(dos::seekFile(f, 2));
    std::fputs("ab", f);
    // A C stream needs a flush or a seek between writing and reading.
    ASSERT_EQ(std::fflush(f), 0);
    ASSERT_TRUE(dos::seekFile(f, 1));
    char back[4] = {};
    ASSERT_EQ(std::fread(back, 1, 3, f), 3u);
    EXPECT_STREQ(back, "1ab");
    EXPECT_FALSE(folder.exists("RANDOM.BIN")) << "nothing is in place before the commit";
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(folder.read("RANDOM.BIN"), "01ab456789");
}

TEST_F(SafeFileTest, PendingTemporaryFilesCanBeRemovedAsTheProcessEnds)
{
    folder.write("KEEP.BIN", "earlier");
    dos::SafeFile first, second;
    ASSERT_TRUE(first.open("KEEP.BIN"));
    ASSERT_TRUE(second.open("OTHER.BIN"));
    std::fputs("half", first.file());
    // KEEP.BIN and one temporary file for each open writer; OTHER.BIN itself does not exist yet.
    EXPECT_EQ(folderNames(folder.path()).size(), 3u);
    dos::removePendingTemporaryFiles();
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"KEEP.BIN"});
    EXPECT_EQ(folder.read("KEEP.BIN"), "earlier");
    // A committed file is no longer pending.
    dos::SafeFile third;
    // Commit has to take the file off the pending list, or the next removal could delete a
    // finished file.
    ASSERT_TRUE(third.open("THIRD.BIN"));
    ASSERT_TRUE(third.commit());
    dos::removePendingTemporaryFiles();
    EXPECT_TRUE(folder.exists("THIRD.BIN"));
}

TEST_F(SafeFileTest, AProgramEndingThroughExitLeavesNoTemporaryFile)
{
    const pid_t child = ::fork();
    if (child == 0) {
        static dos::SafeFile file; // never committed, never destroyed before exit
        // The child reports through its exit status, as a failed expectation in it would not reach
        // the parent's test result.
        if (!file.open("HALF.BIN") || std::fputs("half", file.file()) < 0)
            ::_exit(2);
        // The temporary file is there until the exit handlers run.
        if (folderNames(folder.path()).size() != 1)
            ::_exit(3);
        // std::exit runs the exit handlers and destroys static objects, whereas ::_exit above
        // skips both. This call is therefore the one that puts the cleanup to the test.
        std::exit(0);
    }
    int status = 0;
    // The folder can only be judged once the child has ended, since its temporary file exists
    // until then.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the file was not written, 3: no temporary file";
    EXPECT_TRUE(folderNames(folder.path()).empty());
}

TEST_F(SafeFileTest, AForkedChildLeavesItsParentsFilesAlone)
{
    dos::SafeFile file;
    ASSERT_TRUE(file.open("PARENT.BIN"));
    std::fputs("whole", file.file());
    const pid_t child = ::fork();
    if (child == 0) {
        // The child inherits a copy of the list of pending files, but they still belong to the
        // parent; removing one here would make the parent's commit fail. The child also inherits
        // the unwritten "whole" in the stream's buffer, and ends with ::_exit so that it does not
        // flush it a second time.
        dos::removePendingTemporaryFiles();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(folder.read("PARENT.BIN"), "whole");
}

TEST(SafeFileDisk, AFullDiskLeavesTheEarlierFile)
{
    WriterCase writer = wholeFileWriter("OUT.BIN", largeBytes(60000));
    // Capital letters, so that the earlier bytes can't be mistaken for the new ones. They take
    // 20000 of the disk's 65536 bytes and must stay until the new file is complete, which leaves
    // at most 45536 for its 60000.
    writer.earlier = largeBytes(20000, 'A');
    writer.diskBytes = 64 * 1024;
    writer.roomBytes = std::nullopt; // the new file alone is too large
    // Once there is room again the whole file is written.
    writer.afterFullDisk = [&](const fs::path& disk) {
        // Without the earlier file, 60000 bytes fit on the disk.
        fs::remove(disk / "OUT.BIN");
        EXPECT_TRUE(writer.write(disk));
        EXPECT_EQ(fileBytes(disk / "OUT.BIN"), largeBytes(60000));
    };
    expectAFullDiskKeepsTheEarlierFile(writer);
}

TEST_F(SafeFileTest, TheReaderTellsWhyAFileCannotBeRead)
{
    folder.write("plain", "text");
    fs::create_symlink("plain", "link");
    fs::create_directory("folder");
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    // The rule for links matters only when the path is itself a link: the same link reads well
    // under Follow and gives ELOOP under Refuse. A path that goes on below a plain file counts as
    // missing, though its error is ENOTDIR and not ENOENT. The pipe has no writer, so the reader
    // must turn it down without waiting.
    struct Case {
        const char* path;
        dos::LinkRule links;
        dos::ReadStatus status;
        int error;
    } cases[] = {
        {"plain", dos::LinkRule::Refuse, dos::ReadStatus::Read, 0},
        {"link", dos::LinkRule::Follow, dos::ReadStatus::Read, 0},
        {"link", dos::LinkRule::Refuse, dos::ReadStatus::CannotOpen, ELOOP},
        {"missing", dos::LinkRule::Follow, dos::ReadStatus::Missing, ENOENT},
        {"plain/below", dos::LinkRule::Follow, dos::ReadStatus::Missing, ENOTDIR},
        {"folder", dos::LinkRule::Follow, dos::ReadStatus::NotRegular, EISDIR},
        {"pipe", dos::LinkRule::Follow, dos::ReadStatus::NotRegular, EINVAL},
        // A file the system cannot read: an error, not an empty file.
        {"/proc/self/mem", dos::LinkRule::Follow, dos::ReadStatus::ReadFailed, EIO},
    };
    for (const Case& c : cases) {
        std::string bytes;
        // The contents are handed over block by block, so they are appended; they are compared
        // only where the read succeeded.
        const dos::FileRead read =
            dos::readRegularFile(c.path, c.links, [&](std::string_view block) { bytes += block; });
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
        if (c.status == dos::ReadStatus::Read) {
            EXPECT_EQ(bytes, "text") << c.path;
        }
    }
}

} // namespace
