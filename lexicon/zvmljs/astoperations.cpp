// The operations of single node classes: turning literals into destructuring
// targets, the names a binding introduces, property-name texts, the finish of
// the parameter and declaration lists, and arrow parameters from an
// expression.
#include "ast.h"
#include "parsecontext.h"

#include "text/zvlocale.h"

namespace ZvmlJS {
namespace AST {

namespace {

// The value of BinaryExpression::op read below as a plain "=". It is the one operator that may
// stand between a target and its default value; with another operator the conversion fails.
enum { PlainAssignment = 3 };
// These values are compared with and stored in the type field of elements and properties. Binding
// marks a finished target, and SpreadElement survives the conversion unchanged.
enum ElementType { Literal = 0, Method = 1, Getter = 2, Setter = 3, SpreadElement = 4, Binding = 5 };

// No string, or the null string.
bool isNullRef(const ZvStringRef &ref)
{
    return !ref.string() || ref.string()->isNull();
}

// Fills both output parameters and returns false, so a caller can report and leave in one return
// statement.
bool fail(SourceLocation &errorLocation, ZvString &errorMessage, const SourceLocation &where, const char *message)
{
    errorLocation = where;
    errorMessage = ZvString::fromLatin1(message);
    return false;
}

} // namespace

// Converts the literal in place. parseMode 1 means it is done, and it is set after the last
// property succeeds, so a failure leaves earlier properties changed but the pattern unmarked. The
// early return matters: converting an element twice would take its default value for the target.
bool ObjectPattern::toDestructuringPattern(NodePool *pool, SourceLocation &errorLocation, ZvString &errorMessage)
{
    if (parseMode == 1)
        return true;
    for (PatternPropertyList *it = properties; it; it = it->next) {
        if (it->property && !it->property->toDestructuringPattern(pool, errorLocation, errorMessage))
            return false;
    }
    parseMode = 1;
    return true;
}

bool ArrayPattern::toDestructuringPattern(NodePool *pool, SourceLocation &errorLocation, ZvString &errorMessage)
{
    if (parseMode == 1)
        return true;
    for (PatternElementList *it = elements; it; it = it->next) {
        PatternElement *element = it->element;
        // A null element is a hole, as in [a, , b], and needs no target.
        if (!element)
            continue;
        if (element->type == SpreadElement && it->next)
            return fail(errorLocation, errorMessage, element->firstSourceLocation(),
                        "'...' can only appear as last element in a destructuring list.");
        if (!element->toDestructuringPattern(pool, errorLocation, errorMessage))
            return false;
    }
    parseMode = 1;
    return true;
}

// The parser leaves the whole element expression in initializer, and this splits it. For "a = 5"
// the left side becomes the target a and initializer ends up as 5; for plain "a" initializer ends
// up null. It is cleared first, so it also stays null when the conversion fails.
bool PatternElement::toDestructuringPattern(NodePool *pool, SourceLocation &errorLocation, ZvString &errorMessage)
{
    ExpressionNode *init = initializer;
    initializer = nullptr;
    LeftHandSideExpression *target = init ? init->asLeftHandSideExpression() : nullptr;
    // A spread element takes its whole expression as the target, gets no default value and keeps
    // its type, which ArrayPattern tests to insist that it comes last.
    if (type == SpreadElement) {
        if (!target)
            return fail(errorLocation, errorMessage, init ? init->firstSourceLocation() : SourceLocation(),
                        "Invalid lhs expression after '...' in destructuring expression.");
    } else {
        type = Binding;
        if (BinaryExpression *assignment = init ? init->asBinaryExpression() : nullptr) {
            if (assignment->op != PlainAssignment)
                return fail(errorLocation, errorMessage, assignment->operatorLoc,
                            "Invalid assignment operation in destructuring expression");
            target = assignment->left ? assignment->left->asLeftHandSideExpression() : nullptr;
            initializer = assignment->right;
        }
        if (!target)
            return fail(errorLocation, errorMessage, init ? init->firstSourceLocation() : SourceLocation(),
                        "Destructuring target is not a left hand side expression.");
    }
    // A plain identifier is stored by name and leaves bindingTarget alone. Other targets go into
    // bindingTarget, and a nested literal is converted recursively. collectBoundNames relies on
    // this split.
    if (target->kind == Kind_IdentifierExpression) {
        auto *identifier = static_cast<IdentifierExpression *>(target);
        bindingIdentifier = identifier->name;
        identifierLoc = identifier->identifierLoc;
        return true;
    }
    bindingTarget = target;
    if (Pattern *pattern = target->asPattern())
        return pattern->toDestructuringPattern(pool, errorLocation, errorMessage);
    return true;
}

// A property that is already a Binding is left untouched, which protects its initializer from
// being split again. Getters and setters hold code rather than a target and are refused.
bool PatternProperty::toDestructuringPattern(NodePool *pool, SourceLocation &errorLocation, ZvString &errorMessage)
{
    if (type == Binding)
        return true;
    if (type == Getter || type == Setter)
        return fail(errorLocation, errorMessage, firstSourceLocation(),
                    "Invalid getter/setter in destructuring expression.");
    if (type == Method)
        type = Literal;
    return PatternElement::toDestructuringPattern(pool, errorLocation, errorMessage);
}

// Walks nested patterns depth first, so names arrive in source order: {a, b: [c]} yields a and
// then c. A target that is neither an array nor an object pattern, such as a member expression,
// introduces no name.
void PatternElement::collectBoundNames(BoundNames &names)
{
    if (bindingTarget) {
        if (bindingTarget->kind == Kind_ArrayPattern) {
            for (PatternElementList *it = static_cast<ArrayPattern *>(bindingTarget)->elements; it; it = it->next) {
                if (it->element)
                    it->element->collectBoundNames(names);
            }
        } else if (bindingTarget->kind == Kind_ObjectPattern) {
            for (PatternPropertyList *it = static_cast<ObjectPattern *>(bindingTarget)->properties; it;
                 it = it->next) {
                if (it->property)
                    it->property->collectBoundNames(names);
            }
        }
        return;
    }
    BoundName name;
    name.id = bindingIdentifier.toString();
    name.typeAnnotation = typeAnnotation;
    names.append(name);
}

ZvString IdentifierPropertyName::nameText() const
{
    return id.toString();
}

ZvString StringLiteralPropertyName::nameText() const
{
    return id.toString();
}

ZvString NumericLiteralPropertyName::nameText() const
{
    // One C locale with plain digits for the whole program.
    static const ZvLocale locale = [] {
        // The static is initialised on the first call, so later calls share one locale object.
        ZvLocale c(ZvLocale::C, ZvLocale::AnyCountry);
        c.setNumberOptions(ZvLocale::NumberOptions::fromInt(5));
        return c;
    }();
    return locale.toString(id, 'g', 16);
}

ZvString ComputedPropertyName::nameText() const
{
    // The name depends on an expression that has to be evaluated, so there is no text to give
    // here.
    return ZvString();
}

// While a list grows it is a ring: this is the last node and next leads back to the first. finish
// cuts the ring and returns the head. Call it once, on the last node, because a second call finds
// next null and returns null.
FormalParameterList *FormalParameterList::finish(ParseContext *context)
{
    FormalParameterList *head = next;
    next = nullptr;
    int index = 0;
    for (FormalParameterList *it = head; it; it = it->next, ++index) {
        // Parameters without an identifier, such as patterns, are named by position: for ({a}, b)
        // the first becomes "arg#0" and b keeps its name. The lexer accepts no "#" in an
        // identifier, so the names cannot clash with names from the script.
        if (!it->element || it->element->bindingIdentifier.size() != 0)
            continue;
        it->element->bindingIdentifier =
            context->newStringRef(ZvString::fromLatin1("arg#") + ZvString::number(index));
    }
    return head;
}

// Cuts the ring as the parameter list does and gives the declarations their common scope on the
// way.
VariableDeclarationList *VariableDeclarationList::finish(int scope)
{
    VariableDeclarationList *head = next;
    next = nullptr;
    for (VariableDeclarationList *it = head; it; it = it->next) {
        if (it->declaration)
            it->declaration->scope = scope;
    }
    return head;
}

namespace {

// One parameter from one part of the expression: an identifier or a
// pattern, with a default value after a plain assignment.
PatternElement *parameterFrom(ExpressionNode *node, NodePool *pool)
{
    // A null result means that this part cannot be a parameter, for instance "a + b" or a call.
    ExpressionNode *defaultValue = nullptr;
    if (node->kind == Kind_BinaryExpression) {
        auto *binary = static_cast<BinaryExpression *>(node);
        if (binary->op != PlainAssignment)
            return nullptr;
        defaultValue = binary->right;
        node = binary->left;
        if (!node)
            return nullptr;
    }
    if (node->kind == Kind_IdentifierExpression) {
        auto *identifier = static_cast<IdentifierExpression *>(node);
        auto *element = new (pool) PatternElement;
        element->bindingIdentifier = identifier->name;
        element->identifierLoc = identifier->identifierLoc;
        element->initializer = defaultValue;
        element->type = Binding;
        return element;
    }
    Pattern *pattern = node->asPattern();
    if (!pattern)
        return nullptr;
    // The reason for a failed conversion is dropped; the caller learns from the null pointer
    // alone.
    SourceLocation errorLocation;
    ZvString errorMessage;
    if (!pattern->toDestructuringPattern(pool, errorLocation, errorMessage))
        return nullptr;
    auto *element = new (pool) PatternElement;
    element->bindingTarget = pattern;
    element->identifierLoc = pattern->firstSourceLocation();
    element->initializer = defaultValue;
    element->type = Binding;
    return element;
}

} // namespace

// Returns the last node of a ring, the form FormalParameterList::finish expects, or null as soon
// as one part is no parameter.
FormalParameterList *ExpressionNode::toParameterList(NodePool *pool)
{
    // The comma operator nests to the left: take the parts from the left end
    // in a loop, so a list of any length uses no stack per part.
    ZvVector<ExpressionNode *> parts;
    ExpressionNode *node = this;
    while (node->kind == Kind_Expression) {
        auto *comma = static_cast<Expression *>(node);
        if (!comma->left || !comma->right)
            return nullptr;
        parts.append(comma->right);
        node = comma->left;
    }
    parts.append(node);
    FormalParameterList *last = nullptr;
    // The parts were gathered from right to left, so for (a, b, c) the vector holds c, b, a and is
    // read backwards to restore source order.
    for (int i = parts.size() - 1; i >= 0; --i) {
        PatternElement *element = parameterFrom(parts.at(i), pool);
        if (!element)
            return nullptr;
        auto *parameter = new (pool) FormalParameterList;
        parameter->element = element;
        if (last) {
            // The new node takes over the link to the head and the old last node points to it. A
            // single parameter points to itself, so next is never null inside the ring.
            parameter->next = last->next;
            last->next = parameter;
        } else {
            parameter->next = parameter;
        }
        last = parameter;
    }
    return last;
}

// Returns the function when the node is one without a name, otherwise null; a null node is
// accepted. anonymousClass works the same way.
FunctionExpression *Node::anonymousFunction(Node *node)
{
    FunctionExpression *function = node ? node->asFunctionDefinition() : nullptr;
    return function && isNullRef(function->name) ? function : nullptr;
}

ClassExpression *Node::anonymousClass(Node *node)
{
    ClassExpression *klass = node ? node->asClassDefinition() : nullptr;
    return klass && isNullRef(klass->name) ? klass : nullptr;
}

} // namespace AST
} // namespace ZvmlJS
