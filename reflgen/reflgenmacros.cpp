// Macro definition (#define and its parameter list) and the expansion of
// macro uses: arguments, "#", "##", variadics and the names blocked while
// their own expansion is read.
#include "reflgenpreprocessor.h"

#include "tools/zvvarlengtharray.h"

using namespace ReflgenKinds;

namespace {

// Empty text is refused before any character is read. Just the start of the text is tested here,
// while isValidName reads all of it.
bool startsName(const ReflgenSymbol &s)
{
    const int len = s.textLength();
    return len > 0 && reflgenIdentifierCharLength(s.textData(), s.textData() + len, true) > 0;
}

bool isValidName(const ReflgenSymbol &s)
{
    return reflgenIsIdentifier(s.textData(), s.textData() + s.textLength());
}

bool isEllipsis(const ReflgenSymbol &s)
{
    return s.textEquals("...", 3);
}

} // namespace

// One level of an expansion being read.
struct ExpansionFrame
{
    ReflgenSymbols symbols;
    // Position of the next symbol to read, so the symbol read last is at index - 1.
    int index = 0;
    // Empty for the bottom frame, which holds the caller's symbols and not a macro's expansion.
    ZvByteArray macroName;
    ZvSet<ZvByteArray> blockedNames;
};

// The reading state of one expansion: the symbols being expanded at the
// bottom, each macro's expansion above them.
struct ExpansionStack
{
    // Drops finished frames before it answers, so it changes the stack: the names of dropped
    // frames are no longer blocked, and references from symbol() or peek() must not be kept across
    // this call.
    bool hasNext()
    {
        while (!frames.isEmpty() && frames.last().index >= frames.last().symbols.size())
            frames.dropLast();
        return !frames.isEmpty();
    }
    ReflgenToken next()
    {
        if (!hasNext())
            return NoToken;
        ExpansionFrame &top = frames.last();
        return top.symbols.at(top.index++).token;
    }
    // Needs a top frame with an index of at least 1. next() leaves it that way, and for the first
    // symbol the caller of expandMacros must pass such an index.
    const ReflgenSymbol &symbol() const
    {
        const ExpansionFrame &top = frames.last();
        return top.symbols.at(top.index - 1);
    }
    // The next unread symbol of the topmost frame that has one.
    const ReflgenSymbol *peek() const
    {
        // Looks through finished frames without dropping them, so a name at the end of a body can
        // find its '(' in the text below. With f defined as g and g function-like, f(1) reads g
        // from the frame of f and the '(' from the frame beneath.
        for (int i = frames.size() - 1; i >= 0; --i) {
            const ExpansionFrame &f = frames.at(i);
            if (f.index < f.symbols.size())
                return &f.symbols.at(f.index);
        }
        return nullptr;
    }
    // A name is blocked while its own expansion is on the stack. With a defined as a + 1, the
    // inner a is copied out as it is, and the expansion ends.
    bool isBlocked(const ZvByteArray &name) const
    {
        for (const ExpansionFrame &f : frames) {
            if (f.macroName == name || f.blockedNames.contains(name))
                return true;
        }
        return false;
    }
    // An argument is expanded on a new stack that can't see these frames, so their names are
    // gathered into one set and handed over.
    ZvSet<ZvByteArray> blockedNames() const
    {
        ZvSet<ZvByteArray> names;
        for (const ExpansionFrame &f : frames) {
            if (!f.macroName.isEmpty())
                names.insert(f.macroName);
            for (const ZvByteArray &n : f.blockedNames)
                names.insert(n);
        }
        return names;
    }

    ZvVector<ExpansionFrame> frames;
};

void ReflgenPreprocessor::defineMacro(const ZvByteArray &name, const ReflgenMacro &macro)
{
    macroTable.insert(ReflgenMacroName(name), macro);
}

void ReflgenPreprocessor::undefineMacro(const ZvByteArray &name)
{
    macroTable.remove(ReflgenMacroName(name));
}

bool ReflgenPreprocessor::isMacroDefined(const ZvByteArray &name) const
{
    return macroTable.contains(ReflgenMacroName(name));
}

