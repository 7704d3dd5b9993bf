/*
 * Exercises the syntax tree classes on nodes built by hand in the pool of a ParseContext, so no
 * source text is parsed. Visitors written here log or count the hooks that Node::accept calls, and
 * the log is compared as one string, which fixes the order of the walk as well as its extent.
 * Lists are first linked as rings and then cut open by finish, the order in which the tree code
 * expects them. The depth limit is tried in a forked child, because the environment variable that
 * lifts it is looked up once per process. Later tests build expressions, convert them into
 * destructuring patterns or parameter lists, and check the fields the conversion leaves behind.
 */
#include "ast.h"
#include "astvisitor.h"
#include "parsecontext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ZvmlJS;
using namespace ZvmlJS::AST;

namespace {

// Records every hook as "pre", "visit", "end", "post" with the node's kind;
// the visit of one chosen node returns false.
struct Recorder : Visitor
{
    // One entry per hook call, the word followed by the kind, so the visit of a UiProgram is
    // stored as "visit109".
    std::vector<std::string> calls;
    // Compared by address, so only that one node is refused and not others of its kind. The visits
    // of UiImport, UiSourceElement and NestedExpression ignore it and return true.
    Node *refuse = nullptr;
    int depthErrors = 0;

    void note(const char *what, Node *n) { calls.push_back(std::string(what) + std::to_string(n->kind)); }
    bool preVisit(Node *n) override { note("pre", n); return true; }
    void postVisit(Node *n) override { note("post", n); }
    bool visit(UiProgram *n) override { note("visit", n); return n != refuse; }
    void endVisit(UiProgram *n) override { note("end", n); }
    bool visit(UiHeaderItemList *n) override { note("visit", n); return n != refuse; }
    void endVisit(UiHeaderItemList *n) override { note("end", n); }
    bool visit(UiImport *n) override { note("visit", n); return true; }
    void endVisit(UiImport *n) override { note("end", n); }
    bool visit(UiObjectMemberList *n) override { note("visit", n); return n != refuse; }
    void endVisit(UiObjectMemberList *n) override { note("end", n); }
    bool visit(UiSourceElement *n) override { note("visit", n); return true; }
    void endVisit(UiSourceElement *n) override { note("end", n); }
    bool visit(TemplateLiteral *n) override { note("visit", n); return n != refuse; }
    void endVisit(TemplateLiteral *n) override { note("end", n); }
    bool visit(NestedExpression *n) override { note("visit", n); return true; }
    void endVisit(NestedExpression *n) override { note("end", n); }
    void recursionDepthError() override { ++depthErrors; }

    // Puts a space before each entry but the first, so the result has no leading or trailing blank
    // and can be compared with a literal.
    std::string joined() const
    {
        std::string out;
        for (const std::string &c : calls)
            out += (out.empty() ? "" : " ") + c;
        return out;
    }
};

// Returns the last node, whose next is the first. For { a, b, c } the links end as a to b, b to c,
// c to a, and c is returned. An empty vector gives null, so finish must not be called on that
// result.
template <typename List>
List *ring(std::vector<List *> nodes)
{
    // Built as the parser does: each new node is the handle of the ring.
    List *last = nullptr;
    for (List *n : nodes) {
        if (!last) {
            // A lone node points to itself, which lets the next insertion read last->next as the
            // first node without a special case.
            n->next = n;
        } else {
            // The new node has to take over the link to the first node before the old last node is
            // redirected. In the other order n->next would become n itself and the head would be
            // lost.
            n->next = last->next;
            last->next = n;
        }
        last = n;
    }
    return last;
}

} // namespace

TEST(SyntaxTree, KindsAndCounts)
{
    // The kinds below reach 121 while there are 114 concrete classes, so kinds are not a dense
    // index and a table indexed by kind cannot be sized by this count.
    EXPECT_EQ(int(ConcreteNodeClassCount), 114);
    // Agrees with VirtualSlotOrder, where the last hook sits in slot 232 counted from 0.
    EXPECT_EQ(int(VisitorSlotCount), 233);
    ParseContext context;
    NodePool *pool = context.pool();
    EXPECT_EQ((new (pool) ArgumentList)->kind, 1);
    EXPECT_EQ((new (pool) Elision)->kind, 19);
    EXPECT_EQ((new (pool) VariableStatement)->kind, 87);
    EXPECT_EQ((new (pool) UiAnnotationList)->kind, 121);
    // The kinds are fixed numbers that the expected strings of the walk tests also contain, so
    // renumbering a class breaks those strings too.
    EXPECT_EQ((new (pool) UiProgram)->kind, 109);
}

TEST(SyntaxTree, CastQueries)
{
    ParseContext context;
    NodePool *pool = context.pool();
    auto *function = new (pool) FunctionExpression;
    auto *inner = new (pool) NestedExpression;
    inner->expression = function;
    auto *outer = new (pool) NestedExpression;
    outer->expression = inner;
    // The query looks through both pairs of parentheses and returns the function itself, not a
    // wrapper.
    EXPECT_EQ(outer->asFunctionDefinition(), function);
    EXPECT_EQ(outer->asClassDefinition(), nullptr);
    auto *declaration = new (pool) ClassDeclaration;
    EXPECT_EQ(declaration->asClassDefinition(), declaration);
    // A class declaration answers as an expression and not as a statement, so code that sorts
    // nodes by asStatement alone will not pick it up.
    EXPECT_EQ(declaration->asExpression(), declaration);
    EXPECT_EQ(declaration->asStatement(), nullptr);
    auto *pattern = new (pool) ObjectPattern;
    EXPECT_EQ(pattern->asPattern(), pattern);
    EXPECT_EQ(pattern->asLeftHandSideExpression(), pattern);
    auto *binary = new (pool) BinaryExpression;
    EXPECT_EQ(binary->asBinaryExpression(), binary);
    EXPECT_EQ(binary->asLeftHandSideExpression(), nullptr);
    auto *binding = new (pool) UiScriptBinding;
    EXPECT_EQ(binding->asUiObjectMember(), binding);
    auto *list = new (pool) StatementList;
    // The list node only holds statements; it is not one itself, so both casts give null.
    EXPECT_EQ(list->asStatement(), nullptr);
    EXPECT_EQ(list->asExpression(), nullptr);
    auto *empty = new (pool) NestedExpression;
    // Parentheses with nothing inside must give null here; the query may not follow the missing
    // expression.
    EXPECT_EQ(empty->asFunctionDefinition(), nullptr);
}

