// What all nodes share beside their generated walks: the cast queries, the
// walk of one node with the visitor's hooks, and the depth guard.
#include "ast.h"
#include "astvisitor.h"

#include "global/zvenvironment.h"

namespace ZvmlJS {
namespace AST {

ExpressionNode *Node::asExpression() { return nullptr; }
BinaryExpression *Node::asBinaryExpression() { return nullptr; }
Statement *Node::asStatement() { return nullptr; }
UiObjectMember *Node::asUiObjectMember() { return nullptr; }
LeftHandSideExpression *Node::asLeftHandSideExpression() { return nullptr; }
Pattern *Node::asPattern() { return nullptr; }
FunctionExpression *Node::asFunctionDefinition() { return nullptr; }
ClassExpression *Node::asClassDefinition() { return nullptr; }

ExpressionNode *ExpressionNode::asExpression() { return this; }
BinaryExpression *BinaryExpression::asBinaryExpression() { return this; }
Statement *Statement::asStatement() { return this; }
UiObjectMember *UiObjectMember::asUiObjectMember() { return this; }
LeftHandSideExpression *LeftHandSideExpression::asLeftHandSideExpression() { return this; }
Pattern *Pattern::asPattern() { return this; }
FunctionExpression *FunctionExpression::asFunctionDefinition() { return this; }
ClassExpression *ClassExpression::asClassDefinition() { return this; }

// Through any number of parentheses, in a loop: the nesting is the input's.
static ExpressionNode *innermost(NestedExpression *nested)
{
    ExpressionNode *inner = nested->expression;
    while (inner && inner->kind == Kind_NestedExpression)
        inner = static_cast<NestedExpression *>(inner)->expression;
    return inner;
}

FunctionExpression *NestedExpression::asFunctionDefinition()
{
    ExpressionNode *inner = innermost(this);
    return inner ? inner->asFunctionDefinition() : nullptr;
}

ClassExpression *NestedExpression::asClassDefinition()
{
    ExpressionNode *inner = innermost(this);
    return inner ? inner->asClassDefinition() : nullptr;
}

namespace {

enum { DepthLimit = 4095 };
// With the guard switched off the walk still stops here, short of the
// machine stack (also in the sanitizer build, whose frames are larger).
enum { HardDepthLimit = 20000 };

bool crashOnDepthOverflow()
{
    static const bool set = zvEnvironmentVariableIsSet("ZVJS_CRASH_ON_STACKOVERFLOW");
    return set;
}

} // namespace

void Node::accept(Node *node, BaseVisitor *visitor)
{
    if (!node)
        return;
    ++visitor->depth;
    // The environment is read only when the limit is first reached.
    if (visitor->depth > DepthLimit && (!crashOnDepthOverflow() || visitor->depth > HardDepthLimit)) {
        visitor->recursionDepthError();
    } else {
        if (visitor->preVisit(node))
            node->acceptChildren(visitor);
        visitor->postVisit(node);
    }
    --visitor->depth;
}

BaseVisitor::~BaseVisitor() = default;
Visitor::~Visitor() = default;

} // namespace AST
} // namespace ZvmlJS
