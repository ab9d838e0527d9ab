/*
 * Turns statement text into the linked scene held in the scene globals. The text is read line by
 * line: braces open and close groups on a stack, and other lines build objects or modify those
 * just built. New objects are expected at the front of objectList, from where they are linked into
 * the group that is open. A nonzero result at any step ends the pass and empties the scene;
 * otherwise the scene is normalised and the preview data is made from it.
 */
#include "compiler/compile_pass.h"

#include <cmath>
#include <vector>

#include "compiler/compiler_error.h"
#include "compiler/error_box.h"
#include "compiler/keyword_handlers.h"
#include "compiler/number_limits.h"
#include "compiler/number_text.h"
#include "compiler/object_kinds.h"
#include "compiler/preview_chunks.h"
#include "compiler/statement_file.h"
#include "compiler/text_stream.h"
#include "scene/scene_store.h"

namespace {

// One level of the group stack.
struct Group {
    Bound* node;
    int16_t count; // objects made at this level (the targets of a modifier)
};

// Adds r to the counts of the levels below `level` and makes it the count of
// `level`.
void countObjects(std::vector<Group>& stack, int level, int16_t r)
{
    // The outer levels add up what their inner groups make, so a modifier after a closing brace
    // reaches the whole group. With two one-object statements in a group, the inner count is 1
    // after the second, but the outer count has gone from 0 to 2.
    for (int j = 0; j < level; ++j)
        stack[j].count = static_cast<int16_t>(stack[j].count + r);
    stack[level].count = r;
}

int statementLine(const std::string& line, std::vector<Group>& stack, int level)
{
    size_t blank = line.find_first_of(" \t");
    std::string keyword = line.substr(0, blank);
    const Keyword* primitive = findPrimitiveKeyword(keyword);
    const Keyword* modifier = primitive ? nullptr : findModifierKeyword(keyword);
    if (!primitive && !modifier)
        return fail("Illegal symbol in file.");

    std::vector<double> numbers;
    if (blank != std::string::npos) {
        for (const std::string& word : statementWords(line, blank + 1)) {
            // Tested before the push, so the list never grows past the limit that the padding
            // below relies on.
            if (numbers.size() == MAX_SYMBOL_ARGUMENTS) {
                showErrorBox("Too many arguments to symbol.");
                return fail("Too many arguments to symbol.");
            }
            double value = wld::leadingNumber(word);
            if (!std::isfinite(value))
                return fail("Number too large in file.");
            numbers.push_back(value);
        }
    }
    if (checkStatementNumbers(keyword, numbers))
        return -1;
    int16_t n = static_cast<int16_t>(numbers.size());
    // Handlers get a plain pointer, so arguments left out read as 0; n, taken before the padding,
    // still tells how many were given.
    numbers.resize(MAX_SYMBOL_ARGUMENTS + 1, 0.0);
    Group& group = stack[level];

    if (primitive) {
        int16_t r = primitive->build(n, numbers.data());
        if (r < 0 || checkBuiltObjects(objectList, r, keyword))
            return -1;
        countObjects(stack, level, r);
        if (primitive->kind == KeywordKind::Bounding) {
            // The bounding object is the newest in objectList. It is tied to the group here and
            // not linked among the group's own objects.
            group.node->boundingObject = objectList;
            objectList->flags |= FLAG_BOUNDING;
            return 0;
        }
        PrimitiveBase* object = objectList;
        // Visits the r newest objects and puts each at the head of the group's chain, so they end
        // up in the order they were built. Lights and textures stay in objectList only.
        for (int16_t i = 0; i < r && object; ++i, object = object->listNext) {
            if (isLight(object) || isTexture(object))
                continue;
            object->boundNext = group.node->objects;
            group.node->objects = object;
        }
        return 0;
    }

    if (!objectList)
        return fail("Modifier before any object.");
    // A count of 0, as right after an opening brace, means the newest object, even if it was made
    // outside this group.
    int16_t k = group.count != 0 ? group.count : int16_t(1);
    int16_t r = modifier->apply(k, n, numbers.data());
    // The targets, and a new texture before them
    if (r < 0 || checkBuiltObjects(objectList, k + r, keyword))
        return -1;
    // A modifier that adds nothing leaves the count alone, so the next one gets the same targets.
    if (r > 0)
        countObjects(stack, level, r);
    return 0;
}

// Builds the scene of the statements into the cleared scene globals.
int buildScene(const std::string& statements)
{
    sceneRoot = new Bound;
    std::vector<Group> stack(MAX_GROUP_LEVELS, Group{nullptr, 0});
    int level = 0;
    stack[0] = {sceneRoot, 0};

    TextStream file(statements);
    while (!file.atEnd()) {
        std::string line = file.readLine();
        if (line.empty())
            continue;
        if (line[0] == '{') {
            if (level + 1 >= MAX_GROUP_LEVELS)
                return fail("Groups nested too deeply in the statement file.");
            // Cleared so that after the closing brace this level counts only what the group made.
            stack[level].count = 0;
            Bound* child = new Bound;
            child->nextSibling = stack[level].node->firstChild;
            stack[level].node->firstChild = child;
            ++level;
            stack[level] = {child, 0};
        } else if (line[0] == '}') {
            if (level == 0)
                return fail("Unbalanced } in the statement file.");
            --level;
        } else if (statementLine(line, stack, level)) {
            return -1;
        }
    }
    return 0;
}

} // namespace

int compileStatements(const std::string& statements, int16_t coarseness)
{
    // Set again for each compile, so the level of an earlier scene doesn't carry over.
    ambientLevel = DEFAULT_AMBIENT;
    clearScene();
    // The objects of a pass that fails are unscaled and may hold the very
    // numbers it refused: a render of them could trap, so none are kept.
    if (buildScene(statements) || normaliseScene()) {
        clearScene();
        return -1;
    }
    return buildPreviewData(coarseness);
}

int compileWorldFile(int16_t coarseness)
{
    std::string statements;
    std::string readError;
    // Failing here comes before the scene is cleared, so compileStatements leaves the earlier
    // scene untouched.
    if (!readStatementFile(statements, readError))
        return fail("Compile not completed. Unable to open WORLD~~~.TMP.");
    return compileStatements(statements, coarseness);
}
