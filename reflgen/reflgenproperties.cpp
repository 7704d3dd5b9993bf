// Properties and interface lists of marked classes, and the ties from each
// property to its accessor and its notify signal.
#include "reflgen.h"

#include "tools/zvset.h"

using namespace ReflgenKinds;

namespace {

// Parses property declarations and interface lists into a ClassRecord, then ties each usable
// property to its accessor and notify signal. readProperty and readPrivateProperty differ in what
// surrounds the attributes; both hand these to readPropertyAttributes and store the result through
// addProperty. validateProperties searches the class's public functions and signals, so it has to
// run after those have been collected. Interface lists depend on interfaceIds being filled
// beforehand.
ZvByteArray innerText(const ZvByteArray &text)
{
    return text.size() >= 2 ? text.mid(1, text.size() - 2) : ZvByteArray();
}

// Old spellings of property types that the run time knows under new ones.
ZvByteArray currentTypeName(const ZvByteArray &type)
{
    // Only the whole name is compared: "ZvMap" gains its default arguments, while "ZvMap<int,int>"
    // passes through unchanged.
    if (type == "ZvMap")
        return "ZvMap<ZvString,ZvVariant>";
    if (type == "ZvValueList")
        return "ZvValueList<ZvVariant>";
    if (type == "LongLong")
        return "zvlonglong";
    if (type == "ULongLong")
        return "zvulonglong";
    return type;
}

} // namespace

// Properties are appended here so that the two counters stay in step with the list. A revision of
// 0 is not counted.
void Reflgen::addProperty(ClassRecord &def, const PropertyRecord &property)
{
    if (!property.notify.isEmpty())
        ++def.notifiedPropertyCount;
    if (property.revision > 0)
        ++def.revisionedPropertyCount;
    def.properties.append(property);
}

void Reflgen::readProperty(ClassRecord &def)
{
    if (!next(LeftParen))
        return;
    PropertyRecord property;
    readPropertyAttributes(property);
    // readPropertyAttributes returns nothing, so a stop is noticed through the stop flag. The
    // property is added only after the closing parenthesis has been read.
    if (reflgenStopRequested() || !next(RightParen))
        return;
    addProperty(def, property);
}

// Reads the accessor expression before the first comma, then the ordinary attributes. "Foo::d(),
// int x READ x" gives the privateClass "Foo::d()", with the parentheses kept as part of the text.
void Reflgen::readPrivateProperty(ClassRecord &def)
{
    if (!next(LeftParen) || !next(Identifier))
        return;
    PropertyRecord property;
    property.privateClass = lexeme();
    while (test(Scope)) {
        property.privateClass += "::";
        if (!next(Identifier))
            return;
        property.privateClass += lexeme();
    }
    if (test(LeftParen)) {
        if (!next(RightParen))
            return;
        property.privateClass += "()";
    }
    if (!next(Comma))
        return;
    readPropertyAttributes(property);
    if (reflgenStopRequested())
        return;
    addProperty(def, property); // the macro's closing parenthesis is the class body's
}

