// libFuzzer entry for the two passes of the compiler.
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    runPassesOnInput(data, size);
    return 0;
}
