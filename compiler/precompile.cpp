/*
 * Turns a world file into flat statement text in which variables, loops, includes and definition
 * calls are resolved to keyword lines with plain numbers. Words travel from precompileFile through
 * precompileStatement to precompileCommand, which writes a keyword line or expands a definition,
 * whose body lines come back to precompileCommand. All levels share one symbol list, one output
 * string and the flags below. A failure travels up as a nonzero result until the innermost
 * precompileFile shows it with its line number. precompileToText resets the shared state and has
 * to be the way in.
 */
#include "compiler/precompile.h"

#include <cmath>

#include "compiler/compiler_error.h"
#include "compiler/depth_guard.h"
#include "compiler/error_box.h"
#include "compiler/keywords.h"
#include "compiler/number_limits.h"
#include "compiler/number_text.h"
#include "compiler/statement_file.h"
#include "compiler/work_budget.h"
#include "platform/core/dos_file.h"

using namespace wld;

// 1 between "[" and "]", otherwise 0. It decides whether a primitive or a modifier keyword is
// accepted and whether a definition call is wrapped in braces.
int16_t inModifierClause = 0;
// Counts the running loops that were started by precompileFileFor; loops inside definition bodies
// do not change it. DEFINE is refused while it is not 0, also in a file included from such a loop.
int16_t forDepth = 0;
// Set to 1 once a box has been shown, so that the files further out return -1 without showing a
// second one for the same failure.
int16_t errorReported = 0;

namespace {

// Calls, loops and includes nested in each other.
NestingCounter nesting(MAX_NESTING_DEPTH);

const char* const NESTING_MESSAGE = "Definition calls and FOR loops nested too deeply.";

// Charges the length of a text to the work budget and then tests the output already written. The
// size test sees only what has been appended so far, which is why writeKeywordStatement calls it
// both before and after writing its line.
int spend(const std::string& out, size_t textLength)
{
    if (!spendWork(textLength))
        return fail(WORK_BUDGET_MESSAGE);
    if (out.size() > MAX_STATEMENT_TEXT)
        return fail("Statement file too large.");
    return 0;
}

void skipSpacesAndTabs(TextStream& stream)
{
    // Line feeds stay in the stream, since the end of the line also ends a statement's arguments
    // and an "=" on the next line does not belong to the word before it.
    while (stream.peek() == ' ' || stream.peek() == '\t')
        stream.skip();
}

void trimLeft(std::string& text)
{
    size_t start = text.find_first_not_of(" \t\n");
    // A text of blanks alone becomes empty, whereas trimRight would leave one character of it.
    text.erase(0, start == std::string::npos ? text.size() : start);
}

bool onlyBlanks(const std::string& text)
{
    return text.find_first_not_of(" \t\n") == std::string::npos;
}

// The pieces of an argument text between its commas, blanks removed at both
// ends.
std::vector<std::string> splitArguments(const std::string& text)
{
    // The result has at least one piece: an empty text gives one empty piece, and "1, 2,,3" gives
    // "1", "2", "" and "3". expandCall therefore tests for blank arguments before it splits and
    // counts them.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        std::string piece =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        trimLeft(piece);
        trimRight(piece);
        pieces.push_back(piece);
        if (comma == std::string::npos)
            return pieces;
        start = comma + 1;
    }
}

// The number of lines read from the start of `text` until the reading
// position reaches `position`: the line in which the reading stood.
int lineNumber(const std::string& text, size_t position)
{
    int lines = 0;
    size_t pos = 0;
    while (pos < position && pos < text.size()) {
        size_t feed = text.find('\n', pos);
        pos = feed == std::string::npos ? text.size() : feed + 1;
        ++lines;
    }
    return lines > 0 ? lines : 1;
}

// One value of a FOR statement: plain number text, an expression, or a
// symbol; the result must be numeric text.
int forValue(Define** list, std::string text, double& value)
{
    trimRight(text);
    std::string number;
    if (isPlainNumberText(text)) {
        number = text;
    } else {
        std::string out;
        int result = text.find_first_of("+-*/()") != std::string::npos
                         ? evaluateExpression(list, text, out)
                         : evaluateSymbol(list, text, out);
        if (result)
            return -1;
        // An expression comes back as number and blank, so "2+3" yields "5.0000000000 " and the
        // cut removes the blank. Without a blank, find gives npos and the whole text is kept.
        number = out.substr(0, out.find(' '));
    }
    if (!isNumericText(number))
        return fail("Number needed for For initialisation.");
    value = leadingNumber(number);
    // A long row of digits passes the text test but converts to an infinity, which
    // checkedArithmetic does not accept as an operand.
    if (!std::isfinite(value))
        return fail("Number too large in For loop.");
    return 0;
}