TEST(SyntaxTree, FinishTurnsTheRingIntoAPlainList)
{
    ParseContext context;
    NodePool *pool = context.pool();
    auto *a = new (pool) ArgumentList;
    auto *b = new (pool) ArgumentList;
    auto *c = new (pool) ArgumentList;
    // finish is called on the last node, reads the head from its next, and then ends the list
    // there: c->next turns from a into null and a is returned.
    ArgumentList *head = ring<ArgumentList>({ a, b, c })->finish();
    EXPECT_EQ(head, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, nullptr);
    auto *single = new (pool) Elision;
    // With one node the head and the end are the same, so finish must return the node and still
    // clear its link to itself.
    EXPECT_EQ(ring<Elision>({ single })->finish(), single);
    EXPECT_EQ(single->next, nullptr);
}

TEST(SyntaxTree, WalkOrdersOfTheListShapes)
{
    ParseContext context;
    NodePool *pool = context.pool();
    auto *program = new (pool) UiProgram;
    auto *h1 = new (pool) UiHeaderItemList;
    auto *h2 = new (pool) UiHeaderItemList;
    h1->headerItem = new (pool) UiImport;
    h2->headerItem = new (pool) UiImport;
    // The walk follows next until null, so the ring has to be finished before it is hung into the
    // program; an open ring would never end.
    program->headers = ring<UiHeaderItemList>({ h1, h2 })->finish();
    auto *m1 = new (pool) UiObjectMemberList;
    auto *m2 = new (pool) UiObjectMemberList;
    m1->member = new (pool) UiSourceElement;
    m2->member = new (pool) UiSourceElement;
    program->members = ring<UiObjectMemberList>({ m1, m2 })->finish();

    {
        Recorder all;
        // In the expected text 109 is the program, 115 a header list node, 101 an import, 106 a
        // member list node and 114 a source element.
        Node::accept(program, &all);
        // Per-node list: a visit for each node, no pre/post for the second;
        // once-list: one visit and one endVisit for the head only.
        EXPECT_EQ(all.joined(),
                  "pre109 visit109 pre115 visit115 pre101 visit101 end101 post101 end115 visit115 pre101 visit101 "
                  "end101 post101 end115 post115 pre106 visit106 pre114 visit114 end114 post114 pre114 visit114 "
                  "end114 post114 end106 post106 end109 post109");
        // Every level entered during the walk has been left again, so the same visitor can be used
        // for another walk.
        EXPECT_EQ(all.depth, 0);
    }
    {
        // A false visit of the first header node ends the whole list.
        Recorder refusing;
        refusing.refuse = h1;
        Node::accept(program->headers, &refusing);
        // The second header never shows up, yet endVisit and postVisit still run for the refused
        // node. A visitor that opens something in visit therefore gets its closing call even after
        // returning false.
        EXPECT_EQ(refusing.joined(), "pre115 visit115 end115 post115");
    }
    {
        // A false visit of a once-list head skips every member, one endVisit.
        Recorder refusing;
        refusing.refuse = m1;
        Node::accept(program->members, &refusing);
        EXPECT_EQ(refusing.joined(), "pre106 visit106 end106 post106");
    }
    {
        // A chain: every piece visited with the substitution after it, a
        // false visit ends it and skips its own substitution.
        auto *t1 = new (pool) TemplateLiteral;
        auto *t2 = new (pool) TemplateLiteral;
        auto *t3 = new (pool) TemplateLiteral;
        // Linked directly without ring and finish. t3 is there so that its absence from the record
        // shows the walk stopped at t2.
        t1->next = t2;
        t2->next = t3;
        t1->expression = new (pool) NestedExpression;
        t2->expression = new (pool) NestedExpression;
        Recorder chain;
        chain.refuse = t2;
        Node::accept(t1, &chain);
        // t1 is visited, its substitution (91) is walked and t1 is ended; then t2 is visited,
        // refused and ended at once. One pre75 and one post75 enclose the whole chain.
        EXPECT_EQ(chain.joined(), "pre75 visit75 pre91 visit91 end91 post91 end75 visit75 end75 post75");
    }
    {
        // preVisit false: only postVisit of the root.
        struct Closed : Recorder
        {
            // This override also records nothing, which is why "pre109" is missing from the
            // expected text.
            bool preVisit(Node *) override { return false; }
        } closed;
        Node::accept(program, &closed);
        EXPECT_EQ(closed.joined(), "post109");
        Node::accept(nullptr, &closed);
        // A null node triggers no hook at all, so the count stays at the one entry left by the
        // walk before.
        EXPECT_EQ(closed.calls.size(), 1u);
    }
}

