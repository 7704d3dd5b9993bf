// Member functions of marked classes: ordinary declarations, the signals and
// slots sections, private slots, their arguments, and the copies filed for
// trailing default arguments.
#include "reflgen.h"

using namespace ReflgenKinds;

namespace {

// The flag a member marker stands for; false for other kinds.
bool applyMemberMarker(ReflgenToken kind, FunctionRecord &def)
{
    switch (kind) {
    case ZvSignal:
        def.isSignal = true;
        return true;
    case ZvSlot:
        def.isSlot = true;
        return true;
    case VelaReflgenCompat:
        def.isCompatibility = true;
        return true;
    case ZvInvokable:
        def.isInvokable = true;
        return true;
    case ZvScriptable:
        // A scriptable function is invokable as well, so readMemberDeclaration files it under
        // methods when it is neither slot nor signal.
        def.isInvokable = true;
        def.isScriptable = true;
        return true;
    default:
        return false;
    }
}

ParsedType typeFromText(const char *text)
{
    ParsedType type;
    type.name = text;
    type.spelling = type.name;
    return type;
}

void appendTag(FunctionRecord &def, const ZvByteArray &word)
{
    if (!def.tag.isEmpty())
        def.tag += ' ';
    def.tag += word;
}

// A getter returning a single reference is described as returning void; the
// spelling keeps what was written.
void dropLvalueReference(FunctionRecord &def)
{
    if (def.returnTypeInfo.referenceKind != LvalueReference)
        return;
    const ZvByteArray spelling = def.returnTypeInfo.spelling;
    def.returnTypeInfo = typeFromText("void");
    def.returnTypeInfo.spelling = spelling;
}

// The text between a pair of parentheses read by textUntil.
ZvByteArray innerText(const ZvByteArray &text)
{
    return text.size() >= 2 ? text.mid(1, text.size() - 2) : ZvByteArray();
}

// A revision: a non-negative decimal integer; -1 when the text is not one.
int readRevision(const ZvByteArray &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && value >= 0 ? value : -1;
}

} // namespace

// Files the function and then one clone for each trailing default argument, so that a call leaving
// them out has an entry of its own: f(int a, int b = 1, int c = 2) gives three entries, with
// three, two and one arguments. The clones directly follow the original, and def is passed by
// value because it is cut down on the way.
void Reflgen::fileFunction(ZvVector<FunctionRecord> &list, FunctionRecord def)
{
    list.append(def);
    while (!def.arguments.isEmpty() && def.arguments.last().hasDefault) {
        def.isClone = true;
        def.arguments.dropLast();
        list.append(def);
    }
}

bool Reflgen::testMemberMarker(FunctionRecord &def)
{
    if (index >= symbols.size() || !applyMemberMarker(symbols.at(index).token, def))
        return false;
    ++index;
    return true;
}

bool Reflgen::testRevisionMarker(FunctionRecord &def)
{
    if (index >= symbols.size() || symbols.at(index).token != ZvRevision)
        return false;
    ++index;
    if (!next(LeftParen))
        return true;
    const int revision = readRevision(innerText(textUntil(RightParen)));
    if (revision < 0)
        error("Invalid revision");
    else
        def.revision = revision;
    return true;
}

ParsedType Reflgen::readTypeBeforeParameters()
{
    const ParsedType type = readType();
    // Attributes may stand between a function's name and its parameters.
    while (skipAttributeBrackets()) {
    }
    return type;
}

