// PLEXOR's world file and PIXTOR's BMP when writing fails: the earlier file
// of that name stays byte for byte, no temporary file is left, and the
// program says so with status 1. A link at the output name is replaced, and
// what it points to is kept.
#include "program_run.h"

#include "converters/bin_to_bmp.h"
#include "converters/raw_to_world.h"
#include "tests/support/write_faults.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;
using converters_test::ScratchFolder;

namespace {

std::string word(int value)
{
    return {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// A picture of 100 x 100 pixels: its BMP takes several blocks.
std::string largePicture()
{
    const int side = 100;
    std::string bytes = word(side) + word(side);
    for (int i = 0; i < side * side * 3; ++i)
        bytes += word(i * 37 % 4097);
    return bytes;
}

// A RAW file of many triangles: its world file takes several blocks.
std::string largeRaw()
{
    std::string text = "Fractint RAW header\r\n";
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i % 97);
        text += n + " 1 1 0 " + n + " 0 1 0 0 0 1 " + n + "\r\n";
    }
    return text;
}

struct Program {
    const char* name;
    int (*entry)(int, char**);
    std::vector<std::string> args;
    const char* input;   // the input file
    std::string bytes;   // its contents
    const char* output;  // the name the output goes to
    std::string failure; // the last line said when writing fails
    std::string success; // ... and when the file is written
    const char* program; // the program file, for a run as a user runs it
};

std::vector<Program> programs()
{
    return {
        {"PIXTOR",
         converters::convertBinToBmp,
         {"pixtor", "pic"},
         "pic.bin",
         largePicture(),
         "PIC.BMP",
         "\nError writing output file.",
         "\nSuccess.",
         PIXTOR_PATH},
        {"PLEXOR",
         converters::convertRawToWorld,
         {"plexor", "fern", "out"},
         "fern.ray",
         largeRaw(),
         "out.WLD",
         "\nError writing out.WLD",
         "\nFinished.",
         PLEXOR_PATH},
    };
}

struct EntryRun {
    int exitCode = -1;
    std::string output;
};

// Runs the program's entry function in this process, in `folder`, so that
// the write faults planned here reach it; its standard output is caught.
EntryRun runIn(const fs::path& folder, const Program& p)
{
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    std::vector<std::string> words = p.args;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    std::fflush(stdout);
    const int savedOutput = ::dup(STDOUT_FILENO);
    std::FILE* caught = std::tmpfile();
    ::dup2(::fileno(caught), STDOUT_FILENO);
    EntryRun run;
    run.exitCode = p.entry(static_cast<int>(words.size()), argv.data());
    std::fflush(stdout);
    ::dup2(savedOutput, STDOUT_FILENO);
    ::close(savedOutput);
    std::rewind(caught);
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, caught)) > 0)
        run.output.append(buffer, got);
    std::fclose(caught);
    fs::current_path(previous);
    return run;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ConverterOutput, AFailedWriteLeavesTheEarlierFile)
{
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        ScratchFolder dir;
        dir.write(p.input, p.bytes);
        const int blocks = countBlockWrites([&] { runIn(dir.path(), p); });
        ASSERT_GE(blocks, 3) << "the output takes several blocks";
        const std::string written = dir.read(p.output);
        for (const WriteFault& fault : writeFaults(blocks)) {
            SCOPED_TRACE(fault.label);
            dir.write(p.output, "the earlier file");
            const auto before = folderNames(dir.path());
            planWriteFault(fault);
            EntryRun run = runIn(dir.path(), p);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(endsWith(run.output, p.failure)) << run.output;
            EXPECT_EQ(dir.read(p.output), "the earlier file");
            EXPECT_EQ(folderNames(dir.path()), before);
        }
        // Without a fault the file is what the first run wrote.
        dos::resetSafeFileFaults();
        EntryRun run = runIn(dir.path(), p);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(dir.read(p.output), written);
    }
}

// The program run as a user runs it, as every writer's test tries it.
WriterCase programWriter(const Program& p)
{
    auto said = std::make_shared<std::string>();
    WriterCase writer;
    writer.name = p.output;
    writer.inputs = {{p.input, p.bytes}};
    writer.write = [p, said](const fs::path& folder) {
        std::vector<std::string> args(p.args.begin() + 1, p.args.end());
        auto run = converters_test::runProgram(p.program, args, folder);
        *said = run.output;
        EXPECT_EQ(run.status == 0, endsWith(run.output, p.success)) << run.output;
        return run.status == 0;
    };
    writer.expectWritten = [](const fs::path& path) { EXPECT_GT(fs::file_size(path), 1000u); };
    writer.expectFailureSaid = [p, said] { EXPECT_TRUE(endsWith(*said, p.failure)) << *said; };
    writer.roomBytes = 12 * 1024;
    return writer;
}

TEST(ConverterOutput, ALinkAtTheOutputNameIsReplaced)
{
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        ScratchFolder dir;
        expectLinksAtTheNameReplaced(programWriter(p), dir.path());
    }
}

TEST(ConverterOutput, AFullDiskLeavesTheEarlierFile)
{
    for (const Program& p : programs()) {
        SCOPED_TRACE(p.name);
        expectAFullDiskKeepsTheEarlierFile(programWriter(p));
    }
}

} // namespace