namespace {

// A chain of nested parentheses of the given depth, innermost last.
Node *nesting(NodePool *pool, int depth)
{
    // Stays null for a depth of 0, so the caller then gets an empty tree. The chain is built from
    // the outside in by a loop, which needs no stack per level even for thousands of levels.
    NestedExpression *root = nullptr;
    NestedExpression *current = nullptr;
    for (int i = 0; i < depth; ++i) {
        auto *n = new (pool) NestedExpression;
        if (current)
            current->expression = n;
        else
            root = n;
        current = n;
    }
    return root;
}

struct Counting : Visitor
{
    // Counts preVisit calls, hence only nodes that passed the depth guard. A node that is too deep
    // raises depthErrors instead.
    int entered = 0;
    int depthErrors = 0;
    bool preVisit(Node *) override { ++entered; return true; }
    void recursionDepthError() override { ++depthErrors; }
};

// Runs the walk in a child process with the environment given, so the
// process-wide answer about the variable starts fresh; the status holds
// 1 + errors when every node up to the given count was entered.
int walkInChild(int depth, bool setVariable)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The variable has to be set or removed before the first walk, since the answer is kept
        // for the rest of the process. Only the child's environment changes; the parent and later
        // tests keep theirs.
        if (setVariable)
            setenv("ZVJS_CRASH_ON_STACKOVERFLOW", "", 1);
        else
            unsetenv("ZVJS_CRASH_ON_STACKOVERFLOW");
        ParseContext context;
        Counting counting;
        Node::accept(nesting(context.pool(), depth), &counting);
        // Without the variable the count stops at the limit: a depth of 4096 expects 4095 nodes
        // entered. With it every node is expected.
        const int expectedEntered = setVariable ? depth : (depth < 4095 ? depth : 4095);
        // _exit leaves without running exit handlers or flushing buffers copied from the parent,
        // so the child does not repeat the test program's output. A depth of 4096 gives 1 + 1 = 2;
        // the code 100 means a wrong count or a depth that did not return to 0.
        _exit(counting.entered == expectedEntered && counting.depth == 0 ? 1 + counting.depthErrors : 100);
    }
    // Starts at 0 so that a fork or wait that fails yields 0, a result no caller expects because
    // the child's own codes begin at 1.
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal, for instance by running out of stack, gives -1 and so differs
    // from every regular exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(SyntaxTree, DepthGuardAt4095)
{
    EXPECT_EQ(walkInChild(4095, false), 1); // all walked, no error
    EXPECT_EQ(walkInChild(4096, false), 2); // the 4096th not entered, one error
    EXPECT_EQ(walkInChild(4100, true), 1);  // the variable, even empty, lifts the guard
}

TEST(SyntaxTree, AParentsLaterChildIsWalkedAfterATooDeepOne)
{
    ParseContext context;
    NodePool *pool = context.pool();
    auto *binary = new (pool) BinaryExpression;
    // The cast down from Node is valid because nesting creates nothing but NestedExpression nodes.
    binary->left = static_cast<ExpressionNode *>(nesting(pool, 5));
    binary->right = new (pool) NestedExpression;
    Counting counting;
    // Starting the counter just under the limit gives the situation at the guard with a handful of
    // nodes instead of thousands.
    counting.depth = 4094 - 1; // the binary node sits at 4094
    Node::accept(binary, &counting);
    // binary (4094), the first nested (4095); the rest of the left chain is
    // too deep; the right child (4095) is walked.
    EXPECT_EQ(counting.entered, 3);
    // One error, not four: the second nested node is refused at 4096, and the three nodes below it
    // are never reached.
    EXPECT_EQ(counting.depthErrors, 1);
    // Back to the starting value and not to 0. The refused node must give its level back as well,
    // or the right child would be judged too deep.
    EXPECT_EQ(counting.depth, 4093);
}

namespace {

// Line is 1 and column is offset + 1, so calls with equal arguments compare equal. With the
// default length of 1, at(0) counts as a location that is present, unlike an empty
// SourceLocation().
SourceLocation at(std::uint32_t offset, std::uint32_t length = 1)
{
    return SourceLocation(offset, length, 1, offset + 1);
}

} // namespace

TEST(SyntaxTree, LocationRulesOfTheUiClasses)
{
    ParseContext context;
    NodePool *pool = context.pool();

    auto *empty = new (pool) UiProgram;
    // A program with neither headers nor members has nothing to take a location from and must
    // answer with the empty one at both ends.
    EXPECT_EQ(empty->firstSourceLocation(), SourceLocation());
    EXPECT_EQ(empty->lastSourceLocation(), SourceLocation());

    auto *version = new (pool) UiVersionSpecifier;
    version->majorLoc = at(3);
    // With no minor part the specifier ends at the major number; once minorLoc is set, the end
    // moves from 3 to 5.
    EXPECT_EQ(version->lastSourceLocation(), at(3));
    version->minorLoc = at(5);
    EXPECT_EQ(version->lastSourceLocation(), at(5));

    auto *property = new (pool) UiQualifiedId;
    property->identifierLoc = at(10);
    auto *type = new (pool) UiQualifiedId;
    type->identifierLoc = at(20);
    auto *initializer = new (pool) UiObjectInitializer;
    initializer->rbraceLoc = at(30);
    auto *binding = new (pool) UiObjectBinding;
    binding->qualifiedId = property;
    binding->qualifiedTypeNameId = type;
    binding->initializer = initializer;
    EXPECT_EQ(binding->firstSourceLocation(), at(10));
    // The flag stands for the form with the type written before the property, as in "Type on name
    // { }". The flag decides, not the smaller offset: the start moves from 10 to 20.
    binding->hasOnToken = true;
    EXPECT_EQ(binding->firstSourceLocation(), at(20));
    EXPECT_EQ(binding->lastSourceLocation(), at(30));

    // Name, colon, type against type then name.
    auto *parameter = new (pool) UiParameterList;
    parameter->identifierLoc = at(1);
    parameter->typeLoc = at(4);
    // A colon that is present means the name comes first, giving 1 to 4. When it is emptied below,
    // the same two fields swap roles and give 0 to 5.
    parameter->colonLoc = at(2);
    EXPECT_EQ(parameter->firstSourceLocation(), at(1));
    EXPECT_EQ(parameter->lastSourceLocation(), at(4));
    parameter->colonLoc = SourceLocation();
    parameter->typeLoc = at(0);
    parameter->identifierLoc = at(5);
    EXPECT_EQ(parameter->firstSourceLocation(), at(0));
    EXPECT_EQ(parameter->lastSourceLocation(), at(5));

    // Modifiers in either order start at default; none starts at property.
    auto *member = new (pool) UiPublicMember;
    member->propertyLoc = at(17);
    member->semicolonLoc = at(40);
    EXPECT_EQ(member->firstSourceLocation(), at(17));
    EXPECT_EQ(member->lastSourceLocation(), at(40));
    member->requiredLoc = at(0);
    member->defaultLoc = at(9);
    // The start is picked by field and not by comparing offsets: default at 9 wins although
    // required is at 0.
    EXPECT_EQ(member->firstSourceLocation(), at(9));
    member->requiredLoc = at(8);
    member->defaultLoc = at(0);
    EXPECT_EQ(member->firstSourceLocation(), at(0));

    // A source element: a function through its braces, else the statement.
    auto *function = new (pool) FunctionDeclaration;
    function->functionLoc = at(2);
    function->rbraceLoc = at(50);
    auto *element = new (pool) UiSourceElement;
    element->sourceElement = function;
    EXPECT_EQ(element->firstSourceLocation(), at(2));
    EXPECT_EQ(element->lastSourceLocation(), at(50));
    element->sourceElement = nullptr;
    // A null source element must yield the empty location, not a crash.
    EXPECT_EQ(element->firstSourceLocation(), SourceLocation());
}

