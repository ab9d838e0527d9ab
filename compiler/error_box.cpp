/*
 * Keeps the installed sink in a function static, so it exists before its first use.
 */
#include "compiler/error_box.h"

static ErrorBoxSink& errorBoxSink()
{
    static ErrorBoxSink sink;
    return sink;
}

void setErrorBoxSink(ErrorBoxSink sink)
{
    errorBoxSink() = std::move(sink);
}

void showErrorBox(const char* text)
{
    if (errorBoxSink())
        errorBoxSink()(text);
}
