// The static meta-call function, the meta-object, the cast and meta-call
// functions, the signal bodies and the notify-signal check.
#include "reflgengenerator.h"

#include <cstring>

namespace {

// "&&" has to be tested first, since such a type also ends with a single '&' and would otherwise
// keep one of the two.
ZvByteArray withoutReference(const ZvByteArray &type)
{
    if (type.endsWith("&&"))
        return type.left(type.size() - 2);
    if (type.endsWith('&'))
        return type.left(type.size() - 1);
    return type;
}

// The generated text reaches members through the local _t, which the branch must have declared. A
// private class d_func() gives _t->d_func()->, an empty one just _t->.
ZvByteArray accessPrefix(const ZvByteArray &privateClass)
{
    ZvByteArray prefix = "_t->";
    if (!privateClass.isEmpty()) {
        prefix.append(privateClass);
        prefix.append("->");
    }
    return prefix;
}

// The '<' is part of the comparison, so a longer name that merely begins with ZvList does not
// match.
bool startsWithTemplate(const ZvByteArray &type, const char *name)
{
    ZvByteArray head = name;
    head.append('<');
    return type.startsWith(head);
}

// Cuts one leading scope per pass, so A::B::C matches A::B::C, B::C and C, but not A::B. The
// parameter is a copy because the loop shortens it.
bool scopedNameMatches(ZvByteArray qualified, const ZvByteArray &name)
{
    for (;;) {
        if (qualified == name)
            return true;
        const int separator = qualified.indexOf("::");
        if (separator < 0)
            return false;
        qualified = qualified.mid(separator + 2);
    }
}

} // namespace

bool ReflgenGenerator::isAutoRegistrable(const ZvByteArray &type) const
{
    return isAutoRegistrable(type, 0);
}

// Tells whether generated code may register the type without being asked to: a declared meta type,
// a pointer or smart pointer to a known object class, or a listed container of such a type or of a
// built-in one. Other templates, such as maps, count just when they are declared themselves.
bool ReflgenGenerator::isAutoRegistrable(const ZvByteArray &type, int depth) const
{
    // Template arguments nest no deeper than the type reader accepts.
    if (depth > ReflgenMaxTypeNesting)
        return false;
    if (m_declaredMetaTypes.contains(type))
        return true;
    if (type.endsWith('*'))
        return m_knownObjectClasses.contains(type.left(type.size() - 1));
    static const char *const pointerNames[] = { "ZvSharedPointer", "ZvWeakPointer", "ZvPointer" };
    for (const char *name : pointerNames) {
        if (startsWithTemplate(type, name) && !type.endsWith('&')) {
            // For ZvPointer<Foo>, start is 9 + 1 = 10 and the length is 14 - 1 - 10 = 3, which
            // leaves Foo. The same sum for a type ending in '&' would take in the '>', so those
            // are kept out above.
            const int start = int(std::strlen(name)) + 1;
            return m_knownObjectClasses.contains(type.mid(start, type.size() - 1 - start));
        }
    }
    static const char *const containerNames[] = { "ZvList", "ZvVector", "ZvQueue", "ZvStack", "ZvSet" };
    for (const char *name : containerNames) {
        if (startsWithTemplate(type, name) && type.endsWith('>')) {
            const int start = int(std::strlen(name)) + 1;
            int end = type.size() - 1;
            // Nested templates may be written with a blank between the closing brackets.
            // ZvList<ZvList<int> > has 20 characters, so end starts at 19 and moves to 18, and the
            // argument is ZvList<int>; the next call finds the built-in int.
            if (end > start && type.at(end - 1) == ' ')
                --end;
            const ZvByteArray argument = type.mid(start, end - start);
            return isBuiltinTypeName(argument) || isAutoRegistrable(argument, depth + 1);
        }
    }
    return false;
}

// The order of signals, slots, methods fixes the numbering: a position in this list is the _id in
// the generated switch, and the signals come first, so a signal has the same number here and in
// m_def.signals. The pointers refer into m_def and hold just as long as its vectors are not
// changed.
ZvVector<const FunctionRecord *> ReflgenGenerator::methodList() const
{
    ZvVector<const FunctionRecord *> list;
    for (const ZvVector<FunctionRecord> *part : { &m_def.signals, &m_def.slots, &m_def.methods }) {
        for (const FunctionRecord &f : *part)
            list.append(&f);
    }
    return list;
}