void ReflgenPreprocessor::readDefinition()
{
    if (index >= symbols.size()) {
        error();
        return;
    }
    const ReflgenSymbol name = symbols.at(index++);
    if (!startsName(name)) {
        error();
        return;
    }
    ReflgenMacro macro;
    // Blanks are symbols of their own, so a '(' counts as the start of a parameter list just when
    // it directly follows the name; otherwise it belongs to the body.
    if (index < symbols.size() && symbols.at(index).token == LeftParen) {
        macro.functionLike = true;
        ++index;
        readMacroParameters(macro);
        // readMacroParameters reports bad input through error() alone, so this test keeps a
        // half-read macro out of the table.
        if (reflgenStopRequested())
            return;
    }
    const int start = index;
    // Leaves index behind the Newline, so end is the position of the Newline itself and the loop
    // below stops before it.
    skipPast(Newline);
    const int end = index - 1;

    // Starting with Hash drops blanks at the start of the body, just as after a '#'. Runs of
    // blanks shrink to one and those around '##' go, so a body a ## b is stored as three symbols.
    // substituteBody depends on this when it looks for '##' directly behind a parameter and for
    // the parameter directly behind '#'.
    ReflgenToken lastKind = Hash;
    for (int i = start; i < end; ++i) {
        const ReflgenSymbol &s = symbols.at(i);
        if (s.token == Whitespace
            && (lastKind == Hash || lastKind == Whitespace || lastKind == HashHash || lastKind == PpHash))
            continue;
        if (s.token == HashHash && !macro.body.isEmpty() && macro.body.last().token == Whitespace)
            macro.body.dropLast();
        macro.body.append(s);
        lastKind = s.token;
    }
    while (!macro.body.isEmpty() && macro.body.last().token == Whitespace)
        macro.body.dropLast();
    if (!macro.body.isEmpty() && (macro.body.first().token == HashHash || macro.body.last().token == HashHash)) {
        error("'##' cannot appear at either end of a macro expansion");
        return;
    }
    macroTable.insert(ReflgenMacroName(name), macro);
}

// Called with index behind the '('. The variadic parameter is the last in the list, which
// expandMacroUse relies on when it compares with parameters.size() - 1.
void ReflgenPreprocessor::readMacroParameters(ReflgenMacro &macro)
{
    auto skipBlanks = [this]() {
        while (index < symbols.size() && symbols.at(index).token == Whitespace)
            ++index;
    };
    // A bare '...' passes its line and gets a parameter named __VA_ARGS__. The form args... passes
    // -1, because its name is in the list already and a second entry would shift the count.
    auto finishVariadic = [&](int line) -> bool {
        macro.variadic = true;
        if (line >= 0)
            macro.parameters.append(ReflgenSymbol(line, Identifier, ZvByteArrayLiteral("__VA_ARGS__")));
        skipBlanks();
        if (!test(RightParen)) {
            error("missing ')' in macro argument list");
            return false;
        }
        return true;
    };
    while (index < symbols.size()) {
        skipBlanks();
        if (index >= symbols.size())
            break;
        const ReflgenSymbol &p = symbols.at(index++);
        if (p.token == RightParen)
            break;
        // A symbol of another kind, such as a keyword, can still be a parameter name, so its text
        // decides.
        if (p.token != Identifier) {
            if (isEllipsis(p)) {
                if (!finishVariadic(p.line))
                    return;
                break;
            }
            if (!isValidName(p)) {
                error("Unexpected character in macro argument list.");
                return;
            }
        }
        for (const ReflgenSymbol &known : macro.parameters) {
            if (known == p) {
                error("Duplicate macro parameter.");
                return;
            }
        }
        macro.parameters.append(p);
        skipBlanks();
        if (index >= symbols.size()) {
            error("Unexpected character in macro argument list.");
            return;
        }
        const ReflgenSymbol &after = symbols.at(index++);
        if (after.token == RightParen)
            break;
        if (after.token == Comma)
            continue;
        if (isEllipsis(after)) {
            if (!finishVariadic(-1))
                return;
            break;
        }
        error("Unexpected character in macro argument list.");
        return;
    }
    skipBlanks();
}