void Reflgen::readPropertyAttributes(PropertyRecord &def)
{
    const ParsedType type = readType();
    if (type.name.isEmpty()) {
        error();
        return;
    }
    // These flags are strings, not booleans, because each may hold either a literal or an
    // expression such as "isOn()". The defaults stand when the attribute is not given.
    def.stored = "true";
    def.scriptable = "true";
    def.designable = "true";
    def.user = "false";
    // The type is normalized before the old spellings are replaced, since currentTypeName matches
    // exact text only.
    def.type = currentTypeName(normalizedType(type.name));
    next();
    def.name = lexeme();

    // The token is looked at before it is consumed, so whatever ends the attributes, such as the
    // closing parenthesis, is left for the caller.
    while (index < symbols.size() && symbols.at(index).token == Identifier && !reflgenStopRequested()) {
        ++index;
        const ZvByteArray attribute = lexeme();
        if (attribute == "CONSTANT") {
            def.constant = true;
            continue;
        }
        if (attribute == "FINAL") {
            def.final = true;
            continue;
        }
        if (attribute == "REQUIRED") {
            def.required = true;
            continue;
        }

        // value is the operand and call its argument list. "isOn" gives "isOn" and "()", "isOn()"
        // gives the same pair, "true" gives "true" with no call, and "(a && b)" gives the inner
        // text "a && b" with no call.
        ZvByteArray value;
        ZvByteArray call;
        if (test(LeftParen)) {
            value = innerText(textUntil(RightParen));
        } else if (test(IntegerLiteral)) {
            value = lexeme();
            // A bare number is accepted for REVISION alone; "REVISION 3" and "REVISION(3)" both
            // arrive as "3".
            if (attribute != "REVISION") {
                errorAt(1);
                return;
            }
        } else {
            if (!next(Identifier))
                return;
            value = lexeme();
            if (test(LeftParen))
                call = textUntil(RightParen);
            else if (value != "true" && value != "false")
                call = "()";
        }

        // A function given where a flag is expected is on its way out.
        const auto deprecationCheck = [this, &attribute](const ZvByteArray &stored) {
            // The test is on the final text, so "isOn" is reported because it was stored as
            // "isOn()", while "true" is not. It only warns; the value stays in use.
            if (!stored.endsWith(')'))
                return;
            const ZvByteArray message = "Providing a function for " + attribute
                                        + " in a property declaration is deprecated and will not be supported in "
                                          "Vela 6 anymore.";
            warning(message.constData());
        };
        if (attribute == "READ") {
            // READ, WRITE, MEMBER and NOTIFY keep the bare name and drop call; validateProperties
            // compares read and notify with plain function and signal names.
            def.read = value;
        } else if (attribute == "WRITE") {
            def.write = value;
        } else if (attribute == "MEMBER") {
            def.member = value;
        } else if (attribute == "NOTIFY") {
            def.notify = value;
        } else if (attribute == "RESET") {
            def.reset = value + call;
        } else if (attribute == "DESIGNABLE") {
            def.designable = value + call;
            deprecationCheck(def.designable);
        } else if (attribute == "SCRIPTABLE") {
            def.scriptable = value + call;
            deprecationCheck(def.scriptable);
        } else if (attribute == "STORED") {
            def.stored = value + call;
            deprecationCheck(def.stored);
        } else if (attribute == "USER") {
            def.user = value + call;
            deprecationCheck(def.user);
        } else if (attribute == "EDITABLE") {
            warning("EDITABLE flag for property declaration is deprecated.");
            def.editable = value + call;
            deprecationCheck(def.editable);
        } else if (attribute == "REVISION") {
            bool ok = false;
            const int revision = value.toInt(&ok, 10);
            if (!ok || revision < 0) {
                errorAt(1);
                return;
            }
            def.revision = revision;
        } else {
            errorAt(2);
            return;
        }
    }
    if (reflgenStopRequested())
        return;

    // This is a warning only: the property is still added, and validateProperties later passes
    // over it.
    if (def.read.isEmpty() && def.member.isEmpty()) {
        const ZvByteArray message = "Property declaration " + def.name
                                    + " has no READ accessor function or associated MEMBER variable. The property "
                                      "will be invalid.";
        warning(message.constData());
    }
    if (def.constant && !def.write.isEmpty()) {
        const ZvByteArray message =
            "Property declaration " + def.name + " is both WRITEable and CONSTANT. CONSTANT will be ignored.";
        warning(message.constData());
        // Clearing the flag here also keeps the next check quiet, so a property with WRITE, NOTIFY
        // and CONSTANT gets one warning, not two.
        def.constant = false;
    }
    if (def.constant && !def.notify.isEmpty()) {
        const ZvByteArray message =
            "Property declaration " + def.name + " is both NOTIFYable and CONSTANT. CONSTANT will be ignored.";
        warning(message.constData());
        def.constant = false;
    }
}