// The loop rule of both forms of FOR: runs `runPass` with the variable set
// to each value, then removes the variable.
template <typename RunPass>
int runForLoop(Define** list, std::string name, const std::string& startText,
               const std::string& endText, const std::string& stepText, RunPass runPass)
{
    double start, end, step;
    if (forValue(list, startText, start) || forValue(list, endText, end) ||
        forValue(list, stepText, step))
        return -1;
    // Symbol names are kept upper-cased, and the same spelling is needed again for the removal
    // after the last pass.
    upperCase(name);
    // The direction comes from start and end alone; the sign of the step
    // plays no part.
    bool upwards = start < end;
    double value = start;
    int passes = 0;
    for (;;) {
        // Each pass is charged even when its body is empty, so nested loops that write nothing
        // still use up the budget.
        if (!spendWork())
            return fail(WORK_BUDGET_MESSAGE);
        // The count runs in the local value and the body gets only its text. Assigning to the loop
        // variable inside the body therefore lasts until the next pass and does not change the
        // number of passes.
        if (assignVariable(list, name, fixed10(value)) || runPass())
            return -1;
        ++passes;
        if (!checkedArithmetic('+', value, step, value))
            return fail("Number too large in For loop.");
        // The test comes after the pass, so the body runs at least once. From 1 to 3 in steps of 1
        // it runs with 1, 2 and 3, and the sum 4 ends the loop.
        bool again = upwards ? value <= end : value >= end;
        if (!again)
            break;
        // Tested only when another pass is due, so a loop of exactly 1000 passes succeeds.
        if (passes == MAX_FOR_ITERATIONS)
            return fail("No more than 1000 iterations allowed in a For loop.");
    }
    removeDefine(list, name);
    return 0;
}

// A delimiter met with no word before it: "[" opens a modifier clause, "]"
// closes it, and a statement cannot start with "=".
int takeLoneDelimiter(TextStream& stream, int d)
{
    // The delimiter is still in the stream and is taken here. Others, such as "}" or a blank, are
    // left for the caller, which gets 0 for them.
    if (d == '[') {
        stream.skip();
        inModifierClause = 1;
    } else if (d == ']') {
        stream.skip();
        inModifierClause = 0;
    } else if (d == '=') {
        stream.skip();
        return failFormatted("Symbol = is undefined.");
    }
    return 0;
}

// Reads the statements of one pass of a loop, up to and including its
// closing "}", and runs each through `run`(word).
template <typename RunWord> int runLoopStatements(TextStream& stream, RunWord run)
{
    int d = 0;
    bool previousWord = false;
    for (;;) {
        skipBlanks(stream);
        // A word that ended directly at "]" left the bracket in the stream. The clause is closed
        // only now, after that word has run, so the word still counted as part of the clause.
        if (d == ']' && previousWord && stream.peek() == ']') {
            stream.skip();
            inModifierClause = 0;
        }
        std::string word;
        // The "}" must stay first in the list: readToken returns the first delimiter when the
        // input ends, so a loop without its closing brace ends there instead of reading on
        // forever.
        d = readToken(word, stream, "} \n\t=[]");
        if (word.empty() && takeLoneDelimiter(stream, d))
            return -1;
        bool last = d == '}';
        trimRight(word);
        upperCase(word);
        previousWord = !word.empty();
        // A word that touches the closing brace, as in "X}", is still run before the pass ends.
        if (!word.empty() && run(word))
            return -1;
        if (last) {
            // The reading stands after the "}", so that a failure at the end
            // of the loop is reported on the line of its closing brace.
            if (stream.peek() == '}')
                stream.skip();
            return 0;
        }
    }
}