TEST(SyntaxTree, LocationRulesOfExpressionsAndStatements)
{
    ParseContext context;
    NodePool *pool = context.pool();
    auto identifier = [&](std::uint32_t offset) {
        auto *n = new (pool) IdentifierExpression;
        n->identifierLoc = at(offset);
        return n;
    };

    auto *ifStatement = new (pool) IfStatement;
    ifStatement->ifLoc = at(0);
    auto *ok = new (pool) ExpressionStatement;
    ok->expression = identifier(5);
    ok->semicolonLoc = at(6);
    ifStatement->ok = ok;
    EXPECT_EQ(ifStatement->firstSourceLocation(), at(0));
    // Without an else branch the statement ends where ok ends, at its semicolon 6 and not at the
    // expression 5.
    EXPECT_EQ(ifStatement->lastSourceLocation(), at(6));
    auto *ko = new (pool) EmptyStatement;
    ko->semicolonLoc = at(12);
    ifStatement->ko = ko;
    EXPECT_EQ(ifStatement->lastSourceLocation(), at(12));

    // try ends at the braces of finally, else of catch, else of the block.
    auto *tryStatement = new (pool) TryStatement;
    auto *block = new (pool) Block;
    block->rbraceLoc = at(8);
    tryStatement->statement = block;
    EXPECT_EQ(tryStatement->lastSourceLocation(), at(8));
    auto *catchClause = new (pool) Catch;
    catchClause->statement = new (pool) Block;
    catchClause->statement->rbraceLoc = at(20);
    tryStatement->catchExpression = catchClause;
    // The block still ends at 8, but a catch clause takes precedence and its own block's brace at
    // 20 is the end.
    EXPECT_EQ(tryStatement->lastSourceLocation(), at(20));

    // A template's last piece with a substitution ends at the substitution.
    auto *head = new (pool) TemplateLiteral;
    head->literalLoc = at(0, 4);
    head->expression = identifier(4);
    auto *tail = new (pool) TemplateLiteral;
    tail->literalLoc = at(5, 3);
    head->next = tail;
    // Asked on the head, the answer is the end of the whole chain: the tail literal at 5 and not
    // the head's substitution at 4.
    EXPECT_EQ(head->lastSourceLocation(), at(5, 3));
    tail->expression = identifier(9);
    EXPECT_EQ(head->lastSourceLocation(), at(9));

    // A property pattern falls back to its name when the element has nothing.
    auto *name = new (pool) IdentifierPropertyName;
    name->propertyNameLoc = at(3);
    auto *patternProperty = new (pool) PatternProperty;
    patternProperty->name = name;
    EXPECT_EQ(patternProperty->firstSourceLocation(), at(3));
    EXPECT_EQ(patternProperty->lastSourceLocation(), at(3));
    patternProperty->initializer = identifier(7);
    // The start and end are found separately: the initializer moves the end from 3 to 7.
    EXPECT_EQ(patternProperty->lastSourceLocation(), at(7));

    // The default binding ends an import clause, whatever follows it.
    auto *clause = new (pool) ImportClause;
    auto *named = new (pool) NamedImports;
    named->leftBraceLoc = at(10);
    named->rightBraceLoc = at(20);
    clause->namedImports = named;
    EXPECT_EQ(clause->lastSourceLocation(), at(20));
    const ZvString text = ZvString::fromLatin1("a");
    clause->importedDefaultBinding = ZvStringRef(&text, 0, 1);
    clause->importedDefaultBindingLoc = at(7);
    EXPECT_EQ(clause->firstSourceLocation(), at(7));
    EXPECT_EQ(clause->lastSourceLocation(), at(7));
}

