// Tokens, symbols, definitions and expressions of the world-file language.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compiler/keywords.h"
#include "compiler/language.h"
#include "platform/core/runtime_random.h"
#include "process/fatal.h"

namespace {

// A symbol list freed at the end of each test.
struct Symbols {
    // The newest symbol sits at the head: defining A and then B gives the list B, A. Some tests
    // below walk the list and rely on that order.
    Define* head = nullptr;
    // Runs on an early return from a failed ASSERT too, so the records are released on that path
    // as well.
    ~Symbols() { freeDefines(&head); }
    // The language calls take the address of the head because adding, removing or popping a symbol
    // can change which record comes first.
    Define** list() { return &head; }
};

// Folds both outcomes into one string, so a table row can compare a value or a failure with a
// single EXPECT_EQ. A nonzero return means failure, and the text then comes from the global
// errorMessage, which has to be read before another call sets it.
std::string expression(Symbols& symbols, const std::string& text)
{
    std::string out;
    if (evaluateExpression(symbols.list(), text, out))
        return std::string("error: ") + errorMessage;
    return out;
}

// Does for a symbol lookup what expression() does for arithmetic, with the same "error: " prefix.
std::string symbolValue(Symbols& symbols, const std::string& name)
{
    std::string out;
    if (evaluateSymbol(symbols.list(), name, out))
        return std::string("error: ") + errorMessage;
    return out;
}

// Results carry ten decimals and a closing blank. A bracket's value is cut to those ten decimals
// before it is used further: (1/3) becomes 0.3333333333, and times 3 that gives 0.9999999999, not
// 1. The table also pins lenient readings: a missing operand counts as zero ("1+" is 1), "3--2"
// subtracts once, digits after a closing bracket are dropped ("(2)7+1" is 3), and a number ends at
// its second point ("1.2.3+1" is 2.2).
TEST(Expression, TableOfValues)
{
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"1+2*3", "7.0000000000 "},        {"(1+2)*3", "9.0000000000 "},
        {"-5", "-5.0000000000 "},          {"3+-2", "1.0000000000 "},
        {"2*-3", "-6.0000000000 "},        {"2/-4", "-0.5000000000 "},
        {"8/2/2", "2.0000000000 "},        {"SQRT(4)+3", "5.0000000000 "},
        {"2*(1-3)", "-4.0000000000 "},     {"X(1+2)", "3.0000000000 "},
        {"3--2", "1.0000000000 "},         {"SQRT(0)", "0.0000000000 "},
        {"1+", "1.0000000000 "},           {"(2)7+1", "3.0000000000 "},
        {"sqrt(9)*2", "6.0000000000 "},    {"COS(0)-SIN(0)", "1.0000000000 "},
        {"2*(3+(4-1))", "12.0000000000 "}, {"1.2.3+1", "2.2000000000 "},
        {"(1/3)*3", "0.9999999999 "},      {" 1 + 2 ", "3.0000000000 "},
        {"2*-(1+1)", "-4.0000000000 "},    {"1)+2", "3.0000000000 "},
    };
    for (const Case& c : cases) {
        Symbols symbols;
        EXPECT_EQ(expression(symbols, c.text), c.written) << c.text;
    }
}

TEST(Expression, FailuresNameTheirCause)
{
    // The text is a std::string here because some rows are built at run time. Two numbers of 200
    // nines each fit a double, being near 1e200, but their product near 1e400 does not; 400 nines
    // are too large before any arithmetic. The 1000 nested brackets must meet the depth limit
    // instead of exhausting the stack.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"SQRT(-1)", "Square Root of negative number."},
        {"(1+2", "Bracket needed."},
        {"UNKNOWN+1", "Symbol UNKNOWN is undefined."},
        {"1/0", "Division by zero in expression."},
        {"1/(2-2)", "Division by zero in expression."},
        {"2*" + std::string(200, '9') + "*" + std::string(200, '9'),
         "Number too large in expression."},
        {std::string(400, '9') + "+1", "Number too large in expression."},
        {std::string(1000, '(') + "1" + std::string(1000, ')'),
         "Symbols or expressions nested too deeply."},
    };
    for (const Case& c : cases) {
        Symbols symbols;
        // The label is cut to 40 characters because the longest input has 2001.
        EXPECT_EQ(expression(symbols, c.text), std::string("error: ") + c.message)
            << c.text.substr(0, 40);
    }
}