// Maps a method's position in methodList() to its registrable types, and each type to the argument
// positions where it stands. A method without such arguments gets no entry, so the writer never
// produces an empty inner switch.
ZvMap<int, ZvMap<ZvByteArray, int>> ReflgenGenerator::argumentTypesToRegister() const
{
    ZvMap<int, ZvMap<ZvByteArray, int>> result;
    const ZvVector<const FunctionRecord *> list = methodList();
    for (int i = 0; i < list.size(); ++i) {
        const ZvVector<ArgumentRecord> &arguments = list.at(i)->arguments;
        for (int j = 0; j < arguments.size(); ++j) {
            const ZvByteArray &type = arguments.at(j).type;
            // A built-in type is left out, and the generated default label then answers -1 for
            // that argument.
            if (isAutoRegistrable(type) && !isBuiltinTypeName(type))
                result[i].insertMulti(type, j);
        }
    }
    return result;
}

// The same idea for properties, with the position in m_def.properties as the value. Several
// properties can share one type, hence insertMulti.
ZvMap<ZvByteArray, int> ReflgenGenerator::propertyTypesToRegister() const
{
    ZvMap<ZvByteArray, int> result;
    for (int i = 0; i < m_def.properties.size(); ++i) {
        const ZvByteArray &type = m_def.properties.at(i).type;
        if (isAutoRegistrable(type) && !isBuiltinTypeName(type))
            result.insertMulti(type, i);
    }
    return result;
}

// An object class needs the function whatever it declares; a gadget or namespace needs it when it
// has methods, properties or constructors to reach. writeMetaObject writes a null pointer in its
// place when this is false.
bool ReflgenGenerator::needsStaticMetacall() const
{
    return m_def.className != "Vela"
        && (m_def.isObject || !m_def.methods.isEmpty() || !m_def.properties.isEmpty()
            || !m_def.constructors.isEmpty());
}

// Needs equal types to be neighbours in the map. Foo* at positions 1 and 2 gives two case labels
// in a row, and the second alone carries the registration and the break, so both fall into one
// statement.
void ReflgenGenerator::writeRegistrationCases(const ZvMap<ZvByteArray, int> &types, const char *indent)
{
    for (auto it = types.constBegin(); it != types.constEnd(); ++it) {
        print("%scase %d:\n", indent, it.value());
        auto next = it;
        ++next;
        if (next == types.constEnd() || next.key() != it.key())
            print("%s    *reinterpret_cast<int*>(_a[0]) = zvRegisterMetaType< %s >(); break;\n", indent,
                  it.key().constData());
    }
}

