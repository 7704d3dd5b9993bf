#include "tokenkind.h"

namespace ZvmlJS {

static const char *const spellings[TokenKindCount] = {
    "end of file", // EndOfFile
    "&", // BitAnd
    "&&", // LogicalAnd
    "&=", // BitAndAssign
    "break", // Break
    "case", // Case
    "catch", // Catch
    ":", // Colon
    ",", // Comma
    "continue", // Continue
    "default", // Default
    "delete", // Delete
    "/", // Divide
    "/=", // DivideAssign
    "do", // Do
    ".", // Dot
    "else", // Else
    "=", // Assign
    "==", // Equal
    "===", // StrictEqual
    "finally", // Finally
    "for", // For
    "function *", // FunctionStar
    "function", // Function
    ">=", // GreaterEqual
    ">", // Greater
    ">>", // ShiftRight
    ">>=", // ShiftRightAssign
    ">>>", // UnsignedShiftRight
    ">>>=", // UnsignedShiftRightAssign
    "identifier", // Identifier
    "if", // If
    "in", // In
    "instanceof", // Instanceof
    "{", // LeftBrace
    "[", // LeftBracket
    "<=", // LessEqual
    "(", // LeftParen
    "<", // Less
    "<<", // ShiftLeft
    "<<=", // ShiftLeftAssign
    "-", // Minus
    "-=", // MinusAssign
    "--", // Decrement
    "new", // New
    "!", // Not
    "!=", // NotEqual
    "!==", // StrictNotEqual
    "numeric literal", // NumericLiteral
    "|", // BitOr
    "version number", // VersionNumber
    "|=", // BitOrAssign
    "||", // LogicalOr
    "+", // Plus
    "+=", // PlusAssign
    "++", // Increment
    "?", // Question
    "}", // RightBrace
    "]", // RightBracket
    "%", // Remainder
    "%=", // RemainderAssign
    "return", // Return
    ")", // RightParen
    ";", // Semicolon
    "", // AutomaticSemicolon
    "*", // Star
    "**", // Power
    "**=", // PowerAssign
    "*=", // StarAssign
    "string literal", // StringLiteral
    "property", // Property
    "signal", // Signal
    "readonly", // Readonly
    "switch", // Switch
    "this", // This
    "throw", // Throw
    "~", // Tilde
    "try", // Try
    "typeof", // Typeof
    "var", // Var
    "void", // Void
    "while", // While
    "with", // With
    "^", // BitXor
    "^=", // BitXorAssign
    "null", // Null
    "true", // True
    "false", // False
    "const", // Const
    "let", // Let
    "@", // At
    "debugger", // Debugger
    "reserved word", // ReservedWord
    "multiline string literal", // MultilineStringLiteral
    "comment", // Comment
    "", // UnconditionalSemicolon
    "=>", // Arrow
    "??", // Coalesce
    "enum", // Enum
    "...", // Ellipsis
    "yield", // Yield
    "super", // Super
    "class", // Class
    "extends", // Extends
    "static", // Static
    "export", // Export
    "from", // From
    "required", // Required
    "component", // Component
    "(no subst template)", // NoSubstitutionTemplate
    "(template head)", // TemplateHead
    "(template middle)", // TemplateMiddle
    "(template tail)", // TemplateTail
    "public", // Public
    "import", // Import
    "pragma", // Pragma
    "as", // As
    "of", // Of
    "get", // Get
    "set", // Set
    "", // Error
    "", // StartUiProgram
    "", // StartUiObjectMember
    "", // StartStatement
    "", // StartExpression
    "", // StartScript
    "", // StartModule
    "(force decl)", // ForceDeclaration
    "(force block)", // ForceBlock
    "(for lookahead ok)", // ForLookaheadOk
    "", // On
    "", // Spare131
    "", // Spare132
    "", // Spare133
};

static const char *const names[TokenKindCount] = {
    "EndOfFile",
    "BitAnd",
    "LogicalAnd",
    "BitAndAssign",
    "Break",
    "Case",
    "Catch",
    "Colon",
    "Comma",
    "Continue",
    "Default",
    "Delete",
    "Divide",
    "DivideAssign",
    "Do",
    "Dot",
    "Else",
    "Assign",
    "Equal",
    "StrictEqual",
    "Finally",
    "For",
    "FunctionStar",
    "Function",
    "GreaterEqual",
    "Greater",
    "ShiftRight",
    "ShiftRightAssign",
    "UnsignedShiftRight",
    "UnsignedShiftRightAssign",
    "Identifier",
    "If",
    "In",
    "Instanceof",
    "LeftBrace",
    "LeftBracket",
    "LessEqual",
    "LeftParen",
    "Less",
    "ShiftLeft",
    "ShiftLeftAssign",
    "Minus",
    "MinusAssign",
    "Decrement",
    "New",
    "Not",
    "NotEqual",
    "StrictNotEqual",
    "NumericLiteral",
    "BitOr",
    "VersionNumber",
    "BitOrAssign",
    "LogicalOr",
    "Plus",
    "PlusAssign",
    "Increment",
    "Question",
    "RightBrace",
    "RightBracket",
    "Remainder",
    "RemainderAssign",
    "Return",
    "RightParen",
    "Semicolon",
    "AutomaticSemicolon",
    "Star",
    "Power",
    "PowerAssign",
    "StarAssign",
    "StringLiteral",
    "Property",
    "Signal",
    "Readonly",
    "Switch",
    "This",
    "Throw",
    "Tilde",
    "Try",
    "Typeof",
    "Var",
    "Void",
    "While",
    "With",
    "BitXor",
    "BitXorAssign",
    "Null",
    "True",
    "False",
    "Const",
    "Let",
    "At",
    "Debugger",
    "ReservedWord",
    "MultilineStringLiteral",
    "Comment",
    "UnconditionalSemicolon",
    "Arrow",
    "Coalesce",
    "Enum",
    "Ellipsis",
    "Yield",
    "Super",
    "Class",
    "Extends",
    "Static",
    "Export",
    "From",
    "Required",
    "Component",
    "NoSubstitutionTemplate",
    "TemplateHead",
    "TemplateMiddle",
    "TemplateTail",
    "Public",
    "Import",
    "Pragma",
    "As",
    "Of",
    "Get",
    "Set",
    "Error",
    "StartUiProgram",
    "StartUiObjectMember",
    "StartStatement",
    "StartExpression",
    "StartScript",
    "StartModule",
    "ForceDeclaration",
    "ForceBlock",
    "ForLookaheadOk",
    "On",
    "Spare131",
    "Spare132",
    "Spare133",
};

const char *tokenSpelling(int kind) noexcept
{
    return kind >= 0 && kind < TokenKindCount ? spellings[kind] : "";
}

const char *tokenKindName(int kind) noexcept
{
    return kind >= 0 && kind < TokenKindCount ? names[kind] : "";
}

} // namespace ZvmlJS
