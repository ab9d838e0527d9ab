#pragma once
// Numbers as the world-file language carries them: decimal text in the C
// locale, "%.10f" for every computed value, and arithmetic that reports an
// overflow or a division by zero instead of raising the floating-point signal.

#include <string>
#include <string_view>

namespace wld {

// The value of the leading number of `text` (an optional '-', digits, an
// optional '.' and digits): "1.2.3" is 1.2, "" and "." are 0. A number too
// large for a double gives an infinity, which callers refuse.
double leadingNumber(std::string_view text);

// `value` as "%.10f" in the C locale.
std::string fixed10(double value);

// Checked a op b for op one of + - * /; false when b is 0 for '/' or the
// result would not be a finite double. Operands must be finite.
bool checkedArithmetic(char op, double a, double b, double& result);

bool isPlainNumberText(std::string_view text); // only "0123456789."
bool isNumericText(std::string_view text);     // only "-0123456789."
bool hasOperator(std::string_view text);       // one of "*/+-"

// `text` cut to a length that reads well inside a message.
std::string quoted(std::string_view text);

} // namespace wld