// Tries to read a class member as a function. False means that it is none that can be used; the
// index then stays where reading stopped and is not put back. Most failures are silent, since the
// text may be some other declaration. readFunction is the strict counterpart for places where only
// a function may stand.
bool Reflgen::readPossibleFunction(const ClassRecord &cls, FunctionRecord &def)
{
    def.isVirtual = false;
    def.isStatic = false;
    while (!reflgenStopRequested()) {
        if (test(Explicit) || test(Inline))
            continue;
        if (test(Static)) {
            def.isStatic = true;
            continue;
        }
        if (test(Virtual)) {
            def.isVirtual = true;
            continue;
        }
        if (skipAttributeBrackets() || testMemberMarker(def) || testRevisionMarker(def))
            continue;
        break;
    }
    if (reflgenStopRequested())
        return false;
    // The tilde must be taken before the name, which is then read like a plain type name; together
    // with the comparison against the class name below it tells a destructor from a constructor.
    const bool destructorMark = test(Tilde);

    def.returnTypeInfo = readTypeBeforeParameters();
    if (def.returnTypeInfo.name.isEmpty())
        return false;
    bool scoped = false;
    if (test(LeftParen)) {
        // No return type: a constructor, a destructor or a call-like macro.
        def.name = def.returnTypeInfo.name;
        scoped = def.returnTypeInfo.isScoped;
        // Foo() in class Foo is a constructor. Any other name directly before the parenthesis, as
        // in MACRO(x), is taken as a function returning int.
        if (def.name == cls.className) {
            def.isDestructor = destructorMark;
            def.isConstructor = !destructorMark;
            def.returnTypeInfo = ParsedType();
        } else {
            def.returnTypeInfo = typeFromText("int");
        }
    } else {
        // Return type and name are both read as types, and the pair moves on until a parenthesis
        // follows. For MACRO int foo( the first pair is MACRO and int; foo follows instead of a
        // parenthesis, so MACRO becomes a tag and the pair becomes int and foo.
        ParsedType nextType = readTypeBeforeParameters();
        while (!nextType.name.isEmpty() && index < symbols.size() && symbols.at(index).token != LeftParen
               && !reflgenStopRequested()) {
            // What looked like the return type is a tag word.
            if (applyMemberMarker(def.returnTypeInfo.firstToken, def)) {
            } else if (def.returnTypeInfo.name == "ZV_SIGNAL") {
                def.isSignal = true;
            } else if (def.returnTypeInfo.name == "ZV_SLOT") {
                def.isSlot = true;
            } else {
                appendTag(def, def.returnTypeInfo.name);
            }
            def.returnTypeInfo = nextType;
            nextType = readTypeBeforeParameters();
        }
        if (!test(LeftParen))
            return false;
        def.name = nextType.name;
        scoped = nextType.isScoped;
    }

    dropLvalueReference(def);
    def.returnType = normalizedType(def.returnTypeInfo.name);
    if (!test(RightParen)) {
        if (!readArguments(def)) {
            // Only a function the reflection code calls must take its
            // arguments; any other is stepped over.
            if (def.isSignal || def.isSlot || def.isInvokable)
                error();
            return false;
        }
        if (!test(RightParen))
            return false;
    }
    def.isConst = test(Const);
    if (reflgenStopRequested())
        return false;
    // A qualified name such as Other::f is accepted for a plain function, but a signal, slot or
    // invokable function that has one is dropped with a warning.
    if (scoped) {
        if (!def.isSignal && !def.isSlot && !def.isInvokable)
            return true;
        const ZvByteArray message = "parsemaybe: Function declaration " + def.name
                                    + " contains extra qualification. Ignoring as signal or slot.";
        warning(message.constData());
        return false;
    }
    return true;
}

