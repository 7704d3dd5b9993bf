#include "ast.h"
#include "astvisitor.h"
#include "parsecontext.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
    std::vector<std::string> calls;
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

    std::string joined() const
    {
        std::string out;
        for (const std::string &c : calls)
            out += (out.empty() ? "" : " ") + c;
        return out;
    }
};

template <typename List>
List *ring(std::vector<List *> nodes)
{
    // Built as the parser does: each new node is the handle of the ring.
    List *last = nullptr;
    for (List *n : nodes) {
        if (!last) {
            n->next = n;
        } else {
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
    EXPECT_EQ(int(ConcreteNodeClassCount), 114);
    EXPECT_EQ(int(VisitorSlotCount), 233);
    ParseContext context;
    NodePool *pool = context.pool();
    EXPECT_EQ((new (pool) ArgumentList)->kind, 1);
    EXPECT_EQ((new (pool) Elision)->kind, 19);
    EXPECT_EQ((new (pool) VariableStatement)->kind, 87);
    EXPECT_EQ((new (pool) UiAnnotationList)->kind, 121);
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
    EXPECT_EQ(outer->asFunctionDefinition(), function);
    EXPECT_EQ(outer->asClassDefinition(), nullptr);
    auto *declaration = new (pool) ClassDeclaration;
    EXPECT_EQ(declaration->asClassDefinition(), declaration);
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
    EXPECT_EQ(list->asStatement(), nullptr);
    EXPECT_EQ(list->asExpression(), nullptr);
    auto *empty = new (pool) NestedExpression;
    EXPECT_EQ(empty->asFunctionDefinition(), nullptr);
}

TEST(SyntaxTree, FinishTurnsTheRingIntoAPlainList)
{
    ParseContext context;
    NodePool *pool = context.pool();
    auto *a = new (pool) ArgumentList;
    auto *b = new (pool) ArgumentList;
    auto *c = new (pool) ArgumentList;
    ArgumentList *head = ring<ArgumentList>({ a, b, c })->finish();
    EXPECT_EQ(head, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, nullptr);
    auto *single = new (pool) Elision;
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
    program->headers = ring<UiHeaderItemList>({ h1, h2 })->finish();
    auto *m1 = new (pool) UiObjectMemberList;
    auto *m2 = new (pool) UiObjectMemberList;
    m1->member = new (pool) UiSourceElement;
    m2->member = new (pool) UiSourceElement;
    program->members = ring<UiObjectMemberList>({ m1, m2 })->finish();

    {
        Recorder all;
        Node::accept(program, &all);
        // Per-node list: a visit for each node, no pre/post for the second;
        // once-list: one visit and one endVisit for the head only.
        EXPECT_EQ(all.joined(),
                  "pre109 visit109 pre115 visit115 pre101 visit101 end101 post101 end115 visit115 pre101 visit101 "
                  "end101 post101 end115 post115 pre106 visit106 pre114 visit114 end114 post114 pre114 visit114 "
                  "end114 post114 end106 post106 end109 post109");
        EXPECT_EQ(all.depth, 0);
    }
    {
        // A false visit of the first header node ends the whole list.
        Recorder refusing;
        refusing.refuse = h1;
        Node::accept(program->headers, &refusing);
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
        // A chain: every piece visited, a false visit ends it.
        auto *t1 = new (pool) TemplateLiteral;
        auto *t2 = new (pool) TemplateLiteral;
        auto *t3 = new (pool) TemplateLiteral;
        t1->next = t2;
        t2->next = t3;
        t1->expression = new (pool) NestedExpression;
        Recorder chain;
        chain.refuse = t2;
        Node::accept(t1, &chain);
        EXPECT_EQ(chain.joined(), "pre75 visit75 end75 visit75 end75 post75");
    }
    {
        // preVisit false: only postVisit of the root.
        struct Closed : Recorder
        {
            bool preVisit(Node *) override { return false; }
        } closed;
        Node::accept(program, &closed);
        EXPECT_EQ(closed.joined(), "post109");
        Node::accept(nullptr, &closed);
        EXPECT_EQ(closed.calls.size(), 1u);
    }
}

namespace {

// A chain of nested parentheses of the given depth, innermost last.
Node *nesting(NodePool *pool, int depth)
{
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
        if (setVariable)
            setenv("ZVJS_CRASH_ON_STACKOVERFLOW", "", 1);
        else
            unsetenv("ZVJS_CRASH_ON_STACKOVERFLOW");
        ParseContext context;
        Counting counting;
        Node::accept(nesting(context.pool(), depth), &counting);
        const int expectedEntered = setVariable ? depth : (depth < 4095 ? depth : 4095);
        _exit(counting.entered == expectedEntered && counting.depth == 0 ? 1 + counting.depthErrors : 100);
    }
    int status = 0;
    waitpid(pid, &status, 0);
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
    binary->left = static_cast<ExpressionNode *>(nesting(pool, 5));
    binary->right = new (pool) NestedExpression;
    Counting counting;
    counting.depth = 4094 - 1; // the binary node sits at 4094
    Node::accept(binary, &counting);
    // binary (4094), the first nested (4095); the rest of the left chain is
    // too deep; the right child (4095) is walked.
    EXPECT_EQ(counting.entered, 3);
    EXPECT_EQ(counting.depthErrors, 1);
    EXPECT_EQ(counting.depth, 4093);
}