TEST(SyntaxTree, LongChainsAreFollowedWithoutRecursion)
{
    ParseContext context;
    NodePool *pool = context.pool();
    // A method that called itself once per level would run out of stack long before a million
    // frames.
    const int parts = 1000000;
    // a.b.c... and a + b + c + ..., a million levels each.
    auto *base = new (pool) IdentifierExpression;
    base->identifierLoc = at(0);
    // Both chains share the identifier at offset 0 as their innermost left part, so both must
    // start at 0.
    ExpressionNode *member = base;
    ExpressionNode *sum = base;
    for (int i = 1; i < parts; ++i) {
        auto *field = new (pool) FieldMemberExpression;
        field->base = member;
        // The last i is 999999, so the last field lies at 1999998 and the last right operand at
        // 3999996.
        field->identifierLoc = at(std::uint32_t(2 * i));
        member = field;
        auto *plus = new (pool) BinaryExpression;
        auto *right = new (pool) IdentifierExpression;
        right->identifierLoc = at(std::uint32_t(4 * i));
        plus->left = sum;
        plus->right = right;
        sum = plus;
    }
    // Both trees lean left: the outermost node holds the last part, and the first part lies at the
    // bottom. Finding the start means going down the whole chain.
    EXPECT_EQ(member->firstSourceLocation(), at(0));
    EXPECT_EQ(member->lastSourceLocation(), at(2 * (parts - 1)));
    EXPECT_EQ(sum->firstSourceLocation(), at(0));
    EXPECT_EQ(sum->lastSourceLocation(), at(4 * (parts - 1)));
}

namespace {

// Small builders over one pool, names kept in one text.
struct Trees
{
    // Must be declared before pool, because members are initialized in declaration order and pool
    // is fetched from the context.
    ParseContext context;
    NodePool *pool = context.pool();
    // Names are cut out of this text by position: 'c' gives 'c' - 'a' = 2 with length 1. Only
    // lower case letters yield a valid position.
    ZvString names = ZvString::fromLatin1("abcdefghijklmnopqrstuvwxyz");

    IdentifierExpression *id(char letter, std::uint32_t offset)
    {
        auto *n = new (pool) IdentifierExpression;
        n->name = ZvStringRef(&names, letter - 'a', 1);
        n->identifierLoc = at(offset);
        return n;
    }
    BinaryExpression *binary(ExpressionNode *left, int op, ExpressionNode *right, std::uint32_t opOffset)
    {
        auto *n = new (pool) BinaryExpression;
        n->left = left;
        n->op = op;
        n->right = right;
        n->operatorLoc = at(opOffset);
        return n;
    }
    // The tests below pass type 4 for an element written with "..." and 5 for a binding. 5 is also
    // what conversion makes of the default 0.
    PatternElement *element(ExpressionNode *init, int type = 0)
    {
        auto *n = new (pool) PatternElement;
        n->initializer = init;
        n->type = type;
        return n;
    }
    // A null entry is a hole as in [c, , d]: it still gets its own list node, with a null element,
    // so the positions of later elements are kept.
    ArrayPattern *array(std::vector<PatternElement *> elements)
    {
        auto *n = new (pool) ArrayPattern;
        PatternElementList *last = nullptr;
        for (PatternElement *e : elements) {
            auto *node = new (pool) PatternElementList;
            node->element = e;
            if (last) {
                // Same insertion as in ring, with the handle always at the last node.
                node->next = last->next;
                last->next = node;
            } else {
                node->next = node;
            }
            last = node;
        }
        // An empty vector leaves no ring to finish, so the pattern gets a null list.
        n->elements = last ? last->finish() : nullptr;
        return n;
    }
};

struct Converted
{
    bool ok;
    std::string message;
    SourceLocation where;
};

Converted convert(Trees &t, Pattern *pattern)
{
    // Both outputs start with recognizable values, so a test can tell whether the conversion wrote
    // to them. On success the message is expected to stay "untouched".
    SourceLocation where(99, 99, 99, 99);
    ZvString message = ZvString::fromLatin1("untouched");
    const bool ok = pattern->toDestructuringPattern(t.pool, where, message);
    const ZvByteArray bytes = message.toUtf8();
    return { ok, std::string(bytes.constData()), where };
}

} // namespace