// m_useSymbols starts again with each outermost expandMacros call, while m_runSymbols keeps adding
// up across uses. The limits stop macros that multiply: in a chain of 30 macros that each name the
// previous one twice, a single use would grow to about a billion symbols.
bool ReflgenPreprocessor::countExpansion(int symbolCount)
{
    m_useSymbols += symbolCount;
    m_runSymbols += symbolCount;
    if (m_useSymbols > MaxSymbolsPerUse || m_runSymbols > MaxSymbolsPerRun) {
        error("Macro expansion too large");
        return false;
    }
    return true;
}

namespace {

bool hasPasteOperator(const ReflgenSymbols &body)
{
    for (const ReflgenSymbol &s : body) {
        if (s.token == HashHash)
            return true;
    }
    return false;
}

// Blanks, a line break or a comment stood right before the symbol in its
// text; a symbol with a text of its own (pasted, joined) has none.
bool followsWhiteSpace(const ReflgenSymbol &s)
{
    if (s.length < 0 || s.offset <= 0)
        return false;
    const char before = s.source.constData()[s.offset - 1];
    return before == ' ' || before == '\t' || before == '\n' || before == '\r'
        || (before == '/' && s.offset >= 2 && s.source.constData()[s.offset - 2] == '*');
}

// The argument as a string literal: one blank wherever white space stood
// between its tokens, none at its ends; backslashes and quotes escaped
// inside string and character literals.
ZvByteArray stringified(const ReflgenSymbols &argument)
{
    // The argument a + "x" becomes "a + \"x\"", outer quotes included, and an empty argument
    // becomes "". Whitespace symbols are skipped because the blank is decided from the source text
    // before each token.
    ZvByteArray text;
    text.append('"');
    bool first = true;
    for (const ReflgenSymbol &a : argument) {
        if (a.token == Whitespace)
            continue;
        if (!first && followsWhiteSpace(a))
            text.append(' ');
        first = false;
        const bool literal = a.token == StringLiteral || a.token == CharacterLiteral;
        const char *t = a.textData();
        for (int k = 0, n = a.textLength(); k < n; ++k) {
            if (literal && (t[k] == '"' || t[k] == '\\'))
                text.append('\\');
            text.append(t[k]);
        }
    }
    text.append('"');
    return text;
}

// The two texts joined and read again as the tokenizer reads a definition:
// one token, or the pieces the tokenizer splits it into (a number and its
// suffix), side by side in one text.
ReflgenSymbols pastedSymbols(const ReflgenSymbol &left, const ReflgenSymbol &right, int lineNum)
{
    ZvByteArray text = left.lexeme();
    text.append(right.textData(), right.textLength());
    ReflgenSymbols lexed = ReflgenPreprocessor::tokenize(text, lineNum, ReflgenPreprocessor::DefineBody);
    lexed.dropLast(); // the tokenizer's end marker
    return lexed;
}

} // namespace

// index must stand just behind the first symbol to expand. After a normal finish it stands behind
// the last symbol consumed, a use's arguments included. With one set, reading stops when that
// first symbol and its expansion are used up; otherwise it runs to the end of toExpand.
void ReflgenPreprocessor::expandMacros(ReflgenSymbols *into, ReflgenPreprocessor *that, const ReflgenSymbols &toExpand,
                                       int &index, int lineNum, bool one, const ZvSet<ZvByteArray> &blocked)
{
    if (toExpand.isEmpty())
        return;
    // Arguments are expanded by calling this method again, and their symbols must count toward the
    // same use, so the total is reset at depth 0 alone.
    if (that->m_argumentDepth == 0)
        that->m_useSymbols = 0;
    ExpansionStack stack;
    ExpansionFrame bottom;
    bottom.symbols = toExpand;
    bottom.index = index;
    bottom.blockedNames = blocked;
    stack.frames.append(bottom);
    for (;;) {
        ZvByteArray macroName;
        // Three results are told apart. A name in macroName means an expansion, possibly empty, to
        // push and read again; symbols without a name are finished output; neither means that the
        // symbol read last is copied.
        const ReflgenSymbols newSymbols = expandMacroUse(that, stack, lineNum, &macroName);
        if (reflgenStopRequested())
            break;
        if (!macroName.isEmpty()) {
            if (!that->countExpansion(newSymbols.size()))
                break;
            ExpansionFrame frame;
            frame.symbols = newSymbols;
            frame.macroName = macroName;
            stack.frames.append(frame);
        } else if (!newSymbols.isEmpty()) {
            *into += newSymbols;
        } else {
            ReflgenSymbol s = stack.symbol();
            s.line = lineNum;
            into->append(s);
        }
        // hasNext() has to run before the size test: it drops used-up expansions, and just then
        // does a size of 1 mean that the macro has been read to its end.
        if (!stack.hasNext() || (one && stack.frames.size() == 1))
            break;
        stack.next();
    }
    // An empty stack means the bottom frame was read out and dropped, so all of toExpand is
    // consumed.
    index = stack.frames.isEmpty() ? toExpand.size() : stack.frames.last().index;
}