// Writes one function as a chain of if and else if branches, one per kind of call. The sections
// must stay in step with writeMetacall, which passes ids on to this function after the base class
// has taken off its own share.
void ReflgenGenerator::writeStaticMetacall()
{
    const char *c = m_def.className.constData();
    const bool isObject = m_def.isObject;
    // True once a branch has been written, so the next section knows whether to begin with else.
    bool elseNeeded = false;
    // Set by the sections that are sure to mention _a. It can stay false although _a is read, as
    // in the IndexOfMethod branch; the extra (void)_a written at the end does no harm then.
    bool argumentsUsed = false;
    print("void %s::vela_static_metacall(ZvObject *_o, ZvMetaObject::Call _c, int _id, void **_a)\n{\n",
          m_def.qualifiedClassName.constData());

    // Slot 0 of _a is for the result, so argument j is read from _a[j + 1]. castType has to end
    // with its own '*', as none is printed here.
    auto writeArguments = [this](const FunctionRecord &f) {
        for (int j = 0; j < f.arguments.size(); ++j) {
            if (j > 0)
                m_out.append(',');
            // An rvalue reference parameter takes the argument slot's value.
            const ArgumentRecord &a = f.arguments.at(j);
            if (a.typeInfo.referenceKind == RvalueReference)
                print("std::move(*reinterpret_cast< %s>(_a[%d]))", a.castType.constData(), j + 1);
            else
                print("(*reinterpret_cast< %s>(_a[%d]))", a.castType.constData(), j + 1);
        }
        // A private signal takes one more parameter, a ZvPrivateSignal tag, which has no slot in
        // _a and is made on the spot.
        if (f.privateSignal) {
            if (!f.arguments.isEmpty())
                m_out.append(", ");
            m_out.append("ZvPrivateSignal()");
        }
    };

    // Constructors have their own numbering from 0, apart from the methods. The new object is
    // stored through a ZvObject** for an object class, so the pointer is converted to that base
    // first; gadgets and namespaces store it as void*.
    if (!m_def.constructors.isEmpty()) {
        print("    if (_c == ZvMetaObject::CreateInstance) {\n");
        print("        switch (_id) {\n");
        for (int i = 0; i < m_def.constructors.size(); ++i) {
            const FunctionRecord &f = m_def.constructors.at(i);
            print("        case %d: { %s *_r = new %s(", i, c, c);
            writeArguments(f);
            print(");\n");
            print("            if (_a[0]) *reinterpret_cast<%s**>(_a[0]) = _r; } break;\n",
                  m_def.isGadget || m_def.isNamespace ? "void" : "ZvObject");
        }
        print("        default: break;\n");
        print("        }\n");
        print("    }");
        elseNeeded = true;
        argumentsUsed = true;
    }

    // This order supplies the _id of each case below and the outer keys of
    // argumentTypesToRegister().
    const ZvVector<const FunctionRecord *> list = methodList();
    const auto objectLine = [&] {
        if (isObject)
            print("        auto *_t = static_cast<%s *>(_o);\n", c);
        else
            print("        auto *_t = reinterpret_cast<%s *>(_o);\n", c);
    };
    if (!list.isEmpty()) {
        m_out.append(elseNeeded ? " else " : "    ");
        print("if (_c == ZvMetaObject::InvokeMetaMethod) {\n");
        objectLine();
        print("        (void)_t;\n");
        print("        switch (_id) {\n");
        for (int i = 0; i < list.size(); ++i) {
            const FunctionRecord &f = *list.at(i);
            // A result is held in _r without its reference, then moved to _a[0] when the caller
            // gave a place for it. The brace opened in front of _r is closed after that move, so
            // both prints depend on the same flag.
            const bool hasResult = f.returnType != "void";
            const ZvByteArray resultType = withoutReference(f.returnType);
            print("        case %d: ", i);
            if (hasResult)
                print("{ %s _r = ", resultType.constData());
            m_out.append("_t->");
            if (!f.privateClass.isEmpty())
                print("%s->", f.privateClass.constData());
            print("%s(", f.name.constData());
            writeArguments(f);
            m_out.append(");");
            if (hasResult)
                print("\n            if (_a[0]) *reinterpret_cast< %s*>(_a[0]) = std::move(_r); } ",
                      resultType.constData());
            m_out.append(" break;\n");
            // A void method without arguments leaves _a unmentioned.
            if (!f.arguments.isEmpty() || hasResult)
                argumentsUsed = true;
        }
        print("        default: ;\n");
        print("        }\n");
        print("    }");
        elseNeeded = true;

        // The outer switch picks the method by _id, the inner one the argument by the number in
        // _a[1]. The type id goes to _a[0], and -1 is stored for a method or argument that has
        // nothing to register.
        const ZvMap<int, ZvMap<ZvByteArray, int>> argumentTypes = argumentTypesToRegister();
        if (!argumentTypes.isEmpty()) {
            print(" else if (_c == ZvMetaObject::RegisterMethodArgumentMetaType) {\n");
            print("        switch (_id) {\n");
            print("        default: *reinterpret_cast<int*>(_a[0]) = -1; break;\n");
            for (auto it = argumentTypes.constBegin(); it != argumentTypes.constEnd(); ++it) {
                print("        case %d:\n", it.key());
                print("            switch (*reinterpret_cast<int*>(_a[1])) {\n");
                print("            default: *reinterpret_cast<int*>(_a[0]) = -1; break;\n");
                writeRegistrationCases(it.value(), "            ");
                print("            }\n");
                print("            break;\n");
            }
            print("        }\n");
            print("    }");
            argumentsUsed = true;
        }
    }

    // The else needs no test of elseNeeded: with a signal present, the method list is not empty
    // and the InvokeMetaMethod branch stands in front.
    if (!m_def.signals.isEmpty()) {
        print(" else if (_c == ZvMetaObject::IndexOfMethod) {\n");
        print("        int *result = reinterpret_cast<int *>(_a[0]);\n");
        bool anyQualified = false;
        for (int i = 0; i < m_def.signals.size(); ++i) {
            const FunctionRecord &f = m_def.signals.at(i);
            // The generated comparison takes the address of a member of this class, so a signal
            // that lives in a private class or is static has no fitting pointer. The skipped ones
            // still count in i, which keeps *result equal to the position in m_def.signals.
            if (f.isClone || !f.privateClass.isEmpty() || f.isStatic)
                continue;
            anyQualified = true;
            // Each signal gets a block of its own because the alias _t is defined anew each time.
            // The cast of the address to _t chooses the right function among overloads.
            print("        {\n");
            print("            using _t = %s (%s::*)(", f.returnTypeInfo.spelling.constData(), c);
            for (int j = 0; j < f.arguments.size(); ++j) {
                if (j > 0)
                    m_out.append(", ");
                print("%s %s", f.arguments.at(j).typeInfo.name.constData(), f.arguments.at(j).typeSuffix.constData());
            }
            if (f.privateSignal) {
                if (!f.arguments.isEmpty())
                    m_out.append(", ");
                m_out.append("ZvPrivateSignal");
            }
            // The const belongs to the member pointer type; without it the cast would not find a
            // const signal.
            m_out.append(f.isConst ? ") const;\n" : ");\n");
            print("            if (*reinterpret_cast<_t *>(_a[1]) == static_cast<_t>(&%s::%s)) {\n", c,
                  f.name.constData());
            print("                *result = %d;\n", i);
            print("                return;\n");
            print("            }\n        }\n");
        }
        // With no comparison written, result would be an unused variable in the generated code.
        if (!anyQualified)
            print("        (void)result;\n");
        print("    }");
        elseNeeded = true;
    }

    // Here _id is the property's position, so a single switch is enough, without the inner one
    // that method arguments need.
    const ZvMap<ZvByteArray, int> propertyTypes = propertyTypesToRegister();
    if (!propertyTypes.isEmpty()) {
        m_out.append(elseNeeded ? " else " : "    ");
        print("if (_c == ZvMetaObject::RegisterPropertyMetaType) {\n");
        print("        switch (_id) {\n");
        print("        default: *reinterpret_cast<int*>(_a[0]) = -1; break;\n");
        writeRegistrationCases(propertyTypes, "        ");
        print("        }\n");
        print("    }\n");
        elseNeeded = true;
        argumentsUsed = true;
    }

    if (!m_def.properties.isEmpty()) {
        // A first pass finds out which branches get a body. The branches themselves are written in
        // any case, so that each can be linked to the one before by a plain else.
        bool needGet = false;
        bool needTempForGet = false;
        bool needSet = false;
        bool needReset = false;
        for (const PropertyRecord &p : m_def.properties) {
            const bool readable = !p.read.isEmpty() || !p.member.isEmpty();
            needGet = needGet || readable;
            needTempForGet = needTempForGet || (readable && p.readKind == PropertyRecord::ByValue);
            // A member that is not constant can be written even without a write function.
            needSet = needSet || !p.write.isEmpty() || (!p.member.isEmpty() && !p.constant);
            needReset = needReset || !p.reset.isEmpty();
        }
        // The else is printed inside the #ifndef. With VELA_NO_PROPERTIES defined, the else and
        // the property branches vanish together, and the chain ends at the brace before them.
        print("\n#ifndef VELA_NO_PROPERTIES\n    ");
        if (elseNeeded)
            m_out.append("else ");
        print("if (_c == ZvMetaObject::ReadProperty) {\n");
        if (needGet) {
            objectLine();
            print("        (void)_t;\n");
            if (needTempForGet)
                print("        void *_v = _a[0];\n");
            print("        switch (_id) {\n");
            for (int i = 0; i < m_def.properties.size(); ++i) {
                const PropertyRecord &p = m_def.properties.at(i);
                if (p.read.isEmpty() && p.member.isEmpty())
                    continue;
                const ZvByteArray prefix = accessPrefix(p.privateClass);
                const char *P = prefix.constData();
                // The map holds true for flag types; a type it doesn't hold counts as no flag.
                const bool isFlag = m_def.declaredEnums.value(p.type, false);
                // A flag property with only a member reads the member.
                const ZvByteArray flagSource = p.read.isEmpty() ? p.member : p.read + "()";
                // A getter that returns a pointer or reference is not copied from: _a[0] itself is
                // replaced by the address, so the caller must read the slot again after the call.
                // The remaining forms store a value through _v, flags as a plain int.
                if (p.readKind == PropertyRecord::ByPointer && !p.read.isEmpty())
                    print("        case %d: _a[0] = const_cast<void*>(reinterpret_cast<const void*>(%s%s())); break;\n",
                          i, P, p.read.constData());
                else if (p.readKind == PropertyRecord::ByReference && !p.read.isEmpty())
                    print("        case %d: _a[0] = const_cast<void*>(reinterpret_cast<const void*>(&%s%s())); break;\n",
                          i, P, p.read.constData());
                else if (isFlag)
                    print("        case %d: *reinterpret_cast<int*>(_v) = ZvFlag(%s%s); break;\n", i, P,
                          flagSource.constData());
                else if (!p.read.isEmpty())
                    print("        case %d: *reinterpret_cast< %s*>(_v) = %s%s(); break;\n", i, p.type.constData(), P,
                          p.read.constData());
                else
                    print("        case %d: *reinterpret_cast< %s*>(_v) = %s%s; break;\n", i, p.type.constData(), P,
                          p.member.constData());
            }
            print("        default: break;\n");
            print("        }\n");
        }
        print("    }");

        print(" else ");
        print("if (_c == ZvMetaObject::WriteProperty) {\n");
        if (needSet) {
            objectLine();
            print("        (void)_t;\n");
            print("        void *_v = _a[0];\n");
            print("        switch (_id) {\n");
            for (int i = 0; i < m_def.properties.size(); ++i) {
                const PropertyRecord &p = m_def.properties.at(i);
                // A constant property gets no case, and a write to it ends in the default label.
                if (p.constant || (p.write.isEmpty() && p.member.isEmpty()))
                    continue;
                const ZvByteArray prefix = accessPrefix(p.privateClass);
                const char *P = prefix.constData();
                const char *type = p.type.constData();
                const bool isFlag = m_def.declaredEnums.value(p.type, false);
                // The slot holds an int for a flag type, so the value goes through ZvFlag before
                // the setter takes it.
                if (isFlag && !p.write.isEmpty()) {
                    print("        case %d: %s%s(ZvFlag(*reinterpret_cast<int*>(_v))); break;\n", i, P,
                          p.write.constData());
                    continue;
                }
                // Both setter forms leave through continue, so what follows deals with properties
                // that have just a member.
                if (!p.write.isEmpty()) {
                    print("        case %d: %s%s(*reinterpret_cast< %s*>(_v)); break;\n", i, P, p.write.constData(),
                          type);
                    continue;
                }
                // A flag property with only a member writes the member
                // from the flag's integer.
                const ZvByteArray source = isFlag ? ZvByteArray("ZvFlag(*reinterpret_cast<int*>(_v))")
                                                  : "*reinterpret_cast< " + p.type + "*>(_v)";
                // The member is compared first, so that an equal value neither writes nor emits.
                // An int property with member m_value and notify signal changed(int) gives a test
                // of _t->m_value against the value in _v, then the assignment, then the call
                // _t->changed(_t->m_value). The type must offer !=.
                print("        case %d:\n", i);
                print("            if (%s%s != %s) {\n", P, p.member.constData(), source.constData());
                print("                %s%s = %s;\n", P, p.member.constData(), source.constData());
                // An index from 0 up names a signal of this class, whose parameters are known. It
                // is emitted without arguments, or with the new value if its single parameter has
                // exactly the property's type; with another parameter list nothing is emitted.
                if (!p.notify.isEmpty() && p.notifyIndex >= 0 && p.notifyIndex < m_def.signals.size()) {
                    const FunctionRecord &signal = m_def.signals.at(p.notifyIndex);
                    if (signal.arguments.isEmpty())
                        print("                ZV_EMIT _t->%s();\n", p.notify.constData());
                    else if (signal.arguments.size() == 1 && signal.arguments.first().type == p.type)
                        print("                ZV_EMIT _t->%s(%s%s);\n", p.notify.constData(), P, p.member.constData());
                } else if (!p.notify.isEmpty() && p.notifyIndex < -1) {
                    // An index below -1 has no record in m_def.signals to take a parameter list
                    // from, so the signal is called without arguments.
                    print("                ZV_EMIT _t->%s();\n", p.notify.constData());
                }
                print("            }\n");
                print("            break;\n");
            }
            print("        default: break;\n");
            print("        }\n");
        }
        print("    }");

        print(" else ");
        print("if (_c == ZvMetaObject::ResetProperty) {\n");
        if (needReset) {
            if (isObject)
                print("        %s *_t = static_cast<%s *>(_o);\n", c, c);
            else
                print("        %s *_t = reinterpret_cast<%s *>(_o);\n", c, c);
            print("        (void)_t;\n");
            print("        switch (_id) {\n");
            for (int i = 0; i < m_def.properties.size(); ++i) {
                const PropertyRecord &p = m_def.properties.at(i);
                // The text is printed as it stands, so it must hold the whole call, such as
                // resetWidth(); a text without the closing parenthesis gets no case.
                if (!p.reset.endsWith(')'))
                    continue;
                print("        case %d: %s%s; break;\n", i, accessPrefix(p.privateClass).constData(), p.reset.constData());
            }
            print("        default: break;\n");
            print("        }\n");
        }
        print("    }");
        print("\n#endif // VELA_NO_PROPERTIES");
        elseNeeded = true;
    }

    // The last branch, or the #endif, ends without a line break, and the statements below must not
    // land on the same line.
    if (elseNeeded)
        m_out.append('\n');
    // These casts silence warnings about unused parameters. They are also written for a class that
    // has just properties, because its branches disappear when VELA_NO_PROPERTIES is defined; for
    // the same reason the property section doesn't set argumentsUsed.
    if (list.isEmpty()) {
        print("    (void)_o;\n");
        if (m_def.constructors.isEmpty() && propertyTypes.isEmpty()) {
            print("    (void)_id;\n");
            print("    (void)_c;\n");
        }
    }
    if (!argumentsUsed)
        print("    (void)_a;\n");
    print("}\n\n");
}