TEST(SyntaxTree, DestructuringConversions)
{
    // Operator numbers as BinaryExpression stores them in op. The test of parameter lists below
    // passes the same 3 and 20 as plain numbers.
    const int Assign = 3, AddAssign = 4, Add = 20;
    {
        Trees t; // [...a, b]
        Converted c = convert(t, t.array({ t.element(t.id('a', 4), 4), t.element(t.id('b', 8)) }));
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(c.message, "'...' can only appear as last element in a destructuring list.");
        EXPECT_EQ(c.where, at(4));
    }
    {
        Trees t; // [a, ...b] converts; the rest keeps type 4
        PatternElement *rest = t.element(t.id('b', 8), 4);
        Converted c = convert(t, t.array({ t.element(t.id('a', 1)), rest }));
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(c.message, "untouched");
        EXPECT_EQ(rest->type, 4);
        // Conversion moves the identifier's name out of the initializer expression into
        // bindingIdentifier.
        EXPECT_EQ(rest->bindingIdentifier.toString(), ZvString::fromLatin1("b"));
    }
    {
        Trees t; // [a + b] and [a += 1]
        Converted c = convert(t, t.array({ t.element(t.binary(t.id('a', 1), Add, t.id('b', 5), 3)) }));
        EXPECT_EQ(c.message, "Invalid assignment operation in destructuring expression");
        // The error points at the operator at 3, not at the operand at 1.
        EXPECT_EQ(c.where, at(3));
        // a alone would be a valid target, but only plain assignment can introduce a default
        // value, so += is refused like +.
        c = convert(t, t.array({ t.element(t.binary(t.id('a', 1), AddAssign, t.id('b', 6), 3)) }));
        EXPECT_EQ(c.where, at(3));
    }
    {
        Trees t; // [!a]
        auto *notA = new (t.pool) NotExpression;
        notA->notLoc = at(1);
        notA->expression = t.id('a', 2);
        Converted c = convert(t, t.array({ t.element(notA) }));
        EXPECT_EQ(c.message, "Destructuring target is not a left hand side expression.");
        EXPECT_EQ(c.where, at(1));
    }
    {
        Trees t; // [...a + b]
        Converted c = convert(t, t.array({ t.element(t.binary(t.id('a', 4), Add, t.id('b', 8), 6), 4) }));
        // The same a + b as above takes another path after "...": the message differs, and the
        // location is the start of the expression at 4 instead of the operator at 6.
        EXPECT_EQ(c.message, "Invalid lhs expression after '...' in destructuring expression.");
        EXPECT_EQ(c.where, at(4));
    }
    {
        Trees t; // [a = 1], converted twice
        auto *one = new (t.pool) NumericLiteral;
        one->value = 1;
        PatternElement *e = t.element(t.binary(t.id('a', 1), Assign, one, 3));
        ArrayPattern *pattern = t.array({ e });
        EXPECT_TRUE(convert(t, pattern).ok);
        EXPECT_EQ(e->bindingIdentifier.toString(), ZvString::fromLatin1("a"));
        // The assignment is taken apart: its left side becomes the name, its right side stays as
        // the default value, and the type goes from 0 to 5.
        EXPECT_EQ(e->initializer, one);
        EXPECT_EQ(e->type, 5);
        EXPECT_EQ(pattern->parseMode, 1);
        // By now the initializer is the literal 1 and no longer the assignment, so the second run
        // must accept a pattern that is already converted and not try to split it again.
        EXPECT_TRUE(convert(t, pattern).ok);
    }
    {
        Trees t; // [...o.p] keeps the member expression as target
        auto *member = new (t.pool) FieldMemberExpression;
        member->base = t.id('o', 4);
        PatternElement *e = t.element(member, 4);
        EXPECT_TRUE(convert(t, t.array({ e })).ok);
        // A target that is no plain name cannot go into bindingIdentifier; the node itself is
        // kept, the very same pointer.
        EXPECT_EQ(e->bindingTarget, member);
    }
    {
        Trees t; // { get x() {} }
        auto *name = new (t.pool) IdentifierPropertyName;
        name->propertyNameLoc = at(6);
        auto *getter = new (t.pool) PatternProperty;
        getter->name = name;
        getter->type = 2;
        getter->initializer = new (t.pool) FunctionExpression;
        auto *list = new (t.pool) PatternPropertyList;
        list->property = getter;
        auto *object = new (t.pool) ObjectPattern;
        object->properties = list;
        Converted c = convert(t, object);
        EXPECT_EQ(c.message, "Invalid getter/setter in destructuring expression.");
        EXPECT_EQ(c.where, at(6));
        // A failed conversion leaves parseMode at 0, so the pattern does not pass for a converted
        // one.
        EXPECT_EQ(object->parseMode, 0);
    }
}

