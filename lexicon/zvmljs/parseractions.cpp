// The reduce actions: one case per production, building the tree in the
// context's pool. The switch has no default label, so the compiler names a
// production that has none.
#include "parser.h"

#include "ast.h"
#include "lexer.h"
#include "parsecontext.h"
#include "tokenkind.h"
#include "zvmljsgrammar_p.h"

namespace ZvmlJS {

namespace {

// The operator codes of BinaryExpression.
enum Operator {
    // The numbers are stored as plain ints in BinaryExpression::op, so changing one changes the
    // meaning of the tree for its readers. They say nothing about precedence, which the
    // productions have already settled. OpAnd is &&, OpBitAnd is & and OpAndAssign is &=; in the
    // same way OpOr is || while OpOrAssign is |=.
    OpAdd = 0, OpAnd = 1, OpAndAssign = 2, OpAssign = 3, OpBitAnd = 4, OpBitOr = 5, OpBitXor = 6,
    OpSubAssign = 7, OpDiv = 8, OpDivAssign = 9, OpEqual = 10, OpExp = 11, OpExpAssign = 12, OpGe = 13,
    OpGt = 14, OpIn = 15, OpAddAssign = 16, OpInstanceOf = 17, OpLe = 18, OpLShift = 19, OpLShiftAssign = 20,
    OpLt = 21, OpMod = 22, OpModAssign = 23, OpMul = 24, OpMulAssign = 25, OpNotEqual = 26, OpOr = 27,
    OpOrAssign = 28, OpRShift = 29, OpRShiftAssign = 30, OpStrictEqual = 31, OpStrictNotEqual = 32, OpSub = 33,
    OpURShift = 34, OpURShiftAssign = 35, OpXorAssign = 36, OpAs = 37, OpCoalesce = 38
};

// PatternElement types.
enum ElementType { Literal = 0, Method = 1, Getter = 2, Setter = 3, SpreadElement = 4, Binding = 5 };

// Declaration scopes.
enum Scope { VarScope = 1, LetScope = 2, ConstScope = 3 };

// A one-node ring, held by its only node.
template<typename T>
T *newList(T *node)
{
    // Pointing at itself makes the ring: a list under construction is held by its last node, whose
    // next is the first. Both ends are then one step away and appending needs no walk. finish()
    // later turns the ring into the list the tree keeps.
    node->next = node;
    return node;
}

// Links `node` (a one-node ring) behind the last node of the ring `last`;
// the new last node holds the ring.
template<typename T>
T *appendList(T *last, T *node)
{
    // The new node first takes over the link to the front, then the old last node points to it;
    // the other order would lose the front. With A and B in the ring, B holds it and B->next is A;
    // after adding C, B->next is C and C->next is A.
    node->next = last->next;
    last->next = node;
    return node;
}

// Decides whether a type name starts with a capital. ASCII is settled by range and other
// characters by their Unicode category, so "Button" and "Élan" pass while "button", "_x" and an
// empty name do not.
bool isUpperCaseStart(const ZvStringRef &name)
{
    if (name.isEmpty())
        return false;
    const ZvChar c = name.at(0);
    if (c.unicode() >= 'A' && c.unicode() <= 'Z')
        return true;
    if (c.unicode() <= 127)
        return false;
    return c.category() == ZvChar::Letter_Uppercase;
}

} // namespace

// Sets the name of an unnamed function or class that `node` is (through
// parentheses) to `name`.
static void nameAfter(AST::Node *node, const ZvStringRef &name)
{
    // For var f = function() {} the function ends up named f, though nothing was written after the
    // keyword. A node that is neither an unnamed function nor an unnamed class is left as it is.
    if (AST::FunctionExpression *function = AST::Node::anonymousFunction(node))
        function->name = name;
    if (AST::ClassExpression *klass = AST::Node::anonymousClass(node))
        klass->name = name;
}

// Turns a chain of member accesses such as a.b.c, parsed as an expression, into a qualified name
// in the context's pool. The chain is stored outside in, so the walk meets c, then b, then a; the
// names are kept aside and then appended in reverse. Anything else at the bottom of the chain, a
// call or a subscript for example, gives null, and the caller reports the error.
AST::UiQualifiedId *Parser::toQualifiedId(AST::ExpressionNode *expression)
{
    struct Part
    {
        ZvStringRef name;
        SourceLocation location;
    };
    // Four parts are kept without allocation, more in a growing buffer.
    Part inline_[4];
    ZvVector<Part> more;
    int count = 0;
    AST::Node *node = expression;
    while (node && node->kind == AST::Kind_FieldMemberExpression) {
        auto *field = static_cast<AST::FieldMemberExpression *>(node);
        if (count < 4) {
            inline_[count] = Part { field->name, field->identifierLoc };
        } else {
            // The fifth part moves the first four into the buffer, so from then on more holds the
            // whole chain at the same indexes and the array is no longer read.
            if (count == 4) {
                more.reserve(8);
                for (const Part &part : inline_)
                    more.append(part);
            }
            more.append(Part { field->name, field->identifierLoc });
        }
        ++count;
        node = field->base;
    }
    // The innermost base has to be a plain identifier; a null expression is refused here as well.
    if (!node || node->kind != AST::Kind_IdentifierExpression)
        return nullptr;
    auto *identifier = static_cast<AST::IdentifierExpression *>(node);
    // Only now is memory taken from the pool: a refused chain leaves no nodes behind, and single
    // nodes could not be given back.
    auto *first = new (m_pool) AST::UiQualifiedId;
    first->name = identifier->name;
    first->identifierLoc = identifier->identifierLoc;
    AST::UiQualifiedId *last = newList(first);
    // Walks from the innermost access outwards. For a.b.c, count is 2, index 1 is b and index 0 is
    // c, so the ring grows as a, b, c. With count 0 the name is the identifier alone.
    for (int i = count - 1; i >= 0; --i) {
        const Part &part = count > 4 ? more.at(i) : inline_[i];
        auto *id = new (m_pool) AST::UiQualifiedId;
        id->name = part.name;
        id->identifierLoc = part.location;
        last = appendList(last, newList(id));
    }
    // The result is finished, not a ring: it must not be passed to appendList or finished a second
    // time.
    return last->finish();
}

// Refuses type annotations where only plain script syntax is allowed. Parameters are looked at
// before the return type and the first annotation found ends the check, so one function gives one
// message at most. The formals must already be a finished list, because the loop ends at null; on
// a ring it would not end.
bool Parser::checkNoTypeAnnotations(AST::TypeAnnotation *returnAnnotation, AST::FormalParameterList *formals)
{
    for (AST::FormalParameterList *it = formals; it; it = it->next) {
        if (it->element && it->element->typeAnnotation) {
            reportError(it->element->typeAnnotation->firstSourceLocation(),
                        "Type annotations are not permitted in function parameters in JavaScript functions");
            return false;
        }
    }
    if (returnAnnotation) {
        reportError(returnAnnotation->firstSourceLocation(),
                    "Type annotations are not permitted for the return value of JavaScript functions");
        return false;
    }
    return true;
}

// Symbols of the production being reduced count from 1. parse() has already lowered m_stackTop by
// the rule's length, so symbol 1 sits at m_stackTop itself and symbol 3 two slots above. A number
// beyond the production's length reads a slot that does not belong to it.
#define VALUE(i) m_valueStack[m_stackTop + (i) - 1]
// An unchecked cast: the grammar decides which node type a symbol leaves, and null stays null.
// Asking for the wrong type here is not detected.
#define NODE(T, i) static_cast<AST::T *>(VALUE(i).node)
// The slot is filled when a token is shifted, and only the regular-expression action changes it
// later. A nonterminal that begins with a token thus has that token's location. After an empty
// production the slot still holds what was there before and must not be relied on.
#define LOC(i) m_locationStack[m_stackTop + (i) - 1]
// The same holds for spellings: an identifier passes up through productions that do nothing, and
// SPELL still gives the token's text.
#define SPELL(i) m_spellingStack[m_stackTop + (i) - 1]
#define RAW(i) m_rawTextStack[m_stackTop + (i) - 1]
// The result shares its slot with symbol 1. Whatever an action still needs from symbol 1's value
// has to be read before RESULT is assigned; locations and spellings live in other stacks and
// survive the assignment.
#define RESULT VALUE(1).node
// No action deletes a node, so one made before a failing check simply stays in the pool until the
// context goes.
#define MAKE(T) new (m_pool) AST::T

// Runs the action of one production: reads the values, locations and spellings of its symbols,
// builds a node and leaves it in the slot of symbol 1, which parse() then pushes as the left side.
// Returning false ends the parse, and each path that does so has reported an error first. An
// action may also change how the lexer reads on, or put a marker in front of the lookahead.
bool Parser::reduce(int rule)
{
    using namespace Grammar;
    Lexer *lexer = m_context->lexer();

    // Shared forms of several productions.
    auto binary = [&](int op) {
        // Both operands are read before RESULT overwrites symbol 1, the left one. The operator's
        // own location is at symbol 2, whether that is a token or a reduced operator symbol.
        auto *node = MAKE(BinaryExpression);
        node->left = NODE(ExpressionNode, 1);
        node->op = op;
        node->right = NODE(ExpressionNode, 3);
        node->operatorLoc = LOC(2);
        RESULT = node;
    };
    auto coalesce = [&]() {
        AST::BinaryExpression *left = VALUE(1).node->asBinaryExpression();
        if (left && (left->op == OpAnd || left->op == OpOr)) {
            reportError(left->operatorLoc, "Left-hand side may not contain || or &&");
            return false;
        }
        AST::BinaryExpression *right = VALUE(3).node->asBinaryExpression();
        if (right && (right->op == OpAnd || right->op == OpOr)) {
            reportError(right->operatorLoc, "Right-hand side may not contain || or &&");
            return false;
        }
        binary(OpCoalesce);
        return true;
    };
    auto destructure = [&](AST::Node *node) {
        // An assignment target such as [a, b] was parsed as an array literal, since the = behind
        // it was not yet seen. Once it is, the literal is converted in place into a pattern. A
        // target that is no pattern, such as a name or a member access, passes unchanged.
        AST::Pattern *pattern = node ? node->asPattern() : nullptr;
        if (!pattern)
            return true;
        SourceLocation errorLocation;
        ZvString errorMessage;
        if (pattern->toDestructuringPattern(m_pool, errorLocation, errorMessage))
            return true;
        reportError(errorLocation, errorMessage);
        return false;
    };
    auto plainAssignment = [&]() {
        if (!destructure(VALUE(1).node))
            return false;
        // Kept aside because binary replaces symbol 1 by the new node, and the name test below
        // still needs the target.
        AST::Node *left = VALUE(1).node;
        binary(OpAssign);
        // Only a plain name is passed on: f = function() {} names the function f, while o.f =
        // function() {} leaves it unnamed.
        if (left->kind == AST::Kind_IdentifierExpression)
            nameAfter(VALUE(3).node, static_cast<AST::IdentifierExpression *>(left)->name);
        return true;
    };
    auto conditional = [&]() {
        auto *node = MAKE(ConditionalExpression);
        node->expression = NODE(ExpressionNode, 1);
        node->ok = NODE(ExpressionNode, 3);
        node->ko = NODE(ExpressionNode, 5);
        node->questionLoc = LOC(2);
        node->colonLoc = LOC(4);
        RESULT = node;
    };
    auto yield = [&](int form) {
        // Form 0 is a bare yield with no expression, 1 is yield with a value and 2 is yield with a
        // star, which takes position 2 and moves the expression to 3.
        auto *node = MAKE(YieldExpression);
        node->yieldLoc = LOC(1);
        if (form == 1)
            node->expression = NODE(ExpressionNode, 2);
        if (form == 2) {
            node->expression = NODE(ExpressionNode, 3);
            node->isYieldStar = true;
        }
        RESULT = node;
    };
    auto arrowExpressionBody = [&]() {
        // Gives x => x + 1 the same shape as a function with a block: the expression is wrapped in
        // a return statement and that in a one-entry statement list. Readers of the tree need no
        // separate case for expression bodies.
        auto *parameters = NODE(FormalParameterList, 1);
        AST::ExpressionNode *expression = NODE(ExpressionNode, 4);
        auto *ret = MAKE(ReturnStatement);
        ret->expression = expression;
        // No return, semicolon or brace was written, so these locations borrow the first and last
        // token of the expression.
        ret->returnLoc = expression->firstSourceLocation();
        ret->semicolonLoc = expression->lastSourceLocation();
        auto *body = MAKE(StatementList);
        body->statement = ret;
        auto *function = MAKE(FunctionExpression);
        function->formals = parameters;
        function->body = body;
        function->isArrowFunction = true;
        // Without parameters there is no node to ask; symbol 1 then still has the location of the
        // opening parenthesis.
        function->functionLoc = parameters ? parameters->firstSourceLocation() : LOC(1);
        function->lbraceLoc = expression->firstSourceLocation();
        function->rbraceLoc = expression->lastSourceLocation();
        RESULT = function;
    };
    auto arrowBlockBody = [&]() {
        auto *parameters = NODE(FormalParameterList, 1);
        auto *function = MAKE(FunctionExpression);
        function->formals = parameters;
        // Symbol 3 is the empty lookahead production and 4 the ForceBlock marker, so the braces
        // and the body are at 5, 6 and 7.
        function->body = NODE(StatementList, 6);
        function->isArrowFunction = true;
        function->functionLoc = parameters ? parameters->firstSourceLocation() : LOC(1);
        function->lbraceLoc = LOC(5);
        function->rbraceLoc = LOC(7);
        RESULT = function;
    };
    // A lexical or var declaration list: finished with its scope, with no
    // type annotations.
    auto declarationList = [&]() {
        // The scope comes from symbol 1, where the let, const or var production left an integer in
        // the value union. The ring is finished here because this is where the scope and the whole
        // list are both known.
        AST::VariableDeclarationList *list = NODE(VariableDeclarationList, 2)->finish(VALUE(1).integer);
        // The grammar accepts an annotation behind a declared name, as in let a: int = 1, and this
        // loop is what refuses it. The failure comes after the whole list is parsed, at the first
        // annotation in it.
        for (AST::VariableDeclarationList *it = list; it; it = it->next) {
            if (it->declaration && it->declaration->typeAnnotation) {
                reportError(it->declaration->typeAnnotation->firstSourceLocation(),
                            "Type annotations are not permitted in variable declarations");
                return false;
            }
        }
        auto *statement = MAKE(VariableStatement);
        statement->declarations = list;
        statement->declarationKindLoc = LOC(1);
        RESULT = statement;
        return true;
    };
    auto bindingDeclaration = [&]() {
        // Serves a name with optional type and initializer. Absent parts arrive as null from their
        // empty productions, so no case distinction is needed. In let K = class {} the name K is
        // also handed to the class.
        auto *element = MAKE(PatternElement);
        element->bindingIdentifier = SPELL(1);
        element->identifierLoc = LOC(1);
        element->typeAnnotation = NODE(TypeAnnotation, 2);
        element->initializer = NODE(ExpressionNode, 3);
        element->type = Binding;
        nameAfter(VALUE(3).node, SPELL(1));
        RESULT = element;
    };
    auto patternDeclaration = [&]() {
        // The target is a pattern node instead of a name, as in var {a, b} = c, and there is no
        // name to give to the initializer.
        auto *element = MAKE(PatternElement);
        element->bindingTarget = VALUE(1).node;
        element->initializer = NODE(ExpressionNode, 2);
        element->identifierLoc = LOC(1);
        element->type = Binding;
        RESULT = element;
    };
    auto declarationListItem = [&](bool first) {
        // The first item opens the list. Later items find the comma at 2 and the declaration at 3,
        // and hang behind the ring held by symbol 1.
        auto *item = MAKE(VariableDeclarationList);
        if (first) {
            item->declaration = NODE(PatternElement, 1);
            RESULT = newList(item);
        } else {
            item->declaration = NODE(PatternElement, 3);
            item->commaLoc = LOC(2);
            RESULT = appendList(NODE(VariableDeclarationList, 1), newList(item));
        }
    };
    auto forLoop = [&](AST::ExpressionNode *initialiser, AST::VariableDeclarationList *declarations) {
        // At most one of initialiser and declarations is given, and the other is null. Positions
        // are the same for the three forms of the loop head, for example the condition at 5 and
        // the body at 9; expressions left out are null.
        auto *node = MAKE(ForStatement);
        node->initialiser = initialiser;
        node->declarations = declarations;
        node->condition = NODE(ExpressionNode, 5);
        node->expression = NODE(ExpressionNode, 7);
        node->statement = static_cast<AST::Statement *>(VALUE(9).node);
        node->forLoc = LOC(1);
        node->lparenLoc = LOC(2);
        node->firstSemicolonLoc = LOC(4);
        node->secondSemicolonLoc = LOC(6);
        node->rparenLoc = LOC(8);
        RESULT = node;
    };
    auto forEach = [&]() {
        // Serves for-in and for-of. The keyword's production left 0 for in and 1 for of in symbol
        // 4, and that number becomes the loop's type; the keyword's location is still there in the
        // location stack.
        auto *node = MAKE(ForEachStatement);
        node->lhs = VALUE(3).node;
        node->type = VALUE(4).integer;
        node->expression = NODE(ExpressionNode, 5);
        node->statement = static_cast<AST::Statement *>(VALUE(7).node);
        node->forLoc = LOC(1);
        node->lparenLoc = LOC(2);
        node->inOfLoc = LOC(4);
        node->rparenLoc = LOC(6);
        RESULT = node;
    };
    auto forDeclaration = [&](bool withIdentifier) {
        auto *element = MAKE(PatternElement);
        // The loop variable is one element, not a list: for (let x of y) gives bindingIdentifier x
        // with LetScope. A pattern, as in for (let [a, b] of y), goes to bindingTarget instead.
        // Type annotations can occur only in the form with an identifier, so the other form cannot
        // fail.
        if (withIdentifier) {
            if (AST::TypeAnnotation *annotation = NODE(TypeAnnotation, 3)) {
                reportError(annotation->firstSourceLocation(),
                            "Type annotations are not permitted in variable declarations");
                return false;
            }
            element->bindingIdentifier = SPELL(2);
            element->identifierLoc = LOC(2);
        } else {
            element->bindingTarget = VALUE(2).node;
        }
        element->scope = VALUE(1).integer;
        element->isForDeclaration = true;
        element->type = Binding;
        RESULT = element;
        return true;
    };
    // function [name] ( FormalParameters ) TypeAnnotationOpt { body }, with the
    // positions of its symbols; script functions reject type annotations.
    auto function = [&](AST::FunctionExpression *node, int nameAt, int lparenAt, bool checked) {
        // Everything after the parenthesis has a fixed distance to it: formals at +1, closing
        // parenthesis at +2, type annotation at +3, then brace, body and brace at +4 to +6. A
        // named function has its parenthesis at 3 and its body at 8, an unnamed one at 2 and 7.
        const int formalsAt = lparenAt + 1;
        auto *annotation = NODE(TypeAnnotation, lparenAt + 3);
        auto *formals = NODE(FormalParameterList, formalsAt);
        // Functions written as members of a document object come with checked false and may carry
        // types; for them the return annotation is kept in the node.
        if (checked && !checkNoTypeAnnotations(annotation, formals))
            return false;
        // Position 0 stands for no name, since symbols count from 1.
        if (nameAt) {
            node->name = SPELL(nameAt);
            node->identifierLoc = LOC(nameAt);
        }
        node->formals = formals;
        if (!checked)
            node->typeAnnotation = annotation;
        node->body = NODE(StatementList, lparenAt + 5);
        node->functionLoc = LOC(1);
        node->lparenLoc = LOC(lparenAt);
        node->rparenLoc = LOC(lparenAt + 2);
        node->lbraceLoc = LOC(lparenAt + 4);
        node->rbraceLoc = LOC(lparenAt + 6);
        RESULT = node;
        return true;
    };
    // function * [name] ( FormalParameters ) { body }
    auto generator = [&](AST::FunctionExpression *node, int nameAt, int lparenAt) {
        if (nameAt) {
            node->name = SPELL(nameAt);
            node->identifierLoc = LOC(nameAt);
        }
        // No return annotation has a place in this production, so the brace follows the closing
        // parenthesis directly and the offsets behind it are one smaller than in function: the
        // body is at +4.
        node->isGenerator = true;
        node->formals = NODE(FormalParameterList, lparenAt + 1);
        node->body = NODE(StatementList, lparenAt + 4);
        node->functionLoc = LOC(1);
        node->lparenLoc = LOC(lparenAt);
        node->rparenLoc = LOC(lparenAt + 2);
        node->lbraceLoc = LOC(lparenAt + 3);
        node->rbraceLoc = LOC(lparenAt + 5);
        RESULT = node;
    };
    // A method: the function built from the property name at `nameAt`.
    auto method = [&](int nameAt, int lparenAt, int formalsAt, int type, bool isGenerator) {
        // A getter has no formals symbol, which moves everything behind the parenthesis down by
        // one; formalsAt 0 says so. For get x() {} with lparenAt 3 the closing parenthesis is 4,
        // the annotation 5 and the body 7; for a setter with formalsAt 4 they are 5, 6 and 8.
        auto *annotation = NODE(TypeAnnotation, formalsAt ? lparenAt + 3 : lparenAt + 2);
        auto *formals = formalsAt ? NODE(FormalParameterList, formalsAt) : nullptr;
        if (!checkNoTypeAnnotations(annotation, formals))
            return false;
        const int rparenAt = formalsAt ? lparenAt + 2 : lparenAt + 1;
        // The method becomes an ordinary function expression stored as the initializer of a
        // property; the property's type then tells a plain method from a getter or a setter.
        auto *node = MAKE(FunctionExpression);
        node->name = SPELL(nameAt);
        node->isGenerator = isGenerator;
        node->formals = formals;
        node->body = NODE(StatementList, rparenAt + 3);
        // A method has no function keyword, so its name marks where the function starts.
        node->functionLoc = VALUE(nameAt).node->firstSourceLocation();
        node->lparenLoc = LOC(lparenAt);
        node->rparenLoc = LOC(rparenAt);
        node->lbraceLoc = LOC(rparenAt + 2);
        node->rbraceLoc = LOC(rparenAt + 4);
        auto *property = MAKE(PatternProperty);
        property->name = NODE(PropertyName, nameAt);
        property->initializer = node;
        property->type = type;
        property->colonLoc = LOC(2);
        RESULT = property;
        return true;
    };
    auto klass = [&](AST::ClassExpression *node, int nameAt) {
        // Without a name the heritage moves from 3 to 2 and the rest with it. Heritage and body
        // are null when left out, by way of their empty productions.
        const int heritageAt = nameAt ? 3 : 2;
        if (nameAt) {
            node->name = SPELL(nameAt);
            node->identifierLoc = LOC(nameAt);
        }
        node->heritage = NODE(ExpressionNode, heritageAt);
        node->elements = NODE(ClassElementList, heritageAt + 2);
        node->classLoc = LOC(1);
        node->lbraceLoc = LOC(heritageAt + 1);
        node->rbraceLoc = LOC(heritageAt + 3);
        RESULT = node;
    };
    auto qualifiedId = [&](const ZvStringRef &name, const SourceLocation &location) {
        // A bare node, not a ring; callers that go on appending wrap it in newList.
        auto *id = MAKE(UiQualifiedId);
        id->name = name;
        id->identifierLoc = location;
        return id;
    };
    auto importModifier = [&](int versionAt, int asAt, int semicolonAt) {
        // Completes the import that the head production made. A position of 0 means the part is
        // absent, as no symbol has that number, and the identifier is taken from right behind the
        // as. For import X 2.0 as Y the version is at 2, the as at 3 and the semicolon at 5.
        auto *import = NODE(UiImport, 1);
        if (!import)
            return;
        if (versionAt)
            import->version = NODE(UiVersionSpecifier, versionAt);
        if (asAt) {
            import->asLoc = LOC(asAt);
            import->importIdLoc = LOC(asAt + 1);
            import->importId = SPELL(asAt + 1);
        }
        import->semicolonLoc = LOC(semicolonAt);
    };
    auto publicProperty = [&]() {
        // Starts a member node for a property; memberKind 1 sets it apart from a signal, which has
        // 0. Symbol 1 is the property keyword even when readonly, default or required stand before
        // it, because those are added by a later production.
        auto *member = MAKE(UiPublicMember);
        member->memberKind = 1;
        member->propertyLoc = LOC(1);
        return member;
    };
    auto parameter = [&](int nameAt, int typeAt, int colonAt) {
        // Handles both ways to write a parameter, "name: type" and "type name". The type arrives
        // as a ring from UiPropertyType and has to be finished; a colonAt of 0 means the second
        // form, which has no colon.
        auto *node = MAKE(UiParameterList);
        node->name = SPELL(nameAt);
        node->identifierLoc = LOC(nameAt);
        node->type = NODE(UiQualifiedId, typeAt)->finish();
        node->typeLoc = LOC(typeAt);
        if (colonAt)
            node->colonLoc = LOC(colonAt);
        return newList(node);
    };
    auto enumMember = [&](int memberAt, int valueAt) {
        auto *node = MAKE(UiEnumMemberList);
        node->member = SPELL(memberAt);
        node->memberLoc = LOC(memberAt);
        // Without a written value the caller decides: a later member gets the previous value plus
        // one, while the first keeps the node's initial value.
        if (valueAt) {
            node->value = VALUE(valueAt).number;
            node->valueLoc = LOC(valueAt);
        }
        return newList(node);
    };
    auto elementListItem = [&](AST::Elision *elision, AST::PatternElement *element) {
        // One array entry with the empty places in front of it. A null element means holes with
        // nothing behind them, as at the end of [1,,].
        auto *item = MAKE(PatternElementList);
        item->elision = elision;
        item->element = element;
        return newList(item);
    };
    auto literalElement = [&](AST::ExpressionNode *expression) {
        // Array literals and array patterns share one node type, so even a plain expression is
        // wrapped in an element; the literal can then be converted when an = turns up behind it.
        auto *element = MAKE(PatternElement);
        element->initializer = expression;
        element->type = Literal;
        return element;
    };
    auto argument = [&](int expressionAt, bool spread) {
        auto *node = MAKE(ArgumentList);
        node->expression = NODE(ExpressionNode, expressionAt);
        node->isSpreadElement = spread;
        return newList(node);
    };
    // Switched on at the brace opening a class body and after a static method, off at the closing
    // brace and right after a static keyword.
    auto setStatic = [&](bool on) { lexer->setStaticIsKeyword(on); };
    auto exportDefaultDeclaration = [&]() {
        // Symbols 3 and 4 are the empty lookahead production and the ForceDeclaration marker, so
        // the declaration is at 5.
        AST::Node *declaration = VALUE(5).node;
        // An unnamed function or class declaration takes the spelling and location of the word
        // default; one with its own name keeps it. A generator is a FunctionDeclaration too and is
        // treated the same.
        if (declaration->kind == AST::Kind_FunctionDeclaration || declaration->kind == AST::Kind_ClassDeclaration) {
            if (declaration->kind == AST::Kind_FunctionDeclaration) {
                auto *function = static_cast<AST::FunctionDeclaration *>(declaration);
                if (function->name.isEmpty()) {
                    function->name = SPELL(2);
                    function->identifierLoc = LOC(2);
                }
            } else {
                auto *klass = static_cast<AST::ClassDeclaration *>(declaration);
                if (klass->name.isEmpty()) {
                    klass->name = SPELL(2);
                    klass->identifierLoc = LOC(2);
                }
            }
        }
        auto *node = MAKE(ExportDeclaration);
        node->exportLoc = LOC(1);
        node->variableStatementOrDeclaration = declaration;
        node->exportDefault = true;
        RESULT = node;
    };
    // The markers: a statement start turns "{" into a block and function,
    // class, let and const into declarations; after export default only the
    // declarations are forced.
    auto lookahead = [&](bool statement) {
        // peekToken reads the next token if none is there yet, without consuming it. A marker goes
        // in front of that token, which then follows unchanged; when no condition holds nothing is
        // queued and the token simply stays the lookahead.
        const int next = peekToken();
        if (next == LeftBrace) {
            if (statement)
                requeueToken(ForceBlock);
        } else if (next == Function || next == FunctionStar || next == Class
                   || (statement && (next == Let || next == Const))) {
            // A function or class at this point could also open an expression; the marker makes
            // the tables take the declaration.
            requeueToken(ForceDeclaration);
        }
    };

    switch (Production(rule)) {
    case Accept_Start_EndOfFile:
        break;
    case Start_StartUiProgram_UiProgram:
    case Start_StartUiObjectMember_AnnotatedUiObjectMember:
    case Start_StartStatement_Statement:
    case Start_StartExpression_ExpressionNoIn:
    case Start_StartScript_Script:
    case Start_StartModule_Module:
        // Symbol 1 is the start token parse() put in the queue and 2 the tree of that entry point.
        // For an empty script that tree is null, and so is the root.
        RESULT = VALUE(2).node;
        m_root = RESULT;
        break;

    // Declarative documents

    case UiProgram_UiHeaderItemsOpt_UiRootMember: {
        auto *node = MAKE(UiProgram);
        node->headers = NODE(UiHeaderItemList, 1);
        // The headers were finished by their own production, while the root member is still a
        // one-node ring.
        node->members = NODE(UiObjectMemberList, 2)->finish();
        RESULT = node;
        break;
    }
    case UiHeaderItemsOpt_UiHeaderItemList:
        // Finishing happens once, where the list can grow no further. Until then the list
        // productions below keep it as a ring.
        RESULT = NODE(UiHeaderItemList, 1)->finish();
        break;
    case Empty_Nothing:
        RESULT = nullptr;
        break;
    case UiHeaderItemList_UiPragma:
    case UiHeaderItemList_UiImport: {
        auto *node = MAKE(UiHeaderItemList);
        node->headerItem = VALUE(1).node;
        RESULT = newList(node);
        break;
    }
    case UiHeaderItemList_UiHeaderItemList_UiPragma:
    case UiHeaderItemList_UiHeaderItemList_UiImport: {
        auto *node = MAKE(UiHeaderItemList);
        node->headerItem = VALUE(2).node;
        // Symbol 1 is the list so far, held by its last node, so headers keep their order in the
        // text and no append has to walk the list.
        RESULT = appendList(NODE(UiHeaderItemList, 1), newList(node));
        break;
    }
    case UiPragma_Pragma_UiPragmaName_Semicolon: {
        auto *node = MAKE(UiPragma);
        // UiPragmaName has no action of its own, so slot 2 still has the identifier's spelling.
        node->name = SPELL(2);
        node->pragmaLoc = LOC(1);
        node->semicolonLoc = LOC(3);
        RESULT = node;
        break;
    }
    case UiImportHead_Import_UiImportTarget: {
        AST::Node *target = VALUE(2).node;
        auto *node = MAKE(UiImport);
        node->importLoc = LOC(1);
        node->fileNameLoc = LOC(2);
        // The target was parsed as a member expression, which admits far more than the two forms
        // allowed here: a string or a dotted name. A finished import has either fileName or
        // importUri set, not both.
        if (target->kind == AST::Kind_StringLiteral) {
            node->fileName = static_cast<AST::StringLiteral *>(target)->value;
        } else {
            // import a[0] gets through the grammar and is refused here, because a subscript is no
            // part of a dotted name.
            node->importUri = toQualifiedId(NODE(ExpressionNode, 2));
            if (!node->importUri) {
                RESULT = nullptr;
                reportError(LOC(1), "Expected a qualified name id or a string literal");
                return false;
            }
        }
        RESULT = node;
        break;
    }
    case UiImport_UiImportHead_Semicolon:
        // The four endings of an import differ only in where the version, the as and the semicolon
        // stand; 0 leaves a part out.
        importModifier(0, 0, 2);
        break;
    case UiImport_UiImportHead_UiVersionSpecifier_Semicolon:
        importModifier(2, 0, 3);
        break;
    case UiImport_UiImportHead_UiVersionSpecifier_As_UiIdentifier_Semicolon:
        importModifier(2, 3, 5);
        break;
    case UiImport_UiImportHead_As_UiIdentifier_Semicolon:
        importModifier(0, 2, 4);
        break;
    case UiVersionSpecifier_VersionNumber_Dot_VersionNumber: {
        auto *node = MAKE(UiVersionSpecifier);
        node->majorVersion = int(VALUE(1).number);
        node->minorVersion = int(VALUE(3).number);
        node->majorLoc = LOC(1);
        node->minorLoc = LOC(3);
        RESULT = node;
        break;
    }
    case UiVersionSpecifier_VersionNumber: {
        auto *node = MAKE(UiVersionSpecifier);
        // With the major number alone, as in import X 2, the minor part is left in the node's
        // initial state.
        node->majorVersion = int(VALUE(1).number);
        node->majorLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UiRootMember_UiRootObject: {
        // The single root object is kept in a list of its own, so the members of a document have
        // the same type as the members of an object.
        auto *node = MAKE(UiObjectMemberList);
        node->member = NODE(UiObjectMember, 1);
        RESULT = newList(node);
        break;
    }
    case UiRootObject_UiAnnotationList_UiObjectDefinition:
    case AnnotatedUiObjectMember_UiAnnotationList_UiObjectMember:
        // The member node exists already; the annotations written before it are attached
        // afterwards, and the member itself is passed up.
        NODE(UiObjectMember, 2)->annotations = NODE(UiAnnotationList, 1)->finish();
        RESULT = VALUE(2).node;
        break;
    case UiAnnotation_At_UiAnnotationBody:
        RESULT = VALUE(2).node;
        break;
    case UiAnnotationBody_UiAnnotationName_UiObjectInitializer: {
        // The annotation's name was built as a chain of member expressions by the two
        // UiAnnotationName productions, so that toQualifiedId can serve it too.
        AST::UiQualifiedId *ids = toQualifiedId(NODE(ExpressionNode, 1));
        if (!ids) {
            RESULT = nullptr;
            reportError(LOC(1), "Expected a qualified name id");
            return false;
        }
        auto *node = MAKE(UiAnnotation);
        node->qualifiedTypeNameId = ids;
        node->initializer = NODE(UiObjectInitializer, 2);
        RESULT = node;
        break;
    }
    case UiAnnotationName_Identifier: {
        auto *node = MAKE(IdentifierExpression);
        node->name = SPELL(1);
        node->identifierLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UiAnnotationName_UiAnnotationName_Dot_Identifier:
    case MemberExpression_MemberExpression_Dot_IdentifierName:
    case MemberExpression_SuperKeyword_Dot_IdentifierName:
    case CallExpression_CallExpression_Dot_IdentifierName: {
        // Four productions share this shape of base, dot and name. When the base is super, symbol
        // 1 holds the SuperLiteral node.
        auto *node = MAKE(FieldMemberExpression);
        node->base = NODE(ExpressionNode, 1);
        node->name = SPELL(3);
        node->dotLoc = LOC(2);
        node->identifierLoc = LOC(3);
        RESULT = node;
        break;
    }
    case UiAnnotationList_UiAnnotation: {
        auto *node = MAKE(UiAnnotationList);
        node->annotation = NODE(UiAnnotation, 1);
        RESULT = newList(node);
        break;
    }
    case UiAnnotationList_UiAnnotationList_UiAnnotation: {
        auto *node = MAKE(UiAnnotationList);
        node->annotation = NODE(UiAnnotation, 2);
        RESULT = appendList(NODE(UiAnnotationList, 1), newList(node));
        break;
    }
    case UiObjectDefinition_UiQualifiedId_UiObjectInitializer: {
        auto *node = MAKE(UiObjectDefinition);
        node->qualifiedTypeNameId = NODE(UiQualifiedId, 1);
        node->initializer = NODE(UiObjectInitializer, 2);
        RESULT = node;
        break;
    }
    case UiObjectInitializer_LeftBrace_RightBrace: {
        auto *node = MAKE(UiObjectInitializer);
        node->lbraceLoc = LOC(1);
        node->rbraceLoc = LOC(2);
        RESULT = node;
        break;
    }
    case UiObjectInitializer_LeftBrace_UiObjectMemberList_RightBrace: {
        auto *node = MAKE(UiObjectInitializer);
        node->lbraceLoc = LOC(1);
        node->members = NODE(UiObjectMemberList, 2)->finish();
        node->rbraceLoc = LOC(3);
        RESULT = node;
        break;
    }
    case UiObjectMemberList_AnnotatedUiObjectMember: {
        auto *node = MAKE(UiObjectMemberList);
        node->member = NODE(UiObjectMember, 1);
        RESULT = newList(node);
        break;
    }
    case UiObjectMemberList_UiObjectMemberList_AnnotatedUiObjectMember: {
        auto *node = MAKE(UiObjectMemberList);
        node->member = NODE(UiObjectMember, 2);
        RESULT = appendList(NODE(UiObjectMemberList, 1), newList(node));
        break;
    }
    case UiArrayMemberList_UiObjectDefinition: {
        // An array binding such as states: [A {}, B {}] takes object definitions only; an array of
        // plain expressions goes through the script-statement production instead.
        auto *node = MAKE(UiArrayMemberList);
        node->member = NODE(UiObjectMember, 1);
        RESULT = newList(node);
        break;
    }
    case UiArrayMemberList_UiArrayMemberList_Comma_UiObjectDefinition: {
        auto *node = MAKE(UiArrayMemberList);
        node->member = NODE(UiObjectMember, 3);
        // The comma is stored in the entry behind it, so the first entry has none.
        node->commaLoc = LOC(2);
        RESULT = appendList(NODE(UiArrayMemberList, 1), newList(node));
        break;
    }
    case UiQualifiedId_MemberExpression: {
        AST::Node *expression = VALUE(1).node;
        // A subscript on the name, as in T[x] {}, is dropped with a warning and the part before it
        // is used. Only one subscript is removed: T[x][y] still fails in toQualifiedId.
        if (expression->kind == AST::Kind_ArrayMemberExpression) {
            auto *member = static_cast<AST::ArrayMemberExpression *>(expression);
            reportWarning(member->lbracketLoc, "Ignored annotation");
            expression = member->base;
        }
        AST::UiQualifiedId *ids = toQualifiedId(static_cast<AST::ExpressionNode *>(expression));
        if (!ids) {
            RESULT = nullptr;
            reportError(LOC(1), "Expected a qualified name id");
            return false;
        }
        RESULT = ids;
        break;
    }
    case UiObjectMember_UiQualifiedId_Colon_StatementLookahead_LeftBracket_UiArrayMemberList_RightBracket: {
        // Symbol 3 is the empty StatementLookahead and carries no value; the bracket is therefore
        // at 4 and the members at 5.
        auto *node = MAKE(UiArrayBinding);
        node->qualifiedId = NODE(UiQualifiedId, 1);
        node->colonLoc = LOC(2);
        node->lbracketLoc = LOC(4);
        node->members = NODE(UiArrayMemberList, 5)->finish();
        node->rbracketLoc = LOC(6);
        RESULT = node;
        break;
    }
    case UiObjectMember_UiQualifiedId_Colon_StatementLookahead_UiQualifiedId_UiObjectInitializer: {
        // In "property: Type {}" qualifiedId is the property and qualifiedTypeNameId the type,
        // with the lookahead production at 3 between them.
        auto *node = MAKE(UiObjectBinding);
        node->qualifiedId = NODE(UiQualifiedId, 1);
        node->colonLoc = LOC(2);
        node->qualifiedTypeNameId = NODE(UiQualifiedId, 4);
        node->initializer = NODE(UiObjectInitializer, 5);
        RESULT = node;
        break;
    }
    case UiObjectMember_UiQualifiedId_On_UiQualifiedId_UiObjectInitializer: {
        // "Type on property {}" has the order reversed: the type comes first and the property
        // third. colonLoc takes the place of the word on, and hasOnToken tells the two forms
        // apart.
        auto *node = MAKE(UiObjectBinding);
        node->qualifiedTypeNameId = NODE(UiQualifiedId, 1);
        node->colonLoc = LOC(2);
        node->qualifiedId = NODE(UiQualifiedId, 3);
        node->initializer = NODE(UiObjectInitializer, 4);
        node->hasOnToken = true;
        RESULT = node;
        break;
    }
    case UiObjectMember_UiQualifiedId_Colon_UiScriptStatement: {
        auto *node = MAKE(UiScriptBinding);
        node->qualifiedId = NODE(UiQualifiedId, 1);
        node->colonLoc = LOC(2);
        // A binding that is neither an object nor an array of objects ends up as a statement, be
        // it the expression 1 + 2, a block or an if.
        node->statement = static_cast<AST::Statement *>(VALUE(3).node);
        RESULT = node;
        break;
    }
    case UiScriptStatement_StatementLookahead_ForceDeclaration_ExpressionStatement:
    case UiScriptStatement_StatementLookahead_ForceBlock_Block:
    case UiScriptStatement_StatementLookahead_ForceBlock_UiObjectLiteralStatement:
    case Statement_StatementLookahead_ForceBlock_BlockStatement:
        // The marker put in by StatementLookahead is symbol 2, so the statement moves to 3; in the
        // group below, without a marker, it is at 2.
        RESULT = VALUE(3).node;
        break;
    case UiScriptStatement_StatementLookahead_EmptyStatement:
    case UiScriptStatement_StatementLookahead_ExpressionStatement:
    case UiScriptStatement_StatementLookahead_IfStatement:
    case UiScriptStatement_StatementLookahead_WithStatement:
    case UiScriptStatement_StatementLookahead_SwitchStatement:
    case UiScriptStatement_StatementLookahead_TryStatement:
    case Statement_StatementLookahead_VariableStatement:
    case Statement_StatementLookahead_EmptyStatement:
    case Statement_StatementLookahead_ExpressionStatement:
    case Statement_StatementLookahead_IfStatement:
    case Statement_StatementLookahead_BreakableStatement:
    case Statement_StatementLookahead_ContinueStatement:
    case Statement_StatementLookahead_BreakStatement:
    case Statement_StatementLookahead_ReturnStatement:
    case Statement_StatementLookahead_WithStatement:
    case Statement_StatementLookahead_LabelledStatement:
    case Statement_StatementLookahead_ThrowStatement:
    case Statement_StatementLookahead_TryStatement:
    case Statement_StatementLookahead_DebuggerStatement:
        RESULT = VALUE(2).node;
        break;
    case UiObjectLiteralStatement_LeftBrace_StatementLookahead_UiObjectLiteralPropertyList_RightBrace_Semicolon:
    case UiObjectLiteralStatement_LeftBrace_StatementLookahead_UiObjectLiteralPropertyList_Comma_RightBrace_Semicolon: {
        // A brace after a colon can open an object literal as well as a block. Here { "a": 1 }
        // becomes an expression statement around an ObjectPattern, although StatementLookahead had
        // announced a block. Only string and number keys are allowed, as a name followed by a
        // colon would be a label.
        const bool comma = rule == UiObjectLiteralStatement_LeftBrace_StatementLookahead_UiObjectLiteralPropertyList_Comma_RightBrace_Semicolon;
        auto *pattern = MAKE(ObjectPattern);
        pattern->properties = NODE(PatternPropertyList, 3)->finish();
        pattern->lbraceLoc = LOC(1);
        // A trailing comma shifts the closing brace from 4 to 5 and the semicolon from 5 to 6.
        pattern->rbraceLoc = LOC(comma ? 5 : 4);
        auto *statement = MAKE(ExpressionStatement);
        statement->expression = pattern;
        statement->semicolonLoc = LOC(comma ? 6 : 5);
        RESULT = statement;
        break;
    }
    case UiObjectLiteralPropertyList_UiObjectLiteralProperty:
    case PropertyDefinitionList_PropertyDefinition:
    case BindingPropertyList_BindingProperty: {
        auto *node = MAKE(PatternPropertyList);
        node->property = NODE(PatternProperty, 1);
        RESULT = newList(node);
        break;
    }
    case UiObjectLiteralPropertyList_UiObjectLiteralPropertyList_Comma_UiObjectLiteralProperty:
    case PropertyDefinitionList_PropertyDefinitionList_Comma_PropertyDefinition:
    case BindingPropertyList_BindingPropertyList_Comma_BindingProperty: {
        auto *node = MAKE(PatternPropertyList);
        node->property = NODE(PatternProperty, 3);
        RESULT = appendList(NODE(PatternPropertyList, 1), newList(node));
        break;
    }
    case UiObjectLiteralProperty_UiObjectLiteralPropertyName_Colon_AssignmentExpression:
    case PropertyDefinition_PropertyName_Colon_AssignmentExpression: {
        auto *name = NODE(PropertyName, 1);
        auto *node = MAKE(PatternProperty);
        node->name = name;
        node->initializer = NODE(ExpressionNode, 3);
        node->colonLoc = LOC(2);
        node->type = Literal;
        // { k: class {} } names the class k. The key's text is stored through the context, so that
        // the name lives as long as the tree; a computed key has no text known to the parser and
        // leaves the class unnamed.
        if (AST::ClassExpression *klass = AST::Node::anonymousClass(node->initializer)) {
            if (name->kind != AST::Kind_ComputedPropertyName)
                klass->name = m_context->newStringRef(name->nameText());
        }
        RESULT = node;
        break;
    }
    case UiObjectLiteralPropertyName_StringLiteral:
    case LiteralPropertyName_StringLiteral: {
        auto *node = MAKE(StringLiteralPropertyName);
        node->id = SPELL(1);
        node->propertyNameLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UiObjectLiteralPropertyName_NumericLiteral:
    case LiteralPropertyName_NumericLiteral: {
        auto *node = MAKE(NumericLiteralPropertyName);
        node->id = VALUE(1).number;
        node->propertyNameLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UiObjectMember_Signal_Identifier_LeftParen_UiParameterListOpt_RightParen_Semicolon: {
        auto *node = MAKE(UiPublicMember);
        // A signal is a public member with memberKind 0. It has no type, so typeLoc is set to the
        // name's location.
        node->memberKind = 0;
        node->name = SPELL(2);
        node->parameters = NODE(UiParameterList, 4);
        node->propertyLoc = LOC(1);
        node->typeLoc = LOC(2);
        node->identifierLoc = LOC(2);
        node->semicolonLoc = LOC(6);
        RESULT = node;
        break;
    }
    case UiObjectMember_Signal_Identifier_Semicolon: {
        auto *node = MAKE(UiPublicMember);
        node->memberKind = 0;
        node->name = SPELL(2);
        node->propertyLoc = LOC(1);
        node->typeLoc = LOC(2);
        node->identifierLoc = LOC(2);
        node->semicolonLoc = LOC(3);
        RESULT = node;
        break;
    }
    case UiParameterListOpt_Nothing:
        RESULT = nullptr;
        break;
    case UiParameterListOpt_UiParameterList:
        RESULT = NODE(UiParameterList, 1)->finish();
        break;
    case UiParameterList_UiIdentifier_Colon_UiPropertyType:
        // The four parameter productions differ only in positions: the arguments are the name, the
        // type and the colon, with 0 for no colon.
        RESULT = parameter(1, 3, 2);
        break;
    case UiParameterList_UiPropertyType_UiIdentifier:
        RESULT = parameter(2, 1, 0);
        break;
    case UiParameterList_UiParameterList_Comma_UiIdentifier_Colon_UiPropertyType: {
        AST::UiParameterList *node = parameter(3, 5, 4);
        node->commaLoc = LOC(2);
        RESULT = appendList(NODE(UiParameterList, 1), node);
        break;
    }
    case UiParameterList_UiParameterList_Comma_UiPropertyType_UiIdentifier: {
        AST::UiParameterList *node = parameter(4, 3, 0);
        node->commaLoc = LOC(2);
        RESULT = appendList(NODE(UiParameterList, 1), node);
        break;
    }
    case UiPropertyType_Var:
    case UiPropertyType_ReservedWord:
    case UiPropertyType_Identifier:
        // Types are collected as a ring of name parts, unlike UiQualifiedId, which comes finished
        // from toQualifiedId. A production that stores a UiPropertyType in a member or parameter
        // therefore has to finish it.
        RESULT = newList(qualifiedId(SPELL(1), LOC(1)));
        break;
    case UiPropertyType_UiPropertyType_Dot_Identifier:
        RESULT = appendList(NODE(UiQualifiedId, 1), newList(qualifiedId(SPELL(3), LOC(3))));
        break;
    case UiListPropertyDeclaration_Property_Identifier_Less_UiPropertyType_Greater_UiIdentifier_Semicolon: {
        auto *node = publicProperty();
        // In property list<Item> items, the word before the < is the type modifier and the name
        // inside the brackets the member type.
        node->typeModifier = SPELL(2);
        node->memberType = NODE(UiQualifiedId, 4)->finish();
        node->name = SPELL(6);
        node->typeModifierLoc = LOC(2);
        node->typeLoc = LOC(4);
        node->identifierLoc = LOC(6);
        node->semicolonLoc = LOC(7);
        RESULT = node;
        break;
    }
    case UiPropertyDeclaration_Property_UiPropertyType_UiIdentifier_Semicolon: {
        auto *node = publicProperty();
        node->memberType = NODE(UiQualifiedId, 2)->finish();
        node->name = SPELL(3);
        node->typeLoc = LOC(2);
        node->identifierLoc = LOC(3);
        node->semicolonLoc = LOC(4);
        RESULT = node;
        break;
    }
    case UiPropertyScriptBinding_Property_UiPropertyType_UiIdentifier_Colon_UiScriptStatement_SemicolonOpt: {
        auto *node = publicProperty();
        node->memberType = NODE(UiQualifiedId, 2)->finish();
        node->name = SPELL(3);
        // The value is kept as a statement, since a property's initial value may be a block or an
        // if as well as an expression. The optional semicolon at 6 is not recorded.
        node->statement = static_cast<AST::Statement *>(VALUE(5).node);
        node->typeLoc = LOC(2);
        node->identifierLoc = LOC(3);
        node->colonLoc = LOC(4);
        RESULT = node;
        break;
    }
    case UiListPropertyArrayBinding_Property_Identifier_Less_UiPropertyType_Greater_UiIdentifier_Colon_LeftBracket_UiArrayMemberList_RightBracket_Semicolon: {
        auto *node = publicProperty();
        node->typeModifier = SPELL(2);
        node->memberType = NODE(UiQualifiedId, 4)->finish();
        node->name = SPELL(6);
        node->typeModifierLoc = LOC(2);
        node->typeLoc = LOC(4);
        node->identifierLoc = LOC(6);
        // The declaration part is closed at the colon; what comes after it is described by the
        // binding.
        node->semicolonLoc = LOC(7);
        // The value goes into a UiArrayBinding of its own that repeats the property's name, so it
        // has the shape of a separate binding items: [A {}, B {}].
        auto *binding = MAKE(UiArrayBinding);
        binding->qualifiedId = qualifiedId(SPELL(6), LOC(6));
        binding->colonLoc = LOC(7);
        binding->lbracketLoc = LOC(8);
        binding->members = NODE(UiArrayMemberList, 9)->finish();
        binding->rbracketLoc = LOC(10);
        node->binding = binding;
        RESULT = node;
        break;
    }
    case UiPropertyObjectBinding_Property_UiPropertyType_UiIdentifier_Colon_StatementLookahead_UiQualifiedId_UiObjectInitializer_Semicolon: {
        auto *node = publicProperty();
        node->memberType = NODE(UiQualifiedId, 2)->finish();
        node->name = SPELL(3);
        node->typeLoc = LOC(2);
        node->identifierLoc = LOC(3);
        node->semicolonLoc = LOC(4);
        // Built the same way as the array form above, with the type name at 6 because the empty
        // StatementLookahead takes 5.
        auto *binding = MAKE(UiObjectBinding);
        binding->qualifiedId = qualifiedId(SPELL(3), LOC(3));
        binding->qualifiedTypeNameId = NODE(UiQualifiedId, 6);
        binding->initializer = NODE(UiObjectInitializer, 7);
        binding->colonLoc = LOC(4);
        node->binding = binding;
        RESULT = node;
        break;
    }
    case UiObjectMember_Readonly_UiListPropertyDeclaration:
    case UiObjectMember_Readonly_UiPropertyScriptBinding:
    case UiObjectMember_Readonly_UiListPropertyArrayBinding:
    case UiObjectMember_Readonly_UiPropertyObjectBinding: {
        // The member was built by its own production as if the modifier were absent; the flag and
        // its location are added here. A plain property without a value is not among the four
        // forms that can be readonly.
        auto *node = NODE(UiPublicMember, 2);
        node->isReadonly = true;
        node->readonlyLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UiObjectMember_Default_UiPropertyDeclaration:
    case UiObjectMember_Default_UiListPropertyDeclaration:
    case UiObjectMember_Default_UiPropertyScriptBinding: {
        auto *node = NODE(UiPublicMember, 2);
        node->isDefault = true;
        node->defaultLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UiObjectMember_Required_UiPropertyDeclaration: {
        auto *node = NODE(UiPublicMember, 2);
        node->isRequired = true;
        node->requiredLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UiObjectMember_Default_Required_UiPropertyDeclaration: {
        // default and required may come in either order; both orders set the same flags, and only
        // the positions of the two locations are swapped.
        auto *node = NODE(UiPublicMember, 3);
        node->isDefault = true;
        node->isRequired = true;
        node->defaultLoc = LOC(1);
        node->requiredLoc = LOC(2);
        RESULT = node;
        break;
    }
    case UiObjectMember_Required_Default_UiPropertyDeclaration: {
        auto *node = NODE(UiPublicMember, 3);
        node->isDefault = true;
        node->isRequired = true;
        node->requiredLoc = LOC(1);
        node->defaultLoc = LOC(2);
        RESULT = node;
        break;
    }
    case UiRequiredDeclaration_Required_UiIdentifier_Semicolon: {
        // required x; without a type makes a UiRequired node instead of a public member, since
        // there is only a name to keep.
        auto *node = MAKE(UiRequired);
        node->name = SPELL(2);
        node->requiredLoc = LOC(1);
        node->semicolonLoc = LOC(3);
        RESULT = node;
        break;
    }
    case UiObjectMember_GeneratorDeclaration:
    case UiObjectMember_UiFunctionDeclaration:
    case UiObjectMember_VariableStatement: {
        // Script declarations inside an object are wrapped so that they can stand in the member
        // list, whose entries are UiObjectMember nodes.
        auto *node = MAKE(UiSourceElement);
        node->sourceElement = VALUE(1).node;
        RESULT = node;
        break;
    }
    case UiFunctionDeclaration_FunctionKeyword_BindingIdentifier_LeftParen_FormalParameters_RightParen_TypeAnnotationOpt_FunctionLBrace_FunctionBody_FunctionRBrace:
        // The result is not tested because with checked false the lambda has no failing path.
        function(MAKE(FunctionDeclaration), 2, 3, false);
        break;
    case UiObjectMember_Enum_Identifier_LeftBrace_UiEnumMemberList_RightBrace: {
        auto *node = MAKE(UiEnumDeclaration);
        node->name = SPELL(2);
        node->members = NODE(UiEnumMemberList, 4)->finish();
        node->enumLoc = LOC(1);
        node->rbraceLoc = LOC(5);
        RESULT = node;
        break;
    }
    case UiEnumMemberList_Identifier:
        RESULT = enumMember(1, 0);
        break;
    case UiEnumMemberList_Identifier_Assign_NumericLiteral:
        RESULT = enumMember(1, 3);
        break;
    case UiEnumMemberList_UiEnumMemberList_Comma_Identifier: {
        auto *last = NODE(UiEnumMemberList, 1);
        AST::UiEnumMemberList *node = enumMember(3, 0);
        // A member without a value continues from the one before it, which is the last node of the
        // ring: enum E { A = 4, B, C } gives B 5 and C 6.
        node->value = last->value + 1;
        RESULT = appendList(last, node);
        break;
    }
    case UiEnumMemberList_UiEnumMemberList_Comma_Identifier_Assign_NumericLiteral:
        RESULT = appendList(NODE(UiEnumMemberList, 1), enumMember(3, 5));
        break;
    case UiObjectMember_Component_Identifier_Colon_UiObjectDefinition: {
        // Only a warning: component button: Item {} still yields its node, and the parse can still
        // return true.
        if (!isUpperCaseStart(SPELL(2)))
            reportWarning(LOC(2), "Type name must be upper case");
        auto *node = MAKE(UiInlineComponent);
        node->name = SPELL(2);
        node->component = NODE(UiObjectDefinition, 4);
        node->componentLoc = LOC(1);
        RESULT = node;
        break;
    }
    case StatementLookahead_Nothing:
        // This empty production is reduced where a statement may begin. It leaves slot 1
        // untouched, so no action may read the value of a StatementLookahead symbol.
        lookahead(true);
        break;
    case Type_UiQualifiedId_Less_TypeArgumentList_Greater: {
        auto *node = MAKE(Type);
        node->typeId = NODE(UiQualifiedId, 1);
        node->typeArguments = NODE(TypeArgumentList, 3)->finish();
        RESULT = node;
        break;
    }
    case Type_UiQualifiedId: {
        auto *node = MAKE(Type);
        node->typeId = NODE(UiQualifiedId, 1);
        RESULT = node;
        break;
    }
    case Type_ReservedWord: {
        auto *node = MAKE(Type);
        // A reserved word cannot come through UiQualifiedId, which is made from a member
        // expression, so its one-part name is built here.
        node->typeId = qualifiedId(SPELL(1), LOC(1));
        RESULT = node;
        break;
    }
    case TypeArgumentList_Type: {
        // A ring like every other list, so that finishing it keeps a single
        // type argument.
        auto *node = MAKE(TypeArgumentList);
        node->typeId = NODE(Type, 1);
        RESULT = newList(node);
        break;
    }
    case TypeArgumentList_TypeArgumentList_Comma_Type: {
        auto *node = MAKE(TypeArgumentList);
        node->typeId = NODE(Type, 3);
        RESULT = appendList(NODE(TypeArgumentList, 1), newList(node));
        break;
    }
    case TypeAnnotation_Colon_Type: {
        auto *node = MAKE(TypeAnnotation);
        node->type = NODE(Type, 2);
        node->colonLoc = LOC(1);
        RESULT = node;
        break;
    }

    // Expressions and patterns

    case PrimaryExpression_This: {
        auto *node = MAKE(ThisExpression);
        node->thisLoc = LOC(1);
        RESULT = node;
        break;
    }
    case PrimaryExpression_IdentifierReference: {
        auto *node = MAKE(IdentifierExpression);
        node->name = SPELL(1);
        node->identifierLoc = LOC(1);
        RESULT = node;
        break;
    }
    case PrimaryExpression_CoverParenthesizedExpressionAndArrowParameterList:
        // Parentheses are parsed the same way for a grouped expression and for arrow parameters.
        // Ending up here means no => followed, and then only kind 1, an expression in parentheses,
        // is valid; (), (...r) and (a, ) are refused at the place the cover production noted. For
        // kind 1 the NestedExpression in slot 1 is passed on.
        if (m_coverKind != 1) {
            reportError(m_coverErrorLocation, "Expected token ')'.");
            return false;
        }
        break;
    case Literal_Null: {
        auto *node = MAKE(NullExpression);
        node->nullLoc = LOC(1);
        RESULT = node;
        break;
    }
    case Literal_True: {
        auto *node = MAKE(TrueLiteral);
        node->trueLoc = LOC(1);
        RESULT = node;
        break;
    }
    case Literal_False: {
        auto *node = MAKE(FalseLiteral);
        node->falseLoc = LOC(1);
        RESULT = node;
        break;
    }
    case Literal_NumericLiteral: {
        auto *node = MAKE(NumericLiteral);
        // The shift stored the lexer's value as a double in the union; it is read back through the
        // same member.
        node->value = VALUE(1).number;
        node->literalLoc = LOC(1);
        RESULT = node;
        break;
    }
    case Literal_StringLiteral:
    case Literal_MultilineStringLiteral: {
        auto *node = MAKE(StringLiteral);
        node->value = SPELL(1);
        node->literalLoc = LOC(1);
        RESULT = node;
        break;
    }
    case RegularExpressionLiteral_Divide:
    case RegularExpressionLiteral_DivideAssign: {
        // The lexer reads / as a division; only here, where an operand is due, does the parser
        // know that a regular expression begins. /= can begin one as well, as in /=x/, and the
        // prefix tells the scan that the = has been consumed.
        const bool equal = rule == RegularExpressionLiteral_DivideAssign;
        // The scan goes on from the lexer's present position, so no token past the slash may have
        // been read before this reduction.
        if (!lexer->scanRegExp(equal ? Lexer::EqualPrefix : Lexer::NoPrefix)) {
            // A failed scan names an open comment or string if there is one, otherwise the lexer's
            // own message is used; either way an error is on record.
            if (!reportUnclosedText())
                reportError(lexer->tokenLocation(), lexer->errorMessage());
            return false;
        }
        // The slot covers only the / or /= that was shifted; the length is extended over the whole
        // literal.
        LOC(1).length = std::uint32_t(lexer->tokenLength());
        // The next read copies m_lookaheadLocation to m_previousLocation, so this makes an
        // inserted semicolon land behind the literal instead of behind its first character.
        m_lookaheadLocation = LOC(1);
        auto *node = MAKE(RegExpLiteral);
        node->pattern = m_context->newStringRef(lexer->tokenText());
        node->flags = lexer->regExpFlags();
        node->literalLoc = LOC(1);
        RESULT = node;
        break;
    }
    case TemplateLiteral_NoSubstitutionTemplate:
    case TemplateSpans_TemplateTail: {
        // A template without substitutions and the last piece of one look alike: text only, no
        // expression and no next piece.
        auto *node = MAKE(TemplateLiteral);
        node->value = SPELL(1);
        node->rawValue = RAW(1);
        node->literalLoc = LOC(1);
        RESULT = node;
        break;
    }
    case TemplateLiteral_TemplateHead_ExpressionNoIn_TemplateSpans:
    case TemplateSpans_TemplateMiddle_ExpressionNoIn_TemplateSpans: {
        // Pieces are chained by right recursion: the spans behind this piece are complete and
        // become its next. With the texts a, b, c and the expressions x, y between them, a holds
        // x, then b holds y, then c ends the chain.
        auto *node = MAKE(TemplateLiteral);
        node->value = SPELL(1);
        node->rawValue = RAW(1);
        node->expression = NODE(ExpressionNode, 2);
        node->next = NODE(TemplateLiteral, 3);
        node->literalLoc = LOC(1);
        RESULT = node;
        break;
    }
    case ArrayLiteral_LeftBracket_ElisionOpt_RightBracket: {
        auto *node = MAKE(ArrayPattern);
        // [,,] has holes and no elements: they hang on a single entry with a null element. A plain
        // [] makes no entry at all.
        if (auto *elision = NODE(Elision, 2)) {
            AST::PatternElementList *list = elementListItem(elision, nullptr);
            node->elements = list->finish();
        }
        node->lbracketLoc = LOC(1);
        node->rbracketLoc = LOC(3);
        RESULT = node;
        break;
    }
    case ArrayLiteral_LeftBracket_ElementList_RightBracket: {
        auto *node = MAKE(ArrayPattern);
        node->elements = NODE(PatternElementList, 2)->finish();
        node->lbracketLoc = LOC(1);
        node->rbracketLoc = LOC(3);
        RESULT = node;
        break;
    }
    case ArrayLiteral_LeftBracket_ElementList_Comma_ElisionOpt_RightBracket: {
        AST::PatternElementList *list = NODE(PatternElementList, 2);
        // A single trailing comma adds nothing, as ElisionOpt is null then; [1,,] adds an entry
        // that holds the extra hole.
        if (auto *elision = NODE(Elision, 4))
            list = appendList(list, elementListItem(elision, nullptr));
        auto *node = MAKE(ArrayPattern);
        node->elements = list->finish();
        node->lbracketLoc = LOC(1);
        node->commaLoc = LOC(3);
        node->rbracketLoc = LOC(5);
        RESULT = node;
        break;
    }
    case ElementList_AssignmentExpression:
        RESULT = elementListItem(nullptr, literalElement(NODE(ExpressionNode, 1)));
        break;
    case ElementList_Elision_AssignmentExpression:
        // Elision comes here as a raw ring and has to be finished, whereas the ElisionOpt used by
        // the other forms was finished by its own production. Finishing twice or not at all would
        // spoil the list.
        RESULT = elementListItem(NODE(Elision, 1)->finish(), literalElement(NODE(ExpressionNode, 2)));
        break;
    case ElementList_ElisionOpt_SpreadElement:
        RESULT = elementListItem(NODE(Elision, 1), NODE(PatternElement, 2));
        break;
    case ElementList_ElementList_Comma_ElisionOpt_AssignmentExpression:
        RESULT = appendList(NODE(PatternElementList, 1),
                            elementListItem(NODE(Elision, 3), literalElement(NODE(ExpressionNode, 4))));
        break;
    case ElementList_ElementList_Comma_ElisionOpt_SpreadElement:
        RESULT = appendList(NODE(PatternElementList, 1), elementListItem(NODE(Elision, 3), NODE(PatternElement, 4)));
        break;
    case Elision_Comma: {
        auto *node = MAKE(Elision);
        node->commaLoc = LOC(1);
        RESULT = newList(node);
        break;
    }
    case Elision_Elision_Comma: {
        auto *node = MAKE(Elision);
        node->commaLoc = LOC(2);
        RESULT = appendList(NODE(Elision, 1), newList(node));
        break;
    }
    case ElisionOpt_Elision:
        RESULT = NODE(Elision, 1)->finish();
        break;
    case SpreadElement_Ellipsis_AssignmentExpressionNoIn: {
        // A spread in a literal and a rest element in a pattern carry the same type,
        // SpreadElement; here the operand is an initializer, there a binding.
        auto *node = MAKE(PatternElement);
        node->initializer = NODE(ExpressionNode, 2);
        node->type = SpreadElement;
        RESULT = node;
        break;
    }
    case ObjectLiteral_LeftBrace_RightBrace: {
        // Object literals are built as ObjectPattern from the start, since an = behind the closing
        // brace may still turn one into an assignment target.
        auto *node = MAKE(ObjectPattern);
        node->lbraceLoc = LOC(1);
        node->rbraceLoc = LOC(2);
        RESULT = node;
        break;
    }
    case ObjectLiteral_LeftBrace_PropertyDefinitionList_RightBrace:
    case ObjectLiteral_LeftBrace_PropertyDefinitionList_Comma_RightBrace: {
        auto *node = MAKE(ObjectPattern);
        node->properties = NODE(PatternPropertyList, 2)->finish();
        node->lbraceLoc = LOC(1);
        node->rbraceLoc = LOC(rule == ObjectLiteral_LeftBrace_PropertyDefinitionList_RightBrace ? 3 : 4);
        RESULT = node;
        break;
    }
    case PropertyDefinition_IdentifierReference: {
        // The shorthand { a } stands for { a: a }: the same token supplies the key and the value,
        // and since there is no colon its location fills colonLoc too.
        auto *name = MAKE(IdentifierPropertyName);
        name->id = SPELL(1);
        name->propertyNameLoc = LOC(1);
        auto *value = MAKE(IdentifierExpression);
        value->name = SPELL(1);
        value->identifierLoc = LOC(1);
        auto *node = MAKE(PatternProperty);
        node->name = name;
        node->initializer = value;
        node->type = Literal;
        node->colonLoc = LOC(1);
        RESULT = node;
        break;
    }
    case CoverInitializedName_IdentifierReference_Initializer: {
        // { a = 1 } is valid only as a pattern with a default value, yet it must be accepted
        // before an = behind the brace can be seen. It is stored as if written { a: a = 1 }, with
        // an assignment to a as the value of key a.
        auto *name = MAKE(IdentifierPropertyName);
        name->id = SPELL(1);
        name->propertyNameLoc = LOC(1);
        auto *left = MAKE(IdentifierExpression);
        left->name = SPELL(1);
        left->identifierLoc = LOC(1);
        auto *assignment = MAKE(BinaryExpression);
        assignment->left = left;
        assignment->op = OpAssign;
        assignment->right = NODE(ExpressionNode, 2);
        auto *node = MAKE(PatternProperty);
        node->name = name;
        node->initializer = assignment;
        node->type = Literal;
        node->colonLoc = LOC(1);
        // As in a plain assignment, the default value takes the name: { f = function() {} } names
        // the function f.
        nameAfter(VALUE(2).node, SPELL(1));
        RESULT = node;
        break;
    }
    case LiteralPropertyName_IdentifierName: {
        auto *node = MAKE(IdentifierPropertyName);
        // Reserved words are allowed as keys, since IdentifierName includes them, and they pass
        // through with their spelling.
        node->id = SPELL(1);
        node->propertyNameLoc = LOC(1);
        RESULT = node;
        break;
    }
    case ComputedPropertyName_LeftBracket_AssignmentExpression_RightBracket: {
        auto *node = MAKE(ComputedPropertyName);
        node->expression = NODE(ExpressionNode, 2);
        node->propertyNameLoc = LOC(1);
        RESULT = node;
        break;
    }
    case Initializer_Assign_AssignmentExpression:
    case InitializerNoIn_Assign_AssignmentExpressionNoIn:
        RESULT = VALUE(2).node;
        break;
    case MethodDefinition_PropertyName_LeftParen_UniqueFormalParameters_RightParen_TypeAnnotationOpt_FunctionLBrace_FunctionBody_FunctionRBrace:
        // The arguments are the positions of the name, the parenthesis and the formals. A
        // generator method starts with the star, and getter and setter with their keyword, which
        // moves the rest up by one; the getter passes 0 as it has no formals.
        if (!method(1, 2, 3, Method, false))
            return false;
        break;
    case MethodDefinition_Star_PropertyName_GeneratorLParen_UniqueFormalParameters_RightParen_TypeAnnotationOpt_FunctionLBrace_GeneratorBody_GeneratorRBrace:
        if (!method(2, 3, 4, Method, true))
            return false;
        break;
    case MethodDefinition_Get_PropertyName_LeftParen_RightParen_TypeAnnotationOpt_FunctionLBrace_FunctionBody_FunctionRBrace:
        if (!method(2, 3, 0, Getter, false))
            return false;
        break;
    case MethodDefinition_Set_PropertyName_LeftParen_PropertySetParameterList_RightParen_TypeAnnotationOpt_FunctionLBrace_FunctionBody_FunctionRBrace:
        if (!method(2, 3, 4, Setter, false))
            return false;
        break;
    case PropertySetParameterList_FormalParameter: {
        // A setter has exactly one parameter by the grammar, so the list is built and finished in
        // one step. FormalParameterList::finish also takes the context, unlike the finish of the
        // other lists here.
        auto *node = MAKE(FormalParameterList);
        node->element = NODE(PatternElement, 1);
        RESULT = newList(node)->finish(m_context);
        break;
    }
    case MemberExpression_MemberExpression_LeftBracket_Expression_RightBracket:
    case MemberExpression_SuperKeyword_LeftBracket_Expression_RightBracket:
    case CallExpression_CallExpression_LeftBracket_Expression_RightBracket: {
        // Symbol 3 is a full Expression, so a[b, c] has one subscript that holds a comma
        // expression.
        auto *node = MAKE(ArrayMemberExpression);
        node->base = NODE(ExpressionNode, 1);
        node->expression = NODE(ExpressionNode, 3);
        node->lbracketLoc = LOC(2);
        node->rbracketLoc = LOC(4);
        RESULT = node;
        break;
    }
    case MemberExpression_MemberExpression_TemplateLiteral:
    case CallExpression_CallExpression_TemplateLiteral: {
        auto *node = MAKE(TaggedTemplate);
        node->base = NODE(ExpressionNode, 1);
        node->templateLiteral = NODE(TemplateLiteral, 2);
        RESULT = node;
        break;
    }
    case MemberExpression_New_MemberExpression_LeftParen_ArgumentListOpt_RightParen: {
        // new X(1) with an argument list comes here; new X without one goes to NewExpression. For
        // empty parentheses arguments is null.
        auto *node = MAKE(NewMemberExpression);
        node->base = NODE(ExpressionNode, 2);
        node->arguments = NODE(ArgumentList, 4);
        node->newLoc = LOC(1);
        node->lparenLoc = LOC(3);
        node->rparenLoc = LOC(5);
        RESULT = node;
        break;
    }
    case SuperKeyword_Super: {
        auto *node = MAKE(SuperLiteral);
        node->superLoc = LOC(1);
        RESULT = node;
        break;
    }
    case NewTarget_New_Dot_Identifier: {
        // new.target is stored as a member access whose base is an identifier with the spelling of
        // the new keyword, so it needs no node type of its own.
        auto *base = MAKE(IdentifierExpression);
        base->name = SPELL(1);
        base->identifierLoc = LOC(1);
        auto *node = MAKE(FieldMemberExpression);
        node->base = base;
        node->name = SPELL(3);
        node->dotLoc = LOC(2);
        node->identifierLoc = LOC(3);
        RESULT = node;
        break;
    }
    case NewExpression_New_NewExpression: {
        // new new X() gives this node around a NewMemberExpression.
        auto *node = MAKE(NewExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->newLoc = LOC(1);
        RESULT = node;
        break;
    }
    case CallExpression_MemberExpression_LeftParen_ArgumentListOpt_RightParen:
    case CallExpression_SuperKeyword_LeftParen_ArgumentListOpt_RightParen:
    case CallExpression_CallExpression_LeftParen_ArgumentListOpt_RightParen: {
        // Left recursion makes chains nest to the left: f(1)(2) is a call whose base is the call
        // f(1).
        auto *node = MAKE(CallExpression);
        node->base = NODE(ExpressionNode, 1);
        node->arguments = NODE(ArgumentList, 3);
        node->lparenLoc = LOC(2);
        node->rparenLoc = LOC(4);
        RESULT = node;
        break;
    }
    case ArgumentListOpt_ArgumentList:
    case ArgumentListOpt_ArgumentList_Comma:
        // A trailing comma after the last argument adds no entry and is not recorded.
        RESULT = NODE(ArgumentList, 1)->finish();
        break;
    case ArgumentList_AssignmentExpression:
        RESULT = argument(1, false);
        break;
    case ArgumentList_Ellipsis_AssignmentExpression:
        RESULT = argument(2, true);
        break;
    case ArgumentList_ArgumentList_Comma_AssignmentExpression: {
        AST::ArgumentList *node = argument(3, false);
        node->commaLoc = LOC(2);
        RESULT = appendList(NODE(ArgumentList, 1), node);
        break;
    }
    case ArgumentList_ArgumentList_Comma_Ellipsis_AssignmentExpression: {
        AST::ArgumentList *node = argument(4, true);
        node->commaLoc = LOC(2);
        RESULT = appendList(NODE(ArgumentList, 1), node);
        break;
    }
    case UpdateExpression_LeftHandSideExpression_Increment: {
        // The postfix forms store their operand in base, the prefix forms below in expression;
        // code that handles both must use the right field.
        auto *node = MAKE(PostIncrementExpression);
        node->base = NODE(ExpressionNode, 1);
        node->incrementLoc = LOC(2);
        RESULT = node;
        break;
    }
    case UpdateExpression_LeftHandSideExpression_Decrement: {
        auto *node = MAKE(PostDecrementExpression);
        node->base = NODE(ExpressionNode, 1);
        node->decrementLoc = LOC(2);
        RESULT = node;
        break;
    }
    case UpdateExpression_Increment_UnaryExpression: {
        auto *node = MAKE(PreIncrementExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->incrementLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UpdateExpression_Decrement_UnaryExpression: {
        auto *node = MAKE(PreDecrementExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->decrementLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UnaryExpression_Delete_UnaryExpression: {
        // The seven unary operators from here to ! have one shape: operator at 1, operand at 2.
        // Each has a node type of its own, so no operator code is stored.
        auto *node = MAKE(DeleteExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->deleteLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UnaryExpression_Void_UnaryExpression: {
        auto *node = MAKE(VoidExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->voidLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UnaryExpression_Typeof_UnaryExpression: {
        auto *node = MAKE(TypeOfExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->typeofLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UnaryExpression_Plus_UnaryExpression: {
        auto *node = MAKE(UnaryPlusExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->plusLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UnaryExpression_Minus_UnaryExpression: {
        // -1 is not folded into a number: it stays a unary minus around the literal 1.
        auto *node = MAKE(UnaryMinusExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->minusLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UnaryExpression_Tilde_UnaryExpression: {
        auto *node = MAKE(TildeExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->tildeLoc = LOC(1);
        RESULT = node;
        break;
    }
    case UnaryExpression_Not_UnaryExpression: {
        auto *node = MAKE(NotExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->notLoc = LOC(1);
        RESULT = node;
        break;
    }
    case ExponentiationExpression_UpdateExpression_Power_ExponentiationExpression:
        // The production recurses on its right side, so the power operator groups from the right:
        // in a chain of three operands the last two are combined first.
        binary(OpExp);
        break;
    case MultiplicativeExpression_MultiplicativeExpression_MultiplicativeOperator_ExponentiationExpression:
    case RelationalExpression_RelationalExpression_RelationalOperator_ShiftExpression:
    case RelationalExpressionNoIn_RelationalExpressionNoIn_RelationalOperator_ShiftExpression:
    case EqualityExpression_EqualityExpression_EqualityOperator_RelationalExpression:
    case EqualityExpressionNoIn_EqualityExpressionNoIn_EqualityOperator_RelationalExpressionNoIn:
        // These operators were first reduced to a symbol of their own that left its code as an
        // integer in the value slot, so one production serves several operators. a * b / c passes
        // here twice, with OpMul and then with OpDiv.
        binary(VALUE(2).integer);
        break;
    case MultiplicativeOperator_Star:
        // Only the value slot is written; the location slot, filled by the shift, remains the
        // operator's place.
        VALUE(1).integer = OpMul;
        break;
    case MultiplicativeOperator_Divide:
        VALUE(1).integer = OpDiv;
        break;
    case MultiplicativeOperator_Remainder:
        VALUE(1).integer = OpMod;
        break;
    case AdditiveExpression_AdditiveExpression_Plus_MultiplicativeExpression:
        binary(OpAdd);
        break;
    case AdditiveExpression_AdditiveExpression_Minus_MultiplicativeExpression:
        binary(OpSub);
        break;
    case ShiftExpression_ShiftExpression_ShiftLeft_AdditiveExpression:
        binary(OpLShift);
        break;
    case ShiftExpression_ShiftExpression_ShiftRight_AdditiveExpression:
        binary(OpRShift);
        break;
    case ShiftExpression_ShiftExpression_UnsignedShiftRight_AdditiveExpression:
        binary(OpURShift);
        break;
    case RelationalExpression_RelationalExpression_In_ShiftExpression:
        // The operator in has a production of its own, apart from the other relational operators,
        // because the NoIn variant must leave it out: in the head of for (x in y) the word belongs
        // to the loop.
        binary(OpIn);
        break;
    case RelationalOperator_Less:
        VALUE(1).integer = OpLt;
        break;
    case RelationalOperator_Greater:
        VALUE(1).integer = OpGt;
        break;
    case RelationalOperator_LessEqual:
        VALUE(1).integer = OpLe;
        break;
    case RelationalOperator_GreaterEqual:
        VALUE(1).integer = OpGe;
        break;
    case RelationalOperator_Instanceof:
        VALUE(1).integer = OpInstanceOf;
        break;
    case AsExpression_RelationalExpression_As_Type:
    case AsExpressionNoIn_RelationalExpressionNoIn_As_Type: {
        // The right operand of "as" is the Type node itself, which is no
        // expression: the field holds it as the tree defines, and readers
        // tell it by its kind.
        auto *node = MAKE(BinaryExpression);
        node->left = NODE(ExpressionNode, 1);
        node->op = OpAs;
        node->right = reinterpret_cast<AST::ExpressionNode *>(VALUE(3).node);
        node->operatorLoc = LOC(2);
        RESULT = node;
        break;
    }
    case EqualityOperator_Equal:
        VALUE(1).integer = OpEqual;
        break;
    case EqualityOperator_NotEqual:
        VALUE(1).integer = OpNotEqual;
        break;
    case EqualityOperator_StrictEqual:
        VALUE(1).integer = OpStrictEqual;
        break;
    case EqualityOperator_StrictNotEqual:
        VALUE(1).integer = OpStrictNotEqual;
        break;
    case BitwiseANDExpression_BitwiseANDExpression_BitAnd_EqualityExpression:
    case BitwiseANDExpressionNoIn_BitwiseANDExpressionNoIn_BitAnd_EqualityExpressionNoIn:
        // The plain and the NoIn productions build identical nodes; the distinction exists only in
        // the grammar.
        binary(OpBitAnd);
        break;
    case BitwiseXORExpression_BitwiseXORExpression_BitXor_BitwiseANDExpression:
    case BitwiseXORExpressionNoIn_BitwiseXORExpressionNoIn_BitXor_BitwiseANDExpressionNoIn:
        binary(OpBitXor);
        break;
    case BitwiseORExpression_BitwiseORExpression_BitOr_BitwiseXORExpression:
    case BitwiseORExpressionNoIn_BitwiseORExpressionNoIn_BitOr_BitwiseXORExpressionNoIn:
        binary(OpBitOr);
        break;
    case LogicalANDExpression_LogicalANDExpression_LogicalAnd_BitwiseORExpression:
    case LogicalANDExpressionNoIn_LogicalANDExpressionNoIn_LogicalAnd_BitwiseORExpressionNoIn:
        binary(OpAnd);
        break;
    case LogicalORExpression_LogicalORExpression_LogicalOr_LogicalANDExpression:
    case LogicalORExpressionNoIn_LogicalORExpressionNoIn_LogicalOr_LogicalANDExpressionNoIn:
        binary(OpOr);
        break;
    case CoalesceExpression_CoalesceExpression_Coalesce_LogicalORExpression:
    case CoalesceExpressionNoIn_CoalesceExpressionNoIn_Coalesce_LogicalORExpressionNoIn:
        // Unlike the operators above, this one can end the parse, so its result is tested.
        if (!coalesce())
            return false;
        break;
    case ConditionalExpression_CoalesceExpression_Question_AssignmentExpression_Colon_AssignmentExpression:
    case ConditionalExpressionNoIn_CoalesceExpressionNoIn_Question_AssignmentExpression_Colon_AssignmentExpressionNoIn:
        // The middle part may contain in even in the NoIn form, since ? and : enclose it.
        conditional();
        break;
    case YieldExpression_Yield:
    case YieldExpressionNoIn_Yield:
        yield(0);
        break;
    case YieldExpression_Yield_AssignmentExpression:
    case YieldExpressionNoIn_Yield_AssignmentExpressionNoIn:
        yield(1);
        break;
    case YieldExpression_Yield_Star_AssignmentExpression:
    case YieldExpressionNoIn_Yield_Star_AssignmentExpressionNoIn:
        yield(2);
        break;
    case AssignmentExpression_LeftHandSideExpression_Assign_AssignmentExpression:
    case AssignmentExpressionNoIn_LeftHandSideExpression_Assign_AssignmentExpressionNoIn:
        // Only = can destructure its target and pass on a name; the compound operators below build
        // a bare binary node.
        if (!plainAssignment())
            return false;
        break;
    case AssignmentExpression_LeftHandSideExpression_AssignmentOperator_AssignmentExpression:
    case AssignmentExpressionNoIn_LeftHandSideExpression_AssignmentOperator_AssignmentExpressionNoIn:
        binary(VALUE(2).integer);
        break;
    case AssignmentOperator_StarAssign:
        // Compound operators have codes of their own: a *= b is stored as OpMulAssign, not
        // expanded to a = a * b.
        VALUE(1).integer = OpMulAssign;
        break;
    case AssignmentOperator_PowerAssign:
        VALUE(1).integer = OpExpAssign;
        break;
    case AssignmentOperator_DivideAssign:
        VALUE(1).integer = OpDivAssign;
        break;
    case AssignmentOperator_RemainderAssign:
        VALUE(1).integer = OpModAssign;
        break;
    case AssignmentOperator_PlusAssign:
        VALUE(1).integer = OpAddAssign;
        break;
    case AssignmentOperator_MinusAssign:
        VALUE(1).integer = OpSubAssign;
        break;
    case AssignmentOperator_ShiftLeftAssign:
        VALUE(1).integer = OpLShiftAssign;
        break;
    case AssignmentOperator_ShiftRightAssign:
        VALUE(1).integer = OpRShiftAssign;
        break;
    case AssignmentOperator_UnsignedShiftRightAssign:
        VALUE(1).integer = OpURShiftAssign;
        break;
    case AssignmentOperator_BitAndAssign:
        VALUE(1).integer = OpAndAssign;
        break;
    case AssignmentOperator_BitXorAssign:
        VALUE(1).integer = OpXorAssign;
        break;
    case AssignmentOperator_BitOrAssign:
        VALUE(1).integer = OpOrAssign;
        break;
    case Expression_Expression_Comma_AssignmentExpression:
    case ExpressionNoIn_ExpressionNoIn_Comma_AssignmentExpressionNoIn: {
        // The comma expression nests to the left: a, b, c is (a, b), c. The same shape is read as
        // a parameter list when an arrow follows the closing parenthesis.
        auto *node = MAKE(Expression);
        node->left = NODE(ExpressionNode, 1);
        node->right = NODE(ExpressionNode, 3);
        node->commaLoc = LOC(2);
        RESULT = node;
        break;
    }
    case CoverParenthesizedExpressionAndArrowParameterList_LeftParen_Expression_RightParen: {
        // Kind 1 is the one form that is an ordinary expression; the node keeps the parentheses,
        // so (a) can be told from a. Should => follow, ArrowParameters converts the inner
        // expression.
        auto *node = MAKE(NestedExpression);
        node->expression = NODE(ExpressionNode, 2);
        node->lparenLoc = LOC(1);
        node->rparenLoc = LOC(3);
        RESULT = node;
        m_coverKind = 1;
        break;
    }
    case CoverParenthesizedExpressionAndArrowParameterList_LeftParen_RightParen:
        // () means something only before =>. Null stands for no parameters, and the closing
        // parenthesis is noted as the place to complain about if no arrow comes.
        RESULT = nullptr;
        m_coverKind = 2;
        m_coverErrorLocation = LOC(2);
        break;
    case CoverParenthesizedExpressionAndArrowParameterList_LeftParen_BindingRestElement_RightParen: {
        auto *node = MAKE(FormalParameterList);
        node->element = NODE(PatternElement, 2);
        // (...rest) is a parameter list from the start. The place noted for an error is the rest
        // element, as no expression in parentheses may begin that way.
        RESULT = newList(node)->finish(m_context);
        m_coverKind = 2;
        m_coverErrorLocation = LOC(2);
        break;
    }
    case CoverParenthesizedExpressionAndArrowParameterList_LeftParen_Expression_Comma_BindingRestElementOpt_RightParen: {
        // In (a, b, ...rest) and (a, b, ) the names were parsed as a comma expression and have to
        // be turned into parameters. Null means that some part of the expression cannot be one.
        // Both forms are kind 2, because they are valid only before an arrow.
        AST::FormalParameterList *list = NODE(ExpressionNode, 2)->toParameterList(m_pool);
        if (!list) {
            reportError(LOC(1), "Invalid Arrow parameter list.");
            return false;
        }
        // toParameterList hands back a ring, as the list productions do, so the rest element can
        // be hung behind it before the list is finished.
        if (auto *rest = NODE(PatternElement, 4)) {
            auto *node = MAKE(FormalParameterList);
            node->element = rest;
            list = appendList(list, newList(node));
        }
        // Without a rest element slot 4 was left by an empty production and its location is stale,
        // so the closing parenthesis is used.
        m_coverErrorLocation = VALUE(4).node ? LOC(4) : LOC(5);
        RESULT = list->finish(m_context);
        m_coverKind = 2;
        break;
    }
    case ArrowParameters_BindingIdentifier: {
        // A single name without parentheses gives the same kind of one-entry list as (x) does.
        auto *element = MAKE(PatternElement);
        element->bindingIdentifier = SPELL(1);
        element->identifierLoc = LOC(1);
        element->type = Binding;
        auto *node = MAKE(FormalParameterList);
        node->element = element;
        RESULT = newList(node)->finish(m_context);
        break;
    }
    case ArrowParameters_CoverParenthesizedExpressionAndArrowParameterList:
        // Kind 2 left a finished parameter list in slot 1, or null for (). Kind 1 left a
        // NestedExpression, whose content is converted only now that the arrow is known.
        // m_coverKind still describes this cover, because no other production is reduced between
        // the two.
        if (m_coverKind != 2) {
            auto *nested = NODE(NestedExpression, 1);
            AST::FormalParameterList *list = nested->expression->toParameterList(m_pool);
            if (!list) {
                reportError(LOC(1), "Invalid Arrow parameter list.");
                return false;
            }
            RESULT = list->finish(m_context);
        }
        break;
    case ArrowBodyLookahead_Nothing:
        // After => a brace opens a function body. The marker picks the block form, so x => {} is
        // an empty function, and an object as result has to be written x => ({}).
        if (peekToken() == LeftBrace)
            requeueToken(ForceBlock);
        break;
    case ArrowFunction_ArrowParameters_Arrow_ArrowBodyLookahead_AssignmentExpression:
    case ArrowFunctionNoIn_ArrowParameters_Arrow_ArrowBodyLookahead_AssignmentExpressionNoIn:
        arrowExpressionBody();
        break;
    case ArrowFunction_ArrowParameters_Arrow_ArrowBodyLookahead_ForceBlock_FunctionLBrace_FunctionBody_FunctionRBrace:
    case ArrowFunctionNoIn_ArrowParameters_Arrow_ArrowBodyLookahead_ForceBlock_FunctionLBrace_FunctionBody_FunctionRBrace:
        arrowBlockBody();
        break;
    case BindingPattern_LeftBrace_BindingPropertyListOpt_RightBrace: {
        // Unlike the literal, a pattern in a declaration is known as one from the start and is
        // marked by parseMode 1. Its lists were finished by the productions they come from, so
        // they are stored as they are.
        auto *node = MAKE(ObjectPattern);
        node->properties = NODE(PatternPropertyList, 2);
        node->lbraceLoc = LOC(1);
        node->rbraceLoc = LOC(3);
        node->parseMode = 1;
        RESULT = node;
        break;
    }
    case BindingPattern_LeftBracket_ArrayBindingElements_RightBracket: {
        auto *node = MAKE(ArrayPattern);
        node->elements = NODE(PatternElementList, 2);
        node->lbracketLoc = LOC(1);
        node->rbracketLoc = LOC(3);
        node->parseMode = 1;
        RESULT = node;
        break;
    }
    case BindingPropertyListOpt_BindingPropertyList:
    case BindingPropertyListOpt_BindingPropertyList_Comma:
        RESULT = NODE(PatternPropertyList, 1)->finish();
        break;
    case BindingProperty_BindingIdentifier_InitializerOpt: {
        // In let { a = 1 } = o the name serves as the key to look up and as the variable to bind.
        // The key is a StringLiteralPropertyName here, not the IdentifierPropertyName that the
        // literal form uses.
        auto *name = MAKE(StringLiteralPropertyName);
        name->id = SPELL(1);
        name->propertyNameLoc = LOC(1);
        auto *node = MAKE(PatternProperty);
        node->name = name;
        node->bindingIdentifier = SPELL(1);
        node->initializer = NODE(ExpressionNode, 2);
        node->type = Binding;
        nameAfter(VALUE(2).node, SPELL(1));
        RESULT = node;
        break;
    }
    case BindingProperty_PropertyName_Colon_BindingIdentifier_InitializerOpt: {
        auto *node = MAKE(PatternProperty);
        node->name = NODE(PropertyName, 1);
        // Key and variable differ here: in { k: v = 1 } k is looked up and v is bound.
        node->bindingIdentifier = SPELL(3);
        node->initializer = NODE(ExpressionNode, 4);
        node->type = Binding;
        RESULT = node;
        break;
    }
    case BindingProperty_PropertyName_Colon_BindingPattern_InitializerOpt: {
        auto *node = MAKE(PatternProperty);
        node->name = NODE(PropertyName, 1);
        // A nested pattern, as in { k: [a, b] }, goes to bindingTarget, and bindingIdentifier is
        // not set.
        node->bindingTarget = VALUE(3).node;
        node->initializer = NODE(ExpressionNode, 4);
        node->type = Binding;
        RESULT = node;
        break;
    }
    case ArrayBindingElements_ElisionOpt_BindingRestElementOpt:
        // [] binds nothing and has null elements; [,] and [...r] give one entry, holding the hole
        // or the rest element.
        if (VALUE(1).node || VALUE(2).node)
            RESULT = elementListItem(NODE(Elision, 1), NODE(PatternElement, 2))->finish();
        else
            RESULT = nullptr;
        break;
    case ArrayBindingElements_BindingElementList:
        RESULT = NODE(PatternElementList, 1)->finish();
        break;
    case ArrayBindingElements_BindingElementList_Comma_ElisionOpt_BindingRestElementOpt: {
        AST::PatternElementList *list = NODE(PatternElementList, 1);
        // let [a, ] = x adds no entry for the trailing comma; [a, ...r] and [a,,] add one.
        if (VALUE(3).node || VALUE(4).node)
            list = appendList(list, elementListItem(NODE(Elision, 3), NODE(PatternElement, 4)));
        RESULT = list->finish();
        break;
    }
    case BindingElementList_BindingElementList_Comma_BindingElisionElement:
        // Symbol 3 is a ring of one made by BindingElisionElement, so no new node is needed.
        RESULT = appendList(NODE(PatternElementList, 1), NODE(PatternElementList, 3));
        break;
    case BindingElisionElement_ElisionOpt_BindingElement:
        // The holes go with the element behind them: [,,b] is one entry with two commas and b.
        RESULT = elementListItem(NODE(Elision, 1), NODE(PatternElement, 2));
        break;
    case BindingElement_BindingIdentifier_TypeAnnotationOpt_InitializerOpt:
        bindingDeclaration();
        break;
    case BindingElement_BindingPattern_InitializerOpt: {
        auto *element = MAKE(PatternElement);
        element->bindingTarget = VALUE(1).node;
        element->initializer = NODE(ExpressionNode, 2);
        element->type = Binding;
        RESULT = element;
        break;
    }
    case BindingRestElement_Ellipsis_BindingIdentifier: {
        // The rest element gets no initializer, since the grammar offers none behind it.
        auto *element = MAKE(PatternElement);
        element->bindingIdentifier = SPELL(2);
        element->identifierLoc = LOC(2);
        element->type = SpreadElement;
        RESULT = element;
        break;
    }
    case BindingRestElement_Ellipsis_BindingPattern: {
        auto *element = MAKE(PatternElement);
        element->bindingTarget = VALUE(2).node;
        element->type = SpreadElement;
        RESULT = element;
        break;
    }

    // Statements and functions

    case Block_LeftBrace_StatementListOpt_RightBrace: {
        auto *node = MAKE(Block);
        node->statements = NODE(StatementList, 2);
        node->lbraceLoc = LOC(1);
        node->rbraceLoc = LOC(3);
        RESULT = node;
        break;
    }
    case StatementList_StatementList_StatementListItem:
    case ModuleItemList_ModuleItemList_ModuleItem:
        // Each item is already a ring of one, wrapped in a StatementList node by the item
        // productions, so the two rings are simply joined.
        RESULT = appendList(NODE(StatementList, 1), NODE(StatementList, 2));
        break;
    case StatementListItem_Statement: {
        auto *node = MAKE(StatementList);
        node->statement = VALUE(1).node;
        RESULT = newList(node);
        break;
    }
    case StatementListItem_StatementLookahead_ForceDeclaration_Declaration_Semicolon: {
        auto *node = MAKE(StatementList);
        node->statement = VALUE(3).node;
        RESULT = newList(node);
        break;
    }
    case StatementListOpt_StatementLookahead:
        // With no statement only the lookahead production has been reduced, and its slot holds
        // nothing usable; null has to be written explicitly.
        RESULT = nullptr;
        break;
    case StatementListOpt_StatementList:
        RESULT = NODE(StatementList, 1)->finish();
        break;
    case LetOrConst_Let:
        // let, const and var reduce to a scope number that waits in the value slot until the
        // declaration list or the loop declaration takes it; the keyword's location stays beside
        // it.
        VALUE(1).integer = LetScope;
        break;
    case LetOrConst_Const:
        VALUE(1).integer = ConstScope;
        break;
    case VarKeyword_Var:
        VALUE(1).integer = VarScope;
        break;
    case LexicalDeclaration_LetOrConst_BindingList:
    case LexicalDeclarationNoIn_LetOrConst_BindingListNoIn:
    case VariableDeclarationListHead_VarKeyword_VariableDeclarationList:
    case VariableDeclarationListNoInHead_VarKeyword_VariableDeclarationListNoIn:
        // Four heads share the action: lexical and var, each in a plain and a for-head version.
        // The result is a VariableStatement, from which the for loop later takes the declarations.
        if (!declarationList())
            return false;
        break;
    case BindingList_LexicalBinding:
    case BindingListNoIn_LexicalBinding:
    case VariableDeclarationList_VariableDeclaration:
    case VariableDeclarationListNoIn_VariableDeclarationNoIn:
        declarationListItem(true);
        break;
    case BindingList_BindingList_Comma_LexicalBinding:
    case BindingListNoIn_BindingListNoIn_Comma_LexicalBindingNoIn:
    case VariableDeclarationList_VariableDeclarationList_Comma_VariableDeclaration:
    case VariableDeclarationListNoIn_VariableDeclarationListNoIn_Comma_VariableDeclarationNoIn:
        declarationListItem(false);
        break;
    case LexicalBinding_BindingIdentifier_TypeAnnotationOpt_InitializerOpt:
    case LexicalBindingNoIn_BindingIdentifier_TypeAnnotationOpt_InitializerNoInOpt:
    case VariableDeclaration_BindingIdentifier_TypeAnnotationOpt_InitializerOpt:
    case VariableDeclarationNoIn_BindingIdentifier_TypeAnnotationOpt_InitializerNoInOpt:
        bindingDeclaration();
        break;
    case LexicalBinding_BindingPattern_Initializer:
    case LexicalBindingNoIn_BindingPattern_InitializerNoIn:
    case VariableDeclaration_BindingPattern_Initializer:
    case VariableDeclarationNoIn_BindingPattern_InitializerNoIn:
        // A pattern in a declaration must have an initializer, which is why these productions name
        // Initializer and not InitializerOpt: let [a]; is refused by the grammar.
        patternDeclaration();
        break;
    case EmptyStatement_Semicolon: {
        auto *node = MAKE(EmptyStatement);
        node->semicolonLoc = LOC(1);
        RESULT = node;
        break;
    }
    case ExpressionStatement_Expression_Semicolon: {
        auto *node = MAKE(ExpressionStatement);
        node->expression = NODE(ExpressionNode, 1);
        node->semicolonLoc = LOC(2);
        RESULT = node;
        break;
    }
    case IfStatement_If_LeftParen_Expression_RightParen_Statement_Else_Statement:
    case IfStatement_If_LeftParen_Expression_RightParen_Statement: {
        // Both forms agree up to symbol 5; the else part adds the keyword at 6 and its statement
        // at 7, which must not be read in the short form.
        auto *node = MAKE(IfStatement);
        node->expression = NODE(ExpressionNode, 3);
        node->ok = static_cast<AST::Statement *>(VALUE(5).node);
        node->ifLoc = LOC(1);
        node->lparenLoc = LOC(2);
        node->rparenLoc = LOC(4);
        if (rule == IfStatement_If_LeftParen_Expression_RightParen_Statement_Else_Statement) {
            node->ko = static_cast<AST::Statement *>(VALUE(7).node);
            node->elseLoc = LOC(6);
        }
        RESULT = node;
        break;
    }
    case IterationStatement_Do_Statement_While_LeftParen_Expression_RightParen_Semicolon:
    case IterationStatement_Do_Statement_While_LeftParen_Expression_RightParen_UnconditionalSemicolon: {
        // The second form ends in UnconditionalSemicolon, the token recover asks about, so do x();
        // while (y) z() may go without a semicolon even on one line.
        auto *node = MAKE(DoWhileStatement);
        node->statement = static_cast<AST::Statement *>(VALUE(2).node);
        node->expression = NODE(ExpressionNode, 5);
        node->doLoc = LOC(1);
        node->whileLoc = LOC(3);
        node->lparenLoc = LOC(4);
        node->rparenLoc = LOC(6);
        node->semicolonLoc = LOC(7);
        RESULT = node;
        break;
    }
    case IterationStatement_While_LeftParen_Expression_RightParen_Statement: {
        auto *node = MAKE(WhileStatement);
        node->expression = NODE(ExpressionNode, 3);
        node->statement = static_cast<AST::Statement *>(VALUE(5).node);
        node->whileLoc = LOC(1);
        node->lparenLoc = LOC(2);
        node->rparenLoc = LOC(4);
        RESULT = node;
        break;
    }
    case IterationStatement_For_LeftParen_ExpressionNoInOpt_Semicolon_ExpressionOpt_Semicolon_ExpressionOpt_RightParen_Statement:
        // The form with a plain expression; for (;;) passes null for it, and the condition and
        // step are null too.
        forLoop(NODE(ExpressionNode, 3), nullptr);
        break;
    case IterationStatement_For_LeftParen_VariableDeclarationListNoInHead_Semicolon_ExpressionOpt_Semicolon_ExpressionOpt_RightParen_Statement:
    case IterationStatement_For_LeftParen_LexicalDeclarationNoIn_Semicolon_ExpressionOpt_Semicolon_ExpressionOpt_RightParen_Statement:
        // The head was reduced to a VariableStatement like any declaration; only its list is kept,
        // since the for statement stores the semicolons itself.
        forLoop(nullptr, NODE(VariableStatement, 3)->declarations);
        break;
    case IterationStatement_For_LeftParen_LeftHandSideExpression_InOrOf_Expression_RightParen_Statement:
        // for ([a, b] of c) assigns to a literal that has to become a pattern first, just as on
        // the left of =.
        if (!destructure(VALUE(3).node))
            return false;
        forEach();
        break;
    case IterationStatement_For_LeftParen_ForDeclaration_InOrOf_Expression_RightParen_Statement:
        forEach();
        break;
    case InOrOf_In:
        VALUE(1).integer = 0;
        break;
    case InOrOf_Of:
        VALUE(1).integer = 1;
        break;
    case ForDeclaration_LetOrConst_BindingIdentifier_TypeAnnotationOpt:
    case ForDeclaration_VarKeyword_BindingIdentifier_TypeAnnotationOpt:
        if (!forDeclaration(true))
            return false;
        break;
    case ForDeclaration_LetOrConst_BindingPattern:
    case ForDeclaration_VarKeyword_BindingPattern:
        // The pattern form has no type annotation to refuse, so its result needs no test.
        forDeclaration(false);
        break;
    case ContinueStatement_Continue_Semicolon: {
        auto *node = MAKE(ContinueStatement);
        node->continueLoc = LOC(1);
        node->semicolonLoc = LOC(2);
        RESULT = node;
        break;
    }
    case ContinueStatement_Continue_IdentifierReference_Semicolon: {
        auto *node = MAKE(ContinueStatement);
        node->label = SPELL(2);
        node->continueLoc = LOC(1);
        node->identifierLoc = LOC(2);
        node->semicolonLoc = LOC(3);
        RESULT = node;
        break;
    }
    case BreakStatement_Break_Semicolon: {
        auto *node = MAKE(BreakStatement);
        node->breakLoc = LOC(1);
        node->semicolonLoc = LOC(2);
        RESULT = node;
        break;
    }
    case BreakStatement_Break_IdentifierReference_Semicolon: {
        auto *node = MAKE(BreakStatement);
        node->label = SPELL(2);
        node->breakLoc = LOC(1);
        node->identifierLoc = LOC(2);
        node->semicolonLoc = LOC(3);
        RESULT = node;
        break;
    }
    case ReturnStatement_Return_ExpressionOpt_Semicolon: {
        // The level counts the function bodies open around this point, so 0 means top level. A
        // parser told to start at 1 accepts a return in bindings such as x: { return 1 }.
        if (m_functionNestingLevel == 0) {
            reportError(LOC(1), "Return statement not allowed outside of Function declaration.");
            return false;
        }
        auto *node = MAKE(ReturnStatement);
        node->expression = NODE(ExpressionNode, 2);
        node->returnLoc = LOC(1);
        node->semicolonLoc = LOC(3);
        RESULT = node;
        break;
    }
    case WithStatement_With_LeftParen_Expression_RightParen_Statement: {
        auto *node = MAKE(WithStatement);
        node->expression = NODE(ExpressionNode, 3);
        node->statement = static_cast<AST::Statement *>(VALUE(5).node);
        node->withLoc = LOC(1);
        node->lparenLoc = LOC(2);
        node->rparenLoc = LOC(4);
        RESULT = node;
        break;
    }
    case SwitchStatement_Switch_LeftParen_Expression_RightParen_CaseBlock: {
        auto *node = MAKE(SwitchStatement);
        node->expression = NODE(ExpressionNode, 3);
        node->block = NODE(CaseBlock, 5);
        node->switchLoc = LOC(1);
        node->lparenLoc = LOC(2);
        node->rparenLoc = LOC(4);
        RESULT = node;
        break;
    }
    case CaseBlock_LeftBrace_CaseClausesOpt_RightBrace: {
        auto *node = MAKE(CaseBlock);
        node->clauses = NODE(CaseClauses, 2);
        node->lbraceLoc = LOC(1);
        node->rbraceLoc = LOC(3);
        RESULT = node;
        break;
    }
    case CaseBlock_LeftBrace_CaseClausesOpt_DefaultClause_CaseClausesOpt_RightBrace: {
        auto *node = MAKE(CaseBlock);
        // Clauses before and after default are kept in two lists, so the place of default among
        // them is not lost; it matters because control falls through.
        node->clauses = NODE(CaseClauses, 2);
        node->defaultClause = NODE(DefaultClause, 3);
        node->moreClauses = NODE(CaseClauses, 4);
        node->lbraceLoc = LOC(1);
        node->rbraceLoc = LOC(5);
        RESULT = node;
        break;
    }
    case CaseClauses_CaseClause: {
        auto *node = MAKE(CaseClauses);
        node->clause = NODE(CaseClause, 1);
        RESULT = newList(node);
        break;
    }
    case CaseClauses_CaseClauses_CaseClause: {
        auto *node = MAKE(CaseClauses);
        node->clause = NODE(CaseClause, 2);
        RESULT = appendList(NODE(CaseClauses, 1), newList(node));
        break;
    }
    case CaseClausesOpt_CaseClauses:
        RESULT = NODE(CaseClauses, 1)->finish();
        break;
    case CaseClause_Case_Expression_Colon_StatementListOpt: {
        auto *node = MAKE(CaseClause);
        node->expression = NODE(ExpressionNode, 2);
        // A case with nothing behind its colon, as the first in case 1: case 2: x(), has null
        // statements.
        node->statements = NODE(StatementList, 4);
        node->caseLoc = LOC(1);
        node->colonLoc = LOC(3);
        RESULT = node;
        break;
    }
    case DefaultClause_Default_Colon_StatementListOpt: {
        auto *node = MAKE(DefaultClause);
        node->statements = NODE(StatementList, 3);
        node->defaultLoc = LOC(1);
        node->colonLoc = LOC(2);
        RESULT = node;
        break;
    }
    case LabelledStatement_IdentifierReference_Colon_LabelledItem: {
        auto *node = MAKE(LabelledStatement);
        node->label = SPELL(1);
        node->statement = static_cast<AST::Statement *>(VALUE(3).node);
        node->identifierLoc = LOC(1);
        node->colonLoc = LOC(2);
        RESULT = node;
        break;
    }
    case LabelledItem_StatementLookahead_ForceDeclaration_FunctionDeclaration:
        // StatementLookahead has marked the word function as a declaration, which leads here. The
        // production gives a: function f() {} a message of its own instead of a general syntax
        // error, and it always ends the parse.
        reportError(LOC(3), "FunctionDeclarations are not allowed after a label.");
        return false;
    case ThrowStatement_Throw_Expression_Semicolon: {
        auto *node = MAKE(ThrowStatement);
        node->expression = NODE(ExpressionNode, 2);
        node->throwLoc = LOC(1);
        node->semicolonLoc = LOC(3);
        RESULT = node;
        break;
    }
    case TryStatement_Try_Block_Catch: {
        auto *node = MAKE(TryStatement);
        // The grammar has no production for a try without catch or finally; in the two short forms
        // the part not written stays unset.
        node->statement = NODE(Block, 2);
        node->catchExpression = NODE(Catch, 3);
        node->tryLoc = LOC(1);
        RESULT = node;
        break;
    }
    case TryStatement_Try_Block_Finally: {
        auto *node = MAKE(TryStatement);
        node->statement = NODE(Block, 2);
        node->finallyExpression = NODE(Finally, 3);
        node->tryLoc = LOC(1);
        RESULT = node;
        break;
    }
    case TryStatement_Try_Block_Catch_Finally: {
        auto *node = MAKE(TryStatement);
        node->statement = NODE(Block, 2);
        node->catchExpression = NODE(Catch, 3);
        node->finallyExpression = NODE(Finally, 4);
        node->tryLoc = LOC(1);
        RESULT = node;
        break;
    }
    case Catch_Catch_LeftParen_CatchParameter_RightParen_Block: {
        auto *node = MAKE(Catch);
        node->patternElement = NODE(PatternElement, 3);
        node->statement = NODE(Block, 5);
        node->catchLoc = LOC(1);
        node->lparenLoc = LOC(2);
        node->identifierLoc = LOC(3);
        node->rparenLoc = LOC(4);
        RESULT = node;
        break;
    }
    case Finally_Finally_Block: {
        auto *node = MAKE(Finally);
        node->statement = NODE(Block, 2);
        node->finallyLoc = LOC(1);
        RESULT = node;
        break;
    }
    case CatchParameter_BindingIdentifier: {
        auto *element = MAKE(PatternElement);
        element->bindingIdentifier = SPELL(1);
        element->identifierLoc = LOC(1);
        element->type = Binding;
        // A catch parameter lives in its block only, hence LetScope although no let is written.
        element->scope = LetScope;
        RESULT = element;
        break;
    }
    case CatchParameter_BindingPattern: {
        auto *element = MAKE(PatternElement);
        element->bindingTarget = VALUE(1).node;
        element->type = Binding;
        element->scope = LetScope;
        RESULT = element;
        break;
    }
    case DebuggerStatement_Debugger_Semicolon: {
        auto *node = MAKE(DebuggerStatement);
        node->debuggerLoc = LOC(1);
        node->semicolonLoc = LOC(2);
        RESULT = node;
        break;
    }
    case FunctionDeclaration_FunctionKeyword_BindingIdentifier_LeftParen_FormalParameters_RightParen_TypeAnnotationOpt_FunctionLBrace_FunctionBody_FunctionRBrace:
        // With true, type annotations are an error; the document form of the same declaration
        // passes false.
        if (!function(MAKE(FunctionDeclaration), 2, 3, true))
            return false;
        break;
    case FunctionDeclarationDefault_FunctionKeyword_LeftParen_FormalParameters_RightParen_TypeAnnotationOpt_FunctionLBrace_FunctionBody_FunctionRBrace:
        // export default function() {} has no name, so the parenthesis moves to 2;
        // exportDefaultDeclaration fills the name in later.
        if (!function(MAKE(FunctionDeclaration), 0, 2, true))
            return false;
        break;
    case FunctionExpression_Function_BindingIdentifier_LeftParen_FormalParameters_RightParen_TypeAnnotationOpt_FunctionLBrace_FunctionBody_FunctionRBrace:
        if (!function(MAKE(FunctionExpression), 2, 3, true))
            return false;
        break;
    case FunctionExpression_Function_LeftParen_FormalParameters_RightParen_TypeAnnotationOpt_FunctionLBrace_FunctionBody_FunctionRBrace:
        if (!function(MAKE(FunctionExpression), 0, 2, true))
            return false;
        break;
    case FormalParameters_BindingRestElement: {
        auto *node = MAKE(FormalParameterList);
        node->element = NODE(PatternElement, 1);
        RESULT = newList(node)->finish(m_context);
        break;
    }
    case FormalParameters_FormalParameterList:
    case FormalParameters_FormalParameterList_Comma:
        RESULT = NODE(FormalParameterList, 1)->finish(m_context);
        break;
    case FormalParameters_FormalParameterList_Comma_BindingRestElement: {
        auto *node = MAKE(FormalParameterList);
        node->element = NODE(PatternElement, 3);
        // The rest element is appended while the list is still a ring; no production allows a
        // parameter behind it.
        RESULT = appendList(NODE(FormalParameterList, 1), newList(node))->finish(m_context);
        break;
    }
    case FormalParameterList_BindingElement: {
        auto *node = MAKE(FormalParameterList);
        node->element = NODE(PatternElement, 1);
        RESULT = newList(node);
        break;
    }
    case FormalParameterList_FormalParameterList_Comma_BindingElement: {
        auto *node = MAKE(FormalParameterList);
        node->element = NODE(PatternElement, 3);
        RESULT = appendList(NODE(FormalParameterList, 1), newList(node));
        break;
    }
    case FunctionLBrace_LeftBrace:
        // Raised before the body is parsed, so that a return inside sees a level above 0. Methods,
        // arrow blocks and generators use this brace symbol too, and the matching closing brace
        // lowers the level again.
        ++m_functionNestingLevel;
        break;
    case FunctionRBrace_RightBrace:
        --m_functionNestingLevel;
        break;
    case GeneratorLParen_LeftParen:
        // The generator level is raised at the parenthesis already, so it covers the parameters as
        // well as the body. The function level follows at the brace, through FunctionLBrace.
        lexer->setGeneratorLevel(lexer->generatorLevel() + 1);
        break;
    case GeneratorRBrace_RightBrace:
        // Undoes both: the function level raised by FunctionLBrace and the generator level raised
        // by GeneratorLParen. Generators have no opening brace symbol of their own, so this
        // closing brace has two counters to restore.
        --m_functionNestingLevel;
        lexer->setGeneratorLevel(lexer->generatorLevel() - 1);
        break;
    case GeneratorDeclaration_FunctionStarKeyword_BindingIdentifier_GeneratorLParen_FormalParameters_RightParen_FunctionLBrace_GeneratorBody_GeneratorRBrace:
        generator(MAKE(FunctionDeclaration), 2, 3);
        break;
    case GeneratorDeclarationDefault_FunctionStarKeyword_GeneratorLParen_FormalParameters_RightParen_FunctionLBrace_GeneratorBody_GeneratorRBrace:
        generator(MAKE(FunctionDeclaration), 0, 2);
        break;
    case GeneratorExpression_FunctionStar_BindingIdentifier_GeneratorLParen_FormalParameters_RightParen_FunctionLBrace_GeneratorBody_GeneratorRBrace:
        generator(MAKE(FunctionExpression), 2, 3);
        break;
    case GeneratorExpression_FunctionStar_GeneratorLParen_FormalParameters_RightParen_FunctionLBrace_GeneratorBody_GeneratorRBrace:
        generator(MAKE(FunctionExpression), 0, 2);
        break;

    // Classes, scripts and modules

    case ClassDeclaration_Class_BindingIdentifier_ClassHeritageOpt_ClassLBrace_ClassBodyOpt_ClassRBrace:
        // The four class productions differ in node type, declaration or expression, and in
        // whether a name stands at 2.
        klass(MAKE(ClassDeclaration), 2);
        break;
    case ClassExpression_Class_BindingIdentifier_ClassHeritageOpt_ClassLBrace_ClassBodyOpt_ClassRBrace:
        klass(MAKE(ClassExpression), 2);
        break;
    case ClassExpression_Class_ClassHeritageOpt_ClassLBrace_ClassBodyOpt_ClassRBrace:
        klass(MAKE(ClassExpression), 0);
        break;
    case ClassDeclarationDefault_Class_ClassHeritageOpt_ClassLBrace_ClassBodyOpt_ClassRBrace:
        klass(MAKE(ClassDeclaration), 0);
        break;
    case ClassHeritageOpt_Extends_LeftHandSideExpression:
        RESULT = VALUE(2).node;
        break;
    case ClassLBrace_LeftBrace:
        // Has to take effect before the first word of the body is read, as that may be static.
        setStatic(true);
        break;
    case ClassRBrace_RightBrace:
    case StaticKeyword_Static:
        // After a static keyword the method's name comes next and may itself be static, so the
        // word is an ordinary name again. At the closing brace the class body is over.
        setStatic(false);
        break;
    case ClassBodyOpt_ClassElementList:
        // A body of semicolons alone reduces to a null list, which must not be finished.
        RESULT = VALUE(1).node ? NODE(ClassElementList, 1)->finish() : nullptr;
        break;
    case ClassElementList_ClassElementList_ClassElement:
        // A lone semicolon in a class body is an element without a node, so either side can be
        // null. Two rings are joined, a null list is replaced by the element, and with a null
        // element the list stays as it is.
        if (VALUE(1).node && VALUE(2).node)
            RESULT = appendList(NODE(ClassElementList, 1), NODE(ClassElementList, 2));
        else if (!VALUE(1).node)
            RESULT = VALUE(2).node;
        break;
    case ClassElement_MethodDefinition: {
        auto *node = MAKE(ClassElementList);
        node->property = NODE(PatternProperty, 1);
        RESULT = newList(node);
        break;
    }
    case ClassElement_StaticKeyword_MethodDefinition: {
        auto *node = MAKE(ClassElementList);
        node->property = NODE(PatternProperty, 2);
        node->isStatic = true;
        RESULT = newList(node);
        // The static method is complete, body included, so a following static may be a keyword
        // again.
        setStatic(true);
        break;
    }
    case ClassElement_Semicolon:
        RESULT = nullptr;
        break;
    case ScriptBody_StatementList: {
        // The root node of a script with at least one statement; an empty script gets none and
        // comes out as null through Script_Nothing.
        auto *node = MAKE(Program);
        node->statements = NODE(StatementList, 1)->finish();
        RESULT = node;
        break;
    }
    case Module_ModuleBodyOpt: {
        // Unlike an empty script, an empty module still gets its node, with a null body.
        auto *node = MAKE(ESModule);
        node->body = NODE(StatementList, 1);
        RESULT = node;
        break;
    }
    case ModuleBody_ModuleItemList:
        RESULT = NODE(StatementList, 1)->finish();
        break;
    case ModuleItem_ImportDeclaration_Semicolon:
    case ModuleItem_ExportDeclaration_Semicolon: {
        // Imports and exports are wrapped like statements, so a module body is one list in the
        // order of the text.
        auto *node = MAKE(StatementList);
        node->statement = VALUE(1).node;
        RESULT = newList(node);
        break;
    }
    case ImportDeclaration_Import_ImportClause_FromClause: {
        auto *node = MAKE(ImportDeclaration);
        node->importClause = NODE(ImportClause, 2);
        node->fromClause = NODE(FromClause, 3);
        node->importLoc = LOC(1);
        RESULT = node;
        break;
    }
    case ImportDeclaration_Import_ModuleSpecifier: {
        auto *node = MAKE(ImportDeclaration);
        node->moduleSpecifier = SPELL(2);
        node->importLoc = LOC(1);
        node->moduleSpecifierLoc = LOC(2);
        RESULT = node;
        break;
    }
    case ImportClause_ImportedDefaultBinding: {
        // The five forms of the clause fill different fields: the default binding alone, the
        // namespace, the braces, or the default together with one of the other two. Fields not
        // written stay unset.
        auto *node = MAKE(ImportClause);
        node->importedDefaultBinding = SPELL(1);
        node->importedDefaultBindingLoc = LOC(1);
        RESULT = node;
        break;
    }
    case ImportClause_NameSpaceImport: {
        auto *node = MAKE(ImportClause);
        node->nameSpaceImport = NODE(NameSpaceImport, 1);
        RESULT = node;
        break;
    }
    case ImportClause_NamedImports: {
        auto *node = MAKE(ImportClause);
        node->namedImports = NODE(NamedImports, 1);
        RESULT = node;
        break;
    }
    case ImportClause_ImportedDefaultBinding_Comma_NameSpaceImport: {
        auto *node = MAKE(ImportClause);
        node->importedDefaultBinding = SPELL(1);
        node->importedDefaultBindingLoc = LOC(1);
        node->nameSpaceImport = NODE(NameSpaceImport, 3);
        RESULT = node;
        break;
    }
    case ImportClause_ImportedDefaultBinding_Comma_NamedImports: {
        auto *node = MAKE(ImportClause);
        node->importedDefaultBinding = SPELL(1);
        node->importedDefaultBindingLoc = LOC(1);
        node->namedImports = NODE(NamedImports, 3);
        RESULT = node;
        break;
    }
    case NameSpaceImport_Star_As_ImportedBinding: {
        auto *node = MAKE(NameSpaceImport);
        node->importedBinding = SPELL(3);
        node->starLoc = LOC(1);
        node->importedBindingLoc = LOC(3);
        RESULT = node;
        break;
    }
    case NamedImports_LeftBrace_RightBrace: {
        auto *node = MAKE(NamedImports);
        // Empty braces still make a node, so {} can be told from braces that were never written.
        node->leftBraceLoc = LOC(1);
        node->rightBraceLoc = LOC(2);
        RESULT = node;
        break;
    }
    case NamedImports_LeftBrace_ImportsList_RightBrace:
    case NamedImports_LeftBrace_ImportsList_Comma_RightBrace: {
        auto *node = MAKE(NamedImports);
        node->importsList = NODE(ImportsList, 2)->finish();
        node->leftBraceLoc = LOC(1);
        node->rightBraceLoc = LOC(rule == NamedImports_LeftBrace_ImportsList_RightBrace ? 3 : 4);
        RESULT = node;
        break;
    }
    case FromClause_From_ModuleSpecifier: {
        auto *node = MAKE(FromClause);
        node->moduleSpecifier = SPELL(2);
        node->fromLoc = LOC(1);
        node->moduleSpecifierLoc = LOC(2);
        RESULT = node;
        break;
    }
    case ImportsList_ImportSpecifier: {
        auto *node = MAKE(ImportsList);
        node->importSpecifier = NODE(ImportSpecifier, 1);
        // The location of an entry is that of its first word, since the specifier's slot keeps the
        // token shifted there.
        node->importSpecifierLoc = LOC(1);
        RESULT = newList(node);
        break;
    }
    case ImportsList_ImportsList_Comma_ImportSpecifier: {
        auto *node = MAKE(ImportsList);
        node->importSpecifier = NODE(ImportSpecifier, 3);
        node->importSpecifierLoc = LOC(3);
        RESULT = appendList(NODE(ImportsList, 1), newList(node));
        break;
    }
    case ImportSpecifier_ImportedBinding: {
        auto *node = MAKE(ImportSpecifier);
        // import { a } leaves identifier unset; only the form with as, below, has a name in the
        // module that differs from the local one.
        node->importedBinding = SPELL(1);
        node->importedBindingLoc = LOC(1);
        RESULT = node;
        break;
    }
    case ImportSpecifier_IdentifierName_As_ImportedBinding: {
        auto *node = MAKE(ImportSpecifier);
        node->identifier = SPELL(1);
        node->identifierLoc = LOC(1);
        node->importedBinding = SPELL(3);
        node->importedBindingLoc = LOC(3);
        RESULT = node;
        break;
    }
    case ExportDeclaration_Export_Star_FromClause: {
        auto *node = MAKE(ExportDeclaration);
        node->exportLoc = LOC(1);
        node->exportAll = true;
        node->fromClause = NODE(FromClause, 3);
        RESULT = node;
        break;
    }
    case ExportDeclaration_Export_ExportClause_FromClause:
    case ExportDeclaration_Export_ExportClause: {
        auto *node = MAKE(ExportDeclaration);
        node->exportLoc = LOC(1);
        node->exportClause = NODE(ExportClause, 2);
        // With from the names come from another module, without it from this one; the two forms
        // share all but the source.
        if (rule == ExportDeclaration_Export_ExportClause_FromClause)
            node->fromClause = NODE(FromClause, 3);
        RESULT = node;
        break;
    }
    case ExportDeclaration_Export_VariableStatement:
    case ExportDeclaration_Export_Declaration: {
        auto *node = MAKE(ExportDeclaration);
        node->exportLoc = LOC(1);
        // No marker is needed after export, because an expression cannot stand there without
        // default.
        node->variableStatementOrDeclaration = VALUE(2).node;
        RESULT = node;
        break;
    }
    case ExportDeclaration_Export_Default_ExportDefaultLookahead_ForceDeclaration_HoistableDeclarationDefault:
    case ExportDeclaration_Export_Default_ExportDefaultLookahead_ForceDeclaration_ClassDeclarationDefault:
        exportDefaultDeclaration();
        break;
    case ExportDeclaration_Export_Default_ExportDefaultLookahead_AssignmentExpression: {
        // An unnamed class in export default (class {}) gets the spelling of default as its name.
        // The expression is at 4, because the lookahead production at 3 added no marker.
        nameAfter(VALUE(4).node, SPELL(2));
        auto *node = MAKE(ExportDeclaration);
        node->exportLoc = LOC(1);
        node->variableStatementOrDeclaration = VALUE(4).node;
        node->exportDefault = true;
        RESULT = node;
        break;
    }
    case ExportDefaultLookahead_Nothing:
        // With false only function, generator and class are marked. A brace stays unmarked, so
        // export default { a: 1 } is an object literal, and let or const are left as they are.
        lookahead(false);
        break;
    case ExportClause_LeftBrace_RightBrace: {
        auto *node = MAKE(ExportClause);
        node->leftBraceLoc = LOC(1);
        node->rightBraceLoc = LOC(2);
        RESULT = node;
        break;
    }
    case ExportClause_LeftBrace_ExportsList_RightBrace:
    case ExportClause_LeftBrace_ExportsList_Comma_RightBrace: {
        auto *node = MAKE(ExportClause);
        node->exportsList = NODE(ExportsList, 2)->finish();
        node->leftBraceLoc = LOC(1);
        node->rightBraceLoc = LOC(rule == ExportClause_LeftBrace_ExportsList_RightBrace ? 3 : 4);
        RESULT = node;
        break;
    }
    case ExportsList_ExportSpecifier: {
        auto *node = MAKE(ExportsList);
        node->exportSpecifier = NODE(ExportSpecifier, 1);
        RESULT = newList(node);
        break;
    }
    case ExportsList_ExportsList_Comma_ExportSpecifier: {
        auto *node = MAKE(ExportsList);
        node->exportSpecifier = NODE(ExportSpecifier, 3);
        RESULT = appendList(NODE(ExportsList, 1), newList(node));
        break;
    }
    case ExportSpecifier_IdentifierName: {
        auto *node = MAKE(ExportSpecifier);
        node->identifier = SPELL(1);
        // export { a } exports a under its own name, so both fields get the same spelling;
        // exportedIdentifierLoc is not set, as no second name was written.
        node->exportedIdentifier = SPELL(1);
        node->identifierLoc = LOC(1);
        RESULT = node;
        break;
    }
    case ExportSpecifier_IdentifierName_As_IdentifierName: {
        auto *node = MAKE(ExportSpecifier);
        node->identifier = SPELL(1);
        // In { a as b }, a is the name inside this module and b the one seen from outside.
        node->exportedIdentifier = SPELL(3);
        node->identifierLoc = LOC(1);
        node->exportedIdentifierLoc = LOC(3);
        RESULT = node;
        break;
    }

    // Productions whose result is what their first symbol left, and the
    // empty ones that leave null.
    case UiHeaderItemsOpt_Empty:
    case UiPragmaName_JsIdentifier:
    case UiImportTarget_MemberExpression:
    case UiRootObject_UiObjectDefinition:
    case AnnotatedUiObjectMember_UiObjectMember:
    case UiObjectMember_UiObjectDefinition:
    case UiObjectMember_UiListPropertyDeclaration:
    case UiObjectMember_UiPropertyDeclaration:
    case UiObjectMember_UiPropertyScriptBinding:
    case UiObjectMember_UiListPropertyArrayBinding:
    case UiObjectMember_UiPropertyObjectBinding:
    case UiObjectMember_UiRequiredDeclaration:
    case SemicolonOpt_Semicolon:
    case Semicolon_Semicolon:
    case Semicolon_AutomaticSemicolon:
    // Words such as property, signal and on are keywords only where the grammar wants them;
    // elsewhere these productions let them serve as identifiers. The spelling slot is untouched,
    // so the word itself arrives as the name.
    case UiIdentifier_Identifier:
    case UiIdentifier_Property:
    case UiIdentifier_Signal:
    case UiIdentifier_Readonly:
    case UiIdentifier_On:
    case UiIdentifier_Get:
    case UiIdentifier_Set:
    case UiIdentifier_From:
    case UiIdentifier_Of:
    case UiIdentifier_Required:
    case UiIdentifier_Component:
    // Script identifiers also admit static and as, which UiIdentifier does not.
    case JsIdentifier_Identifier:
    case JsIdentifier_Property:
    case JsIdentifier_Signal:
    case JsIdentifier_Readonly:
    case JsIdentifier_On:
    case JsIdentifier_Get:
    case JsIdentifier_Set:
    case JsIdentifier_From:
    case JsIdentifier_Static:
    case JsIdentifier_Of:
    case JsIdentifier_As:
    case JsIdentifier_Required:
    case JsIdentifier_Component:
    case IdentifierReference_JsIdentifier:
    case BindingIdentifier_IdentifierReference:
    case TypeAnnotationOpt_TypeAnnotation:
    case PrimaryExpression_Literal:
    case PrimaryExpression_ArrayLiteral:
    case PrimaryExpression_ObjectLiteral:
    case PrimaryExpression_FunctionExpression:
    case PrimaryExpression_ClassExpression:
    case PrimaryExpression_GeneratorExpression:
    case PrimaryExpression_RegularExpressionLiteral:
    case PrimaryExpression_TemplateLiteral:
    case PropertyDefinition_CoverInitializedName:
    case PropertyDefinition_MethodDefinition:
    case PropertyName_LiteralPropertyName:
    case PropertyName_ComputedPropertyName:
    case IdentifierName_IdentifierReference:
    case IdentifierName_ReservedIdentifier:
    // Reserved words become names only through IdentifierName, as in a.default or { if: 1 }.
    // BindingIdentifier has no way to them, so they cannot name a variable.
    case ReservedIdentifier_Break:
    case ReservedIdentifier_Case:
    case ReservedIdentifier_Catch:
    case ReservedIdentifier_Continue:
    case ReservedIdentifier_Default:
    case ReservedIdentifier_Delete:
    case ReservedIdentifier_Do:
    case ReservedIdentifier_Else:
    case ReservedIdentifier_Enum:
    case ReservedIdentifier_False:
    case ReservedIdentifier_Finally:
    case ReservedIdentifier_For:
    case ReservedIdentifier_Function:
    case ReservedIdentifier_If:
    case ReservedIdentifier_In:
    case ReservedIdentifier_Instanceof:
    case ReservedIdentifier_New:
    case ReservedIdentifier_Null:
    case ReservedIdentifier_Return:
    case ReservedIdentifier_Switch:
    case ReservedIdentifier_This:
    case ReservedIdentifier_Throw:
    case ReservedIdentifier_True:
    case ReservedIdentifier_Try:
    case ReservedIdentifier_Typeof:
    case ReservedIdentifier_Var:
    case ReservedIdentifier_Void:
    case ReservedIdentifier_While:
    case ReservedIdentifier_Const:
    case ReservedIdentifier_Let:
    case ReservedIdentifier_Debugger:
    case ReservedIdentifier_ReservedWord:
    case ReservedIdentifier_Super:
    case ReservedIdentifier_With:
    case ReservedIdentifier_Class:
    case ReservedIdentifier_Extends:
    case ReservedIdentifier_Export:
    case ReservedIdentifier_Import:
    case InitializerOpt_Initializer:
    case InitializerNoInOpt_InitializerNoIn:
    // From here the expression levels hand a value up unchanged. A single literal passes through
    // the levels from PrimaryExpression to Expression without new nodes, so the depth of the tree
    // comes from operators, not from the grammar.
    case MemberExpression_PrimaryExpression:
    case MemberExpression_MetaProperty:
    case MetaProperty_NewTarget:
    case NewExpression_MemberExpression:
    case LeftHandSideExpression_NewExpression:
    case LeftHandSideExpression_CallExpression:
    case UpdateExpression_LeftHandSideExpression:
    case UnaryExpression_UpdateExpression:
    case ExponentiationExpression_UnaryExpression:
    case MultiplicativeExpression_ExponentiationExpression:
    case AdditiveExpression_MultiplicativeExpression:
    case ShiftExpression_AdditiveExpression:
    case RelationalExpression_ShiftExpression:
    case RelationalExpression_AsExpression:
    case RelationalExpressionNoIn_ShiftExpression:
    case RelationalExpressionNoIn_AsExpressionNoIn:
    case EqualityExpression_RelationalExpression:
    case EqualityExpressionNoIn_RelationalExpressionNoIn:
    case BitwiseANDExpression_EqualityExpression:
    case BitwiseANDExpressionNoIn_EqualityExpressionNoIn:
    case BitwiseXORExpression_BitwiseANDExpression:
    case BitwiseXORExpressionNoIn_BitwiseANDExpressionNoIn:
    case BitwiseORExpression_BitwiseXORExpression:
    case BitwiseORExpressionNoIn_BitwiseXORExpressionNoIn:
    case LogicalANDExpression_BitwiseORExpression:
    case LogicalANDExpressionNoIn_BitwiseORExpressionNoIn:
    case LogicalORExpression_LogicalANDExpression:
    case LogicalORExpressionNoIn_LogicalANDExpressionNoIn:
    case CoalesceExpression_LogicalORExpression:
    case CoalesceExpressionNoIn_LogicalORExpressionNoIn:
    case ConditionalExpression_CoalesceExpression:
    case ConditionalExpressionNoIn_CoalesceExpressionNoIn:
    case AssignmentExpression_ConditionalExpression:
    case AssignmentExpression_YieldExpression:
    case AssignmentExpression_ArrowFunction:
    case AssignmentExpressionNoIn_ConditionalExpressionNoIn:
    case AssignmentExpressionNoIn_YieldExpressionNoIn:
    case AssignmentExpressionNoIn_ArrowFunctionNoIn:
    case Expression_AssignmentExpression:
    case ExpressionNoIn_AssignmentExpressionNoIn:
    case ExpressionOpt_Expression:
    case ExpressionNoInOpt_ExpressionNoIn:
    case BindingRestElementOpt_BindingRestElement:
    case BindingElementList_BindingElisionElement:
    case Declaration_HoistableDeclaration:
    case Declaration_ClassDeclaration:
    case Declaration_LexicalDeclaration:
    case HoistableDeclaration_FunctionDeclaration:
    case HoistableDeclaration_GeneratorDeclaration:
    case HoistableDeclarationDefault_FunctionDeclarationDefault:
    case HoistableDeclarationDefault_GeneratorDeclarationDefault:
    case BreakableStatement_IterationStatement:
    case BreakableStatement_SwitchStatement:
    case BlockStatement_Block:
    case StatementList_StatementListItem:
    // The semicolon at 2 is not stored: the VariableStatement made by the head production is
    // passed up as it is.
    case VariableStatement_VariableDeclarationListHead_Semicolon:
    case LabelledItem_Statement:
    case FunctionKeyword_Function:
    case FunctionStarKeyword_FunctionStar:
    // A named function after export default is an ordinary declaration; only the nameless one has
    // an action.
    case FunctionDeclarationDefault_FunctionDeclaration:
    case UniqueFormalParameters_FormalParameters:
    case FormalParameter_BindingElement:
    case FunctionBody_StatementListOpt:
    case GeneratorBody_FunctionBody:
    case GeneratorDeclarationDefault_GeneratorDeclaration:
    case ClassDeclarationDefault_ClassDeclaration:
    case ClassElementList_ClassElement:
    case Script_ScriptBody:
    case ModuleBodyOpt_ModuleBody:
    case ModuleItemList_ModuleItem:
    case ModuleItem_StatementListItem:
    case ImportedDefaultBinding_ImportedBinding:
    case ModuleSpecifier_StringLiteral:
    case ImportedBinding_BindingIdentifier:
        break;
    case SemicolonOpt_Nothing:
    case TypeAnnotationOpt_Nothing:
    case ElisionOpt_Nothing:
    case InitializerOpt_Nothing:
    case InitializerNoInOpt_Nothing:
    case ArgumentListOpt_Nothing:
    case ExpressionOpt_Nothing:
    case ExpressionNoInOpt_Nothing:
    case BindingPropertyListOpt_Nothing:
    case BindingRestElementOpt_Nothing:
    case CaseClausesOpt_Nothing:
    case FormalParameters_Nothing:
    case ClassHeritageOpt_Nothing:
    case ClassBodyOpt_Nothing:
    case Script_Nothing:
    case ModuleBodyOpt_Nothing:
        // An absent part needs an explicit null: the slot of an empty production still holds
        // whatever an earlier symbol left there, and other actions test these values or store them
        // in nodes.
        RESULT = nullptr;
        break;
    }
    return true;
}

} // namespace ZvmlJS