// Collects the other classes whose enums this class uses in properties or declares as flags or
// enums, each once and in order of discovery, for the extra list in its meta-object.
ZvList<ZvByteArray> ReflgenGenerator::relatedMetaObjects() const
{
    ZvList<ZvByteArray> related;
    ZvHash<ZvByteArray, ZvByteArray> known = m_knownGadgetClasses;
    known.unite(m_knownObjectClasses);
    const ZvByteArray &qualified = m_def.qualifiedClassName;
    for (const PropertyRecord &p : m_def.properties) {
        const ZvByteArray &type = p.type;
        // Just a plain scoped name can be an enum of another class, so pointers and templates are
        // passed over.
        if (isBuiltinTypeName(type) || type.contains('*') || type.contains('<') || type.contains('>'))
            continue;
        const int separator = type.lastIndexOf("::");
        if (separator <= 0)
            continue;
        const ZvByteArray s = type.left(separator);
        ZvByteArray scope = qualified;
        ZvByteArray found;
        bool hit = false;
        // Searches from the inside outward, as C++ looks up names. For Foo::Mode in class
        // N::M::Bar the candidates are N::M::Foo, N::Foo and Foo, and the first known one wins.
        // The last pass has an empty scope and ends the loop.
        for (;;) {
            const int cut = scope.lastIndexOf("::");
            scope = cut < 0 ? ZvByteArray() : scope.left(cut);
            const ZvByteArray candidate = scope.isEmpty() ? s : scope + "::" + s;
            const auto it = known.constFind(candidate);
            if (it != known.constEnd()) {
                found = it.value();
                hit = true;
                break;
            }
            if (scope.isEmpty())
                break;
        }
        // A class must not list itself, and scopedNameMatches recognizes it also when the name
        // found lacks the outer scopes.
        if (!hit || found == "Vela" || scopedNameMatches(qualified, found) || related.contains(found))
            continue;
        related.append(found);
    }
    // Scopes written in front of declared enums are taken as they are, without a search through
    // the enclosing scopes.
    for (auto it = m_def.declaredEnums.constBegin(); it != m_def.declaredEnums.constEnd(); ++it) {
        const int separator = it.key().lastIndexOf("::");
        if (separator <= 0)
            continue;
        const ZvByteArray r = it.key().left(separator);
        if (r != "Vela" && !scopedNameMatches(qualified, r) && !related.contains(r))
            related.append(r);
    }
    return related;
}

