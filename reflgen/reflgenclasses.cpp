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

    // Attribute groups may stand before the name, around a decoration macro.
    while (skipAttributeBrackets()) {
    }
    if (!test(Identifier))
        return false;
    ZvByteArray name = lexeme();
    if (test(LeftParen)) {
        // A decoration macro with arguments stands before the name.
        skipUntil(RightParen);
        while (skipAttributeBrackets()) {
        }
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
    const int nameEnd = index;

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
    if (!found && includeStack.size() <= 1 && markedAfter(def.bodyBegin)) {
        // A marked class whose body never ends would vanish from the output.
        index = nameEnd;
        error();
    }
    return found;
}

bool Reflgen::markedAfter(int from) const
{
    for (int i = from; i < symbols.size(); ++i) {
        const ReflgenToken kind = symbols.at(i).token;
        if (kind == ZvObject || kind == ZvGadget)
            return true;
    }
    return false;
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

namespace {

struct NamespaceRecord : ScopeRecord
{
    bool hasNamespaceMarker = false;
    bool inMainFile = false;
};

bool inside(const ScopeRecord &scope, int i)
{
    return scope.bodyBegin < i && i < scope.bodyEnd - 1;
}

} // namespace

struct Reflgen::ParseState
{
    bool templateClass = false;
    ZvVector<NamespaceRecord> namespaces;

    // Every enclosing namespace in front, outermost first.
    void prefix(ZvByteArray &qualified, int at) const
    {
        for (int k = namespaces.size() - 1; k >= 0; --k) {
            if (inside(namespaces.at(k), at))
                qualified.prepend(namespaces.at(k).className + "::");
        }
    }
};

bool Reflgen::symbolsLeft() const
{
    return index < symbols.size() && !reflgenStopRequested();
}

void Reflgen::parseDeclarations()
{
    ParseState state;
    while (symbolsLeft()) {
        const ReflgenToken kind = symbols.at(index++).token;
        switch (kind) {
        case Template:
            state.templateClass = true;
            break;
        case RightBrace:
        case Semicolon:
            state.templateClass = false;
            break;
        case Using:
            if (test(Namespace)) {
                while (test(Scope) || test(Identifier)) {
                }
                if (test(LeftParen))
                    skipUntil(RightParen);
                next(Semicolon);
            }
            break;
        case Namespace:
            readNamespace(state);
            break;
        case Class:
        case Struct:
            if (includeStack.size() > 1)
                registerIncludedClass(state);
            else
                readMainFileClass(state);
            break;
        case ZvDeclareInterface:
            readInterfaceDeclaration();
            break;
        case ZvDeclareMetatype:
            readMetatypeDeclaration();
            break;
        case IncludeBegin:
            includeStack.append(symbols.at(index - 1).lexeme());
            break;
        case IncludeEnd:
            if (!includeStack.isEmpty())
                includeStack.removeAt(includeStack.size() - 1);
            break;
        default:
            break;
        }
    }
    if (reflgenStopRequested())
        return;

    // Marked namespaces become class records; one opened again is merged.
    for (const NamespaceRecord &ns : state.namespaces) {
        if (!ns.hasNamespaceMarker)
            continue;
        ClassRecord def;
        static_cast<ScopeRecord &>(def) = ns;
        def.qualifiedClassName += def.className;
        def.isNamespace = true;
        int existing = -1;
        for (int i = 0; i < classes.size() && existing < 0; ++i) {
            if (classes.at(i).className == def.className && classes.at(i).qualifiedClassName == def.qualifiedClassName)
                existing = i;
        }
        if (existing < 0) {
            knownGadgetClasses.insert(def.className, def.qualifiedClassName);
            knownGadgetClasses.insert(def.qualifiedClassName, def.qualifiedClassName);
            if (ns.inMainFile)
                classes.append(def);
            continue;
        }
        ClassRecord &into = classes[existing];
        for (const ClassInfoEntry &info : def.classInfos)
            into.classInfos.append(info);
        for (const EnumRecord &e : def.enums)
            into.enums.append(e);
        for (auto it = def.declaredEnums.cbegin(); it != def.declaredEnums.cend(); ++it)
            into.declaredEnums.insert(it.key(), it.value());
        for (auto it = def.flagTypeNames.cbegin(); it != def.flagTypeNames.cend(); ++it)
            into.flagTypeNames.insert(it.key(), it.value());
    }
}

void Reflgen::readNamespace(ParseState &state)
{
    const int start = index;
    if (!test(Identifier))
        return; // anonymous: its contents read as top-level text
    ZvByteArray name = lexeme();
    ZvList<ZvByteArray> outer;
    while (test(Scope)) {
        if (!next(Identifier))
            return;
        outer.append(name);
        name = lexeme();
    }
    if (test(Assign)) {
        skipUntil(Semicolon);
        return;
    }
    if (test(LeftParen)) {
        skipUntil(RightParen);
        return;
    }
    if (test(Semicolon))
        return;

    NamespaceRecord def;
    def.className = name;
    def.inMainFile = includeStack.size() <= 1;
    if (!next(LeftBrace))
        return;
    def.bodyBegin = index - 1;
    skipUntil(RightBrace);
    def.bodyEnd = index;
    index = def.bodyBegin + 1;
    state.prefix(def.qualifiedClassName, index);
    for (const ZvByteArray &n : outer) {
        NamespaceRecord o;
        o.className = n;
        o.qualifiedClassName = def.qualifiedClassName;
        o.bodyBegin = def.bodyBegin;
        o.bodyEnd = def.bodyEnd;
        state.namespaces.append(o);
        def.qualifiedClassName += n + "::";
    }

    while (inside(def, index) && symbolsLeft()) {
        switch (next()) {
        case Class:
        case Struct: {
            ClassRecord nested;
            if (readClassHead(nested)) {
                while (inside(nested, index) && symbolsLeft())
                    ++index;
            }
            break;
        }
        case Namespace:
            if (test(Identifier)) {
                while (test(Scope) && next(Identifier)) {
                }
                if (test(Assign))
                    skipUntil(Semicolon);
                else if (!test(Semicolon))
                    skipUntil(RightBrace); // the main loop reads it later
            }
            break;
        case Enum: {
            EnumRecord e;
            if (readEnumDefinition(e))
                def.enums.append(e);
            break;
        }
        case ZvNamespaceExport:
            next(LeftParen);
            while (test(Identifier)) {
            }
            next(RightParen);
            def.hasNamespaceMarker = true;
            break;
        case ZvNamespace:
            def.hasNamespaceMarker = true;
            break;
        case ZvEnum:
            error("ZV_ENUM can't be used in a ZV_NAMESPACE, use ZV_ENUM_NS instead");
            break;
        case ZvFlag:
            error("ZV_FLAG can't be used in a ZV_NAMESPACE, use ZV_FLAG_NS instead");
            break;
        case ZvEnums:
        case ZvEnumNs:
            readEnumDeclarations(def, false);
            break;
        case ReflgenKinds::ZvFlags:
        case ZvFlagNs:
            readEnumDeclarations(def, true);
            break;
        case ZvDeclareFlags:
            readFlagsDeclaration(def);
            break;
        case ZvClassinfo:
            readClassInfo(def);
            break;
        default:
            break;
        }
    }
    if (reflgenStopRequested())
        return;
    state.namespaces.append(def);
    if (!def.hasNamespaceMarker && (!def.classInfos.isEmpty() || !def.declaredEnums.isEmpty()))
        error("Namespace declaration lacks ZV_NAMESPACE macro.");
    index = start;
}

void Reflgen::registerIncludedClass(ParseState &state)
{
    ClassRecord def;
    if (!readClassHead(def))
        return;
    bool object = false;
    bool gadget = false;
    while (inside(def, index) && symbolsLeft()) {
        const ReflgenToken kind = next();
        if (kind == ZvObject)
            object = true;
        else if (kind == ZvGadget)
            gadget = true;
    }
    if (!object && !gadget)
        return;
    state.prefix(def.qualifiedClassName, index);
    ZvHash<ZvByteArray, ZvByteArray> &registry = object ? knownObjectClasses : knownGadgetClasses;
    registry.insert(def.className, def.qualifiedClassName);
    registry.insert(def.qualifiedClassName, def.qualifiedClassName);
}

void Reflgen::readMainFileClass(ParseState &state)
{
    ClassRecord def;
    if (!readClassHead(def))
        return;
    state.prefix(def.qualifiedClassName, index);
    int access = 0;
    while (inside(def, index) && symbolsLeft()) {
        const ReflgenToken kind = next();
        switch (kind) {
        case Class: {
            ClassRecord nested;
            if (readClassHead(nested)) {
                while (inside(nested, index) && inside(def, index) && symbolsLeft()) {
                    const ReflgenToken k = next();
                    if (k >= ZvObject && k <= ZvRevision)
                        error("Meta object features not supported for nested classes");
                }
            }
            break;
        }
        case Private:
        case Protected:
        case Public:
            access = kind == Private ? 0 : kind == Protected ? 1 : 2;
            if (test(ZvSignals))
                error("Signals cannot have access specifier");
            break;
        case ZvObject:
            def.isObject = true;
            if (state.templateClass)
                error("Template classes not supported by ZV_OBJECT");
            else if (def.className != "Vela" && def.className != "ZvObject" && def.superClasses.isEmpty())
                error("Class contains ZV_OBJECT macro but does not inherit from ZvObject");
            break;
        case ZvGadget:
            def.isGadget = true;
            if (state.templateClass)
                error("Template classes not supported by ZV_GADGET");
            break;
        case Semicolon:
        case Colon:
            break;
        case ZvEnumNs:
            error("ZV_ENUM_NS can't be used in a ZV_OBJECT/ZV_GADGET, use ZV_ENUM instead");
            break;
        case ZvFlagNs:
            error("ZV_FLAG_NS can't be used in a ZV_OBJECT/ZV_GADGET, use ZV_FLAG instead");
            break;
        case ZvEnums:
        case ZvEnum:
            readEnumDeclarations(def, false);
            break;
        case ReflgenKinds::ZvFlags:
        case ZvFlag:
            readEnumDeclarations(def, true);
            break;
        case ZvDeclareFlags:
            readFlagsDeclaration(def);
            break;
        case ZvClassinfo:
            readClassInfo(def);
            break;
        case ZvPluginMetadata:
            readPluginMetadata(def);
            break;
        case ZvSlots: {
            const ReflgenToken before = index >= 2 ? symbols.at(index - 2).token : NoToken;
            if (before != Private && before != Protected && before != Public)
                error("Missing access specifier for slots");
            else
                readSlotSection(def, access);
            break;
        }
        case ZvSignals:
            readSignalSection(def);
            break;
        case ZvPrivateSlot:
            readPrivateSlot(def, access);
            break;
        case Enum: {
            EnumRecord e;
            if (readEnumDefinition(e))
                def.enums.append(e);
            break;
        }
        case ZvProperty:
            readProperty(def);
            break;
        case ZvPrivateProperty:
            readPrivateProperty(def);
            break;
        case ZvInterfaces:
            readInterfaceList(def);
            break;
        default: {
            // A member declaration; when none starts here, try again one
            // symbol later.
            const int start = index - 1;
            index = start;
            if (!readMemberDeclaration(def, access) && !reflgenStopRequested())
                index = start + 1;
            break;
        }
        }
    }
    if (reflgenStopRequested())
        return;
    if (!next(RightBrace))
        return;
    if (def.isObject || def.isGadget) {
        if (!def.pluginMetadata.iid.isEmpty())
            def.pluginMetadata.metadataArguments = metadataArguments;
        checkBaseClasses(def);
        validateProperties(def);
        classes.append(def);
        ZvHash<ZvByteArray, ZvByteArray> &registry = def.isObject ? knownObjectClasses : knownGadgetClasses;
        registry.insert(def.className, def.qualifiedClassName);
        registry.insert(def.qualifiedClassName, def.qualifiedClassName);
    } else if (!def.signals.isEmpty() || !def.slots.isEmpty() || !def.properties.isEmpty()
               || !def.declaredEnums.isEmpty()) {
        error("Class declaration lacks ZV_OBJECT macro.");
    }
}

namespace {

ZvByteArray unquoted(const ZvByteArray &literal)
{
    return reflgenLiteralSpelling(literal);
}

} // namespace

ZvByteArray Reflgen::readScopedName()
{
    ZvByteArray name = lexeme();
    while (index < symbols.size() && symbols.at(index).token == Scope) {
        ++index;
        if (!test(Identifier))
            break;
        name += "::";
        name += lexeme();
    }
    return name;
}

void Reflgen::readEnumDeclarations(ScopeRecord &scope, bool isFlag)
{
    if (!next(LeftParen))
        return;
    while (test(Identifier))
        scope.declaredEnums.insert(readScopedName(), isFlag);
    next(RightParen);
}

void Reflgen::readFlagsDeclaration(ScopeRecord &scope)
{
    if (!next(LeftParen))
        return;
    ZvByteArray flagsType;
    while (test(Identifier))
        flagsType = readScopedName();
    if (!next(Comma))
        return;
    ZvByteArray enumName;
    while (test(Identifier))
        enumName = readScopedName();
    scope.flagTypeNames.insert(enumName, flagsType);
    next(RightParen);
}

void Reflgen::readClassInfo(ScopeRecord &scope)
{
    if (!next(LeftParen) || !next(StringLiteral))
        return;
    ClassInfoEntry entry;
    entry.name = unquoted(lexeme());
    if (!next(Comma))
        return;
    if (test(StringLiteral)) {
        entry.value = unquoted(lexeme());
    } else {
        // A literal wrapped in one macro call.
        if (!next(Identifier) || !next(LeftParen) || !next(StringLiteral))
            return;
        entry.value = unquoted(lexeme());
        if (!next(RightParen))
            return;
    }
    if (!next(RightParen))
        return;
    scope.classInfos.append(entry);
}

void Reflgen::readInterfaceDeclaration()
{
    if (!next(LeftParen) || !next(Identifier))
        return;
    ZvByteArray name = lexeme();
    while (test(Scope)) {
        name += "::";
        if (!next(Identifier))
            return;
        name += lexeme();
    }
    if (!next(Comma))
        return;
    // The identifier is kept as written: a literal keeps its quotes.
    if (!test(StringLiteral) && !next(Identifier))
        return;
    interfaceIds.insert(name, lexeme());
    next(RightParen);
}

void Reflgen::readMetatypeDeclaration()
{
    if (!next(LeftParen))
        return;
    const ZvByteArray text = textUntil(RightParen);
    declaredMetaTypes.append(text.size() >= 2 ? text.mid(1, text.size() - 2) : ZvByteArray());
}
