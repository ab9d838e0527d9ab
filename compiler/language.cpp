/*
 * Keeps the symbols of the world-file language in a linked list and evaluates symbols and
 * expressions down to numbers. parseDefine, defineSymbol and assignVariable add records at the
 * head or change one. evaluateSymbol and expressionValue call each other: a symbol's body may hold
 * expressions, and an operand may be a symbol. Values travel between them as text, each number
 * followed by a blank. Both draw on one nesting counter and on the work budget, and they report
 * failure as a non-zero result with errorMessage set.
 */
#include "compiler/language.h"

#include <cmath>
#include <cstring>

#include "compiler/compiler_error.h"
#include "compiler/depth_guard.h"
#include "compiler/keywords.h"
#include "compiler/number_text.h"
#include "compiler/work_budget.h"
#include "platform/core/runtime_random.h"

using namespace wld;

namespace {

constexpr const char* EXPRESSION_OPERATORS = "+-*/()";

// Goes up by one for every Define constructed and never back, so a later record has a higher
// serial, even when earlier ones were deleted.
uint64_t serialCounter = 0;
// Symbol and expression evaluations nested in each other.
NestingCounter evaluation(MAX_EVALUATION_DEPTH);

int failTooDeep()
{
    return fail("Symbols or expressions nested too deeply.");
}

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

// The delimiter is left in the stream for the caller to skip. At the end of the stream the first
// delimiter is returned as if it had been read, so its position in the list matters and only atEnd
// tells the two cases apart.
int readToken(std::string& out, TextStream& stream, const char* delimiters)
{
    out = stream.readUntilAny(delimiters);
    if (stream.atEnd())
        return static_cast<unsigned char>(delimiters[0]);
    return stream.peek();
}

int skipBlanks(TextStream& stream)
{
    while (isBlank(stream.peek()))
        stream.skip();
    return stream.peek();
}

// Keeps at least one character: a text of blanks shrinks to a single one, and an empty text stays
// empty.
void trimRight(std::string& text)
{
    while (text.size() > 1 && isBlank(static_cast<unsigned char>(text.back())))
        text.pop_back();
}

int countChar(std::string_view text, char c)
{
    int count = 0;
    for (char x : text)
        count += x == c;
    return count;
}

// Unlike readToken this consumes the delimiter and returns 0 when the text ends without one. "A+B"
// gives "A" with '+', then "B" with 0.
int StringCursor::nextToken(std::string& out, const char* delimiters)
{
    while (current_ < text_.size() && (text_[current_] == ' ' || text_[current_] == '\t'))
        ++current_;
    size_t end = text_.find_first_of(delimiters, current_);
    if (end == std::string_view::npos) {
        out.assign(text_.substr(current_));
        current_ = text_.size();
        return 0;
    }
    out.assign(text_.substr(current_, end - current_));
    current_ = end + 1;
    return static_cast<unsigned char>(text_[end]);
}

int readBracketed(StringCursor& cursor, std::string& out)
{
    // Reads on up to each ')' until the text read holds as many '(' as ')':
    // then that ')' closes the bracket that was opened before the call.
    out.clear();
    // For "(B+C)*D)+E" the first ')' comes with one '(' counted and none closed, so it is kept as
    // text; at the second both counts are 1, and the contents are "(B+C)*D".
    int opened = 0;
    int closed = 0;
    for (;;) {
        std::string piece;
        int d = cursor.nextToken(piece, ")");
        opened += countChar(piece, '(');
        out += piece;
        if (d == 0)
            return 0;
        if (opened == closed)
            return ')';
        out += ')';
        ++closed;
    }
}

// Only looks at the counter: this is the serial that the next Define will get.
uint64_t nextDefineSerial()
{
    return serialCounter;
}

Define::Define(const std::string& defineName, TextStream& stream)
    : name(defineName), serial(serialCounter++)
{
    upperCase(name);
    std::vector<std::string> paramNames;
    skipBlanks(stream);
    while (stream.peek() != '{') {
        if (stream.atEnd()) {
            complete = false;
            return;
        }
        // The last name is ended by '{', not by a comma, so reading up to a comma can run far into
        // the body. When the text read holds a '{', the stream goes back to the mark and reads up
        // to the brace instead: "A, B {" gives "A" and then "B".
        size_t mark = stream.tell();
        std::string param = stream.readUntilAny(",");
        stream.skip();
        if (param.find('{') != std::string::npos) {
            stream.seek(mark);
            param = stream.readUntilAny("{");
        }
        trimRight(param);
        upperCase(param);
        // Prefixing the definition's name keeps equal parameter names apart: X of BOLT becomes
        // "BOLT|X" and X of NUT becomes "NUT|X".
        paramKeys.push_back(name + "|" + param);
        paramNames.push_back(param);
        skipBlanks(stream);
    }
    paramCount = static_cast<int>(paramKeys.size());
    stream.skip();
    skipBlanks(stream);

    // A token of the body that names a parameter becomes its key. Brackets
    // are no delimiters here, so a name glued to one ("[X", "X]") is a longer
    // token and stays as written. The empty text between two delimiters is
    // never a parameter, even when a parameter list holds an empty name.
    auto substitute = [&](const std::string& token) {
        for (size_t i = 0; i < paramNames.size() && !token.empty(); ++i)
            if (paramNames[i] == token)
                return paramKeys[i];
        return token;
    };

    int depth = 0;
    for (;;) {
        std::string token;
        // '}' has to stay first in this list. At the end of the stream readToken returns it, so a
        // body that lacks closing braces is closed level by level and the loop ends.
        int d = readToken(token, stream, "} ,\t\n+-*/=(){");
        upperCase(token);
        stream.skip();
        spendWork(token.size());
        // The rest of a comment line is dropped. When the word was itself ended by the newline,
        // that newline is already skipped, and reading a line would swallow the next one.
        if (token == "'" || token == "REM") {
            if (d != '\n' && !stream.atEnd())
                stream.readLine();
            continue;
        }
        body += substitute(token);
        if (d == '}') {
            // Only the brace that matches the opening one ends the body; braces of inner blocks
            // are copied and counted in depth.
            if (depth == 0)
                break;
            body += '}';
            --depth;
        } else if (d == '{') {
            body += '{';
            ++depth;
        } else if (d == ' ' || d == '\t') {
            body += ' ';
        } else {
            body += static_cast<char>(d);
        }
    }
    skipBlanks(stream);
}

Define::Define(const std::string& symbolName, const std::string& value)
    : name(symbolName), body(value), serial(serialCounter++)
{
    upperCase(name);
    upperCase(body);
}

// Upper-cases the caller's string in place, so callers that need the original spelling pass a
// copy. New records go in at the head, so the newest one of a name is found first.
Define* findDefine(Define** list, std::string& name)
{
    upperCase(name);
    for (Define* d = *list; d; d = d->next) {
        if (d->name == name)
            return d;
    }
    return nullptr;
}

// From here on the list owns the record; popDefine, removeDefine and freeDefines delete what they
// unlink.
static void push(Define** list, Define* record)
{
    record->next = *list;
    *list = record;
}

// The checks every new symbol name passes first.
static int checkNotKeyword(const std::string& name)
{
    std::string word = name;
    if (findPrimitiveKeyword(word))
        return fail("Primitive name used for a define symbol.");
    if (findModifierKeyword(word))
        return fail("Modifier name used for a define symbol.");
    return 0;
}

int parseDefine(Define** list, TextStream& stream)
{
    skipBlanks(stream);
    std::string name = stream.readUntilAny(" \t\n");
    trimRight(name);
    if (checkNotKeyword(name))
        return -1;
    // The duplicate check comes before the body is read, so on that failure the stream still
    // stands just after the name.
    std::string key = name;
    if (findDefine(list, key))
        return fail("Symbol already defined.");
    if (hasOperator(name))
        return fail("Illegal symbol.");
    Define* record = new Define(name, stream);
    if (!record->complete) {
        delete record;
        return fail("Definition has no { before its body.");
    }
    push(list, record);
    return 0;
}

int defineSymbol(Define** list, const std::string& name, const std::string& value)
{
    if (checkNotKeyword(name))
        return -1;
    std::string key = name;
    if (findDefine(list, key))
        return fail("Symbol already defined");
    push(list, new Define(name, value));
    return 0;
}

int assignVariable(Define** list, const std::string& name, const std::string& valueText)
{
    if (checkNotKeyword(name))
        return -1;
    // The value is worked out before the variable is looked up, so an assignment may use the old
    // value of its own variable: with N at 4, N+1 is stored as 5.0000000000.
    std::string value;
    if (isPlainNumberText(valueText)) {
        value = valueText;
    } else {
        std::string out;
        int result = hasOperator(valueText) ? evaluateExpression(list, valueText, out)
                                            : evaluateSymbol(list, valueText, out);
        if (result)
            return -1;
        // A symbol may stand for several numbers, each followed by a blank; only the first is
        // taken, so "1 2 3 " assigns 1.
        value = out.substr(0, out.find(' '));
    }
    if (!isNumericText(value))
        return fail("Number needed for initialisation of variable.");
    std::string key = name;
    Define* existing = findDefine(list, key);
    if (existing) {
        if (existing->paramCount > 0)
            return fail("Attemp to assign to defined symbol.");
        // Changing the body in place keeps the record's place in the list and its serial; only an
        // unknown name gets a new record.
        existing->body = value;
        return 0;
    }
    push(list, new Define(name, value));
    return 0;
}

void popDefine(Define** list)
{
    Define* head = *list;
    if (!head)
        return;
    *list = head->next;
    delete head;
}

void removeDefine(Define** list, const std::string& name)
{
    // Walks the links rather than the records, so the head needs no case of its own. The name is
    // compared as given and must already be in upper case; an unknown name changes nothing.
    for (Define** link = list; *link; link = &(*link)->next) {
        if ((*link)->name == name) {
            Define* found = *link;
            *link = found->next;
            delete found;
            return;
        }
    }
}

void freeDefines(Define** list)
{
    while (*list)
        popDefine(list);
}

int evaluateSymbol(Define** list, const std::string& name, std::string& out)
{
    // Ends the recursion of a symbol whose body names itself, directly or through others.
    // expressionValue uses the same counter, so a cycle that runs through expressions is counted
    // too.
    DepthGuard level(evaluation);
    if (level.tooDeep())
        return failTooDeep();
    std::string key = name;
    if (!spendWork(key.size()))
        return fail(WORK_BUDGET_MESSAGE);
    Define* d = findDefine(list, key);
    if (!d) {
        // Reached only when no symbol has this name, so a definition called RANDOM takes
        // precedence over the built-in one.
        if (key == "RANDOM") {
            out = fixed10(runtime::nextRandom() / 32767.0) + " ";
            return 0;
        }
        return failFormatted("Symbol " + quoted(key) + " is undefined.");
    }
    if (d->paramCount > 0)
        return fail("Symbol should not need arguments.");
    if (!spendWork(d->body.size()))
        return fail(WORK_BUDGET_MESSAGE);

    out.clear();
    TextStream lines(d->body);
    while (!lines.atEnd()) {
        std::string line = lines.readLine();
        trimRight(line);
        size_t pos = 0;
        for (;;) {
            while (pos < line.size() && line[pos] == ' ')
                ++pos;
            if (pos >= line.size())
                break;
            size_t end = line.find(' ', pos);
            if (end == std::string::npos)
                end = line.size();
            std::string word = line.substr(pos, end - pos);
            pos = end;
            trimRight(word);
            std::string probe = word;
            if (findPrimitiveKeyword(probe))
                return fail("Primitive used in expression.");
            if (isPlainNumberText(word)) {
                out += word;
                out += ' ';
            } else if (hasOperator(word)) {
                if (evaluateExpression(list, word, out))
                    return -1;
            } else {
                // Needs a string of its own, because evaluateSymbol clears its output first and
                // would wipe the words gathered so far. evaluateExpression appends and can write
                // to out directly.
                std::string inner;
                if (evaluateSymbol(list, word, inner))
                    return -1;
                out += inner;
                out += ' ';
            }
            // Checked after every word, since symbols that name another one twice double the text
            // with each level and would grow far beyond the size of their bodies.
            if (out.size() > MAX_VALUE_TEXT)
                return fail("Symbol value too long.");
        }
    }
    return 0;
}

namespace {

const char* const TOO_LARGE = "Number too large in expression.";

// The value of one operand token: a number, or a symbol whose value is one.
int tokenValue(Define** list, const std::string& token, double& value)
{
    if (isNumericText(token)) {
        value = leadingNumber(token);
    } else {
        std::string text;
        if (evaluateSymbol(list, token, text))
            return -1;
        // The value ends in blanks, which must go before the test for a single number; a symbol
        // that stands for several numbers is no operand.
        trimRight(text);
        if (!isNumericText(text))
            return fail("Expression contains symbol not number.");
        value = leadingNumber(text);
    }
    if (!std::isfinite(value))
        return fail(TOO_LARGE);
    return 0;
}

int expressionValue(Define** list, std::string_view text, double& result);

// The value of a bracket whose '(' was just taken; `name` is the token before
// it, applied as a function when it names one.
int bracketValue(Define** list, StringCursor& cursor, std::string name, double& value)
{
    std::string contents;
    if (readBracketed(cursor, contents) == 0)
        return fail("Bracket needed.");
    // The contents are evaluated to their "%.10f" text and read back, as every
    // value of the language travels as text.
    double inner;
    if (expressionValue(list, contents, inner))
        return -1;
    // This rounds to ten decimals, which can show in the result: 3*(1/3) multiplies 3 by
    // 0.3333333333 and gives 0.9999999999.
    value = leadingNumber(fixed10(inner));
    const FunctionName* function = findFunctionName(name);
    if (function && function->handler(value, &value))
        return -1;
    if (!std::isfinite(value))
        return fail(TOO_LARGE);
    return 0;
}

int apply(char op, double a, double b, double& result)
{
    if (op == '/' && b == 0.0)
        return fail("Division by zero in expression.");
    if (!checkedArithmetic(op, a, b, result))
        return fail(TOO_LARGE);
    return 0;
}

int expressionValue(Define** list, std::string_view text, double& result)
{
    DepthGuard level(evaluation);
    if (level.tooDeep())
        return failTooDeep();
    if (!spendWork(text.size()))
        return fail(WORK_BUDGET_MESSAGE);

    // Works from left to right with one term held back, so that * and / bind tighter. For 2+3*4-1
    // value is 2 and term 3; the * makes term 12; the - folds it into value as 14 and holds back
    // 1; the end gives 13.
    StringCursor cursor(text);
    std::string token;
    int op = cursor.nextToken(token, EXPRESSION_OPERATORS);
    trimRight(token);
    double value;      // V: the running value
    double term = 0.0; // T: the pending term
    int pending = 0;   // P: the pending additive operator
    if (op == '(') {
        if (bracketValue(list, cursor, token, value))
            return -1;
    } else if (tokenValue(list, token, value)) {
        return -1;
    }

    while (op != 0) {
        std::string next;
        int d = cursor.nextToken(next, EXPRESSION_OPERATORS);
        trimRight(next);
        double operand;
        // Without this case the '-' in 2*-3 would count as the next operator after an empty
        // operand. Here the text after it is read as the operand, so the result is -6.
        if (next.empty() && d == '-' && (op == '*' || op == '/')) {
            // The '-' is the sign of the operand that follows.
            d = cursor.nextToken(next, EXPRESSION_OPERATORS);
            trimRight(next);
            if (d == '(' ? bracketValue(list, cursor, next, operand)
                         : tokenValue(list, next, operand))
                return -1;
            operand = -operand;
        } else if (d == '(' ? bracketValue(list, cursor, next, operand)
                            : tokenValue(list, next, operand)) {
            return -1;
        }

        if (op == '+' || op == '-') {
            // A new + or - proves that the held term is complete, so it is added or subtracted now
            // and the operand just read takes its place.
            if (pending && apply(static_cast<char>(pending), value, term, value))
                return -1;
            pending = op;
            term = operand;
        } else if (op == '*' || op == '/') {
            // Before the first + or - no term is held back, and the running value itself is
            // multiplied or divided.
            if (pending ? apply(static_cast<char>(op), term, operand, term)
                        : apply(static_cast<char>(op), value, operand, value))
                return -1;
        }
        // After a bracket ('(') or at a ')' that closes none, the operand is
        // dropped.
        op = d;
    }
    // The last term has no operator after it to fold it in, so that happens here.
    if (pending && apply(static_cast<char>(pending), value, term, value))
        return -1;
    result = value;
    return 0;
}

} // namespace

// Appends to out instead of replacing it, so evaluateSymbol can collect several values in one
// string; on failure out is unchanged.
int evaluateExpression(Define** list, const std::string& text, std::string& out)
{
    double value;
    if (expressionValue(list, text, value))
        return -1;
    out += fixed10(value);
    out += ' ';
    return 0;
}