void ReflgenGenerator::writeMetaObject(const ZvList<ZvByteArray> &related)
{
    const char *id = m_identifier.constData();
    // The array ends with nullptr to mark its end. For an empty list no array is written, and the
    // matching field of the meta-object is null.
    if (!related.isEmpty()) {
        print("static const ZvMetaObject::SuperData vela_meta_extradata_%s[] = {\n", id);
        for (const ZvByteArray &name : related)
            print("    ZvMetaObject::SuperData::link<%s::staticMetaObject>(),\n", name.constData());
        print("    nullptr\n};\n\n");
    }
    if (m_def.className == "Vela")
        print("VELA_INIT_METAOBJECT const ZvMetaObject ZvObject::staticVelaMetaObject = { {\n");
    else
        print("VELA_INIT_METAOBJECT const ZvMetaObject %s::staticMetaObject = { {\n",
              m_def.qualifiedClassName.constData());
    // The fields are filled by position, so these prints have to keep their order. An object class
    // names staticMetaObject of its first base directly, which must therefore exist; gadgets and
    // namespaces ask MetaObjectForType for it.
    if (m_def.className == "ZvObject" || m_def.superClasses.isEmpty())
        print("    nullptr,\n");
    else if (!m_def.isGadget && !m_def.isNamespace)
        print("    ZvMetaObject::SuperData::link<%s::staticMetaObject>(),\n", m_firstBaseClass.constData());
    else
        print("    VelaPrivate::MetaObjectForType<%s>::value(),\n", m_firstBaseClass.constData());
    print("    vela_meta_stringdata_%s.data,\n    vela_meta_data_%s,\n", id, id);
    print(needsStaticMetacall() ? "    vela_static_metacall,\n" : "    nullptr,\n");
    if (!related.isEmpty())
        print("    vela_meta_extradata_%s,\n", id);
    else
        print("    nullptr,\n");
    print("    nullptr\n} };\n\n");
}

