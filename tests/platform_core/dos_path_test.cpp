// The parts of a file name, for DOS names with either separator and for host
// paths, where only '/' separates.

#include "platform/core/dos_path.h"

#include <gtest/gtest.h>

namespace {

TEST(DosPath, FolderLastPartAndExtensions)
{
    // The two ways of changing an extension differ: replaceExtension cuts at the last dot of the
    // last part, outputName at the first. A.B.BIN thus gives A.B.GIF but A.BMP. A leading dot
    // starts no extension, so .hidden becomes .hidden.GIF, while outputName cuts there too and
    // leaves only .BMP. A drive colon does not end a folder, yet baseName drops it: C:PIC.BIN has
    // no folder and the base PIC.
    const struct {
        const char* name;
        const char* folder;
        const char* last;
        const char* base;
        const char* gif;    // replaceExtension(name, ".GIF")
        const char* output; // outputName(name, ".BMP")
        bool extension;
    } cases[] = {
        {"PIC.BIN", "", "PIC.BIN", "PIC", "PIC.GIF", "PIC.BMP", true},
        {"PIC", "", "PIC", "PIC", "PIC.GIF", "PIC.BMP", false},
        {"A.B.BIN", "", "A.B.BIN", "A.B", "A.B.GIF", "A.BMP", true},
        {"C:\\SCENES\\PIC.BIN", "C:\\SCENES\\", "PIC.BIN", "PIC", "C:\\SCENES\\PIC.GIF",
         "C:\\SCENES\\PIC.BMP", true},
        {"scenes/pic.bin", "scenes/", "pic.bin", "pic", "scenes/pic.GIF", "scenes/pic.BMP", true},
        {"a.b\\c.d/PIC", "a.b\\c.d/", "PIC", "PIC", "a.b\\c.d/PIC.GIF", "a.b\\c.d/PIC.BMP", false},
        {"dir.x/pic.ray", "dir.x/", "pic.ray", "pic", "dir.x/pic.GIF", "dir.x/pic.BMP", true},
        {"dir/", "dir/", "", "", "dir/.GIF", "dir/.BMP", false},
        {"dir/.hidden", "dir/", ".hidden", ".hidden", "dir/.hidden.GIF", "dir/.BMP", false},
        {"C:PIC.BIN", "", "C:PIC.BIN", "PIC", "C:PIC.GIF", "C:PIC.BMP", true},
        {"", "", "", "", ".GIF", ".BMP", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos::folderOf(c.name), c.folder) << c.name;
        EXPECT_EQ(dos::lastPart(c.name), c.last) << c.name;
        // The folder keeps its closing separator, so joining the two parts gives back the name
        // exactly, even when one of them is empty.
        EXPECT_EQ(dos::folderOf(c.name) + dos::lastPart(c.name), c.name) << c.name;
        EXPECT_EQ(dos::baseName(c.name), c.base) << c.name;
        EXPECT_EQ(dos::replaceExtension(c.name, ".GIF"), c.gif) << c.name;
        EXPECT_EQ(dos::outputName(c.name, ".BMP"), c.output) << c.name;
        EXPECT_EQ(dos::hasExtension(c.name), c.extension) << c.name;
    }
}

TEST(DosPath, AHostPathSplitsOnlyAtSlashes)
{
    // A backslash is an ordinary character here, so a\b is one whole name without a folder. The
    // root keeps its slash as the folder of /lumo.
    const struct {
        const char* path;
        const char* folder;
        const char* last;
    } cases[] = {
        {"/home/a\\b/file", "/home/a\\b/", "file"},
        {"/home/user/a\\b", "/home/user/", "a\\b"},
        {"a\\b", "", "a\\b"},
        {"/lumo", "/", "lumo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos::folderOf(c.path, dos::PathStyle::Host), c.folder) << c.path;
        EXPECT_EQ(dos::lastPart(c.path, dos::PathStyle::Host), c.last) << c.path;
    }
    // The same names as DOS names split at the backslash too
    EXPECT_EQ(dos::lastPart("/home/user/a\\b"), "b");
}

} // namespace
