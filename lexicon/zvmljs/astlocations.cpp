// Where a node's text begins and ends. Every rule ends in a direct location
// or in the rule of one child, so a chain of any length (a member chain, a
// long sum, a comma list) is followed in a loop rather than by recursion.
#include "ast.h"

namespace ZvmlJS {
namespace AST {

namespace {

// Declared ahead because lastLocationOf and this function call each other.
SourceLocation lastOfPatternElement(PatternElement *n);

} // namespace

// Finds the token a node's text starts with. A case either returns a location or puts a child into
// node and continues the while loop. For "a.b.c" the loop goes from the access to c, to the access
// to b, to the identifier a, and returns a's location. A null node or a null child ends the loop
// with an empty location.
SourceLocation firstLocationOf(Node *node)
{
    while (node) {
        // The kind field alone picks the cast, so it has to agree with the real class of the node.
        switch (node->kind) {
        case Kind_UiProgram: {
            auto *n = static_cast<UiProgram *>(node);
            // Headers stand before members in the text. A document with neither has no token to
            // point at and gives an empty location.
            if (n->headers) {
                node = n->headers;
                continue;
            }
            if (n->members) {
                node = n->members;
                continue;
            }
            return SourceLocation();
        }
        case Kind_UiHeaderItemList: {
            auto *n = static_cast<UiHeaderItemList *>(node);
            // A list starts with the item of the node passed in. Given a node from the middle of a
            // list, the result is the start of that item, not of the whole list.
            node = n->headerItem;
            continue;
        }
        case Kind_UiPragma: {
            auto *n = static_cast<UiPragma *>(node);
            return n->pragmaLoc;
        }
        case Kind_UiImport: {
            auto *n = static_cast<UiImport *>(node);
            return n->importLoc;
        }
        case Kind_UiVersionSpecifier: {
            auto *n = static_cast<UiVersionSpecifier *>(node);
            return n->majorLoc;
        }
        case Kind_UiQualifiedId: {
            auto *n = static_cast<UiQualifiedId *>(node);
            // For a dotted name "A.B" this is the location of A, the part held by the first node.
            return n->identifierLoc;
        }
        case Kind_UiObjectMemberList: {
            auto *n = static_cast<UiObjectMemberList *>(node);
            node = n->member;
            continue;
        }
        case Kind_UiArrayMemberList: {
            auto *n = static_cast<UiArrayMemberList *>(node);
            node = n->member;
            continue;
        }
        case Kind_UiObjectInitializer: {
            auto *n = static_cast<UiObjectInitializer *>(node);
            return n->lbraceLoc;
        }
        case Kind_UiObjectDefinition: {
            auto *n = static_cast<UiObjectDefinition *>(node);
            // Reads the first part of the type name directly, so "A.B { }" starts at A. A
            // definition without a type name gets an empty location.
            return n->qualifiedTypeNameId ? n->qualifiedTypeNameId->identifierLoc : SourceLocation();
        }
        case Kind_UiObjectBinding: {
            auto *n = static_cast<UiObjectBinding *>(node);
            // With "on", as in "T on x { }", the type is written first; in "x: T { }" the property
            // name is. hasOnToken tells the two forms apart.
            if (n->hasOnToken && n->qualifiedTypeNameId)
                return n->qualifiedTypeNameId->identifierLoc;
            return n->qualifiedId ? n->qualifiedId->identifierLoc : SourceLocation();
        }
        case Kind_UiScriptBinding: {
            auto *n = static_cast<UiScriptBinding *>(node);
            return n->qualifiedId ? n->qualifiedId->identifierLoc : SourceLocation();
        }
        case Kind_UiArrayBinding: {
            auto *n = static_cast<UiArrayBinding *>(node);
            return n->qualifiedId ? n->qualifiedId->identifierLoc : SourceLocation();
        }
        case Kind_UiPublicMember: {
            auto *n = static_cast<UiPublicMember *>(node);
            // A modifier is written before the property keyword, so one that is present gives the
            // start. A zero length marks a token that was not in the text, a convention used
            // throughout these rules.
            if (n->defaultLoc.length)
                return n->defaultLoc;
            if (n->readonlyLoc.length)
                return n->readonlyLoc;
            if (n->requiredLoc.length)
                return n->requiredLoc;
            return n->propertyLoc;
        }
        case Kind_UiParameterList: {
            auto *n = static_cast<UiParameterList *>(node);
            // The colon tells the two spellings apart: "x: int" starts at the name, "int x" at the
            // type. The rule for the last location is the mirror image.
            if (n->colonLoc.length) {
                return n->identifierLoc;
            }
            return n->typeLoc;
        }
        case Kind_UiSourceElement: {
            auto *n = static_cast<UiSourceElement *>(node);
            // Only functions and variable statements have a location here. The function test comes
            // first and also covers a missing source element, which falls through to the empty
            // location.
            if (FunctionExpression *function = n->sourceElement ? n->sourceElement->asFunctionDefinition() : nullptr)
                return function->functionLoc;
            if (n->sourceElement && n->sourceElement->kind == Kind_VariableStatement) {
                node = n->sourceElement;
                continue;
            }
            return SourceLocation();
        }
        case Kind_UiInlineComponent: {
            auto *n = static_cast<UiInlineComponent *>(node);
            return n->componentLoc;
        }
        case Kind_UiEnumDeclaration: {
            auto *n = static_cast<UiEnumDeclaration *>(node);
            return n->enumLoc;
        }
        case Kind_UiEnumMemberList: {
            auto *n = static_cast<UiEnumMemberList *>(node);
            return n->memberLoc;
        }
        case Kind_UiRequired: {
            auto *n = static_cast<UiRequired *>(node);
            return n->requiredLoc;
        }
        case Kind_UiAnnotation: {
            auto *n = static_cast<UiAnnotation *>(node);
            return n->qualifiedTypeNameId ? n->qualifiedTypeNameId->identifierLoc : SourceLocation();
        }
        case Kind_UiAnnotationList: {
            auto *n = static_cast<UiAnnotationList *>(node);
            // Goes to the annotation's own rule, which gives the first part of its type name.
            node = n->annotation;
            continue;
        }
        case Kind_Type: {
            auto *n = static_cast<Type *>(node);
            node = n->typeId;
            continue;
        }
        case Kind_TypeArgumentList: {
            auto *n = static_cast<TypeArgumentList *>(node);
            node = n->typeId;
            continue;
        }
        case Kind_TypeAnnotation: {
            auto *n = static_cast<TypeAnnotation *>(node);
            // The annotation includes its colon: ": int" starts at the colon, not at the type.
            return n->colonLoc;
        }
        case Kind_ThisExpression: {
            auto *n = static_cast<ThisExpression *>(node);
            return n->thisLoc;
        }
        case Kind_IdentifierExpression: {
            auto *n = static_cast<IdentifierExpression *>(node);
            return n->identifierLoc;
        }
        case Kind_NullExpression: {
            auto *n = static_cast<NullExpression *>(node);
            return n->nullLoc;
        }
        case Kind_TrueLiteral: {
            auto *n = static_cast<TrueLiteral *>(node);
            return n->trueLoc;
        }
        case Kind_FalseLiteral: {
            auto *n = static_cast<FalseLiteral *>(node);
            return n->falseLoc;
        }
        case Kind_SuperLiteral: {
            auto *n = static_cast<SuperLiteral *>(node);
            return n->superLoc;
        }
        case Kind_StringLiteral: {
            auto *n = static_cast<StringLiteral *>(node);
            return n->literalLoc;
        }
        case Kind_NumericLiteral: {
            auto *n = static_cast<NumericLiteral *>(node);
            return n->literalLoc;
        }
        case Kind_RegExpLiteral: {
            auto *n = static_cast<RegExpLiteral *>(node);
            return n->literalLoc;
        }
        case Kind_TemplateLiteral: {
            auto *n = static_cast<TemplateLiteral *>(node);
            return n->literalLoc;
        }
        case Kind_NestedExpression: {
            auto *n = static_cast<NestedExpression *>(node);
            // Parentheses are a node of their own. "(a + b) * c" goes from the product to its left
            // operand, which is this node, and so starts at the parenthesis and not at a.
            return n->lparenLoc;
        }
        case Kind_ArrayMemberExpression: {
            auto *n = static_cast<ArrayMemberExpression *>(node);
            // Postfix forms start where their base starts. In "a[0].b" the loop passes the field
            // access and then this node before it reaches a.
            node = n->base;
            continue;
        }
        case Kind_FieldMemberExpression: {
            auto *n = static_cast<FieldMemberExpression *>(node);
            node = n->base;
            continue;
        }
        case Kind_TaggedTemplate: {
            auto *n = static_cast<TaggedTemplate *>(node);
            node = n->base;
            continue;
        }
        case Kind_NewMemberExpression: {
            auto *n = static_cast<NewMemberExpression *>(node);
            // Both forms of new start with their keyword; they differ only in where they end.
            return n->newLoc;
        }
        case Kind_NewExpression: {
            auto *n = static_cast<NewExpression *>(node);
            return n->newLoc;
        }
        case Kind_CallExpression: {
            auto *n = static_cast<CallExpression *>(node);
            // Chained calls are walked outside in: "f(x)(y)" has the call "f(x)" as its base, and
            // that has f.
            node = n->base;
            continue;
        }
        case Kind_ArgumentList: {
            auto *n = static_cast<ArgumentList *>(node);
            node = n->expression;
            continue;
        }
        case Kind_PostIncrementExpression: {
            auto *n = static_cast<PostIncrementExpression *>(node);
            // The operator follows the operand here, so "i++" starts at i, while the prefix form
            // "++i" starts at its operator.
            node = n->base;
            continue;
        }
        case Kind_PostDecrementExpression: {
            auto *n = static_cast<PostDecrementExpression *>(node);
            node = n->base;
            continue;
        }
        case Kind_DeleteExpression: {
            auto *n = static_cast<DeleteExpression *>(node);
            // Prefix operators return their own token and the operand is not looked at; the rule
            // for the last location does the opposite.
            return n->deleteLoc;
        }
        case Kind_VoidExpression: {
            auto *n = static_cast<VoidExpression *>(node);
            return n->voidLoc;
        }
        case Kind_TypeOfExpression: {
            auto *n = static_cast<TypeOfExpression *>(node);
            return n->typeofLoc;
        }
        case Kind_PreIncrementExpression: {
            auto *n = static_cast<PreIncrementExpression *>(node);
            return n->incrementLoc;
        }
        case Kind_PreDecrementExpression: {
            auto *n = static_cast<PreDecrementExpression *>(node);
            return n->decrementLoc;
        }
        case Kind_UnaryPlusExpression: {
            auto *n = static_cast<UnaryPlusExpression *>(node);
            return n->plusLoc;
        }
        case Kind_UnaryMinusExpression: {
            auto *n = static_cast<UnaryMinusExpression *>(node);
            return n->minusLoc;
        }
        case Kind_TildeExpression: {
            auto *n = static_cast<TildeExpression *>(node);
            return n->tildeLoc;
        }
        case Kind_NotExpression: {
            auto *n = static_cast<NotExpression *>(node);
            return n->notLoc;
        }
        case Kind_BinaryExpression: {
            auto *n = static_cast<BinaryExpression *>(node);
            // A sum "a + b + c" nests to the left, so its depth grows with the number of terms.
            // Following left in the loop keeps the stack flat however long the sum is.
            node = n->left;
            continue;
        }
        case Kind_ConditionalExpression: {
            auto *n = static_cast<ConditionalExpression *>(node);
            // The condition is the leftmost part: "a ? b : c" starts at a.
            node = n->expression;
            continue;
        }
        case Kind_Expression: {
            auto *n = static_cast<Expression *>(node);
            // This node is the comma operator: "a, b" starts at a, and a longer list nests through
            // left like a sum.
            node = n->left;
            continue;
        }
        case Kind_YieldExpression: {
            auto *n = static_cast<YieldExpression *>(node);
            return n->yieldLoc;
        }
        case Kind_ArrayPattern: {
            auto *n = static_cast<ArrayPattern *>(node);
            return n->lbracketLoc;
        }
        case Kind_ObjectPattern: {
            auto *n = static_cast<ObjectPattern *>(node);
            return n->lbraceLoc;
        }
        case Kind_Elision: {
            auto *n = static_cast<Elision *>(node);
            return n->commaLoc;
        }
        case Kind_PatternElementList: {
            auto *n = static_cast<PatternElementList *>(node);
            // The elision holds the commas of skipped elements, which precede the element: in "[,
            // , a]" the list starts at the first comma. Without an elision the element decides.
            if (n->elision) {
                node = n->elision;
                continue;
            }
            node = n->element;
            continue;
        }
        case Kind_PatternElement: {
            auto *n = static_cast<PatternElement *>(node);
            // A named element starts at its name and a destructuring one at its nested pattern. An
            // element with neither, such as the 1 in "[1, 2]", is found through its initializer.
            if (n->identifierLoc.length) {
                return n->identifierLoc;
            }
            if (n->bindingTarget) {
                node = n->bindingTarget;
                continue;
            }
            node = n->initializer;
            continue;
        }
        case Kind_PatternProperty: {
            auto *n = static_cast<PatternProperty *>(node);
            // A property starts at its key: "a: b" starts at a, even though b is the part the
            // element rule would find.
            node = n->name;
            continue;
        }
        case Kind_PatternPropertyList: {
            auto *n = static_cast<PatternPropertyList *>(node);
            node = n->property;
            continue;
        }
        case Kind_IdentifierPropertyName: {
            auto *n = static_cast<IdentifierPropertyName *>(node);
            return n->propertyNameLoc;
        }
        case Kind_StringLiteralPropertyName: {
            auto *n = static_cast<StringLiteralPropertyName *>(node);
            return n->propertyNameLoc;
        }
        case Kind_NumericLiteralPropertyName: {
            auto *n = static_cast<NumericLiteralPropertyName *>(node);
            return n->propertyNameLoc;
        }
        case Kind_ComputedPropertyName: {
            auto *n = static_cast<ComputedPropertyName *>(node);
            node = n->expression;
            continue;
        }
        case Kind_Block: {
            auto *n = static_cast<Block *>(node);
            return n->lbraceLoc;
        }
        case Kind_StatementList: {
            auto *n = static_cast<StatementList *>(node);
            node = n->statement;
            continue;
        }
        case Kind_VariableStatement: {
            auto *n = static_cast<VariableStatement *>(node);
            // The keyword of the declaration, so "let x = 1" starts at let. The declaration list
            // below is a node of its own and starts at x.
            return n->declarationKindLoc;
        }
        case Kind_VariableDeclarationList: {
            auto *n = static_cast<VariableDeclarationList *>(node);
            node = n->declaration;
            continue;
        }
        case Kind_EmptyStatement: {
            auto *n = static_cast<EmptyStatement *>(node);
            return n->semicolonLoc;
        }
        case Kind_ExpressionStatement: {
            auto *n = static_cast<ExpressionStatement *>(node);
            // Has no opening token of its own, so it starts wherever its expression does.
            node = n->expression;
            continue;
        }
        case Kind_IfStatement: {
            auto *n = static_cast<IfStatement *>(node);
            return n->ifLoc;
        }
        case Kind_DoWhileStatement: {
            auto *n = static_cast<DoWhileStatement *>(node);
            return n->doLoc;
        }
        case Kind_WhileStatement: {
            auto *n = static_cast<WhileStatement *>(node);
            return n->whileLoc;
        }
        case Kind_ForStatement: {
            auto *n = static_cast<ForStatement *>(node);
            return n->forLoc;
        }
        case Kind_ForEachStatement: {
            auto *n = static_cast<ForEachStatement *>(node);
            return n->forLoc;
        }
        case Kind_ContinueStatement: {
            auto *n = static_cast<ContinueStatement *>(node);
            return n->continueLoc;
        }
        case Kind_BreakStatement: {
            auto *n = static_cast<BreakStatement *>(node);
            return n->breakLoc;
        }
        case Kind_ReturnStatement: {
            auto *n = static_cast<ReturnStatement *>(node);
            return n->returnLoc;
        }
        case Kind_WithStatement: {
            auto *n = static_cast<WithStatement *>(node);
            return n->withLoc;
        }
        case Kind_SwitchStatement: {
            auto *n = static_cast<SwitchStatement *>(node);
            return n->switchLoc;
        }
        case Kind_CaseBlock: {
            auto *n = static_cast<CaseBlock *>(node);
            return n->lbraceLoc;
        }
        case Kind_CaseClauses: {
            auto *n = static_cast<CaseClauses *>(node);
            // Moves on to a single clause, which is a case or a default clause and returns its own
            // keyword.
            node = n->clause;
            continue;
        }
        case Kind_CaseClause: {
            auto *n = static_cast<CaseClause *>(node);
            return n->caseLoc;
        }
        case Kind_DefaultClause: {
            auto *n = static_cast<DefaultClause *>(node);
            return n->defaultLoc;
        }
        case Kind_LabelledStatement: {
            auto *n = static_cast<LabelledStatement *>(node);
            // A labelled statement starts at the label: "outer: for (;;) { }" starts at outer.
            return n->identifierLoc;
        }
        case Kind_ThrowStatement: {
            auto *n = static_cast<ThrowStatement *>(node);
            return n->throwLoc;
        }
        case Kind_TryStatement: {
            auto *n = static_cast<TryStatement *>(node);
            return n->tryLoc;
        }
        case Kind_Catch: {
            auto *n = static_cast<Catch *>(node);
            return n->catchLoc;
        }
        case Kind_Finally: {
            auto *n = static_cast<Finally *>(node);
            return n->finallyLoc;
        }
        case Kind_DebuggerStatement: {
            auto *n = static_cast<DebuggerStatement *>(node);
            return n->debuggerLoc;
        }
        case Kind_FunctionExpression: {
            auto *n = static_cast<FunctionExpression *>(node);
            return n->functionLoc;
        }
        case Kind_FunctionDeclaration: {
            auto *n = static_cast<FunctionDeclaration *>(node);
            return n->functionLoc;
        }
        case Kind_FormalParameterList: {
            auto *n = static_cast<FormalParameterList *>(node);
            // Parameters are pattern elements, so names, nested patterns and defaults are handled
            // by that rule.
            node = n->element;
            continue;
        }
        case Kind_ClassExpression: {
            auto *n = static_cast<ClassExpression *>(node);
            return n->classLoc;
        }
        case Kind_ClassDeclaration: {
            auto *n = static_cast<ClassDeclaration *>(node);
            return n->classLoc;
        }
        case Kind_ClassElementList: {
            auto *n = static_cast<ClassElementList *>(node);
            // Follows the first member's property; the class keyword and the braces belong to the
            // class node.
            node = n->property;
            continue;
        }
        case Kind_Program: {
            auto *n = static_cast<Program *>(node);
            // An empty program has no statement list and therefore no location. The module rule
            // below treats an empty body the same way.
            if (n->statements) {
                node = n->statements;
                continue;
            }
            return SourceLocation();
        }
        case Kind_ESModule: {
            auto *n = static_cast<ESModule *>(node);
            if (n->body) {
                node = n->body;
                continue;
            }
            return SourceLocation();
        }
        case Kind_ImportDeclaration: {
            auto *n = static_cast<ImportDeclaration *>(node);
            return n->importLoc;
        }
        case Kind_ImportClause: {
            auto *n = static_cast<ImportClause *>(node);
            // The default binding is written first in a clause such as "a, { b }". The string
            // pointer is tested before it is followed, and a null string also counts as no default
            // binding.
            if (n->importedDefaultBinding.string() && !n->importedDefaultBinding.string()->isNull()) {
                return n->importedDefaultBindingLoc;
            }
            if (n->nameSpaceImport) {
                node = n->nameSpaceImport;
                continue;
            }
            node = n->namedImports;
            continue;
        }
        case Kind_NameSpaceImport: {
            auto *n = static_cast<NameSpaceImport *>(node);
            return n->starLoc;
        }
        case Kind_NamedImports: {
            auto *n = static_cast<NamedImports *>(node);
            return n->leftBraceLoc;
        }
        case Kind_ImportsList: {
            auto *n = static_cast<ImportsList *>(node);
            // The location is kept in the list node itself, so the specifier's own rule is not
            // asked. The exports list below does go through its specifier.
            return n->importSpecifierLoc;
        }
        case Kind_ImportSpecifier: {
            auto *n = static_cast<ImportSpecifier *>(node);
            // For "a as b" the identifier is a and the text starts there. For a plain "b" the
            // identifier is null and the binding is the whole text.
            if (!n->identifier.isNull()) {
                return n->identifierLoc;
            }
            return n->importedBindingLoc;
        }
        case Kind_FromClause: {
            auto *n = static_cast<FromClause *>(node);
            return n->fromLoc;
        }
        case Kind_ExportDeclaration: {
            auto *n = static_cast<ExportDeclaration *>(node);
            return n->exportLoc;
        }
        case Kind_ExportClause: {
            auto *n = static_cast<ExportClause *>(node);
            return n->leftBraceLoc;
        }
        case Kind_ExportsList: {
            auto *n = static_cast<ExportsList *>(node);
            node = n->exportSpecifier;
            continue;
        }
        case Kind_ExportSpecifier: {
            auto *n = static_cast<ExportSpecifier *>(node);
            return n->identifierLoc;
        }
        // A kind without a rule leaves the switch here; the break after the switch then leaves the
        // loop. Without that second break the same node would be tried again forever.
        default:
            break;
        }
        break;
    }
    // Also reached when a rule led to a null child. Callers recognize the empty result by its zero
    // length.
    return SourceLocation();
}

// The counterpart for the token a node's text ends with, built in the same way. Lists first walk
// to their final node, and optional parts are tested from the back of the text to the front. For
// "a + b * c" the loop goes to the right operand "b * c", then to c.
SourceLocation lastLocationOf(Node *node)
{
    while (node) {
        switch (node->kind) {
        case Kind_UiProgram: {
            auto *n = static_cast<UiProgram *>(node);
            // The reverse of the order in the first-location rule: members come after headers, so
            // headers matter only when there are no members.
            if (n->members) {
                node = n->members;
                continue;
            }
            if (n->headers) {
                node = n->headers;
                continue;
            }
            return SourceLocation();
        }
        case Kind_UiHeaderItemList: {
            auto *n = static_cast<UiHeaderItemList *>(node);
            // The walk ends at a null next, so the list has to be open; on one still linked into a
            // ring it would not finish. The same holds for each list walk below.
            while (n->next)
                n = n->next;
            node = n->headerItem;
            continue;
        }
        case Kind_UiPragma: {
            auto *n = static_cast<UiPragma *>(node);
            return n->semicolonLoc;
        }
        case Kind_UiImport: {
            auto *n = static_cast<UiImport *>(node);
            return n->semicolonLoc;
        }
        case Kind_UiVersionSpecifier: {
            auto *n = static_cast<UiVersionSpecifier *>(node);
            // The minor part is optional: "2.15" ends at 15, a plain "2" at the major part itself.
            if (n->minorLoc.length)
                return n->minorLoc;
            return n->majorLoc;
        }
        case Kind_UiQualifiedId: {
            auto *n = static_cast<UiQualifiedId *>(node);
            // The first-location rule returns the first part of a dotted name; this one walks on
            // to the last, so "A.B.C" ends at C.
            while (n->next)
                n = n->next;
            return n->identifierLoc;
        }
        case Kind_UiObjectMemberList: {
            auto *n = static_cast<UiObjectMemberList *>(node);
            while (n->next)
                n = n->next;
            // Goes on with the final member, whose own rule finds its closing token.
            node = n->member;
            continue;
        }
        case Kind_UiArrayMemberList: {
            auto *n = static_cast<UiArrayMemberList *>(node);
            while (n->next)
                n = n->next;
            node = n->member;
            continue;
        }
        case Kind_UiObjectInitializer: {
            auto *n = static_cast<UiObjectInitializer *>(node);
            return n->rbraceLoc;
        }
        case Kind_UiObjectDefinition: {
            auto *n = static_cast<UiObjectDefinition *>(node);
            // Takes the closing brace from the initializer directly. A definition without an
            // initializer gets an empty location.
            return n->initializer ? n->initializer->rbraceLoc : SourceLocation();
        }
        case Kind_UiObjectBinding: {
            auto *n = static_cast<UiObjectBinding *>(node);
            return n->initializer ? n->initializer->rbraceLoc : SourceLocation();
        }
        case Kind_UiScriptBinding: {
            auto *n = static_cast<UiScriptBinding *>(node);
            // The binding ends where its script ends; for "x: { }" that is the brace of the block.
            node = n->statement;
            continue;
        }
        case Kind_UiArrayBinding: {
            auto *n = static_cast<UiArrayBinding *>(node);
            return n->rbracketLoc;
        }
        case Kind_UiPublicMember: {
            auto *n = static_cast<UiPublicMember *>(node);
            // A property's value is either an object binding or a statement, and either one runs
            // past the declaration. Only a property without a value ends at its semicolon.
            if (n->binding) {
                node = n->binding;
                continue;
            }
            if (n->statement) {
                node = n->statement;
                continue;
            }
            return n->semicolonLoc;
        }
        case Kind_UiParameterList: {
            auto *n = static_cast<UiParameterList *>(node);
            while (n->next)
                n = n->next;
            // Tested on the last parameter of the list: "x: int" ends at the type, "int x" at the
            // name.
            if (n->colonLoc.length) {
                return n->typeLoc;
            }
            return n->identifierLoc;
        }
        case Kind_UiSourceElement: {
            auto *n = static_cast<UiSourceElement *>(node);
            // The same choice as for the first location, so an element that has no start has no
            // end either.
            if (FunctionExpression *function = n->sourceElement ? n->sourceElement->asFunctionDefinition() : nullptr)
                return function->rbraceLoc;
            if (n->sourceElement && n->sourceElement->kind == Kind_VariableStatement) {
                node = n->sourceElement;
                continue;
            }
            return SourceLocation();
        }
        case Kind_UiInlineComponent: {
            auto *n = static_cast<UiInlineComponent *>(node);
            // Continues into the component's object, whose rule supplies the closing brace.
            node = n->component;
            continue;
        }
        case Kind_UiEnumDeclaration: {
            auto *n = static_cast<UiEnumDeclaration *>(node);
            return n->rbraceLoc;
        }
        case Kind_UiEnumMemberList: {
            auto *n = static_cast<UiEnumMemberList *>(node);
            while (n->next)
                n = n->next;
            // The value is optional: "A = 3" ends at 3, a plain "B" at its name.
            if (n->valueLoc.length)
                return n->valueLoc;
            return n->memberLoc;
        }
        case Kind_UiRequired: {
            auto *n = static_cast<UiRequired *>(node);
            return n->semicolonLoc;
        }
        case Kind_UiAnnotation: {
            auto *n = static_cast<UiAnnotation *>(node);
            return n->initializer ? n->initializer->rbraceLoc : SourceLocation();
        }
        case Kind_UiAnnotationList: {
            auto *n = static_cast<UiAnnotationList *>(node);
            while (n->next)
                n = n->next;
            node = n->annotation;
            continue;
        }
        case Kind_Type: {
            auto *n = static_cast<Type *>(node);
            // Type arguments follow the name they belong to, so they are tried before it.
            if (n->typeArguments) {
                node = n->typeArguments;
                continue;
            }
            node = n->typeId;
            continue;
        }
        case Kind_TypeArgumentList: {
            auto *n = static_cast<TypeArgumentList *>(node);
            while (n->next)
                n = n->next;
            node = n->typeId;
            continue;
        }
        case Kind_TypeAnnotation: {
            auto *n = static_cast<TypeAnnotation *>(node);
            // Starts at the colon but ends with the type, so ": int" covers both tokens.
            node = n->type;
            continue;
        }
        case Kind_ThisExpression: {
            auto *n = static_cast<ThisExpression *>(node);
            return n->thisLoc;
        }
        case Kind_IdentifierExpression: {
            auto *n = static_cast<IdentifierExpression *>(node);
            return n->identifierLoc;
        }
        case Kind_NullExpression: {
            auto *n = static_cast<NullExpression *>(node);
            return n->nullLoc;
        }
        case Kind_TrueLiteral: {
            auto *n = static_cast<TrueLiteral *>(node);
            return n->trueLoc;
        }
        case Kind_FalseLiteral: {
            auto *n = static_cast<FalseLiteral *>(node);
            return n->falseLoc;
        }
        case Kind_SuperLiteral: {
            auto *n = static_cast<SuperLiteral *>(node);
            return n->superLoc;
        }
        case Kind_StringLiteral: {
            auto *n = static_cast<StringLiteral *>(node);
            return n->literalLoc;
        }
        case Kind_NumericLiteral: {
            auto *n = static_cast<NumericLiteral *>(node);
            return n->literalLoc;
        }
        case Kind_RegExpLiteral: {
            auto *n = static_cast<RegExpLiteral *>(node);
            return n->literalLoc;
        }
        case Kind_TemplateLiteral: {
            auto *n = static_cast<TemplateLiteral *>(node);
            // The pieces of a template are chained through next. The last piece decides: if it
            // carries an expression the text ends there, otherwise at its own literal.
            while (n->next)
                n = n->next;
            if (n->expression) {
                node = n->expression;
                continue;
            }
            return n->literalLoc;
        }
        case Kind_NestedExpression: {
            auto *n = static_cast<NestedExpression *>(node);
            return n->rparenLoc;
        }
        case Kind_ArrayMemberExpression: {
            auto *n = static_cast<ArrayMemberExpression *>(node);
            return n->rbracketLoc;
        }
        case Kind_FieldMemberExpression: {
            auto *n = static_cast<FieldMemberExpression *>(node);
            return n->identifierLoc;
        }
        case Kind_TaggedTemplate: {
            auto *n = static_cast<TaggedTemplate *>(node);
            // The tag gives the start of a tagged template and the literal its end, found by the
            // template rule above.
            node = n->templateLiteral;
            continue;
        }
        case Kind_NewMemberExpression: {
            auto *n = static_cast<NewMemberExpression *>(node);
            // This is the form with an argument list, so "new A(x)" ends at the closing
            // parenthesis.
            return n->rparenLoc;
        }
        case Kind_NewExpression: {
            auto *n = static_cast<NewExpression *>(node);
            // The form without arguments: "new A" ends where the expression after the keyword
            // ends.
            node = n->expression;
            continue;
        }
        case Kind_CallExpression: {
            auto *n = static_cast<CallExpression *>(node);
            return n->rparenLoc;
        }
        case Kind_ArgumentList: {
            auto *n = static_cast<ArgumentList *>(node);
            // The arguments of "f(a, b, c)" end at c; the closing parenthesis belongs to the call
            // node.
            while (n->next)
                n = n->next;
            node = n->expression;
            continue;
        }
        case Kind_PostIncrementExpression: {
            auto *n = static_cast<PostIncrementExpression *>(node);
            return n->incrementLoc;
        }
        case Kind_PostDecrementExpression: {
            auto *n = static_cast<PostDecrementExpression *>(node);
            return n->decrementLoc;
        }
        case Kind_DeleteExpression: {
            auto *n = static_cast<DeleteExpression *>(node);
            // A prefix operator ends with its operand. Stacked operators are followed in the loop:
            // "!-x" goes from the negation to the minus and then to x.
            node = n->expression;
            continue;
        }
        case Kind_VoidExpression: {
            auto *n = static_cast<VoidExpression *>(node);
            node = n->expression;
            continue;
        }
        case Kind_TypeOfExpression: {
            auto *n = static_cast<TypeOfExpression *>(node);
            node = n->expression;
            continue;
        }
        case Kind_PreIncrementExpression: {
            auto *n = static_cast<PreIncrementExpression *>(node);
            node = n->expression;
            continue;
        }
        case Kind_PreDecrementExpression: {
            auto *n = static_cast<PreDecrementExpression *>(node);
            node = n->expression;
            continue;
        }
        case Kind_UnaryPlusExpression: {
            auto *n = static_cast<UnaryPlusExpression *>(node);
            node = n->expression;
            continue;
        }
        case Kind_UnaryMinusExpression: {
            auto *n = static_cast<UnaryMinusExpression *>(node);
            node = n->expression;
            continue;
        }
        case Kind_TildeExpression: {
            auto *n = static_cast<TildeExpression *>(node);
            node = n->expression;
            continue;
        }
        case Kind_NotExpression: {
            auto *n = static_cast<NotExpression *>(node);
            node = n->expression;
            continue;
        }
        case Kind_BinaryExpression: {
            auto *n = static_cast<BinaryExpression *>(node);
            // Only the right operand matters for the end. If it is a nested operation, its own
            // right side is followed next.
            node = n->right;
            continue;
        }
        case Kind_ConditionalExpression: {
            auto *n = static_cast<ConditionalExpression *>(node);
            // The ko branch is the part after the colon, the last one in the text: "a ? b : c"
            // ends at c. In a chain such as "a ? b : c ? d : e" the loop continues to e.
            node = n->ko;
            continue;
        }
        case Kind_Expression: {
            auto *n = static_cast<Expression *>(node);
            node = n->right;
            continue;
        }
        case Kind_YieldExpression: {
            auto *n = static_cast<YieldExpression *>(node);
            // The operand of yield is optional; a bare yield starts and ends at its keyword.
            if (n->expression) {
                node = n->expression;
                continue;
            }
            return n->yieldLoc;
        }
        case Kind_ArrayPattern: {
            auto *n = static_cast<ArrayPattern *>(node);
            return n->rbracketLoc;
        }
        case Kind_ObjectPattern: {
            auto *n = static_cast<ObjectPattern *>(node);
            return n->rbraceLoc;
        }
        case Kind_Elision: {
            auto *n = static_cast<Elision *>(node);
            while (n->next)
                n = n->next;
            return n->commaLoc;
        }
        case Kind_PatternElementList: {
            auto *n = static_cast<PatternElementList *>(node);
            while (n->next)
                n = n->next;
            // The element stands after the commas of its elision. A final node without an element,
            // as skipped places leave behind, ends with those commas instead.
            if (n->element) {
                node = n->element;
                continue;
            }
            node = n->elision;
            continue;
        }
        case Kind_PatternElement: {
            auto *n = static_cast<PatternElement *>(node);
            // Tested from the back of the text: "x = 5" ends at 5, and a plain "x" at its
            // identifier. lastOfPatternElement repeats this order, so a change here belongs there
            // too.
            if (n->initializer) {
                node = n->initializer;
                continue;
            }
            if (n->bindingTarget) {
                node = n->bindingTarget;
                continue;
            }
            if (n->typeAnnotation) {
                node = n->typeAnnotation;
                continue;
            }
            return n->identifierLoc;
        }
        case Kind_PatternProperty: {
            auto *n = static_cast<PatternProperty *>(node);
            // The element's own rule first; patterns nest only as deep as
            // the parser lets them.
            const SourceLocation element = lastOfPatternElement(n);
            // An empty result means that the element part named no token, and the property then
            // ends at its key. Calling lastLocationOf on this node instead of the helper would
            // come back to this same case without end.
            if (element.length)
                return element;
            node = n->name;
            continue;
        }
        case Kind_PatternPropertyList: {
            auto *n = static_cast<PatternPropertyList *>(node);
            while (n->next)
                n = n->next;
            node = n->property;
            continue;
        }
        case Kind_IdentifierPropertyName: {
            auto *n = static_cast<IdentifierPropertyName *>(node);
            return n->propertyNameLoc;
        }
        case Kind_StringLiteralPropertyName: {
            auto *n = static_cast<StringLiteralPropertyName *>(node);
            return n->propertyNameLoc;
        }
        case Kind_NumericLiteralPropertyName: {
            auto *n = static_cast<NumericLiteralPropertyName *>(node);
            return n->propertyNameLoc;
        }
        case Kind_ComputedPropertyName: {
            auto *n = static_cast<ComputedPropertyName *>(node);
            node = n->expression;
            continue;
        }
        case Kind_Block: {
            auto *n = static_cast<Block *>(node);
            return n->rbraceLoc;
        }
        case Kind_StatementList: {
            auto *n = static_cast<StatementList *>(node);
            while (n->next)
                n = n->next;
            node = n->statement;
            continue;
        }
        case Kind_VariableStatement: {
            auto *n = static_cast<VariableStatement *>(node);
            // Continues into the declarations, so "let x = 1" ends at 1 by way of the list and its
            // pattern element.
            node = n->declarations;
            continue;
        }
        case Kind_VariableDeclarationList: {
            auto *n = static_cast<VariableDeclarationList *>(node);
            while (n->next)
                n = n->next;
            node = n->declaration;
            continue;
        }
        case Kind_EmptyStatement: {
            auto *n = static_cast<EmptyStatement *>(node);
            return n->semicolonLoc;
        }
        case Kind_ExpressionStatement: {
            auto *n = static_cast<ExpressionStatement *>(node);
            return n->semicolonLoc;
        }
        case Kind_IfStatement: {
            auto *n = static_cast<IfStatement *>(node);
            // The else branch comes last if there is one. An "else if" chain is a nested if in ko,
            // so a chain of any length is followed in the loop.
            if (n->ko) {
                node = n->ko;
                continue;
            }
            node = n->ok;
            continue;
        }
        case Kind_DoWhileStatement: {
            auto *n = static_cast<DoWhileStatement *>(node);
            // The body comes before the condition in this statement, so the end is its own
            // semicolon and not the end of the body.
            return n->semicolonLoc;
        }
        case Kind_WhileStatement: {
            auto *n = static_cast<WhileStatement *>(node);
            // Loops with a leading head end with their body. For "while (a) while (b) c;" the
            // outer loop leads to the inner one and that to "c;".
            node = n->statement;
            continue;
        }
        case Kind_ForStatement: {
            auto *n = static_cast<ForStatement *>(node);
            node = n->statement;
            continue;
        }
        case Kind_ForEachStatement: {
            auto *n = static_cast<ForEachStatement *>(node);
            node = n->statement;
            continue;
        }
        case Kind_ContinueStatement: {
            auto *n = static_cast<ContinueStatement *>(node);
            return n->semicolonLoc;
        }
        case Kind_BreakStatement: {
            auto *n = static_cast<BreakStatement *>(node);
            return n->semicolonLoc;
        }
        case Kind_ReturnStatement: {
            auto *n = static_cast<ReturnStatement *>(node);
            return n->semicolonLoc;
        }
        case Kind_WithStatement: {
            auto *n = static_cast<WithStatement *>(node);
            node = n->statement;
            continue;
        }
        case Kind_SwitchStatement: {
            auto *n = static_cast<SwitchStatement *>(node);
            // The closing brace belongs to the block node; a switch without a block has no end to
            // report.
            return n->block ? n->block->rbraceLoc : SourceLocation();
        }
        case Kind_CaseBlock: {
            auto *n = static_cast<CaseBlock *>(node);
            return n->rbraceLoc;
        }
        case Kind_CaseClauses: {
            auto *n = static_cast<CaseClauses *>(node);
            while (n->next)
                n = n->next;
            node = n->clause;
            continue;
        }
        case Kind_CaseClause: {
            auto *n = static_cast<CaseClause *>(node);
            // A clause without statements, like the first in "case 1: case 2: f();", ends at its
            // colon.
            if (n->statements) {
                node = n->statements;
                continue;
            }
            return n->colonLoc;
        }
        case Kind_DefaultClause: {
            auto *n = static_cast<DefaultClause *>(node);
            if (n->statements) {
                node = n->statements;
                continue;
            }
            return n->colonLoc;
        }
        case Kind_LabelledStatement: {
            auto *n = static_cast<LabelledStatement *>(node);
            // The label is only a prefix, so the labelled statement supplies the end.
            node = n->statement;
            continue;
        }
        case Kind_ThrowStatement: {
            auto *n = static_cast<ThrowStatement *>(node);
            return n->semicolonLoc;
        }
        case Kind_TryStatement: {
            auto *n = static_cast<TryStatement *>(node);
            // The latest part present decides: with a finally clause the statement ends at that
            // clause's brace even if there is a catch. The braces are read directly, and a clause
            // without a block gives an empty location.
            if (n->finallyExpression)
                return n->finallyExpression->statement ? n->finallyExpression->statement->rbraceLoc : SourceLocation();
            if (n->catchExpression)
                return n->catchExpression->statement ? n->catchExpression->statement->rbraceLoc : SourceLocation();
            node = n->statement;
            continue;
        }
        case Kind_Catch: {
            auto *n = static_cast<Catch *>(node);
            node = n->statement;
            continue;
        }
        case Kind_Finally: {
            auto *n = static_cast<Finally *>(node);
            // Without a block the keyword is the only token left to report.
            if (n->statement) {
                node = n->statement;
                continue;
            }
            return n->finallyLoc;
        }
        case Kind_DebuggerStatement: {
            auto *n = static_cast<DebuggerStatement *>(node);
            return n->semicolonLoc;
        }
        case Kind_FunctionExpression: {
            auto *n = static_cast<FunctionExpression *>(node);
            return n->rbraceLoc;
        }
        case Kind_FunctionDeclaration: {
            auto *n = static_cast<FunctionDeclaration *>(node);
            return n->rbraceLoc;
        }
        case Kind_FormalParameterList: {
            auto *n = static_cast<FormalParameterList *>(node);
            while (n->next)
                n = n->next;
            // The last parameter decides, so a default value counts: "(a, b = 2)" ends at 2.
            node = n->element;
            continue;
        }
        case Kind_ClassExpression: {
            auto *n = static_cast<ClassExpression *>(node);
            return n->rbraceLoc;
        }
        case Kind_ClassDeclaration: {
            auto *n = static_cast<ClassDeclaration *>(node);
            return n->rbraceLoc;
        }
        case Kind_ClassElementList: {
            auto *n = static_cast<ClassElementList *>(node);
            while (n->next)
                n = n->next;
            node = n->property;
            continue;
        }
        case Kind_Program: {
            auto *n = static_cast<Program *>(node);
            // The statement list walks to its final statement; a program without statements has no
            // end, just as it has no start.
            if (n->statements) {
                node = n->statements;
                continue;
            }
            return SourceLocation();
        }
        case Kind_ESModule: {
            auto *n = static_cast<ESModule *>(node);
            if (n->body) {
                node = n->body;
                continue;
            }
            return SourceLocation();
        }
        case Kind_ImportDeclaration: {
            auto *n = static_cast<ImportDeclaration *>(node);
            // A module named directly, as in "import 'm'", is held by the declaration itself.
            // Otherwise the name sits in the from clause, which is followed instead.
            if (!n->moduleSpecifier.isNull()) {
                return n->moduleSpecifierLoc;
            }
            node = n->fromClause;
            continue;
        }
        case Kind_ImportClause: {
            auto *n = static_cast<ImportClause *>(node);
            if (n->importedDefaultBinding.string() && !n->importedDefaultBinding.string()->isNull())
                return n->importedDefaultBindingLoc;
            if (n->nameSpaceImport) {
                node = n->nameSpaceImport;
                continue;
            }
            node = n->namedImports;
            continue;
        }
        case Kind_NameSpaceImport: {
            auto *n = static_cast<NameSpaceImport *>(node);
            // For "* as a" the range runs from the star to the binding a.
            return n->importedBindingLoc;
        }
        case Kind_NamedImports: {
            auto *n = static_cast<NamedImports *>(node);
            return n->rightBraceLoc;
        }
        case Kind_ImportsList: {
            auto *n = static_cast<ImportsList *>(node);
            while (n->next)
                n = n->next;
            return n->importSpecifierLoc;
        }
        case Kind_ImportSpecifier: {
            auto *n = static_cast<ImportSpecifier *>(node);
            // The binding is the last word in both spellings: b in "a as b" and in a plain "b".
            return n->importedBindingLoc;
        }
        case Kind_FromClause: {
            auto *n = static_cast<FromClause *>(node);
            return n->moduleSpecifierLoc;
        }
        case Kind_ExportDeclaration: {
            auto *n = static_cast<ExportDeclaration *>(node);
            // The from clause is written after the export clause, so "export { a } from 'm'" ends
            // at the module name and "export { a }" at its brace. With neither, an exported
            // declaration gives the end.
            if (n->fromClause) {
                node = n->fromClause;
                continue;
            }
            if (n->exportClause) {
                node = n->exportClause;
                continue;
            }
            node = n->variableStatementOrDeclaration;
            continue;
        }
        case Kind_ExportClause: {
            auto *n = static_cast<ExportClause *>(node);
            return n->rightBraceLoc;
        }
        case Kind_ExportsList: {
            auto *n = static_cast<ExportsList *>(node);
            while (n->next)
                n = n->next;
            node = n->exportSpecifier;
            continue;
        }
        case Kind_ExportSpecifier: {
            auto *n = static_cast<ExportSpecifier *>(node);
            // The second name is optional: "a as b" ends at b, a plain "a" at the identifier.
            if (n->exportedIdentifierLoc.length)
                return n->exportedIdentifierLoc;
            return n->identifierLoc;
        }
        default:
            break;
        }
        break;
    }
    // Reached for a null node, a null child or a kind without a rule, as in firstLocationOf.
    return SourceLocation();
}

namespace {

// The element rule without the property's own fall-back.
SourceLocation lastOfPatternElement(PatternElement *n)
{
    // The same order as in the PatternElement case, but each part starts a new lastLocationOf
    // call, because the caller has to look at the result before it falls back to the key.
    if (n->initializer)
        return lastLocationOf(n->initializer);
    if (n->bindingTarget)
        return lastLocationOf(n->bindingTarget);
    if (n->typeAnnotation)
        return lastLocationOf(n->typeAnnotation);
    // May be of zero length for a property that has no name besides its key; that is the signal
    // the PatternProperty case tests for.
    return n->identifierLoc;
}

} // namespace

// Both members are thin entries to the free functions, which choose the rule by kind. A new node
// kind therefore needs a case in both switches, or its locations come back empty.
SourceLocation Node::firstSourceLocation()
{
    return firstLocationOf(this);
}

SourceLocation Node::lastSourceLocation()
{
    return lastLocationOf(this);
}

} // namespace AST
} // namespace ZvmlJS
