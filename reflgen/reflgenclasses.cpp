// Class heads and the checks made on a class's bases.
#include "reflgen.h"

using namespace ReflgenKinds;

namespace {

bool isFinalWord(const ZvByteArray &word)
{
    return word == "final" || word == "sealed" || word == "ZV_DECL_FINAL";
}

} // namespace

bool Reflgen::readClassHead(ClassRecord &def)
{
    // Only a colon or a brace before the next semicolon or closing angle
    // bracket makes a definition: this drops forward declarations and the
    // keyword inside template parameter lists.
    for (int i = index - 1; i >= 0 && i < symbols.size(); ++i) {
        const ReflgenToken kind = symbols.at(i).token;
        if (kind == Colon || kind == LeftBrace || kind == NoToken)
            break;
        if (kind == Semicolon || kind == RightAngle)
            return false;
    }

    if (!test(Identifier))
        return false;
    ZvByteArray name = lexeme();
    if (test(LeftParen)) {
        // A decoration macro with arguments stands before the name.
        skipUntil(RightParen);
        if (!test(Identifier))
            return false;
        name = lexeme();
    } else if (test(Identifier)) {
        const ZvByteArray word = lexeme();
        if (!isFinalWord(word))
            name = word;
    }

    def.qualifiedClassName += name;
    while (index < symbols.size() && symbols.at(index).token == Scope) {
        ++index;
        def.qualifiedClassName += "::";
        if (test(Identifier)) {
            name = lexeme();
            def.qualifiedClassName += name;
        }
    }
    def.className = name;

    if (test(Identifier) && !isFinalWord(lexeme()))
        return false;

    if (test(Colon)) {
        do {
            test(Virtual);
            int access = 2;
            if (test(Private))
                access = 0;
            else if (test(Protected))
                access = 1;
            else
                test(Public);
            test(Virtual);
            const ParsedType type = readType();
            if (test(LeftParen))
                skipUntil(RightParen);
            else
                def.superClasses.append({ type.name, access });
        } while (test(Comma) && !reflgenStopRequested());
        if (!def.superClasses.isEmpty() && knownGadgetClasses.contains(def.superClasses.at(0).name)) {
            knownGadgetClasses.insert(def.className, def.qualifiedClassName);
            knownGadgetClasses.insert(def.qualifiedClassName, def.qualifiedClassName);
        }
    }

    if (!test(LeftBrace))
        return false;
    def.bodyBegin = index - 1;
    const bool found = skipUntil(RightBrace);
    def.bodyEnd = index;
    index = def.bodyBegin + 1;
    return found;
}

void Reflgen::checkBaseClasses(const ClassRecord &def)
{
    const ZvByteArray first = def.superClasses.isEmpty() ? ZvByteArray() : def.superClasses.at(0).name;
    if (!knownObjectClasses.contains(first))
        return;
    for (int i = 1; i < def.superClasses.size(); ++i) {
        const ZvByteArray &base = def.superClasses.at(i).name;
        if (knownObjectClasses.contains(base)) {
            const ZvByteArray message = "Class " + def.className + " inherits from two ZvObject subclasses " + first
                                        + " and " + base + ". This is not supported!";
            warning(message.constData());
        }
        if (interfaceIds.contains(base)) {
            bool listed = false;
            for (const ZvList<InterfaceEntry> &chain : def.interfaces) {
                if (!chain.isEmpty() && chain.first().className == base)
                    listed = true;
            }
            if (!listed) {
                const ZvByteArray message = "Class " + def.className + " implements the interface " + base
                                            + " but does not list it in ZV_INTERFACES. zvobject_cast to " + base
                                            + " will not work!";
                warning(message.constData());
            }
        }
    }
}