// Finds how each property's getter returns its value and which signal its notify name refers to.
// Properties with neither READ nor MEMBER are skipped entirely, so they get no notifyIndex and do
// not count as duplicates.
void Reflgen::validateProperties(ClassRecord &def)
{
    ZvSet<ZvByteArray> seen;
    for (PropertyRecord &p : def.properties) {
        if (p.read.isEmpty() && p.member.isEmpty())
            continue;
        // A duplicate is reported but stays in the list and is resolved like any other.
        if (seen.contains(p.name)) {
            const ZvByteArray message =
                "The property '" + p.name + "' is defined multiple times in class " + def.className + ".";
            warning(message.constData());
        }
        seen.insert(p.name);

        for (const FunctionRecord &f : def.publicFunctions) {
            // Only a const function without arguments can be the getter; overloads that fail this,
            // or whose type does not fit, are passed over and the search goes on.
            if (f.name != p.read || !f.isConst || !f.arguments.isEmpty())
                continue;
            ZvByteArray returned = f.returnType;
            if (returned.startsWith("const "))
                returned = returned.mid(6);
            int kind = PropertyRecord::ByValue;
            // For the type "Foo", a getter returning "const Foo*" is cut to "Foo*", then to "Foo",
            // and is marked ByPointer. If the property's type is itself "Foo*", the texts already
            // agree and it stays ByValue.
            if (returned != p.type && returned.endsWith('*')) {
                returned.chop(1);
                kind = PropertyRecord::ByPointer;
            } else if (f.returnTypeInfo.name.endsWith('&')) {
                kind = PropertyRecord::ByReference;
            }
            if (returned == p.type) {
                // Stored only when the types agree; without a fitting getter readKind keeps its
                // earlier value.
                p.readKind = kind;
                break;
            }
        }

        if (p.notify.isEmpty())
            continue;
        // The first signal of that name wins, so overloads resolve to the earliest declared one.
        int found = -1;
        for (int i = 0; i < def.signals.size() && found < 0; ++i) {
            if (def.signals.at(i).name == p.notify)
                found = i;
        }
        if (found >= 0) {
            p.notifyIndex = found;
            continue;
        }
        int k = def.externalNotifySignals.indexOf(p.notify);
        if (k < 0) {
            def.externalNotifySignals.append(p.notify);
            k = def.externalNotifySignals.size() - 1;
        }
        // Signals not found in this class share the field as negative numbers: entry 0 of
        // externalNotifySignals becomes -2, entry 1 becomes -3, and k is recovered as -2 -
        // notifyIndex. The value -1 is never produced here.
        p.notifyIndex = -2 - k;
    }
}

// Reads chains separated by blanks, their links joined by colons: "A::B:C D" gives one chain of
// "A::B" and "C" and a second of "D".
void Reflgen::readInterfaceList(ClassRecord &def)
{
    if (!next(LeftParen))
        return;
    while (index < symbols.size() && symbols.at(index).token == Identifier && !reflgenStopRequested()) {
        ++index;
        ZvList<InterfaceEntry> chain;
        chain.append({ lexeme(), ZvByteArray() });
        for (;;) {
            if (test(Scope)) {
                chain.last().className += "::";
                if (!next(Identifier))
                    return;
                chain.last().className += lexeme();
            } else if (test(Colon)) {
                if (!next(Identifier))
                    return;
                chain.append({ lexeme(), ZvByteArray() });
            } else {
                break;
            }
        }
        for (InterfaceEntry &entry : chain) {
            // Looked up once the chain is complete, because "::" still extends the last name while
            // reading. An unknown name drops its whole chain and ends the reading, but chains
            // already appended stay.
            entry.id = interfaceIds.value(entry.className);
            if (entry.id.isEmpty()) {
                error("Undefined interface");
                return;
            }
        }
        def.interfaces.append(chain);
    }
    if (!reflgenStopRequested())
        next(RightParen);
}
