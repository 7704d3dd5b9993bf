/*
 * Builds class records by hand, so that code working on them can be given known input without
 * parsing a header. Small builders fill in the common fields of an argument, function, property,
 * enum or class; larger functions take the results, change some fields and append them to a class.
 * Indexes and counts are written out as numbers and must be kept in step with the append calls.
 * Records are returned by value and no changing state is shared, so a caller may alter its own.
 * The tables at the end list some of these classes by name.
 */
#include "reflgenfixtures.h"

#include "reflgentypes.h"

#include <cstdio>

namespace reflgenfixture {

namespace {

ParsedType parsedType(const char *type)
{
    ParsedType t;
    ZvByteArray text = type;
    if (text.endsWith('&') || text.endsWith('*'))
        text.chop(1);
    if (text.startsWith("const "))
        text = text.mid(6);
    t.name = text;
    t.spelling = type;
    return t;
}

} // namespace

ArgumentRecord argument(const char *type, const char *name, const char *suffix)
{
    ArgumentRecord a;
    a.typeInfo.name = type;
    a.typeInfo.spelling = type;
    a.type = canonicalType(type);
    a.name = name;
    a.typeSuffix = suffix;
    // A type that ends in & loses it before the * is added, because C++ has no pointer to a
    // reference. A canonical type ZvObject* becomes ZvObject**.
    ZvByteArray cast = a.type;
    if (cast.endsWith('&'))
        cast.chop(1);
    a.castType = cast + "*";
    return a;
}

FunctionRecord function(const char *returnType, const char *name, std::initializer_list<ArgumentRecord> arguments,
                        int access)
{
    FunctionRecord f;
    f.returnTypeInfo = parsedType(returnType);
    f.returnTypeInfo.name = returnType;
    f.returnType = canonicalType(returnType);
    f.name = name;
    f.access = access;
    for (const ArgumentRecord &a : arguments)
        f.arguments.append(a);
    return f;
}

PropertyRecord property(const char *type, const char *name)
{
    PropertyRecord p;
    p.type = type;
    p.name = name;
    return p;
}

EnumRecord enumeration(const char *name, std::initializer_list<const char *> values, bool isClass)
{
    EnumRecord e;
    e.name = name;
    e.isClass = isClass;
    for (const char *v : values)
        e.values.append(ZvByteArray(v));
    return e;
}

ClassRecord objectClass(const char *qualifiedName, const char *base)
{
    ClassRecord c;
    c.qualifiedClassName = qualifiedName;
    const ZvByteArray q = qualifiedName;
    // For app::Widget the last "::" is at 3, so the class name starts at 5 and is Widget. A name
    // without "::", such as Vela, is used whole.
    const int cut = q.lastIndexOf("::");
    c.className = cut < 0 ? q : q.mid(cut + 2);
    c.isObject = true;
    if (base && *base)
        c.superClasses.append(SuperClassEntry { base, 2 });
    return c;
}

ClassRecord widget()
{
    ClassRecord c = objectClass("app::Widget");
    c.superClasses.append(SuperClassEntry { "app::Helper", 2 });
    c.superClasses.append(SuperClassEntry { "app::Secret", 0 });
    // The outer list holds groups: the first has one interface, the second two. The identifiers
    // carry their own quotes, as a string literal in source does.
    c.interfaces.append(ZvList<InterfaceEntry> { InterfaceEntry { "app::Printable", "\"org.vela.Printable\"" } });
    c.interfaces.append(ZvList<InterfaceEntry> { InterfaceEntry { "app::Fancy", "\"org.vela.Fancy\"" },
                                                 InterfaceEntry { "app::Drawable", "\"org.vela.Drawable\"" } });
    // The value keeps its escape as spelled: six characters that stand for the three of meA.
    c.classInfos.append(ClassInfoEntry { "author", "me\\x41" });
    c.classInfos.append(ClassInfoEntry { "version", "2" });

    // The order of the signals counts, as notifyIndex below refers to it: changed is 0,
    // valueChanged 1, asked 2, privately 3 and the two forms of named 4 and 5. A signal put in
    // before valueChanged would shift the index that the property value uses.
    c.signals.append(function("void", "changed"));
    FunctionRecord valueChanged = function("void", "valueChanged", { argument("int", "value") });
    valueChanged.revision = 2;
    c.signals.append(valueChanged);
    FunctionRecord asked = function("bool", "asked");
    asked.isConst = true;
    c.signals.append(asked);
    FunctionRecord privately = function("void", "privately", { argument("int", "x") });
    privately.privateSignal = true;
    c.signals.append(privately);
    FunctionRecord named = function("void", "named", { argument("const ZvString &", "name") });
    c.signals.append(named);
    FunctionRecord namedClone = function("void", "named");
    namedClone.isClone = true;
    c.signals.append(namedClone);
    c.revisionedMethodCount = 1;

    c.slots.append(function("void", "setValue", { argument("int", "value") }));
    c.slots.append(function("ZvString&", "label"));
    c.slots.append(function("void", "take",
                            { argument("ZvList<app::Widget*>", "list"), argument("ZvList<app::Widget*>", "other") }, 1));
    FunctionRecord compat = function("void", "reset", {}, 0);
    compat.isCompatibility = true;
    c.slots.append(compat);
    FunctionRecord twice = function("int", "twice", { argument("int", "x") });
    twice.isScriptable = true;
    c.methods.append(twice);
    // The return type is empty because a constructor has none.
    FunctionRecord ctor = function("", "Widget", { argument("ZvObject*", "parent") });
    ctor.isConstructor = true;
    c.constructors.append(ctor);

    PropertyRecord value = property("int", "value");
    value.read = "value";
    value.write = "setValue";
    value.notify = "valueChanged";
    value.notifyIndex = 1;
    c.properties.append(value);
    PropertyRecord label = property("ZvString", "label");
    label.read = "labelRef";
    label.readKind = PropertyRecord::ByReference;
    // designable, stored and scriptable hold text and not a bool, so they can carry a call such as
    // isShown().
    label.designable = "isShown()";
    c.properties.append(label);
    PropertyRecord ratio = property("zvreal", "ratio");
    ratio.member = "m_ratio";
    ratio.notify = "changed";
    ratio.notifyIndex = 0;
    ratio.revision = 1;
    c.properties.append(ratio);
    PropertyRecord mode = property("Mode", "mode");
    mode.read = "mode";
    mode.write = "setMode";
    // reset holds the whole call with its parentheses, unlike read and write, which hold bare
    // names.
    mode.reset = "resetMode()";
    mode.final = true;
    c.properties.append(mode);
    PropertyRecord options = property("Options", "options");
    options.member = "m_options";
    options.stored = "false";
    c.properties.append(options);
    PropertyRecord parent = property("app::Widget*", "parentWidget");
    parent.read = "parentWidget";
    parent.constant = true;
    parent.scriptable = "";
    c.properties.append(parent);
    PropertyRecord inherited = property("int", "inherited");
    inherited.member = "m_inherited";
    inherited.notify = "baseChanged";
    // baseChanged is not among this class's own signals, so the index is negative and the name
    // goes into externalNotifySignals below.
    inherited.notifyIndex = -2;
    inherited.required = true;
    c.properties.append(inherited);
    PropertyRecord pointed = property("int", "pointed");
    pointed.read = "pointedPtr";
    pointed.readKind = PropertyRecord::ByPointer;
    c.properties.append(pointed);
    PropertyRecord level = property("app::Point::Kind", "kind");
    level.member = "m_kind";
    c.properties.append(level);
    // value, ratio and inherited have a notify signal, and ratio alone has a revision. Adding such
    // a property means raising these numbers by hand.
    c.notifiedPropertyCount = 3;
    c.revisionedPropertyCount = 1;
    c.externalNotifySignals.append(ZvByteArray("baseChanged"));

    c.enums.append(enumeration("Mode", { "Off", "On" }));
    c.enums.append(enumeration("Option", { "First", "Second" }));
    c.enums.append(enumeration("Level", { "Low", "High" }, true));
    c.enums.append(enumeration("Hidden", { "Nobody" }));
    c.declaredEnums.insert("Mode", false);
    // Options is the flag type of the enum Option, tied to it by flagTypeNames below, and the one
    // entry with true.
    c.declaredEnums.insert("Options", true);
    c.declaredEnums.insert("Level", false);
    c.declaredEnums.insert("app::Point::Kind", false);
    c.flagTypeNames.insert("Option", "Options");
    return c;
}

ClassRecord point()
{
    ClassRecord c = objectClass("app::Point", "app::Origin");
    // objectClass sets isObject, so a gadget or a namespace has to switch it off again.
    c.isObject = false;
    c.isGadget = true;
    PropertyRecord x = property("int", "x");
    x.member = "m_x";
    c.properties.append(x);
    c.methods.append(function("int", "length"));
    c.enums.append(enumeration("Kind", { "Plain", "Fancy" }));
    c.declaredEnums.insert("Kind", false);
    return c;
}

ClassRecord colors()
{
    ClassRecord c = objectClass("app::Colors", nullptr);
    c.isObject = false;
    c.isNamespace = true;
    c.enums.append(enumeration("Color", { "Red", "Green" }, true));
    c.declaredEnums.insert("Color", false);
    return c;
}

// Some numbers sit at the edges of number types: 9007199254740992 is 2^53, and 9007199254740993
// has no exact double; 4294967296 is 2^32 and no longer fits 32 bits. The escapes in "text" are
// doubled for C++, so that the JSON reader still gets them to decode.
const char loaderMetaData[] =
    "{\"a\": 1.5, \"b\": -1, \"c\": true, \"d\": null, \"big\": 9007199254740992, \"bigger\": 9007199254740993,"
    " \"words\": 65536, \"four\": 4294967296, \"neg\": -4294967296, \"text\": \"it's \\\\ \\t caf\\u00e9\","
    " \"list\": [1, [2, {\"x\": []}], {}], \"tiny\": 23, \"small\": 24, \"huge\": 1e300,"
    " \"negbig\": -9007199254740993, \"half\": -0.5}";

ClassRecord loader()
{
    ClassRecord c = objectClass("plugins::deep::Loader");
    // Unlike the class infos, this string holds the real characters: one backslash, a tab and the
    // two UTF-8 bytes of an accented e.
    c.pluginMetadata.iid = "org.vela.Loader/1.0 it's \\ \t caf\xc3\xa9";
    c.pluginMetadata.uri = "vela.loader";
    c.pluginMetadata.metaData = ZvJsonDocument::fromJson(loaderMetaData);
    ZvJsonArray first;
    first.append(ZvJsonValue(ZvLatin1String("v1")));
    first.append(ZvJsonValue(ZvLatin1String("v2")));
    ZvJsonArray second;
    second.append(ZvJsonValue(ZvString::fromUtf8("\xc3\xa9t\xc3\xa9")));
    // zeta goes in before alpha, so insertion order and sorted order differ.
    c.pluginMetadata.metadataArguments.insert(ZvString::fromUtf8("zeta"), first);
    c.pluginMetadata.metadataArguments.insert(ZvString::fromUtf8("alpha"), second);
    return c;
}

ClassRecord bigStrings()
{
    ClassRecord c = objectClass("app::Big", nullptr);
    c.isObject = false;
    c.isGadget = true;
    // A name has 61 characters, so the 1200 names alone come to 73200 bytes, more than 64 KiB. The
    // values take three shapes in turn: escapes kept as spelled, a long text that ends in an
    // escape, and a bare number, so i = 5 gives "5".
    for (int i = 0; i < 1200; ++i) {
        char name[96];
        std::snprintf(name, sizeof name, "key%04d_abcdefghijklmnopqrstuvwxyz_abcdefghijklmnopqrstuvwxyz", i);
        char value[96];
        if (i % 3 == 0)
            std::snprintf(value, sizeof value, "%d\\tvalue\\x41\\101\\\\", i);
        else if (i % 3 == 1)
            std::snprintf(value, sizeof value, "value%04d_0123456789012345678901234567890123456789012345678901234567\\x4a", i);
        else
            std::snprintf(value, sizeof value, "%d", i);
        c.classInfos.append(ClassInfoEntry { name, value });
    }
    return c;
}

ClassRecord escapedInfos()
{
    ClassRecord c = objectClass("app::Escaped", nullptr);
    c.isObject = false;
    c.isGadget = true;
    // Sixteen characters as spelled, but four once the escapes are read: ABCD.
    c.classInfos.append(ClassInfoEntry { "k", "\\x41\\x42\\x43\\x44" });
    // Universal character names store their UTF-8 bytes.
    c.classInfos.append(ClassInfoEntry { "u", "caf\\u00e9 \\U0001F600 \\u20AC!" });
    return c;
}

ClassRecord longEscaped()
{
    ClassRecord c = objectClass("app::LongEscaped", nullptr);
    c.isObject = false;
    c.isGadget = true;
    ZvByteArray value;
    // 16000 times four characters makes 64000 as spelled, but 16000 bytes once read, since \x4a is
    // the single letter J.
    for (int i = 0; i < 16000; ++i)
        value.append("\\x4a");
    c.classInfos.append(ClassInfoEntry { "long", value });
    for (int i = 0; i < 200; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d", i);
        c.classInfos.append(ClassInfoEntry { name, "\\101\\t" });
    }
    return c;
}

ClassRecord velaNamespace()
{
    ClassRecord c = objectClass("Vela", nullptr);
    c.isObject = false;
    c.isNamespace = true;
    c.enums.append(enumeration("Alignment", { "AlignLeft", "AlignRight" }));
    c.declaredEnums.insert("Alignment", false);
    return c;
}

ZvHash<ZvByteArray, ZvByteArray> knownObjects()
{
    ZvHash<ZvByteArray, ZvByteArray> known;
    for (const char *name : { "app::Widget", "plugins::deep::Loader" }) {
        const ZvByteArray q = name;
        known.insert(q, q);
        // Entered under the short name too, so both Widget and app::Widget lead to app::Widget.
        // The names listed must contain "::": without it lastIndexOf gives -1, and mid(1) would
        // cut off the first letter.
        known.insert(q.mid(q.lastIndexOf("::") + 2), q);
    }
    return known;
}

ZvHash<ZvByteArray, ZvByteArray> knownGadgets()
{
    ZvHash<ZvByteArray, ZvByteArray> known;
    for (const char *name : { "app::Point", "app::Big" }) {
        // These are the names that point() and bigStrings() give their classes.
        const ZvByteArray q = name;
        known.insert(q, q);
        known.insert(q.mid(q.lastIndexOf("::") + 2), q);
    }
    return known;
}

ZvList<ZvByteArray> declaredMetaTypes()
{
    // Mode is also an enum of widget() and the type of its property mode.
    return ZvList<ZvByteArray> { "Mode" };
}

} // namespace reflgenfixture