// Reads a function where nothing else may stand: in a signals or slots section or, with inMacro
// set, as the second part of a private slot macro. Unlike readPossibleFunction it reports the
// declarations it cannot read, and outside a macro it reads on to the end of the declaration, body
// included, so that the section loop resumes at the next one.
bool Reflgen::readFunction(FunctionRecord &def, bool inMacro)
{
    def.isVirtual = false;
    def.isStatic = false;
    while (!reflgenStopRequested()) {
        if (test(Inline))
            continue;
        if (test(Static)) {
            def.isStatic = true;
            continue;
        }
        if (test(Virtual)) {
            def.isVirtual = true;
            continue;
        }
        if (skipAttributeBrackets() || testMemberMarker(def) || testRevisionMarker(def))
            continue;
        break;
    }
    if (reflgenStopRequested())
        return false;

    // Kept because reading the type moves the index: when no type comes out, this token tells a
    // template, which gets its own message, from other text.
    const ReflgenToken first = index < symbols.size() ? symbols.at(index).token : NoToken;
    def.returnTypeInfo = readTypeBeforeParameters();
    if (def.returnTypeInfo.name.isEmpty()) {
        if (first == Template)
            error("Template function as signal or slot");
        else
            error();
        return false;
    }
    bool scoped = false;
    if (test(LeftParen)) {
        def.name = def.returnTypeInfo.name;
        scoped = def.returnTypeInfo.isScoped;
        def.returnTypeInfo = typeFromText("int");
    } else {
        ParsedType nextType = readTypeBeforeParameters();
        while (!nextType.name.isEmpty() && index < symbols.size() && symbols.at(index).token != LeftParen
               && !reflgenStopRequested()) {
            const ReflgenToken kind = def.returnTypeInfo.firstToken;
            if (kind == ZvSignals || kind == ZvSlots) {
                error();
                return false;
            }
            if (!applyMemberMarker(kind, def))
                appendTag(def, def.returnTypeInfo.name);
            def.returnTypeInfo = nextType;
            nextType = readTypeBeforeParameters();
        }
        if (reflgenStopRequested())
            return false;
        if (!test(LeftParen)) {
            error("Not a signal or slot declaration");
            return false;
        }
        def.name = nextType.name;
        scoped = nextType.isScoped;
    }

    if (!test(RightParen)) {
        if (!readArguments(def)) {
            error();
            return false;
        }
        if (!next(RightParen))
            return false;
    }
    while (test(Identifier)) {
    }
    def.isConst = test(Const);
    while (test(Identifier)) {
    }

    if (inMacro) {
        if (!next(RightParen))
            return false;
        --index; // the macro's closing parenthesis is the caller's
    } else {
        if (test(Throw)) {
            if (!next(LeftParen))
                return false;
            skipUntil(RightParen);
        }
        // For auto f() -> int the type after the arrow replaces auto, so the check for a remaining
        // auto further down passes.
        if (def.returnTypeInfo.name == "auto" && test(Arrow))
            def.returnTypeInfo = readType(); // trailing return type
        // A declaration may end in a semicolon, a body, or an equals sign or attribute with the
        // text up to the semicolon. Only the body and the equals sign are recorded; anything else
        // is an error.
        if (!test(Semicolon)) {
            def.hasBody = test(LeftBrace);
            if (def.hasBody) {
                skipUntil(RightBrace);
            } else {
                def.hasEqualsSpecifier = test(Assign);
                if (def.hasEqualsSpecifier || skipAttributeBrackets()) {
                    skipUntil(Semicolon);
                } else {
                    error();
                    return false;
                }
            }
        }
    }
    if (reflgenStopRequested())
        return false;

    if (scoped) {
        const ZvByteArray message =
            "Function declaration " + def.name + " contains extra qualification. Ignoring as signal or slot.";
        warning(message.constData());
        return false;
    }
    const ZvByteArray normalized = normalizedType(def.returnTypeInfo.name);
    // Compared word by word, so const auto is caught while a type whose name merely contains auto
    // is not.
    for (const ZvByteArray &word : normalized.split(' ')) {
        if (word == "auto") {
            error("Function declared with auto as return type but missing trailing return type. Return type "
                  "deduction is not supported.");
            return false;
        }
    }
    dropLvalueReference(def);
    def.returnType = normalizedType(def.returnTypeInfo.name);
    return !reflgenStopRequested();
}

// Reads up to the closing parenthesis and leaves that for the caller to test. False means that an
// argument had a declarator in parentheses.
bool Reflgen::readArguments(FunctionRecord &def)
{
    while (index < symbols.size() && !reflgenStopRequested()) {
        ArgumentRecord arg;
        arg.typeInfo = readType();
        // A declarator in parentheses (a reference to an array, a pointer
        // to a function) is no argument the reflection code can pass on.
        if (index < symbols.size() && symbols.at(index).token == LeftParen) {
            ++index;
            return false;
        }
        if (arg.typeInfo.name == "void")
            break;
        // Attributes after the name, or after an array bound, belong to the
        // parameter and are no part of its type.
        while (skipAttributeBrackets()) {
        }
        if (test(Identifier))
            arg.name = lexeme();
        while (skipAttributeBrackets()) {
        }
        // Array bounds belong to the type though they stand after the name: int a[3] gives int [3]
        // as the text to normalize for the type and int(*)[3] for the cast type.
        while (test(LeftBracket)) {
            arg.typeSuffix += textUntil(RightBracket);
            while (skipAttributeBrackets()) {
            }
        }
        if (test(Const)) {
            arg.typeSuffix += ' ';
            arg.typeSuffix += lexeme();
        } else if (test(Volatile)) {
            arg.typeSuffix += " volatile";
        }
        arg.type = normalizedType(arg.typeInfo.name + " " + arg.typeSuffix);
        ZvByteArray base = arg.typeInfo.name;
        // C++ has no pointer to a reference, so the reference is cut off before (*) is added:
        // Foo&& becomes Foo(*).
        if (base.endsWith("&&"))
            base.chop(2);
        else if (base.endsWith('&'))
            base.chop(1);
        arg.castType = normalizedType(base + "(*)" + arg.typeSuffix);
        if (test(Assign))
            arg.hasDefault = true;
        def.arguments.append(arg);
        // This also steps over the text of a default value, of which only the existence is kept.
        if (!skipUntil(Comma))
            break;
    }
    // The marker argument is taken off here, before fileFunction runs, so in sig(int a = 0,
    // ZvPrivateSignal) the default of a is a trailing one and gets its clone.
    if (!def.arguments.isEmpty() && def.arguments.last().type == "ZvPrivateSignal") {
        def.arguments.dropLast();
        def.privateSignal = true;
    }
    return true;
}

