// Enum definitions in class and namespace bodies.
#include "reflgen.h"

using namespace ReflgenKinds;

bool Reflgen::readEnumDefinition(EnumRecord &def)
{
    if (test(Class) || test(Struct))
        def.isClass = true;
    bool typedefEnum = false;
    if (test(Identifier)) {
        def.name = lexeme();
    } else {
        // Anonymous: only a typedef names it, after the body.
        if (index < 2 || symbols.at(index - 2).token != Typedef)
            return false;
        typedefEnum = true;
    }
    if (test(Colon))
        readType(); // the underlying type does not matter
    if (!test(LeftBrace))
        return false;

    while (!reflgenStopRequested()) {
        consumeIncludeMarkers();
        if (index >= symbols.size()) {
            error();
            return false;
        }
        if (symbols.at(index).token == RightBrace)
            break;
        if (!next(Identifier))
            return false;
        def.values.append(lexeme());
        consumeIncludeMarkers();
        skipAttributeBrackets();
        if (index >= symbols.size())
            break;
        if (test(Assign)) {
            if (!skipUntil(Comma))
                break;
            continue;
        }
        if (!test(Comma))
            break;
    }
    if (reflgenStopRequested() || !next(RightBrace))
        return false;
    if (typedefEnum) {
        if (!test(Identifier))
            return false;
        def.name = lexeme();
    }
    return true;
}

void Reflgen::consumeIncludeMarkers()
{
    // Every marker at the index, not just one pair: two headers included
    // one after the other (or a header that starts with an include) put
    // several markers in a row between two enumerators.
    while (index < symbols.size() && !reflgenStopRequested()) {
        const ReflgenToken kind = symbols.at(index).token;
        if (kind == IncludeBegin) {
            // The marker's whole text, as the declaration loop pushes it.
            includeStack.append(symbols.at(index).lexeme());
            ++index;
        } else if (kind == NoToken) {
            ++index;
            if (!next(IncludeEnd))
                return;
            if (!includeStack.isEmpty())
                includeStack.removeAt(includeStack.size() - 1);
        } else {
            return;
        }
    }
}
