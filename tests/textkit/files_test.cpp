// File names with wildcards, the directory search and the program's
// directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "textkit/files.h"
#include "textkit/system.h"

namespace {

TEST(FilesTest, ExpandFileSpecGivesFullPaths)
{
    // Read at run time because the relative specs below are resolved against whatever directory
    // the tests are started from.
    const std::string cwd = std::filesystem::current_path().string();
    struct Case {
        const char* spec;
        std::string expected;
    };
    // Backslashes count as separators, a drive prefix is dropped and dot parts are resolved: for
    // "sub\\..\\b.wld" the ".." cancels "sub", which leaves b.wld directly under the working
    // directory. At the root ".." has nothing to cancel, so "/.." stays "/".
    const Case cases[] = {
        {"", cwd + "/"},
        {"a.wld", cwd + "/a.wld"},
        {"sub\\", cwd + "/sub/"},
        {"sub\\..\\b.wld", cwd + "/b.wld"},
        {"./x/./y.wld", cwd + "/x/y.wld"},
        {"C:\\SCENES\\*.WLD", "/SCENES/*.WLD"},
        {"/tmp/../etc//hosts", "/etc/hosts"},
        {"/..", "/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandFileSpec(c.spec), c.expected) << c.spec;
}

TEST(FilesTest, WildcardsMatchAsDosDoesIgnoringCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // "*.*" has to match "readme" although the name has no dot. In "a.b.c" the star cannot settle
    // for the first dot, since "b" follows it; it must stretch over "a.b" to reach ".c". A
    // question mark takes exactly one character, so "?.wld" rejects "ab.wld".
    const Case cases[] = {
        {"world.wld", "*.WLD", true},
        {"WORLD.WLD", "*.wld", true},
        {"world.wldx", "*.wld", false},
        {"readme", "*.*", true},
        {"a.b.c", "*.c", true},
        {"ab.wld", "?.wld", false},
        {"a.wld", "?.wld", true},
        {"scene1.wld", "scene?.*", true},
        {"x", "", false},
        {"", "*", true},
        {"abc", "a*c*", true},
        {"abd", "a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcard(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FilesTest, DirectorySearchFindsRegularFilesSortedIgnoringCase)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("textkit_search_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The directory's own name fits "*.wld", so the search has to tell it from a regular file.
    // This call also creates the parent folder.
    std::filesystem::create_directories(folder / "dir.wld");
    for (const char* name : {"c.wld", "B.WLD", "a.Wld", "note.txt", ".hidden.wld"})
        std::ofstream(folder / name) << "x";
    std::vector<std::string> found;
    FileSearch search;
    std::string name;
    // Both calls share the search object, which carries the position from one match to the next.
    for (bool ok = findFirstFile((folder / "*.wld").string(), search, name); ok;
         ok = findNextFile(search, name))
        found.push_back(name);
    // Plain byte order would put "B.WLD" first, as 'B' is 66 and 'a' is 97. The hidden file fits
    // the pattern too, yet it is left out.
    EXPECT_EQ(found, (std::vector<std::string>{"a.Wld", "B.WLD", "c.wld"}));
    EXPECT_EQ(search.directory, folder.string() + "/");
    EXPECT_FALSE(findFirstFile((folder / "*.none").string(), search, name));
    EXPECT_FALSE(findFirstFile((folder / "missing" / "*.wld").string(), search, name));
    EXPECT_EQ(checkCriticalError(), 0) << "a missing directory is no critical error";
    EXPECT_EQ(listDirectory(folder.string() + "/", "*", true),
              (std::vector<std::string>{"dir.wld"}));
    std::filesystem::remove_all(folder);
}

TEST(FilesTest, ProgramDirectoryIsCutAfterTheLastSeparator)
{
    char a0[] = "C:\\LUMO\\LEDITOR.EXE";
    char b0[] = "/usr/local/bin/leditor";
    char c0[] = "leditor";
    char* argvA[] = {a0, nullptr};
    char* argvB[] = {b0, nullptr};
    char* argvC[] = {c0, nullptr};
    // programArguments is a global, so the test ends by setting it back to null, which also covers
    // the case without arguments.
    programArguments = argvA;
    EXPECT_STREQ(programDirectory(), "C:\\LUMO\\");
    programArguments = argvB;
    EXPECT_STREQ(programDirectory(), "/usr/local/bin/");
    programArguments = argvC;
    EXPECT_STREQ(programDirectory(), "");
    programArguments = nullptr;
    EXPECT_STREQ(programDirectory(), "");
}

} // namespace
