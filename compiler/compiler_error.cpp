/*
 * Points errorMessage at the failure's text; each formatted failure replaces the last formatted
 * text.
 */
#include "compiler/compiler_error.h"

std::string errorMessageBuffer;

int fail(const char* message)
{
    errorMessage = message;
    return -1;
}

int failFormatted(std::string text)
{
    errorMessageBuffer = std::move(text);
    errorMessage = errorMessageBuffer.c_str();
    return -1;
}