ReflgenSymbols ReflgenPreprocessor::expandMacroUse(ReflgenPreprocessor *that, ExpansionStack &stack, int lineNum,
                                                   ZvByteArray *macroName)
{
    // A copy, because reading on for the arguments can drop the frame that holds this symbol.
    const ReflgenSymbol s = stack.symbol();
    if (s.token != Identifier)
        return ReflgenSymbols();
    const auto found = that->macroTable.constFind(ReflgenMacroName(s));
    if (found == that->macroTable.constEnd())
        return ReflgenSymbols();
    const ZvByteArray name = s.lexeme();
    if (stack.isBlocked(name))
        return ReflgenSymbols();
    const ReflgenMacro macro = found.value();
    *macroName = name;
    ZvVarLengthArray<ReflgenSymbols, 5> arguments;
    if (!macro.functionLike) {
        if (!hasPasteOperator(macro.body))
            return macro.body;
        return substituteBody(that, macro, arguments, stack, lineNum);
    }

    bool skippedBlanks = false;
    for (const ReflgenSymbol *n = stack.peek(); n && n->token == Whitespace; n = stack.peek()) {
        stack.next();
        skippedBlanks = true;
    }
    const ReflgenSymbol *open = stack.peek();
    if (!open || open->token != LeftParen) {
        // A function-like name without arguments stays as it is.
        macroName->clear();
        ReflgenSymbols alone;
        if (skippedBlanks)
            alone.append(ReflgenSymbol(lineNum, Whitespace));
        ReflgenSymbol copy = s;
        copy.line = lineNum;
        alone.append(copy);
        return alone;
    }
    stack.next();

    // Each pass reads one argument, up to a ',' or ')' outside nested parentheses, so f() yields
    // one empty argument. Leading blanks are dropped, which lets substituteBody take an argument's
    // first symbol as a real token.
    while (stack.hasNext()) {
        for (const ReflgenSymbol *n = stack.peek(); n && n->token == Whitespace; n = stack.peek())
            stack.next();
        // The variadic argument keeps its commas. For log(f, ...) used as log(a, b, c), the first
        // argument is a; then arguments.size() is 1, equal to 2 - 1, and b, c is read as one
        // argument.
        const bool variadicArgument = macro.variadic && arguments.size() == macro.parameters.size() - 1;
        ReflgenSymbols argument;
        int depth = 0;
        bool listEnded = false;
        while (stack.hasNext()) {
            const ReflgenToken t = stack.next();
            if (t == LeftParen) {
                ++depth;
            } else if (t == RightParen) {
                if (depth == 0) {
                    listEnded = true;
                    break;
                }
                --depth;
            } else if (t == Comma && depth == 0 && !variadicArgument) {
                break;
            }
            argument.append(stack.symbol());
        }
        arguments.append(argument);
        if (listEnded)
            break;
        // macroName is still set on this path; expandMacros tests for the stop request before it
        // looks at the name.
        if (!stack.hasNext()) {
            that->error("missing ')' in macro usage");
            return ReflgenSymbols();
        }
    }
    // For log(a) an empty variadic argument is added, so that the parameter is replaced by nothing
    // instead of staying in the text by name.
    if (macro.variadic && arguments.size() == macro.parameters.size() - 1)
        arguments.append(ReflgenSymbols());
    return substituteBody(that, macro, arguments, stack, lineNum);
}