// A section without a revision is fine: the result is true with -1, which readSection takes as
// none. On false the section is not read.
bool Reflgen::readSectionRevision(int *revision)
{
    *revision = -1;
    if (!test(ZvRevision))
        return true;
    if (!next(LeftParen))
        return false;
    *revision = readRevision(innerText(textUntil(RightParen)));
    if (*revision < 0) {
        error("Invalid revision");
        return false;
    }
    return true;
}

void Reflgen::readSection(ClassRecord &cls, int access, bool signalSection)
{
    int defaultRevision = -1;
    if (!readSectionRevision(&defaultRevision) || !next(Colon))
        return;
    while (cls.bodyBegin < index && index < cls.bodyEnd - 1 && symbolsLeft()) {
        const ReflgenToken kind = next();
        switch (kind) {
        case Semicolon:
            continue;
        case Friend:
            skipUntil(Semicolon);
            continue;
        case Private:
        case Protected:
        case Public:
        case ZvSignals:
        case ZvSlots:
            --index; // the class body reads it
            return;
        case Using:
            error(signalSection ? "'using' directive not supported in 'signals' section"
                                : "'using' directive not supported in 'slots' section");
            return;
        default:
            break;
        }
        // The symbol was only looked at; readFunction needs it as the first of the declaration.
        --index;
        FunctionRecord def;
        def.access = signalSection ? 2 : access;
        if (!readFunction(def, false))
            continue;
        if (signalSection) {
            // A virtual signal is only warned about and still filed, while a body ends the section
            // with an error.
            if (def.isVirtual)
                warning("Signals cannot be declared virtual");
            if (def.hasBody) {
                error("Not a signal declaration");
                return;
            }
        }
        // A positive revision on the function wins over the section's. Either way the class count
        // rises, which makes writeDataArray reserve and write the revision block.
        if (def.revision > 0) {
            ++cls.revisionedMethodCount;
        } else if (defaultRevision != -1) {
            def.revision = defaultRevision;
            ++cls.revisionedMethodCount;
        }
        fileFunction(signalSection ? cls.signals : cls.slots, def);
    }
}

void Reflgen::readSlotSection(ClassRecord &cls, int access)
{
    readSection(cls, access, false);
}

void Reflgen::readSignalSection(ClassRecord &cls)
{
    readSection(cls, 2, true);
}

// Reads the macro's arguments, an accessor and a full declaration. From (d_func(), void refresh())
// it keeps d_func() as privateClass and files refresh as a slot; a plain d is kept without
// parentheses.
void Reflgen::readPrivateSlot(ClassRecord &cls, int access)
{
    if (!next(LeftParen) || !next(Identifier))
        return;
    FunctionRecord def;
    def.privateClass = lexeme();
    if (test(LeftParen)) {
        if (!next(RightParen))
            return;
        def.privateClass += "()";
    }
    if (!next(Comma))
        return;
    def.access = access;
    if (!readFunction(def, true))
        return;
    fileFunction(cls.slots, def);
    if (def.revision > 0)
        ++cls.revisionedMethodCount;
}

// True when the declaration was read as a function, even if nothing is filed for it, as for a
// destructor or a constructor that is not both public and invokable.
bool Reflgen::readMemberDeclaration(ClassRecord &cls, int access)
{
    FunctionRecord def;
    def.access = access;
    if (!readPossibleFunction(cls, def))
        return false;
    if (def.isConstructor) {
        if (def.access == 2 && def.isInvokable)
            fileFunction(cls.constructors, def);
        return true;
    }
    if (def.isDestructor)
        return true;
    // The record goes in here once, without clones, whether or not it is also filed in a list
    // below.
    if (def.access == 2)
        cls.publicFunctions.append(def);
    // At most one list takes the function, chosen in this order: a slot that is also invokable
    // goes to the slots alone.
    ZvVector<FunctionRecord> *list = def.isSlot ? &cls.slots
                                     : def.isSignal ? &cls.signals
                                     : def.isInvokable ? &cls.methods
                                                       : nullptr;
    if (list) {
        fileFunction(*list, def);
        if (def.revision > 0)
            ++cls.revisionedMethodCount;
    }
    return true;
}