TEST(SyntaxTree, BoundNamesNameTextsAndParameterLists)
{
    Trees t;
    // {a, b: [c, , d]} bound: a, c, d.
    auto property = [&](char letter, ExpressionNode *value) {
        auto *name = new (t.pool) IdentifierPropertyName;
        name->id = ZvStringRef(&t.names, letter - 'a', 1);
        auto *p = new (t.pool) PatternProperty;
        p->name = name;
        p->initializer = value;
        return p;
    };
    // The null entry is the hole between c and d; collecting names has to step over it.
    ArrayPattern *inner = t.array({ t.element(t.id('c', 8)), nullptr, t.element(t.id('d', 12)) });
    auto *first = new (t.pool) PatternPropertyList;
    first->property = property('a', t.id('a', 1));
    auto *second = new (t.pool) PatternPropertyList;
    // b is only the key to look up. Its value is a nested pattern, so c and d get bound and b does
    // not.
    second->property = property('b', inner);
    first->next = second;
    auto *object = new (t.pool) ObjectPattern;
    object->properties = first;
    // Has to come before collecting, since conversion fills the binding fields that the names are
    // read from.
    ASSERT_TRUE(convert(t, object).ok);
    PatternElement *binding = t.element(nullptr, 5);
    // The wrapper element has no name of its own, so collecting goes on into its target and
    // descends through the nested array in source order.
    binding->bindingTarget = object;
    BoundNames names;
    binding->collectBoundNames(names);
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.at(0).id, ZvString::fromLatin1("a"));
    EXPECT_EQ(names.at(1).id, ZvString::fromLatin1("c"));
    EXPECT_EQ(names.at(2).id, ZvString::fromLatin1("d"));

    auto *numeric = new (t.pool) NumericLiteralPropertyName;
    numeric->id = 1e3;
    // The text is that of the number's value and not of its spelling in the source: 1e3 becomes
    // "1000".
    EXPECT_EQ(numeric->nameText(), ZvString::fromLatin1("1000"));
    numeric->id = 0.1;
    EXPECT_EQ(numeric->nameText(), ZvString::fromLatin1("0.1"));
    // A computed name is known only when the program runs, so the result is a null string.
    EXPECT_TRUE((new (t.pool) ComputedPropertyName)->nameText().isNull());

    // (a, b = 1, {c}): three parameters; finish names the pattern arg#2.
    auto *one = new (t.pool) NumericLiteral;
    one->value = 1;
    auto *objectC = new (t.pool) ObjectPattern;
    objectC->lbraceLoc = at(11);
    auto *cList = new (t.pool) PatternPropertyList;
    cList->property = property('c', t.id('c', 12));
    objectC->properties = cList;
    // Commas group to the left, giving ((a, b = 1), {c}). In JavaScript the parentheses of an
    // arrow function read as such an expression until the arrow is met, so the parameters have to
    // be recovered from it.
    auto *comma1 = new (t.pool) Expression;
    comma1->left = t.id('a', 1);
    comma1->right = t.binary(t.id('b', 4), 3, one, 6);
    auto *comma2 = new (t.pool) Expression;
    comma2->left = comma1;
    comma2->right = objectC;
    // The result is still a ring held by its last node; finish turns it into a plain list that
    // starts at a.
    FormalParameterList *ring = comma2->toParameterList(t.pool);
    ASSERT_NE(ring, nullptr);
    FormalParameterList *parameters = ring->finish(&t.context);
    ASSERT_NE(parameters->next, nullptr);
    ASSERT_NE(parameters->next->next, nullptr);
    EXPECT_EQ(parameters->next->next->next, nullptr);
    EXPECT_EQ(parameters->element->bindingIdentifier.toString(), ZvString::fromLatin1("a"));
    EXPECT_EQ(parameters->element->initializer, nullptr);
    // The assignment with operator 3 is split as in a pattern: b names the parameter and the
    // literal becomes its default.
    EXPECT_EQ(parameters->next->element->initializer, one);
    EXPECT_EQ(parameters->next->next->element->identifierLoc, at(11));
    // The number is the position counted from 0. As "#" cannot occur inside a JavaScript
    // identifier after its start, the made-up name cannot clash with a parameter written in the
    // source.
    EXPECT_EQ(parameters->next->next->element->bindingIdentifier.toString(), ZvString::fromLatin1("arg#2"));

    // (a + b) and (a, 1) are no parameter lists.
    EXPECT_EQ(t.binary(t.id('a', 1), 20, t.id('b', 5), 3)->toParameterList(t.pool), nullptr);
    // One unusable part spoils the whole list: a would convert, but the literal is neither a name
    // nor a pattern, so the result is null and not a shorter list.
    auto *withLiteral = new (t.pool) Expression;
    withLiteral->left = t.id('a', 1);
    withLiteral->right = one;
    EXPECT_EQ(withLiteral->toParameterList(t.pool), nullptr);

    // A long comma list converts without a stack frame per part.
    ExpressionNode *list = t.id('a', 0);
    for (int i = 0; i < 100000; ++i) {
        auto *comma = new (t.pool) Expression;
        comma->left = list;
        comma->right = t.id('b', 1);
        list = comma;
    }
    EXPECT_NE(list->toParameterList(t.pool), nullptr);

    // Declarations get their scope when the list is finished.
    auto *d1 = new (t.pool) VariableDeclarationList;
    d1->declaration = t.element(nullptr, 5);
    auto *d2 = new (t.pool) VariableDeclarationList;
    d2->declaration = t.element(nullptr, 5);
    // A ring of two made by hand. finish is called on d2, the last node, and returns d1.
    d1->next = d2;
    d2->next = d1;
    VariableDeclarationList *declarations = d2->finish(3);
    EXPECT_EQ(declarations, d1);
    EXPECT_EQ(d1->declaration->scope, 3);
    EXPECT_EQ(d2->declaration->scope, 3);
    EXPECT_EQ(d2->next, nullptr);
}

TEST(SyntaxTree, AnonymousFunctionsAndClasses)
{
    Trees t;
    auto *function = new (t.pool) FunctionExpression;
    auto *parens = new (t.pool) NestedExpression;
    parens->expression = function;
    EXPECT_EQ(Node::anonymousFunction(parens), function);
    // The name is now a reference of length 1, and a function with a name no longer counts as
    // anonymous, even inside parentheses.
    function->name = ZvStringRef(&t.names, 0, 1);
    EXPECT_EQ(Node::anonymousFunction(parens), nullptr);
    EXPECT_EQ(Node::anonymousFunction(nullptr), nullptr);
    EXPECT_EQ(Node::anonymousFunction(t.id('a', 0)), nullptr);
    auto *klass = new (t.pool) ClassExpression;
    EXPECT_EQ(Node::anonymousClass(klass), klass);
    // The two queries do not overlap: an unnamed class is no anonymous function.
    EXPECT_EQ(Node::anonymousFunction(klass), nullptr);
}

namespace {

// The slot of a virtual member in the platform's C++ ABI (Linux x86-64): a
// pointer to a virtual member holds 1 + its byte offset in the table.
template <typename F>
long slotOf(F member)
{
    // A pointer to a member is two words here: the function part and an adjustment of the object
    // address. The copy below relies on that size.
    static_assert(sizeof(F) == 2 * sizeof(void *));
    long words[2];
    std::memcpy(words, &member, sizeof words);
    // For preVisit the first word is 17, so (17 - 1) / 8 = 2. The result makes sense for virtual
    // members only, because a non-virtual one stores its address there.
    return (words[0] - 1) / long(sizeof(void *));
}

} // namespace

