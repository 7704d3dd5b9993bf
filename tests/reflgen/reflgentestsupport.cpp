/*
 * Turns symbol lists into strings a test can compare, and runs the preprocessor on a text held in
 * memory. preprocessText normalizes and tokenizes the text, runs the preprocessor over the symbols
 * and returns the result, which describe or texts can write out. While a StopRecorder lives, the
 * stop function stores its status in a static member for the test to read.
 */
#include "reflgentestsupport.h"

using namespace ReflgenKinds;

namespace reflgentest {

// Static because the stop function receives a status and nothing else, so it has no object to
// write to. -1 means no stop since the last recorder was built; recorders alive at the same time
// share this value.
int StopRecorder::lastStatus = -1;

namespace {
void recordStop(int status)
{
    StopRecorder::lastStatus = status;
}
} // namespace

StopRecorder::StopRecorder()
{
    lastStatus = -1;
    reflgenSetStopFunction(recordStop);
}

// lastStatus is left alone here, so it can still be read after the recorder is gone.
StopRecorder::~StopRecorder()
{
    reflgenSetStopFunction(nullptr);
}

std::string kindName(ReflgenToken kind)
{
    switch (kind) {
    case NoToken: return "NoToken";
    case Identifier: return "Identifier";
    case IntegerLiteral: return "IntegerLiteral";
    case CharacterLiteral: return "CharacterLiteral";
    case StringLiteral: return "StringLiteral";
    case FloatingLiteral: return "FloatingLiteral";
    case LeftAngle: return "LeftAngle";
    case RightAngle: return "RightAngle";
    case LeftParen: return "LeftParen";
    case RightParen: return "RightParen";
    case Ellipsis: return "Ellipsis";
    case LeftBracket: return "LeftBracket";
    case RightBracket: return "RightBracket";
    case LeftBrace: return "LeftBrace";
    case RightBrace: return "RightBrace";
    case Assign: return "Assign";
    case Scope: return "Scope";
    case Semicolon: return "Semicolon";
    case Colon: return "Colon";
    case Dot: return "Dot";
    case Class: return "Class";
    case Plus: return "Plus";
    case Minus: return "Minus";
    case Star: return "Star";
    case Slash: return "Slash";
    case Not: return "Not";
    case Comma: return "Comma";
    case Signals: return "Signals";
    case Slots: return "Slots";
    case Int: return "Int";
    case Const: return "Const";
    case ZvObject: return "ZvObject";
    case ZvSignals: return "ZvSignals";
    case ZvSlots: return "ZvSlots";
    case Ampersand: return "Ampersand";
    case ShiftRight: return "ShiftRight";
    case Tilde: return "Tilde";
    case Whitespace: return "Whitespace";
    case Newline: return "Newline";
    case Backslash: return "Backslash";
    case Hash: return "Hash";
    case If: return "If";
    case Void: return "Void";
    case HashHash: return "HashHash";
    case PpHash: return "PpHash";
    case PpDefine: return "PpDefine";
    case PpUndef: return "PpUndef";
    case PpIf: return "PpIf";
    case PpElif: return "PpElif";
    case PpElse: return "PpElse";
    case PpEndif: return "PpEndif";
    case PpInclude: return "PpInclude";
    case PpDefined: return "PpDefined";
    case PpIncomplete: return "PpIncomplete";
    case PpTrue: return "PpTrue";
    case PpFalse: return "PpFalse";
    case IncludeBegin: return "IncludeBegin";
    case IncludeEnd: return "IncludeEnd";
    // A kind without a case comes out as its number: "==" reads 82:== in the tokenizer's expected
    // strings.
    default: return std::to_string(int(kind));
    }
}

std::string describe(const ReflgenSymbols &symbols)
{
    std::string out;
    for (const ReflgenSymbol &s : symbols) {
        // All three conditions must hold: a NoToken with text, such as a stray @, is a real symbol
        // and reads NoToken:@@1.
        if (s.token == NoToken && s.line == -1 && s.textLength() == 0)
            continue;
        if (!out.empty())
            out += ' ';
        out += kindName(s.token) + ':' + std::string(s.textData(), size_t(s.textLength())) + '@'
            + std::to_string(s.line);
    }
    return out;
}

std::string texts(const ReflgenSymbols &symbols)
{
    std::string out;
    for (const ReflgenSymbol &s : symbols) {
        // Other kinds with an empty text stay and still add their separating blank: A, an empty
        // Whitespace and 1 give "A  1" with two blanks.
        if (s.token == IncludeBegin || s.token == IncludeEnd || (s.token == NoToken && s.textLength() == 0))
            continue;
        if (!out.empty())
            out += ' ';
        out += std::string(s.textData(), size_t(s.textLength()));
    }
    return out;
}

ReflgenSymbols preprocessText(ReflgenPreprocessor &pp, const std::string &text)
{
    const ZvByteArray input(text.data(), int(text.size()));
    pp.symbols = ReflgenPreprocessor::tokenize(ReflgenPreprocessor::normalizeSource(input), 1,
                                               ReflgenPreprocessor::CppText);
    // Set together with the symbols, as a position left from an earlier text would not fit the new
    // list.
    pp.index = 0;
    ReflgenSymbols out;
    pp.preprocess(ZvByteArrayLiteral("t.h"), out);
    // Done on the output, where literals brought together by macro expansion have become
    // neighbours.
    ReflgenPreprocessor::joinStringLiterals(out);
    return out;
}

} // namespace reflgentest