TEST(Expression, SymbolsMustHoldNumbers)
{
    Symbols symbols;
    // Stored in lower case and read back in upper case, which shows that symbol lookup ignores
    // case.
    ASSERT_EQ(assignVariable(symbols.list(), "ab", "2"), 0);
    EXPECT_EQ(expression(symbols, "AB*3"), "6.0000000000 ");
    // A symbol may hold several numbers, but inside arithmetic it must stand for exactly one, so
    // "1 2" is refused.
    ASSERT_EQ(defineSymbol(symbols.list(), "W", "1 2"), 0);
    EXPECT_EQ(expression(symbols, "W+1"), "error: Expression contains symbol not number.");
}

TEST(Random, DrawsFromTheRunTimeGenerator)
{
    Symbols symbols;
    // The fixed seed makes the draws repeatable. The first step gives state 22695478, whose upper
    // 16 bits are 346, and 346/32767 is 0.0105594043; the second draw is 130/32767.
    runtime::seedRandom(1);
    EXPECT_EQ(symbolValue(symbols, "RANDOM"), "0.0105594043 ");
    EXPECT_EQ(symbolValue(symbols, "random"), "0.0039674062 ");
    // A symbol of that name hides it.
    ASSERT_EQ(assignVariable(symbols.list(), "RANDOM", "7"), 0);
    EXPECT_EQ(symbolValue(symbols, "RANDOM"), "7 ");
    // The state after exactly two steps from seed 1, in wrapping unsigned arithmetic. It shows
    // that reading the symbol named RANDOM took no number from the generator.
    EXPECT_EQ(runtime::randomState(), 22695478u * 22695477u + 1u);
}

TEST(Tokens, ReadTokenStopsAtTheEarliestDelimiter)
{
    // The position in the text decides, not the order of the delimiter list: "a[b]c" stops at '['
    // although ']' is listed first. The list order matters when the input runs out, as its first
    // character is then reported.
    struct Case {
        const char* text;
        const char* delimiters;
        const char* token;
        int delimiter;
    } cases[] = {
        {"SPHERE 1,2", " \n\t=[]", "SPHERE", ' '},
        {"X=5", " \n\t=[]", "X", '='},
        {"MOVE]", " \n\t=[]", "MOVE", ']'},
        {"abc", "} \n", "abc", '}'}, // end of input: the first delimiter
        {"", "\n[]", "", '\n'},
        {"a[b]c", "]\n[", "a", '['},
    };
    for (const Case& c : cases) {
        TextStream stream(c.text);
        std::string token;
        int d = readToken(token, stream, c.delimiters);
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(d, c.delimiter) << c.text;
    }
}

TEST(Tokens, TrimRightKeepsOneCharacter)
{
    std::string blank = " ";
    trimRight(blank);
    EXPECT_EQ(blank, " ");
    std::string text = "ab \t\n";
    trimRight(text);
    EXPECT_EQ(text, "ab");
}

TEST(Tokens, CursorAndBrackets)
{
    StringCursor cursor("  ab c+d");
    std::string out;
    // Blanks before a token are skipped while those inside it stay. The return value is the
    // delimiter met, or 0 at the end of the text.
    EXPECT_EQ(cursor.nextToken(out, "+"), '+');
    EXPECT_EQ(out, "ab c");
    EXPECT_EQ(cursor.nextToken(out, "+"), 0);
    EXPECT_EQ(out, "d");

    // The text starts just after an opening bracket that has already been read. Inner pairs are
    // balanced, so the closing bracket after the 4 ends the token and is left out of it.
    StringCursor nested("1+(2*(3))-4)+5");
    EXPECT_EQ(readBracketed(nested, out), ')');
    EXPECT_EQ(out, "1+(2*(3))-4");
    StringCursor open("1+(2");
    // Running out of text before the bracket closes is reported as 0.
    EXPECT_EQ(readBracketed(open, out), 0);
}