// FOR met in a world file.
int precompileFileFor(TextStream& file, std::string& out, Define** list)
{
    DepthGuard level(nesting);
    if (level.tooDeep())
        return fail(NESTING_MESSAGE);
    skipBlanks(file);
    // For "FOR I 1, 10, 2 {" the name ends at the blank, the start and end values at their commas
    // and the step at the brace; the skip after each value takes its delimiter.
    std::string name = file.readUntilAny(" \t\n");
    std::string values[3];
    const char* ends[3] = {",", ",", "{"};
    for (int i = 0; i < 3; ++i) {
        skipBlanks(file);
        values[i] = file.readUntilAny(ends[i]);
        file.skip();
    }
    // The position just after "{". Every pass returns to it and reads the statements again, since
    // their values depend on the loop variable. After the last pass the stream stands behind the
    // "}", where reading goes on.
    size_t mark = file.tell();
    // A failing loop returns without lowering the count again; precompileFile sets it to 0 when it
    // handles the failure.
    ++forDepth;
    int result = runForLoop(list, name, values[0], values[1], values[2], [&] {
        file.seek(mark);
        return runLoopStatements(
            file, [&](std::string& word) { return precompileStatement(word, file, out, list); });
    });
    if (result)
        return -1;
    --forDepth;
    return 0;
}

// A keyword statement: the keyword, then each argument as number text.
int writeKeywordStatement(Define** list, const std::string& word, TextStream& stream,
                          std::string& out)
{
    std::string arguments;
    // The delimiter stays in the stream, so a bracket or brace after the arguments is still seen
    // by the calling loop.
    readToken(arguments, stream, "\n[]{}");
    trimRight(arguments);
    if (spend(out, arguments.size()))
        return -1;
    // Remembered so that the check below sees this line alone and not the statements already in
    // the output.
    size_t lineStart = out.size();
    out += word;
    out += ' ';
    for (const std::string& argument : splitArguments(arguments)) {
        // The operator test comes first, so "-5" goes to the evaluator as well. "SPHERE 0, 0, 2*3"
        // becomes "SPHERE 0 0 6.0000000000 ": plain numbers keep their spelling, computed ones get
        // ten decimals.
        if (hasOperator(argument)) {
            if (evaluateExpression(list, argument, out))
                return -1;
        } else if (isPlainNumberText(argument)) {
            out += argument;
            out += ' ';
        } else {
            std::string value;
            if (evaluateSymbol(list, argument, value))
                return -1;
            out += value;
        }
    }
    // Numbers beyond what the tracer works with are refused here, where the
    // world file's line is known.
    if (checkStatementLine(out.substr(lineStart)))
        return -1;
    out += '\n';
    return spend(out, out.size() - lineStart);
}

