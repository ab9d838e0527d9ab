/*
 * Converts between number text and doubles, does arithmetic that reports a result out of range,
 * and sorts text by the characters in it. The conversions use from_chars and to_chars, which
 * ignore the locale, so the decimal point is a '.' on any system.
 */
#include "compiler/number_text.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace wld {

double leadingNumber(std::string_view text)
{
    size_t end = 0;
    bool negative = false;
    if (end < text.size() && text[end] == '-') {
        negative = true;
        ++end;
    }
    size_t digitsStart = end;
    size_t integerDigits = 0;
    bool leadingZeros = true;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        // Zeros at the front are not counted, so a long run of them does not make a tiny number
        // look like a huge one below.
        if (text[end] != '0')
            leadingZeros = false;
        if (!leadingZeros)
            ++integerDigits;
        ++end;
    }
    bool anyDigit = end > digitsStart;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            anyDigit = true;
            ++end;
        }
    }
    if (!anyDigit)
        return 0.0;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + end, value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too many integer digits overflow; otherwise the number is too small
        // to be told from zero.
        if (integerDigits > 300)
            return negative ? -INFINITY : INFINITY;
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc())
        return 0.0;
    return value;
}

std::string fixed10(double value)
{
    // The longest result has a sign, 309 digits, the point and ten decimals, 321 characters in
    // all, which fits.
    char buffer[400];
    auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
    if (ec != std::errc())
        return "0.0000000000";
    return std::string(buffer, ptr);
}

bool checkedArithmetic(char op, double a, double b, double& result)
{
    // The exact result is judged in extended precision first, so that the
    // double operation itself can never overflow.
    long double wide;
    switch (op) {
    case '+':
        wide = static_cast<long double>(a) + b;
        break;
    case '-':
        wide = static_cast<long double>(a) - b;
        break;
    case '*':
        wide = static_cast<long double>(a) * b;
        break;
    case '/':
        if (b == 0.0)
            return false;
        wide = static_cast<long double>(a) / b;
        break;
    default:
        return false;
    }
    // Written as a negated comparison so that a NaN, for which every comparison is false, is
    // refused too.
    if (!(fabsl(wide) <= static_cast<long double>(DBL_MAX)))
        return false;
    switch (op) {
    case '+':
        result = a + b;
        break;
    case '-':
        result = a - b;
        break;
    case '*':
        result = a * b;
        break;
    default:
        result = a / b;
        break;
    }
    return std::isfinite(result);
}

static bool onlyChars(std::string_view text, std::string_view allowed)
{
    // An empty text passes, as does "1.2.3": the characters are tested, not the form.
    // leadingNumber then gives 0 and 1.2.
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

bool isPlainNumberText(std::string_view text)
{
    return onlyChars(text, "0123456789.");
}

bool isNumericText(std::string_view text)
{
    return onlyChars(text, "-0123456789.");
}

bool hasOperator(std::string_view text)
{
    // A sign counts as an operator, so "-5" is handled as an expression and comes out as
    // "-5.0000000000".
    return text.find_first_of("*/+-") != std::string_view::npos;
}

std::string quoted(std::string_view text)
{
    constexpr size_t MAX_QUOTED = 60;
    if (text.size() <= MAX_QUOTED)
        return std::string(text);
    return std::string(text.substr(0, MAX_QUOTED)) + "...";
}

} // namespace wld