// The generated function compares the asked name with the class itself, then with the further
// bases and interfaces, and at last passes it to the first base. A null name gives null before
// strcmp can read it.
void ReflgenGenerator::writeMetacast()
{
    print("\nvoid *%s::vela_metacast(const char *_clname)\n{\n", m_def.qualifiedClassName.constData());
    print("    if (!_clname) return nullptr;\n");
    print("    if (!strcmp(_clname, vela_meta_stringdata_%s.stringdata0))\n        return static_cast<void*>(this);\n",
          m_identifier.constData());
    // Starts at 1 because the first base is covered by the call to its own vela_metacast at the
    // end.
    for (int i = 1; i < m_def.superClasses.size(); ++i) {
        const SuperClassEntry &base = m_def.superClasses.at(i);
        if (base.access == 0)
            continue;
        print("    if (!strcmp(_clname, \"%s\"))\n        return static_cast< %s*>(this);\n", base.name.constData(),
              base.name.constData());
    }
    for (const ZvList<InterfaceEntry> &chain : m_def.interfaces) {
        for (int j = 0; j < chain.size(); ++j) {
            // The id is printed without quotes, so it must itself be an expression that yields a
            // string.
            print("    if (!strcmp(_clname, %s))\n        return ", chain.at(j).id.constData());
            // The casts lead from the class through each interface of the chain in turn. For a
            // chain A, B and j = 1 the text is static_cast< B*>(static_cast< A*>(this)), closed by
            // j + 1 = 2 parentheses.
            for (int k = j; k >= 0; --k)
                print("static_cast< %s*>(", chain.at(k).className.constData());
            m_out.append("this");
            m_out.append(ZvByteArray(j + 1, ')'));
            m_out.append(";\n");
        }
    }
    if (!m_firstBaseClass.isEmpty() && m_def.className != "ZvObject")
        print("    return %s::vela_metacast(_clname);\n", m_firstBaseClass.constData());
    else
        print("    return nullptr;\n");
    print("}\n");
}

