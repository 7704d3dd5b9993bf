// The symbols that reflgen reads: token kinds with fixed numbers (the keyword
// tables and the range tests of the preprocessor depend on them), one symbol
// as a slice of shared source bytes, and the vector of symbols.
#ifndef REFLGENSYMBOL_H
#define REFLGENSYMBOL_H

#include "text/zvbytearray.h"
#include "tools/zvvector.h"

// Inside a namespace: some kinds share their names with core types.
namespace ReflgenKinds {
enum ReflgenToken : int {
    NoToken = 0,
    Identifier = 1,
    IntegerLiteral = 2,
    CharacterLiteral = 3,
    StringLiteral = 4,
    // 5 and 6 are unassigned.
    LeftAngle = 7,
    RightAngle,
    LeftParen,
    RightParen,
    Ellipsis,
    LeftBracket,
    RightBracket,
    LeftBrace,
    RightBrace,
    Assign,
    Scope,
    Semicolon,
    Colon,
    DotStar,
    Question,
    Dot = 22,
    DynamicCast = 23,
    StaticCast,
    ReinterpretCast,
    ConstCast,
    Typeid,
    This,
    Template,
    Throw,
    Try,
    Catch,
    Typedef,
    Friend,
    Class,
    Namespace,
    Enum,
    Struct,
    Union,
    Virtual,
    Private,
    Protected,
    Public,
    Export,
    Auto,
    Register,
    Extern,
    Mutable,
    Asm,
    Using,
    Inline,
    Explicit,
    Static,
    Const,
    Volatile,
    Operator,
    Sizeof,
    New,
    Delete = 59,
    Plus = 60,
    Minus,
    Star,
    Slash,
    Percent,
    Caret,
    Ampersand,
    Pipe,
    Tilde,
    Not,
    PlusAssign,
    MinusAssign,
    StarAssign,
    SlashAssign,
    PercentAssign,
    CaretAssign,
    AmpersandAssign,
    PipeAssign,
    ShiftLeft,
    ShiftRight,
    ShiftRightAssign,
    ShiftLeftAssign,
    Equal,
    NotEqual,
    LessEqual,
    GreaterEqual,
    AndAnd,
    OrOr,
    Increment,
    Decrement,
    Comma,
    ArrowStar,
    Arrow = 92,
    Char = 93,
    Wchar,
    Bool,
    Short,
    Int,
    Long,
    Signed,
    Unsigned,
    Float,
    Double,
    Void,
    Case,
    Default,
    If,
    Else,
    Switch,
    While,
    Do,
    For,
    Break,
    Continue,
    Goto,
    Signals,
    Slots,
    Return = 117,
    ZvObject = 118,
    ZvGadget,
    ZvNamespace,
    ZvNamespaceExport,
    ZvProperty,
    ZvPluginMetadata,
    ZvEnums,
    ZvEnum,
    ZvEnumNs,
    ZvFlags,
    ZvFlag,
    ZvFlagNs,
    ZvDeclareFlags,
    ZvDeclareInterface,
    ZvDeclareMetatype,
    ZvClassinfo,
    ZvInterfaces,
    ZvSignals,
    ZvSlots,
    ZvSignal,
    ZvSlot,
    ZvPrivateSlot,
    VelaReflgenCompat,
    ZvInvokable,
    ZvScriptable,
    ZvPrivateProperty,
    ZvRevision = 144,
    // 145 is unassigned.
    IncludeBegin = 146,
    IncludeEnd,
    LineCommentStart,
    BlockCommentStart,
    FloatingLiteral,
    Hash,
    Quote,
    SingleQuote,
    LeftAngleScope,
    Digit,
    IdentifierStart,
    Newline,
    Whitespace,
    Backslash,
    Incomplete = 160,
    PpDefine = 161,
    PpUndef,
    PpIf,
    PpIfdef,
    PpIfndef,
    PpElif,
    PpElse,
    PpEndif,
    PpInclude = 169,
    HashHash = 170,
    PpHash,
    PpDefined,
    PpIncomplete,
    PpTrue,
    PpFalse = 175,
};
} // namespace ReflgenKinds
using ReflgenKinds::ReflgenToken;

// One token: its line, its kind and its text as a slice of source bytes that
// all symbols of one tokenized text share.
struct ReflgenSymbol
{
    ReflgenSymbol() = default;
    // Without text: an empty source and length -1.
    ReflgenSymbol(int lineNum, ReflgenToken kind) : line(lineNum), token(kind) {}
    // The whole array is the text.
    ReflgenSymbol(int lineNum, ReflgenToken kind, const ZvByteArray &text)
        : line(lineNum), token(kind), source(text), length(text.size())
    {
    }
    ReflgenSymbol(int lineNum, ReflgenToken kind, const ZvByteArray &bytes, int from, int len)
        : line(lineNum), token(kind), source(bytes), offset(from), length(len)
    {
    }

    ZvByteArray lexeme() const
    {
        return length < 0 ? source : ZvByteArray(source.constData() + offset, length);
    }
    ZvByteArray lexemeWithoutQuotes() const
    {
        const int len = textLength();
        return len < 2 ? ZvByteArray() : ZvByteArray(textData() + 1, len - 2);
    }
    // The text without copying it.
    const char *textData() const noexcept { return source.constData() + (length < 0 ? 0 : offset); }
    int textLength() const noexcept { return length < 0 ? source.size() : length; }
    bool textEquals(const char *text, int len) const noexcept
    {
        return textLength() == len && (len == 0 || std::memcmp(textData(), text, size_t(len)) == 0);
    }

    // Symbols compare by their texts only.
    bool operator==(const ReflgenSymbol &other) const noexcept
    {
        return other.textEquals(textData(), textLength());
    }
    bool operator!=(const ReflgenSymbol &other) const noexcept { return !(*this == other); }

    int line = -1;
    ReflgenToken token = ReflgenKinds::NoToken;
    ZvByteArray source;
    int offset = 0;
    int length = -1;
};
ZV_DECLARE_TYPEINFO(ReflgenSymbol, ZV_MOVABLE_TYPE);

typedef ZvVector<ReflgenSymbol> ReflgenSymbols;

#endif // REFLGENSYMBOL_H