TEST(Keywords, OneRowPerKeywordWithItsKindAndHandler)
{
    std::string word = "boundingbox";
    const Keyword* found = findPrimitiveKeyword(word);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "BOUNDINGBOX");
    EXPECT_EQ(found->kind, KeywordKind::Bounding);
    // The lookup turns the caller's word into upper case in place, which is why the tests pass a
    // variable and not a literal.
    EXPECT_EQ(word, "BOUNDINGBOX");
    word = "Metallic";
    found = findModifierKeyword(word);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->name, "METALLIC");
    word = "AMBIENT";
    found = findPrimitiveKeyword(word);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->kind, KeywordKind::Ambient);
    // A keyword of one kind is not found as the other
    word = "SOLIDTEXTURE";
    EXPECT_EQ(findPrimitiveKeyword(word), nullptr);
    EXPECT_NE(findModifierKeyword(word), nullptr);
    word = "SPHERE";
    EXPECT_EQ(findModifierKeyword(word), nullptr);
    word = "cos";
    const FunctionName* function = findFunctionName(word);
    ASSERT_NE(function, nullptr);
    EXPECT_STREQ(function->name, "COS");
    double value = 0.0;
    EXPECT_EQ(function->handler(0.0, &value), 0);
    EXPECT_EQ(value, 1.0);
    // The whole word must match; a keyword followed by one more letter is not found.
    word = "SPHERES";
    EXPECT_EQ(findPrimitiveKeyword(word), nullptr);

    // Every row: a unique name, and the one handler its kind calls for
    std::set<std::string> names;
    // Counts the rows that are not modifiers, so bounding and ambient rows are included.
    int primitives = 0;
    int bounding = 0;
    for (const Keyword& keyword : keywordTable()) {
        EXPECT_TRUE(names.insert(keyword.name).second) << keyword.name;
        if (keyword.kind == KeywordKind::Modifier) {
            EXPECT_NE(keyword.apply, nullptr) << keyword.name;
            EXPECT_EQ(keyword.build, nullptr) << keyword.name;
        } else {
            EXPECT_NE(keyword.build, nullptr) << keyword.name;
            EXPECT_EQ(keyword.apply, nullptr) << keyword.name;
            ++primitives;
        }
        bounding += keyword.kind == KeywordKind::Bounding;
        std::string probe = keyword.name;
        // Comparing addresses proves that the search returns this very row and not another one
        // that would hide it.
        EXPECT_EQ(keyword.isPrimitive() ? findPrimitiveKeyword(probe) : findModifierKeyword(probe),
                  &keyword)
            << keyword.name;
    }
    // Fixed totals: 17 primitives out of 34 names leave 17 modifiers. Adding or removing a row
    // means changing these numbers.
    EXPECT_EQ(primitives, 17);
    EXPECT_EQ(names.size(), 34u);
    EXPECT_EQ(bounding, 4);
}

TEST(Define, BodyKeepsParametersAsKeys)
{
    Symbols symbols;
    TextStream stream(" BALL X, y {\nSPHERE X,Y,0,1\n[\nMOVE x,0,0\n]\n}\nNEXT");
    ASSERT_EQ(parseDefine(symbols.list(), stream), 0);
    Define* ball = symbols.head;
    EXPECT_EQ(ball->name, "BALL");
    EXPECT_EQ(ball->paramCount, 2);
    // Parameters are stored as definition name, bar, parameter name, which keeps them apart from a
    // plain symbol X. The body is rewritten to the same keys, and "y" and "x" match whatever their
    // case.
    EXPECT_EQ(ball->paramKeys, (std::vector<std::string>{"BALL|X", "BALL|Y"}));
    EXPECT_EQ(ball->body, "SPHERE BALL|X,BALL|Y,0,1\n[\nMOVE BALL|X,0,0\n]\n");
    // Parsing also consumes the line feed after the closing brace, so reading resumes at the next
    // statement.
    EXPECT_EQ(stream.peek(), 'N');
}

