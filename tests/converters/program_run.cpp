/*
 * Hands a run to the global child-process helper and reduces its result to a status and the
 * output.
 */
#include "program_run.h"

#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace converters_test {

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& workingDir)
{
    // Without the leading :: the name would find this namespace's own function.
    ChildResult child = ::runProgram(program, args, {workingDir.string(), true});
    return {child.exited ? child.exitCode : -1, child.output};
}

} // namespace converters_test