TEST(SyntaxTree, VirtualSlotOrder)
{
    // Two entries precede the first hook; in this ABI a virtual destructor takes up two.
    EXPECT_EQ(slotOf(&BaseVisitor::preVisit), 2);
    EXPECT_EQ(slotOf(&BaseVisitor::postVisit), 3);
    // visit and endVisit are overloaded, so the cast is needed to choose one. The Ui classes keep
    // visit in 4 to 25 and endVisit apart from it in 26 to 47.
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(UiProgram *)>(&BaseVisitor::visit)), 4);
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(UiRequired *)>(&BaseVisitor::visit)), 25);
    EXPECT_EQ(slotOf(static_cast<void (BaseVisitor::*)(UiProgram *)>(&BaseVisitor::endVisit)), 26);
    EXPECT_EQ(slotOf(static_cast<void (BaseVisitor::*)(UiImport *)>(&BaseVisitor::endVisit)), 27);
    EXPECT_EQ(slotOf(static_cast<void (BaseVisitor::*)(UiHeaderItemList *)>(&BaseVisitor::endVisit)), 28);
    EXPECT_EQ(slotOf(static_cast<void (BaseVisitor::*)(UiPragma *)>(&BaseVisitor::endVisit)), 29);
    EXPECT_EQ(slotOf(static_cast<void (BaseVisitor::*)(UiPublicMember *)>(&BaseVisitor::endVisit)), 30);
    EXPECT_EQ(slotOf(static_cast<void (BaseVisitor::*)(UiRequired *)>(&BaseVisitor::endVisit)), 47);
    // From here on visit and endVisit of a class lie side by side, as 48 and 49 do, so the visit
    // slots are even. Adding or moving a declaration shifts all slots after it.
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(ThisExpression *)>(&BaseVisitor::visit)), 48);
    EXPECT_EQ(slotOf(static_cast<void (BaseVisitor::*)(ThisExpression *)>(&BaseVisitor::endVisit)), 49);
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(CallExpression *)>(&BaseVisitor::visit)), 102);
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(BinaryExpression *)>(&BaseVisitor::visit)), 128);
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(YieldExpression *)>(&BaseVisitor::visit)), 162);
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(FunctionDeclaration *)>(&BaseVisitor::visit)), 186);
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(Program *)>(&BaseVisitor::visit)), 198);
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(DebuggerStatement *)>(&BaseVisitor::visit)), 224);
    EXPECT_EQ(slotOf(static_cast<bool (BaseVisitor::*)(TypeAnnotation *)>(&BaseVisitor::visit)), 230);
    EXPECT_EQ(slotOf(static_cast<void (BaseVisitor::*)(TypeAnnotation *)>(&BaseVisitor::endVisit)), 231);
    EXPECT_EQ(slotOf(&BaseVisitor::recursionDepthError), 232);

    EXPECT_EQ(slotOf(&Node::asExpression), 2);
    EXPECT_EQ(slotOf(&Node::asClassDefinition), 9);
    EXPECT_EQ(slotOf(&Node::acceptChildren), 10);
    EXPECT_EQ(slotOf(&Node::firstSourceLocation), 11);
    EXPECT_EQ(slotOf(&Node::lastSourceLocation), 12);
    // An override keeps the slot of the method it overrides, so both lines give 13, and the next
    // new virtual member gets 14. PropertyName branches off separately and uses 13 for its own
    // first addition.
    EXPECT_EQ(slotOf(&Pattern::toDestructuringPattern), 13);
    EXPECT_EQ(slotOf(&PatternElement::toDestructuringPattern), 13);
    EXPECT_EQ(slotOf(&PatternElement::collectBoundNames), 14);
    EXPECT_EQ(slotOf(&PropertyName::nameText), 13);
}

TEST(SyntaxTree, WalkOrdersOfStatementLists)
{
    ParseContext context;
    NodePool *pool = context.pool();
    struct Lists : Visitor
    {
        std::vector<std::string> calls;
        Node *refuse = nullptr;
        // Only visit and endVisit are recorded, with the kind written into the text, so the
        // expected strings are shorter than those of Recorder.
        bool visit(FormalParameterList *n) override { calls.push_back("visit29"); return n != refuse; }
        void endVisit(FormalParameterList *) override { calls.push_back("end29"); }
        bool visit(PatternElement *) override { calls.push_back("visit93"); return true; }
        bool visit(StatementList *n) override { calls.push_back("visit71"); return n != refuse; }
        void endVisit(StatementList *) override { calls.push_back("end71"); }
        bool visit(EmptyStatement *) override { calls.push_back("visit20"); return true; }
        void recursionDepthError() override {}
        std::string joined() const
        {
            std::string out;
            for (const std::string &c : calls)
                out += (out.empty() ? "" : " ") + c;
            return out;
        }
    };
    std::vector<FormalParameterList *> parameters;
    for (int i = 0; i < 3; ++i) {
        auto *p = new (pool) FormalParameterList;
        p->element = new (pool) PatternElement;
        parameters.push_back(p);
    }
    parameters[0]->next = parameters[1];
    parameters[1]->next = parameters[2];
    {
        Lists all;
        Node::accept(parameters[0], &all);
        // Each parameter gets its own visit and endVisit around its element (93).
        EXPECT_EQ(all.joined(), "visit29 visit93 end29 visit29 visit93 end29 visit29 visit93 end29");
    }
    {
        // A false visit of the second parameter stops the rest.
        Lists refusing;
        refusing.refuse = parameters[1];
        Node::accept(parameters[0], &refusing);
        // The refused second parameter is still ended, its element is skipped and the third one is
        // never visited.
        EXPECT_EQ(refusing.joined(), "visit29 visit93 end29 visit29 end29");
    }
    auto *s1 = new (pool) StatementList;
    auto *s2 = new (pool) StatementList;
    s1->statement = new (pool) EmptyStatement;
    s2->statement = new (pool) EmptyStatement;
    s1->next = s2;
    {
        Lists all;
        Node::accept(s1, &all);
        // The second list node has no visit of its own: one visit71 and one end71 enclose the
        // statements (20) of both nodes.
        EXPECT_EQ(all.joined(), "visit71 visit20 visit20 end71");
        Lists refusing;
        refusing.refuse = s1;
        Node::accept(s1, &refusing);
        // Refusing the head skips the statements of the whole list, while its single endVisit
        // still comes.
        EXPECT_EQ(refusing.joined(), "visit71 end71");
    }
}