// A definition call: binds the arguments as text and expands the body.
int expandCall(Define** list, const Define& definition, TextStream& stream, std::string& out)
{
    DepthGuard level(nesting);
    if (level.tooDeep())
        return fail(NESTING_MESSAGE);
    // The body may reassign or, through a FOR loop, remove the definition's
    // own record, so the call works on a copy.
    const Define called = definition;

    // Decided once at the start, because the brackets in the body change inModifierClause while
    // the closing text must match the opening one. Inside a modifier clause the lines are written
    // without braces.
    bool braces = inModifierClause == 0;
    out += braces ? "{\n" : "\n";

    std::string arguments;
    if (stream.peek() != '}') {
        readToken(arguments, stream, "\n[]{}");
        trimRight(arguments);
    }
    // Taken before the arguments are bound, so that the clean-up at the end covers the parameter
    // records as well as those the body makes.
    uint64_t mark = nextDefineSerial();
    int bound = 0;
    if (!onlyBlanks(arguments)) {
        for (const std::string& argument : splitArguments(arguments)) {
            if (bound >= called.paramCount)
                return fail("Too many arguments for define.");
            // The body holds the key "D|P" wherever parameter P of definition D was written, so
            // this record is what an evaluation in the body finds. The argument is stored as text
            // and not computed here.
            if (defineSymbol(list, called.paramKeys[bound], argument))
                return -1;
            ++bound;
        }
    }
    if (bound < called.paramCount)
        return fail("Too few arguments for define.");

    TextStream body(called.body);
    int d = 0;
    for (;;) {
        // The effect of "]" waits until the piece before it has run, and "[" is applied at the end
        // of the round. In "X [Y]" X runs outside the clause and Y inside. Standing before the end
        // test, this also closes a clause whose bracket is the last character of the body.
        if (d == ']')
            inModifierClause = 0;
        if (body.atEnd())
            break;
        std::string piece;
        d = readToken(piece, body, "\n[]");
        body.skip();
        trimLeft(piece);
        trimRight(piece);
        if (!onlyBlanks(piece)) {
            size_t space = piece.find(' ');
            std::string first = piece.substr(0, space);
            std::string rest = space == std::string::npos ? "" : piece.substr(space + 1);
            int result;
            // An "=" within the first word makes the piece an assignment. The position found in
            // that word is valid in the whole piece too, because the word is its beginning.
            if (size_t equals = first.find('='); equals != std::string::npos) {
                result = assignVariable(list, piece.substr(0, equals), piece.substr(equals + 1));
            } else {
                upperCase(first);
                // Stops a direct call of itself. Definitions that call each other in a circle are
                // stopped by the nesting guard instead.
                if (first == called.name)
                    return fail("Cannot use define name in body of definition.");
                TextStream restStream(rest);
                if (first == "FOR")
                    result = precompileBodyFor(list, restStream, body, out);
                else
                    result = precompileCommand(list, first, restStream, out);
            }
            if (result)
                return -1;
        }
        if (d == '[')
            inModifierClause = 1;
    }
    out += braces ? "\n}\n" : "\n";

    // The newest record heads the list, so popping ends at the first one older than the call.
    // After a failure the records stay until precompileToText frees the whole list.
    while (*list && (*list)->serial >= mark)
        popDefine(list);
    return 0;
}

} // namespace

// Runs a FOR loop of a definition body, with the header in forLine and the statements in body.
// DEFINE and INCLUDE have no branch here and are looked up by precompileCommand like other words.
int precompileBodyFor(Define** list, TextStream& forLine, TextStream& body, std::string& out)
{
    DepthGuard level(nesting);
    if (level.tooDeep())
        return fail(NESTING_MESSAGE);
    skipBlanks(forLine);
    skipBlanks(body);
    std::string name = forLine.readUntilAny(" \t\n");
    std::string values[3];
    const char* ends[3] = {",", ",", "{"};
    for (int i = 0; i < 3; ++i) {
        skipBlanks(forLine);
        values[i] = forLine.readUntilAny(ends[i]);
        forLine.skip();
    }
    // The brace may stand on a line after the header. The step value has then taken the rest of
    // the header line, and the body is moved past its next "{".
    if (forLine.text().find('{') == std::string::npos) {
        body.readUntilAny("{");
        body.skip();
    }
    size_t mark = body.tell();
    int result = runForLoop(list, name, values[0], values[1], values[2], [&] {
        body.seek(mark);
        return runLoopStatements(body, [&](std::string& word) {
            if (body.peek() == '=') {
                body.skip();
                return assignVariable(list, word, body.readLine());
            }
            if (word == "FOR") {
                // The rest of the line becomes the header stream of the inner loop, while its
                // statements come from the same body. The inner loop's mark lies further on, so
                // the outer loop can still return to its own.
                TextStream nested(body.readLine());
                return precompileBodyFor(list, nested, body, out);
            }
            return precompileCommand(list, word, body, out);
        });
    });
    return result;
}

// Expects the word in upper case. Keywords are looked up before definitions, so a definition that
// shares its name with a keyword is not reached from here.
int precompileCommand(Define** list, std::string& word, TextStream& stream, std::string& out)
{
    if (spend(out, word.size()))
        return -1;
    bool primitive = findPrimitiveKeyword(word) != nullptr;
    bool modifier = !primitive && findModifierKeyword(word) != nullptr;
    if (primitive && inModifierClause)
        return fail("Primitive found in modifier clause.");
    if (modifier && !inModifierClause)
        return fail("Modifier found in primitive clause.");
    if (primitive || modifier)
        return writeKeywordStatement(list, word, stream, out);
    if (Define* definition = findDefine(list, word))
        return expandCall(list, *definition, stream, out);
    return failFormatted("Symbol " + quoted(word) + " is undefined.");
}