// Walks the body once; '#' and '##' add no symbol but set the mode for the next one. The result is
// not searched for further macros here, since expandMacros pushes it as a frame and reads it
// again.
ReflgenSymbols ReflgenPreprocessor::substituteBody(ReflgenPreprocessor *that, const ReflgenMacro &macro,
                                                   const ZvVarLengthArray<ReflgenSymbols, 5> &arguments,
                                                   ExpansionStack &stack, int lineNum)
{
    enum Mode { Normal, Stringify, Paste } mode = Normal;
    ReflgenSymbols expansion;
    const ReflgenSymbols &body = macro.body;
    for (int i = 0; i < body.size(); ++i) {
        const ReflgenSymbol &b = body.at(i);
        // In an object-like definition "#" is an ordinary token.
        if (b.token == Hash && macro.functionLike) {
            mode = Stringify;
            continue;
        }
        if (b.token == HashHash) {
            mode = Paste;
            continue;
        }
        int parameter = -1;
        for (int k = 0; k < macro.parameters.size(); ++k) {
            if (macro.parameters.at(k) == b) {
                parameter = k;
                break;
            }
        }
        const bool hasArgument = parameter >= 0 && parameter < arguments.size();
        switch (mode) {
        case Normal:
            if (!hasArgument) {
                expansion.append(b);
            } else if (i == body.size() - 1 || body.at(i + 1).token != HashHash) {
                // An argument that no '##' follows is expanded completely before it goes in. The
                // macro's own frame is not pushed yet, so with f(x) defined as x+1, f(f(2)) turns
                // the inner use into 2+1 and the whole into 2+1+1.
                if (that->m_argumentDepth >= MaxArgumentNesting) {
                    that->error("Macro expansion nested too deeply");
                    return ReflgenSymbols();
                }
                ++that->m_argumentDepth;
                // expandMacros begins with the symbol at index - 1, so 1 selects the argument's
                // first symbol.
                int argumentIndex = 1;
                expandMacros(&expansion, that, arguments[parameter], argumentIndex, lineNum, false,
                             stack.blockedNames());
                --that->m_argumentDepth;
                if (reflgenStopRequested())
                    return ReflgenSymbols();
            } else {
                // In front of '##' the argument goes in unexpanded, and its last symbol becomes
                // the left operand.
                expansion += arguments[parameter];
            }
            break;
        case Stringify: {
            if (parameter < 0) {
                that->error("'#' is not followed by a macro parameter");
                return ReflgenSymbols();
            }
            if (!hasArgument) {
                that->error("Macro invoked with too few parameters for a use of '#'");
                return ReflgenSymbols();
            }
            expansion.append(ReflgenSymbol(lineNum, StringLiteral, stringified(arguments[parameter])));
            mode = Normal;
            break;
        }
        case Paste: {
            if (b.token == Whitespace)
                continue;
            while (!expansion.isEmpty() && expansion.last().token == Whitespace)
                expansion.dropLast();
            // An empty right operand leaves the left one open for a further '##': in a ## x ## b
            // with x empty, b is pasted to a and gives ab.
            if (hasArgument && arguments[parameter].isEmpty()) {
                mode = Normal;
                continue;
            }
            // Just the two symbols that meet are joined. With x as a b and y as c d, x ## y gives
            // a bc d.
            const ReflgenSymbol next = hasArgument ? arguments[parameter].first() : b;
            if (expansion.isEmpty()) {
                expansion.append(next);
            } else {
                // A string literal on the left is not joined; the next symbol is put beside it.
                // This reference points into expansion, so dropLast has to wait until the pasted
                // text is made.
                const ReflgenSymbol &last = expansion.last();
                const ReflgenSymbols pasted =
                    last.token == StringLiteral ? ReflgenSymbols() : pastedSymbols(last, next, lineNum);
                if (pasted.isEmpty()) {
                    expansion.append(next);
                } else {
                    expansion.dropLast();
                    expansion += pasted;
                }
            }
            if (hasArgument) {
                const ReflgenSymbols &rest = arguments[parameter];
                for (int k = 1; k < rest.size(); ++k)
                    expansion.append(rest.at(k));
            }
            mode = Normal;
            break;
        }
        }
    }
    // Reached with a mode still set when a function-like body ends in '#', as no symbol was left
    // to use it.
    if (mode != Normal) {
        that->error("'#' or '##' found at the end of a macro argument");
        return ReflgenSymbols();
    }
    return expansion;
}