TEST(Define, CommentsNestingAndBrackets)
{
    Symbols symbols;
    // A parameter glued to a bracket ("R]", "[R") is part of a longer token.
    TextStream stream("S R { SPHERE 0,0,0,R ' size\nFOR I 1,2,1 {\nA\n}\n[MOVE R,0,0]\nREM x\n"
                      "[SCALE R]\n[R\n]\n}");
    ASSERT_EQ(parseDefine(symbols.list(), stream), 0);
    // The ' comment goes together with its line feed, which joins FOR to the line before, and the
    // REM line vanishes whole. The braces of the FOR block are kept and counted, so its closing
    // brace does not end the definition.
    EXPECT_EQ(symbols.head->body,
              "SPHERE 0,0,0,S|R FOR I 1,2,1 {\nA\n}\n[MOVE S|R,0,0]\n[SCALE R]\n[R\n]\n");
}

TEST(Define, NoParametersAndEndOfInput)
{
    Symbols symbols;
    // The end of the input serves as the closing brace once the body has begun; without an opening
    // brace the definition fails, as below.
    TextStream closedAtEnd("ONE { 1 ");
    ASSERT_EQ(parseDefine(symbols.list(), closedAtEnd), 0);
    EXPECT_EQ(symbols.head->paramCount, 0);
    EXPECT_EQ(symbolValue(symbols, "one"), "1 ");

    TextStream noBody("TWO A, B");
    EXPECT_EQ(parseDefine(symbols.list(), noBody), -1);
    EXPECT_STREQ(errorMessage, "Definition has no { before its body.");
}

TEST(Define, NameChecksInOrder)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"SPHERE { }", "Primitive name used for a define symbol."},
        {"colour { }", "Modifier name used for a define symbol."},
        {"OLD { }", "Symbol already defined."},
        {"A+B { }", "Illegal symbol."},
    };
    for (const Case& c : cases) {
        Symbols symbols;
        // Gives the third row a name to collide with.
        ASSERT_EQ(defineSymbol(symbols.list(), "OLD", "1"), 0);
        TextStream stream(c.text);
        EXPECT_EQ(parseDefine(symbols.list(), stream), -1) << c.text;
        EXPECT_STREQ(errorMessage, c.message) << c.text;
    }
    Symbols symbols;
    ASSERT_EQ(defineSymbol(symbols.list(), "OLD", "1"), 0);
    // This direct call reports its own message, which has no full stop, unlike the one from
    // parseDefine.
    EXPECT_EQ(defineSymbol(symbols.list(), "old", "2"), -1);
    EXPECT_STREQ(errorMessage, "Symbol already defined");
}

TEST(Variables, AssignAndEvaluate)
{
    Symbols symbols;
    EXPECT_EQ(assignVariable(symbols.list(), "X", "2"), 0);
    EXPECT_EQ(assignVariable(symbols.list(), "Y", "X*3"), 0);
    EXPECT_EQ(symbolValue(symbols, "y"), "6.0000000000 ");
    // A bare symbol name copies the stored text, so Z is "2"; a value with an operator, like X*3,
    // is calculated and gets ten decimals.
    EXPECT_EQ(assignVariable(symbols.list(), "Z", "x"), 0);
    EXPECT_EQ(symbolValue(symbols, "Z"), "2 ");
    // Reassigning keeps the record.
    Define* x = symbols.head->next->next;
    // With the newest first, the list is Z, Y, X.
    ASSERT_EQ(x->name, "X");
    EXPECT_EQ(assignVariable(symbols.list(), "x", "-4"), 0);
    EXPECT_EQ(x->body, "-4.0000000000");

    // Blanks around a value are not trimmed: " 5" is not taken as a number and is looked up as a
    // symbol with the blank in its name. F is refused because it takes a parameter.
    struct Case {
        const char* name;
        const char* value;
        const char* message;
    } cases[] = {
        {"BOX", "1", "Primitive name used for a define symbol."},
        {"SCALE", "1", "Modifier name used for a define symbol."},
        {"V", " 5", "Symbol  5 is undefined."},
        {"V", "5 ", "Symbol 5  is undefined."},
        {"F", "1", "Attemp to assign to defined symbol."},
    };
    ASSERT_EQ(defineSymbol(symbols.list(), "W", "1 2"), 0);
    TextStream f("F A { }");
    ASSERT_EQ(parseDefine(symbols.list(), f), 0);
    for (const Case& c : cases) {
        EXPECT_EQ(assignVariable(symbols.list(), c.name, c.value), -1) << c.name << c.value;
        EXPECT_STREQ(errorMessage, c.message) << c.name << c.value;
    }
}