int precompileStatement(std::string& word, TextStream& file, std::string& out, Define** list)
{
    if (spend(out, 0))
        return -1;
    skipSpacesAndTabs(file);
    // Assignment is tested before the reserved words, so "FOR = 3" sets a variable named FOR.
    if (file.peek() == '=') {
        file.skip();
        return assignVariable(list, word, file.readLine());
    }
    if (word == "DEFINE") {
        if (forDepth != 0)
            return fail("DEFINE keyword not allowed in For loop.");
        return parseDefine(list, file);
    }
    if (word == "INCLUDE") {
        skipBlanks(file);
        std::string name = file.readLine();
        upperCase(name);
        if (!name.empty() && name[0] == '"')
            name.erase(0, 1);
        // Cuts at the closing quote, so "shapes.inc" followed by other text gives SHAPES.INC.
        // Without quotes the whole line is the name.
        name = name.substr(0, name.find('"'));
        std::string key = name;
        if (findDefine(list, key))
            return 0;
        // The name is recorded before the file is read. A later INCLUDE of the same name, even one
        // met while that file is still being read, then does nothing, and in a FOR loop only the
        // first pass reads it.
        if (defineSymbol(list, name, ""))
            return -1;
        return precompileFile(name.c_str(), out, list);
    }
    if (word == "'" || word == "REM") {
        file.readLine();
        return 0;
    }
    if (word == "FOR")
        return precompileFileFor(file, out, list);
    return precompileCommand(list, word, file, out);
}

int precompileFile(const char* path, std::string& out, Define** list)
{
    DepthGuard level(nesting);
    errorReported = 0;
    std::string text;
    std::string readError;
    if (level.tooDeep()) {
        showErrorBox(("Files included too deeply at " + quoted(path) + ".").c_str());
        errorReported = 1;
        return -1;
    }
    if (!dos::readTextFile(path, text, readError)) {
        showErrorBox(("Unable to open file " + quoted(path) + ".").c_str());
        errorReported = 1;
        return -1;
    }
    // Each file starts outside a modifier clause, whatever the state of the file that includes it.
    inModifierClause = 0;
    TextStream file(std::move(text));
    while (!file.atEnd()) {
        skipBlanks(file);
        std::string word;
        // The blank comes first because readToken returns it at the end of the input, and
        // takeLoneDelimiter then does nothing.
        int d = readToken(word, file, " \n\t=[]");
        int result = word.empty() ? takeLoneDelimiter(file, d) : 0;
        trimRight(word);
        upperCase(word);
        if (result == 0 && !word.empty())
            result = precompileStatement(word, file, out, list);
        if (result) {
            forDepth = 0;
            // An included file has already shown the error with its own name and line, so this
            // file only passes the failure on.
            if (errorReported)
                return -1;
            std::string message =
                "Error in line " + std::to_string(lineNumber(file.text(), file.tell())) +
                " of file " + quoted(path) + ": " + (errorMessage ? errorMessage : "");
            // The text has been copied into the message and is cleared so that it is not taken for
            // a new error; callers learn of the failure from the -1.
            errorMessage = nullptr;
            showErrorBox(message.c_str());
            errorReported = 1;
            return -1;
        }
    }
    return 0;
}

int precompileToText(const char* worldFile, std::string& out)
{
    Define* symbols = nullptr;
    out.clear();
    forDepth = 0;
    // An earlier run may have left counts behind, so depth, loop count and budget start afresh.
    // The limits then apply to one world file with all its includes.
    nesting.depth = 0;
    resetWorkBudget(precompileWorkBudget);
    int result = precompileFile(worldFile, out, &symbols);
    forDepth = 0;
    // Runs after a failure too, when bound arguments and loop variables may still be in the list.
    freeDefines(&symbols);
    return result;
}

int precompileWorldFile(const char* worldFile)
{
    std::string statements;
    int result = precompileToText(worldFile, statements);
    std::string writeError;
    // A failed pass leaves what it wrote so far; only a successful one must
    // be complete.
    if (!writeStatementFile(statements, writeError) && result == 0) {
        std::string message =
            std::string("Unable to write ") + STATEMENT_FILE_NAME + ": " + writeError + ".";
        showErrorBox(message.c_str());
        errorMessage = nullptr;
        return -1;
    }
    return result;
}
