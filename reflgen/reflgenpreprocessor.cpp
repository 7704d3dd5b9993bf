// The preprocessor's main loop: directives are executed, identifiers that
// name macros expanded, everything else passed on.
#include "reflgenpreprocessor.h"

using namespace ReflgenKinds;

void ReflgenPreprocessor::preprocess(const ZvByteArray &filename, ReflgenSymbols &output)
{
    includeStack.append(filename);
    // Room for this file's symbols; growing by doubling keeps nested
    // includes from copying the output once per header.
    const int needed = output.size() + (symbols.size() - index);
    if (output.capacity() < needed)
        output.reserve(needed > 2 * output.capacity() ? needed : 2 * output.capacity());
    const ZvByteArray noKeywords = ZvByteArrayLiteral("VELA_NO_KEYWORDS");
    while (index < symbols.size() && !reflgenStopRequested()) {
        const ReflgenSymbol &s = symbols.at(index++);
        switch (s.token) {
        case Identifier: {
            // Most identifiers name no macro: they pass without an expansion stack.
            if (!macroTable.contains(ReflgenMacroName(s))) {
                output.append(s);
                break;
            }
            const int line = s.line;
            expandMacros(&output, this, symbols, index, line, true, ZvSet<ZvByteArray>());
            break;
        }
        case Signals:
        case Slots: {
            ReflgenSymbol keyword = s;
            if (isMacroDefined(noKeywords))
                keyword.token = Identifier;
            else
                keyword.token = s.token == Signals ? ZvSignals : ZvSlots;
            output.append(keyword);
            break;
        }
        case Newline:
            break;
        case PpDefine:
            readDefinition();
            break;
        case PpUndef: {
            if (index >= symbols.size())
                break;
            const ReflgenSymbol name = symbols.at(index++);
            // "#undef" alone: its own line end, so the next line is kept.
            if (name.token != Newline)
                skipPast(Newline);
            macroTable.remove(ReflgenMacroName(name));
            break;
        }
        case PpIf:
        case PpIfdef:
        case PpIfndef:
            for (;;) {
                if (evaluateConditionLine() || reflgenStopRequested())
                    break;
                if (!skipInactiveBranch())
                    break;
                if (symbols.at(index).token == PpElif) {
                    ++index;
                    continue;
                }
                skipPast(Newline);
                break;
            }
            break;
        case PpElif:
        case PpElse:
            skipToEndif();
            skipPast(Newline);
            break;
        case PpEndif:
        case PpHash:
            skipPast(Newline);
            break;
        case PpInclude:
            readInclude(filename, output);
            break;
        default:
            output.append(s);
            break;
        }
    }
    includeStack.removeAt(includeStack.size() - 1);
}