TEST(Variables, ParameterlessDefinitionsAsValues)
{
    Symbols symbols;
    TextStream two("TWO { 1 X+1\n 3 }");
    ASSERT_EQ(assignVariable(symbols.list(), "X", "1"), 0);
    ASSERT_EQ(parseDefine(symbols.list(), two), 0);
    // The body is evaluated word by word when the symbol is read: "1" and "3" stay as written, X+1
    // is calculated, and the line feed merely separates words.
    EXPECT_EQ(symbolValue(symbols, "TWO"), "1 2.0000000000 3 ");
    TextStream prim("P { SPHERE }");
    ASSERT_EQ(parseDefine(symbols.list(), prim), 0);
    // Defining P succeeds; the primitive in its body is rejected when a value is asked for.
    EXPECT_EQ(symbolValue(symbols, "P"), "error: Primitive used in expression.");
    TextStream args("Q A { A }");
    ASSERT_EQ(parseDefine(symbols.list(), args), 0);
    EXPECT_EQ(symbolValue(symbols, "Q"), "error: Symbol should not need arguments.");
    // A bound argument "X + 1" gives three numbers: X, the lone plus sign, 1.
    // A symbol word brings its own blank and gets one more.
    ASSERT_EQ(defineSymbol(symbols.list(), "B|A", "X + 1"), 0);
    EXPECT_EQ(symbolValue(symbols, "B|A"), "1  0.0000000000 1 ");
    // Assigning to a parameterless definition replaces its body.
    ASSERT_EQ(assignVariable(symbols.list(), "TWO", "5"), 0);
    EXPECT_EQ(symbolValue(symbols, "TWO"), "5 ");
}

TEST(Variables, SelfReferenceAndExplosionEndCleanly)
{
    Symbols symbols;
    TextStream self("A { A }");
    ASSERT_EQ(parseDefine(symbols.list(), self), 0);
    // The definition itself is accepted, and the endless recursion is cut off by the depth limit
    // during evaluation.
    EXPECT_EQ(symbolValue(symbols, "A"), "error: Symbols or expressions nested too deeply.");

    // Each level doubles the words: the value text limit stops it.
    TextStream base("D0 { 1 1 }");
    ASSERT_EQ(parseDefine(symbols.list(), base), 0);
    // D0 holds 2 words and D1 holds 4, so D39 would hold 2 to the power of 40, about a million
    // million. Its 40 levels stay within the depth limit, so the length limit is what ends it.
    for (int i = 1; i < 40; ++i) {
        TextStream next("D" + std::to_string(i) + " { D" + std::to_string(i - 1) + " D" +
                        std::to_string(i - 1) + " }");
        ASSERT_EQ(parseDefine(symbols.list(), next), 0);
    }
    EXPECT_EQ(symbolValue(symbols, "D39"), "error: Symbol value too long.");
}

TEST(Symbols, RemoveAndPop)
{
    Symbols symbols;
    ASSERT_EQ(defineSymbol(symbols.list(), "A", "1"), 0);
    ASSERT_EQ(defineSymbol(symbols.list(), "B", "2"), 0);
    ASSERT_EQ(assignVariable(symbols.list(), "A2", "3"), 0);
    // Takes B from the middle of A2, B, A. Removing the unknown name below changes nothing, and
    // the pop then drops A2, the newest, leaving A alone.
    removeDefine(symbols.list(), "B");
    std::string b = "B";
    EXPECT_EQ(findDefine(symbols.list(), b), nullptr);
    removeDefine(symbols.list(), "NONE");
    popDefine(symbols.list());
    EXPECT_EQ(symbols.head->name, "A");
    EXPECT_EQ(symbols.head->next, nullptr);
}

} // namespace