// Ids run through the whole class hierarchy, base first: each level handles those in its range and
// takes off its own count. With 5 methods in the base and 3 here, id 6 comes back from the base as
// 1, is handled, and returns as -2; id 9 comes back as 4 and returns as 1 for a derived class to
// use.
void ReflgenGenerator::writeMetacall()
{
    const int n = m_def.signals.size() + m_def.slots.size() + m_def.methods.size();
    const int p = m_def.properties.size();
    print("\nint %s::vela_metacall(ZvMetaObject::Call _c, int _id, void **_a)\n{\n",
          m_def.qualifiedClassName.constData());
    if (!m_firstBaseClass.isEmpty() && m_def.className != "ZvObject")
        print("    _id = %s::vela_metacall(_c, _id, _a);\n", m_firstBaseClass.constData());
    // A negative id means that a base class has handled the call already.
    if (n || p)
        print("    if (_id < 0)\n        return _id;\n");
    print("    ");
    if (n) {
        print("if (_c == ZvMetaObject::InvokeMetaMethod) {\n");
        print("        if (_id < %d)\n", n);
        print("            vela_static_metacall(this, _c, _id, _a);\n");
        print("        _id -= %d;\n    }", n);
        print(" else if (_c == ZvMetaObject::RegisterMethodArgumentMetaType) {\n");
        print("        if (_id < %d)\n", n);
        // Without registrable arguments, vela_static_metacall has no branch for this call and
        // would leave _a[0] unset, so the -1 is written here.
        if (!argumentTypesToRegister().isEmpty())
            print("            vela_static_metacall(this, _c, _id, _a);\n");
        else
            print("            *reinterpret_cast<int*>(_a[0]) = -1;\n");
        print("        _id -= %d;\n    }", n);
    }
    if (p) {
        print("\n#ifndef VELA_NO_PROPERTIES\n    ");
        if (n)
            print("else ");
        // No range test is needed as for methods: an _id past this class's properties matches no
        // case in vela_static_metacall. The count is taken off all the same.
        print("if (_c == ZvMetaObject::ReadProperty || _c == ZvMetaObject::WriteProperty\n"
              "            || _c == ZvMetaObject::ResetProperty || _c == ZvMetaObject::RegisterPropertyMetaType) {\n"
              "        vela_static_metacall(this, _c, _id, _a);\n"
              "        _id -= %d;\n    }",
              p);
        struct Query
        {
            ZvByteArray PropertyRecord::*attribute;
            const char *call;
        };
        // Each row ties a property attribute to the call that asks for it, and a new row is enough
        // to get a further branch.
        static const Query queries[] = {
            { &PropertyRecord::designable, "QueryPropertyDesignable" },
            { &PropertyRecord::scriptable, "QueryPropertyScriptable" },
            { &PropertyRecord::stored, "QueryPropertyStored" },
            { &PropertyRecord::editable, "QueryPropertyEditable" },
            { &PropertyRecord::user, "QueryPropertyUser" },
        };
        for (const Query &query : queries) {
            bool usesCall = false;
            // An attribute that ends with ')' is a function call whose answer is found at run
            // time. Other texts get no case, and if no property has such a call, the switch and _b
            // are left out.
            for (const PropertyRecord &property : m_def.properties)
                usesCall = usesCall || (property.*query.attribute).endsWith(')');
            print(" else ");
            print("if (_c == ZvMetaObject::%s) {\n", query.call);
            if (usesCall) {
                print("        bool *_b = reinterpret_cast<bool*>(_a[0]);\n");
                print("        switch (_id) {\n");
                for (int i = 0; i < p; ++i) {
                    const ZvByteArray &text = m_def.properties.at(i).*query.attribute;
                    if (text.endsWith(')'))
                        print("        case %d: *_b = %s; break;\n", i, text.constData());
                }
                print("        default: break;\n");
                print("        }\n");
            }
            // Written even when the branch does nothing else, or the ids handed to derived classes
            // would be too high by this class's properties.
            print("        _id -= %d;\n    }", p);
        }
        print("\n#endif // VELA_NO_PROPERTIES");
    }
    if (n || p)
        print("\n    ");
    print("return _id;\n}\n");
}

// index is passed to activate() as the signal's number, so it has to agree with the position that
// the IndexOfMethod branch reports for the same signal.
void ReflgenGenerator::writeSignalBody(const FunctionRecord &signal, int index)
{
    if (signal.isClone || signal.hasEqualsSpecifier)
        return;
    print("\n// SIGNAL %d\n%s %s::%s(", index, signal.returnTypeInfo.name.constData(),
          m_def.qualifiedClassName.constData(), signal.name.constData());
    ZvByteArray object = "this";
    const char *constText = "";
    // activate() is given a non-const object, and in a const signal this points to a const one.
    if (signal.isConst) {
        object = "const_cast< " + m_def.qualifiedClassName + " *>(this)";
        constText = "const";
    }
    const bool isVoid = signal.returnType == "void";
    // With nothing to pass and no result, the body needs no array and hands over nullptr.
    if (signal.arguments.isEmpty() && isVoid && !signal.privateSignal) {
        print(")%s\n{\n    ZvMetaObject::activate(%s, &staticMetaObject, %d, nullptr);\n}\n", constText,
              object.constData(), index);
        return;
    }
    // Number of the last parameter _t1, _t2 and so on; the tag of a private signal counts as one
    // more. _t0 is kept for the result.
    int last = 0;
    for (int j = 0; j < signal.arguments.size(); ++j) {
        if (j > 0)
            m_out.append(", ");
        const ArgumentRecord &a = signal.arguments.at(j);
        print("%s _t%d%s", a.typeInfo.name.constData(), j + 1, a.typeSuffix.constData());
        last = j + 1;
    }
    if (signal.privateSignal) {
        if (!signal.arguments.isEmpty())
            m_out.append(", ");
        print("ZvPrivateSignal _t%d", last + 1);
        ++last;
    }
    print(")%s\n{\n", constText);
    // The empty braces give the result a defined value, which is returned if no receiver stores
    // one.
    if (!signal.returnTypeInfo.name.isEmpty() && !isVoid)
        print("    %s _t0{};\n", withoutReference(signal.returnType).constData());
    // _a[k] holds the address of _tk, the layout that writeArguments reads back. The addresses are
    // those of the parameters, so they end with the call. std::addressof is used because a type
    // may overload the & operator.
    m_out.append("    void *_a[] = { ");
    m_out.append(isVoid ? "nullptr" : "const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t0)))");
    for (int k = 1; k <= last; ++k) {
        // The size test comes first since a private signal's tag has no entry in arguments. A
        // volatile parameter needs its own cast, as reinterpret_cast cannot remove volatile.
        const bool isVolatile = k <= signal.arguments.size() && signal.arguments.at(k - 1).typeInfo.isVolatile;
        if (isVolatile)
            print(", const_cast<void*>(reinterpret_cast<const volatile void*>(std::addressof(_t%d)))", k);
        else
            print(", const_cast<void*>(reinterpret_cast<const void*>(std::addressof(_t%d)))", k);
    }
    m_out.append(" };\n");
    print("    ZvMetaObject::activate(%s, &staticMetaObject, %d, _a);\n", object.constData(), index);
    if (!isVoid)
        print("    return _t0;\n");
    print("}\n");
}

// The generated function exists to be compiled: its calls fail to build if a notify signal is
// missing or can't be called without arguments. It is marked unused because nothing has to call
// it.
void ReflgenGenerator::writeNotifyCheck()
{
    if (m_def.externalNotifySignals.isEmpty())
        return;
    print("// If you get a compile error in this function it can be because either\n");
    print("//     a) You are using a NOTIFY signal that does not exist. Fix it.\n");
    print("//     b) You are using a NOTIFY signal that does exist (in a parent class) but has a non-empty parameter "
          "list. This is a reflgen limitation.\n");
    print("ZV_DECL_UNUSED static void checkNotifySignalValidity_%s(%s *t) {\n", m_identifier.constData(),
          m_def.qualifiedClassName.constData());
    for (const ZvByteArray &name : m_def.externalNotifySignals)
        print("    t->%s();\n", name.constData());
    print("}\n");
}
