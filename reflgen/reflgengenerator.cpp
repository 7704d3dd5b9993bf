// The string table, the data array and its tables, and the file frame.
#include "reflgengenerator.h"
#include "reflgenescapes.h"

#include "kernel/zvmetatype.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace {

const int outputRevision = 67;
const char velaVersion[] = "5.15.8";
// Character arrays stay below this size.
const int chunkLimit = 65535;

// The bytes the compiler stores for a text written into a string literal.
int storedLength(const ZvByteArray &s)
{
    int length = 0;
    for (int j = 0; j < s.size();) {
        // The written a\n is three characters but stores two bytes: c.length moves along the text
        // while stored counts the result.
        const ReflgenLiteralCharacter c = reflgenLiteralCharacter(s.constData(), s.size(), j);
        length += c.stored(s.constData() + j);
        j += c.length;
    }
    return length;
}

const char *accessText(int access)
{
    switch (access) {
    case 0:
        return "Private";
    case 1:
        return "Protected";
    default:
        return "Public";
    }
}

} // namespace

// Formats into a local buffer first, and a second time straight into out only when the text is too
// long for it. vsnprintf uses up its argument list, so the second pass needs the copy taken before
// the first.
void reflgenAppendFormat(ZvByteArray &out, const char *format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (size_t(length) < sizeof buffer) {
        out.append(buffer, length);
    } else {
        const int start = out.size();
        out.resize(start + length);
        // vsnprintf also writes a terminator, so this needs one writable byte in out past its
        // size.
        std::vsnprintf(out.data() + start, size_t(length) + 1, format, again);
    }
    va_end(again);
}

// Maps a name to its type id when that id is at most 1023, and to 0 otherwise. An empty name gives
// 0 as well, which isBuiltinTypeName rejects, so it is stored as a string like a custom type.
int builtinTypeId(const ZvByteArray &name)
{
    if (name.isEmpty())
        return 0;
    const int id = ZvMetaType::type(name);
    return id <= 1023 ? id : 0;
}

bool isBuiltinTypeName(const ZvByteArray &name)
{
    const int id = builtinTypeId(name);
    return id >= 1 && id <= 1023;
}

// Null stands for an id without an entry here, such as 29 or 42; writeTypeInfo then prints the
// number itself.
const char *builtinTypeEnumerator(int id)
{
    switch (id) {
    case 1: return "Bool";
    case 2: return "Int";
    case 3: return "UInt";
    case 4: return "LongLong";
    case 5: return "ULongLong";
    case 6: return "Double";
    case 7: return "ZvChar";
    case 8: return "ZvVariantMap";
    case 9: return "ZvVariantList";
    case 10: return "ZvString";
    case 11: return "ZvStringList";
    case 12: return "ZvByteArray";
    case 13: return "ZvBitArray";
    case 14: return "ZvDate";
    case 15: return "ZvTime";
    case 16: return "ZvDateTime";
    case 17: return "ZvUrl";
    case 18: return "ZvLocale";
    case 19: return "ZvRect";
    case 20: return "ZvRectF";
    case 21: return "ZvSize";
    case 22: return "ZvSizeF";
    case 23: return "ZvLine";
    case 24: return "ZvLineF";
    case 25: return "ZvPoint";
    case 26: return "ZvPointF";
    case 27: return "ZvRegExp";
    case 28: return "ZvVariantHash";
    case 30: return "ZvUuid";
    case 31: return "VoidStar";
    case 32: return "Long";
    case 33: return "Short";
    case 34: return "Char";
    case 35: return "ULong";
    case 36: return "UShort";
    case 37: return "UChar";
    case 38: return "Float";
    case 39: return "ZvObjectStar";
    case 40: return "SChar";
    case 41: return "ZvVariant";
    case 43: return "Void";
    case 44: return "ZvRegularExpression";
    case 45: return "ZvJsonValue";
    case 46: return "ZvJsonObject";
    case 47: return "ZvJsonArray";
    case 48: return "ZvJsonDocument";
    case 49: return "ZvByteArrayList";
    case 51: return "Nullptr";
    case 52: return "ZvCborSimpleType";
    case 53: return "ZvCborValue";
    case 54: return "ZvCborArray";
    case 55: return "ZvCborMap";
    case 64: return "ZvFont";
    case 65: return "ZvPixmap";
    case 66: return "ZvBrush";
    case 67: return "ZvColor";
    case 68: return "ZvPalette";
    case 69: return "ZvIcon";
    case 70: return "ZvImage";
    case 71: return "ZvPolygon";
    case 72: return "ZvRegion";
    case 73: return "ZvBitmap";
    case 74: return "ZvCursor";
    case 75: return "ZvKeySequence";
    case 76: return "ZvPen";
    case 77: return "ZvTextLength";
    case 78: return "ZvTextFormat";
    case 79: return "ZvMatrix";
    case 80: return "ZvTransform";
    case 81: return "ZvMatrix4x4";
    case 82: return "ZvVector2D";
    case 83: return "ZvVector3D";
    case 84: return "ZvVector4D";
    case 85: return "ZvQuaternion";
    case 86: return "ZvPolygonF";
    case 87: return "ZvColorSpace";
    case 121: return "ZvSizePolicy";
    default: return nullptr;
    }
}

ReflgenGenerator::ReflgenGenerator(ClassRecord &classDef, const ZvList<ZvByteArray> &declaredMetaTypes,
                                   const ZvHash<ZvByteArray, ZvByteArray> &knownObjectClasses,
                                   const ZvHash<ZvByteArray, ZvByteArray> &knownGadgetClasses, ZvByteArray &out)
    : m_def(classDef),
      m_declaredMetaTypes(declaredMetaTypes),
      m_knownObjectClasses(knownObjectClasses),
      m_knownGadgetClasses(knownGadgetClasses),
      m_out(out)
{
    if (!m_def.superClasses.isEmpty())
        m_firstBaseClass = m_def.superClasses.first().name;
}

// Works in the same two passes as reflgenAppendFormat, but into m_out. Table strings go through
// m_out.append instead, so a percent sign in them is not read as a conversion.
void ReflgenGenerator::print(const char *format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length >= 0 && size_t(length) < sizeof buffer) {
        m_out.append(buffer, length);
    } else if (length >= 0) {
        const int start = m_out.size();
        m_out.resize(start + length);
        std::vsnprintf(m_out.data() + start, size_t(length) + 1, format, again);
    }
    va_end(again);
}

// Each text is stored once. Its index is the size of the list before the append, and later
// additions go behind it, so an index stays valid once given.
void ReflgenGenerator::addString(const ZvByteArray &text)
{
    if (m_stringIndexes.contains(text))
        return;
    m_stringIndexes.insert(text, m_strings.size());
    m_strings.append(text);
}

// The result is -1 for a text that was not collected, so collectStrings has to add whatever a
// writer looks up here; a new lookup needs its counterpart there.
int ReflgenGenerator::stringIndex(const ZvByteArray &text) const
{
    return m_stringIndexes.value(text, -1);
}

// Keeps the enums that were declared and gives a flags type an entry of its own. With enum Option
// and its flags type Options both declared, the result is Option under its own name and Options
// with the alias Option and the same values. An enum declared under neither name is dropped.
void ReflgenGenerator::prepareEnums()
{
    const ZvVector<EnumRecord> parsed = m_def.enums;
    ZvVector<EnumRecord> prepared;
    for (EnumRecord e : parsed) {
        if (m_def.declaredEnums.contains(e.name))
            prepared.append(e);
        // Set after the first append, so that the plain entry does not get it; writeEnums takes a
        // null alias to mean that the name is the enum's own.
        e.alias = e.name;
        const ZvByteArray flagName = m_def.flagTypeNames.value(e.name);
        if (m_def.declaredEnums.contains(flagName)) {
            e.name = flagName;
            prepared.append(e);
        }
    }
    m_def.enums = prepared;
}

void ReflgenGenerator::collectStrings()
{
    addString(m_def.qualifiedClassName);
    for (const ClassInfoEntry &info : m_def.classInfos) {
        addString(info.name);
        addString(info.value);
    }
    for (const ZvVector<FunctionRecord> *list : { &m_def.signals, &m_def.slots, &m_def.methods, &m_def.constructors }) {
        for (const FunctionRecord &f : *list) {
            addString(f.name);
            // A builtin type is written to the data array as an enumerator or a number and needs
            // no string; other type names are referred to by index.
            if (!isBuiltinTypeName(f.returnType))
                addString(f.returnType);
            addString(f.tag);
            for (const ArgumentRecord &a : f.arguments) {
                if (!isBuiltinTypeName(a.type))
                    addString(a.type);
                addString(a.name);
            }
        }
    }
    for (const ZvByteArray &name : m_def.externalNotifySignals)
        addString(name);
    for (const PropertyRecord &p : m_def.properties) {
        addString(p.name);
        if (!isBuiltinTypeName(p.type))
            addString(p.type);
    }
    for (const EnumRecord &e : m_def.enums) {
        addString(e.name);
        if (!e.alias.isNull())
            addString(e.alias);
        for (const ZvByteArray &value : e.values)
            addString(value);
    }
}

// Writes everything for one class. prepareEnums comes first because it changes the enum list that
// collectStrings reads, and the texts must be collected before the table is written, since the
// data array refers to them by index.
void ReflgenGenerator::writeClassCode()
{
    prepareEnums();
    collectStrings();
    m_identifier = m_def.qualifiedClassName;
    // Outer::Inner becomes Outer__Inner, which can be part of a C++ identifier.
    m_identifier.replace(':', '_');

    writeStringTable();
    writeDataArray();
    const bool hasStaticMetacall = needsStaticMetacall();
    if (hasStaticMetacall)
        writeStaticMetacall();
    writeMetaObject(relatedMetaObjects());

    if (m_def.className == "Vela" || !m_def.isObject)
        return;
    print("\nconst ZvMetaObject *%s::metaObject() const\n{\n    return ZvObject::d_ptr->metaObject ? "
          "ZvObject::d_ptr->dynamicMetaObject() : &staticMetaObject;\n}\n",
          m_def.qualifiedClassName.constData());
    writeMetacast();
    writeMetacall();
    // The position in the list is passed as the signal's number. The data array writes the signals
    // first among the methods and in the same order, so the two numberings agree.
    for (int i = 0; i < m_def.signals.size(); ++i)
        writeSignalBody(m_def.signals.at(i), i);
    writePluginMetadata();
    writeNotifyCheck();
}

// Writes the struct type and then its initializer: one header per string with offset and length,
// then the characters. Long string data is split over several arrays, but the offsets all count
// from the start of stringdata0.
void ReflgenGenerator::writeStringTable()
{
    const char *id = m_identifier.constData();
    print("struct vela_meta_stringdata_%s_t {\n", id);
    print("    ZvByteArrayData data[%d];\n", m_strings.size());
    int length = 0;
    // A chunk that another follows holds exactly the bytes the compiler
    // stores for its strings (escape sequences counted as the bytes they
    // make), since the offsets run on across chunks without gaps; the last
    // chunk keeps the written length.
    int stored = 0;
    int chunk = 0;
    for (const ZvByteArray &s : m_strings) {
        const int share = s.size() + 1;
        const int storedShare = storedLength(s) + 1;
        length += share;
        stored += storedShare;
        // The limit is compared with the written lengths, just as writeStringData does with total.
        // Both must start a new chunk at the same string, or the literals would not match the
        // array sizes declared here. The string that reaches the limit opens the new chunk, so its
        // share is left out of the old one.
        if (length >= chunkLimit) {
            print("    char stringdata%d[%d];\n", chunk, stored - storedShare);
            ++chunk;
            length = share;
            stored = storedShare;
        }
    }
    print("    char stringdata%d[%d];\n", chunk, length);
    print("};\n");
    print("#define VELA_REFLGEN_LITERAL(idx, ofs, len) \\\n"
          "    ZV_STATIC_BYTE_ARRAY_DATA_HEADER_INITIALIZER_WITH_OFFSET(len, \\\n"
          "    zvptrdiff(offsetof(vela_meta_stringdata_%s_t, stringdata0) + ofs \\\n"
          "        - idx * sizeof(ZvByteArrayData)) \\\n"
          "    )\n",
          id);
    print("static const vela_meta_stringdata_%s_t vela_meta_stringdata_%s = {\n", id, id);
    print("    {\n");
    int offset = 0;
    for (int i = 0; i < m_strings.size(); ++i) {
        const ZvByteArray &s = m_strings.at(i);
        const int n = s.size();
        // The size is the bytes the compiler stores, as the offsets count
        // them: the written length would read into the following strings.
        print("VELA_REFLGEN_LITERAL(%d, %d, %d)", i, offset, storedLength(s));
        if (i != m_strings.size() - 1)
            m_out.append(',');
        m_out.append(" // \"");
        if (n <= 32) {
            m_out.append(s);
        } else {
            m_out.append(s.constData(), 29);
            m_out.append("...");
        }
        m_out.append("\"\n");
        // One more for the terminator: after strings that store 5 and 3 bytes, the third starts at
        // offset 10.
        offset += storedLength(s) + 1;
    }
    print("\n    },\n");
    writeStringData();
    // writeStringData leaves its last literal open; this closes it together with the initializer.
    m_out.append("\"\n};\n");
    m_out.append("#undef VELA_REFLGEN_LITERAL\n\n");
}

// Writes the strings as adjoining literals with a written \0 between them. The last string of a
// chunk gets no \0, because the terminator the compiler adds to the literal serves as its own.
void ReflgenGenerator::writeStringData()
{
    m_out.append("    \"");
    int total = 0;
    int column = 0;
    for (int i = 0; i < m_strings.size(); ++i) {
        const ZvByteArray &s = m_strings.at(i);
        const int n = s.size();
        int counted = n;
        total += n + 1;
        // The comma makes the literal that follows the initializer of the next array in the
        // struct.
        if (total >= chunkLimit) {
            m_out.append("\",\n    \"");
            total = n + 1;
            column = 0;
        } else if (i > 0) {
            m_out.append("\\0");
        }
        // A line break closes the literal and so already keeps a leading digit apart from the \0
        // before it; the branch below has to do that only on the same line.
        if (column != 0 && column + n >= 72) {
            m_out.append("\"\n    \"");
            column = 0;
        } else if (n > 0 && s.at(0) >= '0' && s.at(0) <= '9') {
            // After \0 a digit would continue the octal escape: \0 and the string 12px would be
            // read as \012 and px. The empty pair of quotes ends the literal in between, and the
            // compiler joins the two only after reading the escapes.
            m_out.append("\"\"");
            counted = n + 2;
        }
        for (int p = 0; p < n;) {
            if (p > 0) {
                m_out.append("\"\n    \"");
                column = 0;
            }
            int length = n - p < 70 ? n - p : 70;
            const int backslash = s.lastIndexOf('\\', p + length - 1);
            if (backslash >= p) {
                int end = backslash + reflgenLiteralCharacter(s.constData(), n, backslash).length;
                if (end > n)
                    end = n;
                if (end - p > length)
                    length = end - p;
            }
            m_out.append(s.constData() + p, length);
            column += length;
            p += length;
        }
        column += counted + 2;
    }
}

// Works out the position of each block first and then writes the blocks in that order: class
// infos, methods, method revisions, parameters, properties, enums, constructors. The header refers
// to them by position, so the sizes added up here must match what the writers print; a value added
// to a writer has to be counted here too.
void ReflgenGenerator::writeDataArray()
{
    const int classInfoCount = m_def.classInfos.size();
    const int methodCount = m_def.signals.size() + m_def.slots.size() + m_def.methods.size();
    // The header takes 14 values: revision, class name, five pairs of count and position, flags
    // and signal count. With one class info the methods start at 16.
    int index = 14 + 2 * classInfoCount;
    const int methodIndex = methodCount ? index : 0;
    index += 5 * methodCount;
    // The revision block has one value per method, with or without a revision of its own, and is
    // left out when the count is zero.
    if (m_def.revisionedMethodCount)
        index += methodCount;
    // Start of the parameter block. writeMethods moves it on by reference, so signals, slots,
    // methods and finally constructors must be written in the order of the loop below.
    int paramsIndex = index;
    for (const ZvVector<FunctionRecord> *list : { &m_def.signals, &m_def.slots, &m_def.methods, &m_def.constructors }) {
        // The return type takes one value and each argument two, its type and its name: a function
        // with two arguments takes five.
        for (const FunctionRecord &f : *list)
            index += 1 + 2 * f.arguments.size();
    }
    const int propertyCount = m_def.properties.size();
    const int propertyIndex = propertyCount ? index : 0;
    index += 3 * propertyCount;
    if (m_def.notifiedPropertyCount)
        index += propertyCount;
    if (m_def.revisionedPropertyCount)
        index += propertyCount;
    const int enumCount = m_def.enums.size();
    const int enumIndex = enumCount ? index : 0;
    index += 5 * enumCount;
    for (const EnumRecord &e : m_def.enums)
        index += 2 * e.values.size();
    const int constructorCount = m_def.constructors.size();
    // The constructor entries come last, after the enum data, though their parameters stand
    // directly behind those of the methods.
    const int constructorIndex = constructorCount ? index : 0;

    print("static const uint vela_meta_data_%s[] = {\n", m_identifier.constData());
    print("\n // content:\n");
    print("    %4d,       // revision\n", 8);
    print("    %4d,       // classname\n", stringIndex(m_def.qualifiedClassName));
    print("    %4d, %4d, // classinfo\n", classInfoCount, classInfoCount ? 14 : 0);
    print("    %4d, %4d, // methods\n", methodCount, methodIndex);
    print("    %4d, %4d, // properties\n", propertyCount, propertyIndex);
    print("    %4d, %4d, // enums/sets\n", enumCount, enumIndex);
    print("    %4d, %4d, // constructors\n", constructorCount, constructorIndex);
    print("    %4d,       // flags\n", m_def.isGadget || m_def.isNamespace ? 4 : 0);
    print("    %4d,       // signalCount\n", m_def.signals.size());

    writeClassInfos();
    writeMethods(m_def.signals, "signal", 0x04, paramsIndex);
    writeMethods(m_def.slots, "slot", 0x08, paramsIndex);
    writeMethods(m_def.methods, "method", 0x00, paramsIndex);
    if (m_def.revisionedMethodCount) {
        writeMethodRevisions(m_def.signals, "signal");
        writeMethodRevisions(m_def.slots, "slot");
        writeMethodRevisions(m_def.methods, "method");
    }
    writeMethodParameters(m_def.signals, "signal");
    writeMethodParameters(m_def.slots, "slot");
    writeMethodParameters(m_def.methods, "method");
    if (constructorCount)
        writeMethodParameters(m_def.constructors, "constructor");
    writeProperties();
    writeEnums(enumIndex);
    if (constructorCount)
        writeMethods(m_def.constructors, "constructor", 0x0c, paramsIndex);
    print("\n       0        // eod\n};\n\n");
}

void ReflgenGenerator::writeClassInfos()
{
    if (m_def.classInfos.isEmpty())
        return;
    print("\n // classinfo: key, value\n");
    for (const ClassInfoEntry &info : m_def.classInfos)
        print("    %4d, %4d,\n", stringIndex(info.name), stringIndex(info.value));
}

// Writes five values per function and moves paramsIndex past its parameters for the next one. The
// low two bits of the flags hold the access and the kind sits above them: a public slot is 0x08 +
// 2 = 0x0a, and its clone for a default argument is 0x2a.
void ReflgenGenerator::writeMethods(const ZvVector<FunctionRecord> &list, const char *kind, int kindValue,
                                    int &paramsIndex)
{
    if (list.isEmpty())
        return;
    print("\n // %ss: name, argc, parameters, tag, flags\n", kind);
    for (const FunctionRecord &f : list) {
        int flags = kindValue + (f.access >= 0 && f.access <= 2 ? f.access : 2);
        ZvByteArray comment = accessText(f.access);
        if (f.isCompatibility) {
            flags |= 0x10;
            comment.append(" | MethodCompatibility");
        }
        if (f.isClone) {
            flags |= 0x20;
            comment.append(" | MethodCloned");
        }
        if (f.isScriptable) {
            flags |= 0x40;
            comment.append(" | isScriptable");
        }
        if (f.revision > 0) {
            flags |= 0x80;
            comment.append(" | MethodRevisioned");
        }
        print("    %4d, %4d, %4d, %4d, 0x%02x /* %s */,\n", stringIndex(f.name), f.arguments.size(), paramsIndex,
              stringIndex(f.tag), flags, comment.constData());
        paramsIndex += 1 + 2 * f.arguments.size();
    }
}

void ReflgenGenerator::writeMethodRevisions(const ZvVector<FunctionRecord> &list, const char *kind)
{
    if (list.isEmpty())
        return;
    print("\n // %ss: revision\n", kind);
    for (const FunctionRecord &f : list)
        print("    %4d,\n", f.revision);
}

// One line per function: the return type, then the argument types, then the argument names. For
// f(int a, bool b) that is the return type, Int, Bool and the string indexes of a and b.
void ReflgenGenerator::writeMethodParameters(const ZvVector<FunctionRecord> &list, const char *kind)
{
    if (list.isEmpty())
        return;
    print("\n // %ss: parameters\n", kind);
    for (const FunctionRecord &f : list) {
        m_out.append("    ");
        writeTypeInfo(f.returnType);
        m_out.append(',');
        for (const ArgumentRecord &a : f.arguments) {
            m_out.append(' ');
            writeTypeInfo(a.type);
            m_out.append(',');
        }
        for (const ArgumentRecord &a : f.arguments)
            print(" %4d,", stringIndex(a.name));
        m_out.append('\n');
    }
}

// Writes a builtin type as its enumerator or number, and any other as a string index marked by the
// top bit: index 7 gives 0x80000000 | 7.
void ReflgenGenerator::writeTypeInfo(const ZvByteArray &type)
{
    if (isBuiltinTypeName(type)) {
        // Tested by name, because no id in builtinTypeEnumerator leads to ZvReal.
        if (type == "zvreal") {
            m_out.append("ZvMetaType::ZvReal");
            return;
        }
        const int id = builtinTypeId(type);
        if (const char *name = builtinTypeEnumerator(id))
            print("ZvMetaType::%s", name);
        else
            print("%4d", id);
        return;
    }
    print("0x%.8x | %d", 0x80000000u, stringIndex(type));
}

void ReflgenGenerator::writeProperties()
{
    if (m_def.properties.isEmpty())
        return;
    print("\n // properties: name, type, flags\n");
    for (const PropertyRecord &p : m_def.properties) {
        uint flags = 0;
        // A property bound to a member is readable without a getter, and writable without a setter
        // unless it is constant.
        if (!p.read.isEmpty() || !p.member.isEmpty())
            flags |= 0x1;
        if (!p.write.isEmpty() || (!p.member.isEmpty() && !p.constant))
            flags |= 0x2;
        if (!p.reset.isEmpty())
            flags |= 0x4;
        if (!isBuiltinTypeName(p.type))
            flags |= 0x8;
        // Marks a setter that follows the usual naming: property title with the setter setTitle
        // gets 0x100, with changeTitle it does not.
        if (!p.write.isEmpty() && !p.name.isEmpty()) {
            ZvByteArray setter = "set";
            setter.append(char(std::toupper(uchar(p.name.at(0)))));
            setter.append(p.name.constData() + 1, p.name.size() - 1);
            if (p.write == setter)
                flags |= 0x100;
        }
        if (p.constant)
            flags |= 0x400;
        if (p.final)
            flags |= 0x800;
        // Each attribute has two adjoining bits. Text other than false sets the first, no text at
        // all sets the second, and false sets neither. The pairs start at 0x1000 and move up by
        // two bits, so scriptable uses 0x4000 and 0x8000; the order of this array therefore fixes
        // the bits.
        const ZvByteArray *attributes[] = { &p.designable, &p.scriptable, &p.stored, &p.editable, &p.user };
        uint bit = 0x1000;
        for (const ZvByteArray *attribute : attributes) {
            if (!attribute->isEmpty() && *attribute != "false")
                flags |= bit;
            if (attribute->isEmpty())
                flags |= bit << 1;
            bit <<= 2;
        }
        if (p.notifyIndex != -1)
            flags |= 0x00400000;
        if (p.revision > 0)
            flags |= 0x00800000;
        if (p.required)
            flags |= 0x01000000;
        print("    %4d, ", stringIndex(p.name));
        writeTypeInfo(p.type);
        print(", 0x%.8x,\n", flags);
    }
    // One value per property: 0 without a notify signal, the signal's index if there is one,
    // otherwise the string index of its name marked with 0x70000000. The flag 0x00400000 above
    // tells the first case from signal 0.
    if (m_def.notifiedPropertyCount) {
        print("\n // properties: notify_signal_id\n");
        for (const PropertyRecord &p : m_def.properties) {
            if (p.notifyIndex == -1)
                print("    %4d,\n", 0);
            else if (p.notifyIndex >= 0)
                print("    %4d,\n", p.notifyIndex);
            else
                print("    %4d,\n", int(0x70000000 | uint(stringIndex(p.notify))));
        }
    }
    if (m_def.revisionedPropertyCount) {
        print("\n // properties: revision\n");
        for (const PropertyRecord &p : m_def.properties)
            print("    %4d,\n", p.revision);
    }
}

// Writes five values per enum and then the keys and values in one block behind them. dataIndex is
// where an enum's pairs begin: with index 40 and two enums of 3 and 2 values they start at 50 and
// 56.
void ReflgenGenerator::writeEnums(int index)
{
    if (m_def.declaredEnums.isEmpty())
        return;
    print("\n // enums: name, alias, flags, count, data\n");
    int dataIndex = index + 5 * m_def.enums.size();
    for (const EnumRecord &e : m_def.enums) {
        int flags = 0;
        if (m_def.declaredEnums.value(e.name, false))
            flags |= 0x1;
        if (e.isClass)
            flags |= 0x2;
        print("    %4d, %4d, 0x%.1x, %4d, %4d,\n", stringIndex(e.name),
              stringIndex(e.alias.isNull() ? e.name : e.alias), flags, e.values.size(), dataIndex);
        dataIndex += 2 * e.values.size();
    }
    print("\n // enum data: key, value\n");
    for (const EnumRecord &e : m_def.enums) {
        for (const ZvByteArray &value : e.values) {
            ZvByteArray code = m_def.qualifiedClassName;
            // The values of a scoped enum need the enum's name in front. In a flags entry that
            // name is the alias, because e.name is the flags type there.
            if (e.isClass) {
                code.append("::");
                code.append(e.alias.isNull() ? e.name : e.alias);
            }
            code.append("::");
            code.append(value);
            print("    %4d, uint(%s),\n", stringIndex(value), code.constData());
        }
    }
}

// Replaces control characters, since a line break in the name would end the comment line or the
// #error text it is written into. The cast keeps bytes from 0x80 up, which would compare as
// negative where char is signed.
ZvByteArray reflgenDisplayName(const ZvByteArray &fileName)
{
    ZvByteArray name = reflgenBaseName(fileName);
    for (int i = 0; i < name.size(); ++i) {
        if (uchar(name.at(i)) < 0x20 || name.at(i) == 0x7f)
            name[i] = '?';
    }
    return name;
}

// Writes the whole output: header comment, includes, a revision check, then the code of each class
// between the namespace macros. json may be null when no description is wanted. The include prefix
// in sources gets its missing slash here and keeps it.
void writeReflectionFile(ReflgenOutputSources &sources, ZvVector<ClassRecord> &classes, ZvByteArray &out,
                         ZvByteArray *json)
{
    const ZvByteArray fn = reflgenDisplayName(sources.inputFileName);
    reflgenAppendFormat(out,
                        "/****************************************************************************\n"
                        "** Meta object code from reading C++ file '%s'\n**\n",
                        fn.constData());
    reflgenAppendFormat(out, "** Created by: The Vela Reflgen version %d (Vela %s)\n**\n", outputRevision, velaVersion);
    out.append("** WARNING! All changes made in this file will be lost!\n"
               "*****************************************************************************/\n\n");
    out.append("#include <memory>\n");
    if (!sources.omitInclude) {
        if (!sources.includePrefix.isEmpty() && !sources.includePrefix.endsWith('/'))
            sources.includePrefix.append('/');
        // An include already in quotes or angle brackets goes out as it is. Others get quotes and
        // the prefix, unless that is just ./ : with the prefix src, window.h becomes
        // "src/window.h".
        for (const ZvByteArray &include : sources.outputIncludes) {
            ZvByteArray line = include;
            if (!include.startsWith('<') && !include.startsWith('"')) {
                if (!sources.includePrefix.isEmpty() && sources.includePrefix != "./")
                    line.prepend(sources.includePrefix);
                line.prepend('"');
                line.append('"');
            }
            reflgenAppendFormat(out, "#include %s\n", line.constData());
        }
    }
    if (!classes.isEmpty() && classes.first().className == "Vela")
        out.append("#include <VelaCore/zvobject.h>\n");
    out.append("#include <VelaCore/zvbytearray.h>\n");
    out.append("#include <VelaCore/zvmetatype.h>\n");
    if (sources.hasPluginMetadata)
        out.append("#include <VelaCore/zvplugin.h>\n");

    static const char *const containerNames[] = { "ZvSharedPointer", "ZvWeakPointer", "ZvPointer", "ZvList",
                                                  "ZvVector",        "ZvQueue",       "ZvStack",   "ZvSet" };
    // These templates get their include when a property or an argument of a signal, slot or method
    // uses them. The bracket in the pattern keeps a name like ZvListView from counting as ZvList.
    for (const char *name : containerNames) {
        ZvByteArray pattern = name;
        pattern.append('<');
        bool needed = false;
        for (const ClassRecord &c : classes) {
            for (const PropertyRecord &p : c.properties)
                needed = needed || p.type.contains(pattern);
            for (const ZvVector<FunctionRecord> *list : { &c.slots, &c.signals, &c.methods }) {
                for (const FunctionRecord &f : *list) {
                    for (const ArgumentRecord &a : f.arguments)
                        needed = needed || a.type.contains(pattern);
                }
            }
            if (needed)
                break;
        }
        if (needed)
            reflgenAppendFormat(out, "#include <VelaCore/%s>\n", name);
    }

    // Checked when the generated file is compiled: without the macro the input has not brought in
    // ZvObject, and another value means that the headers belong to a different output revision.
    // Both stop with #error.
    reflgenAppendFormat(out,
                        "#if !defined(ZV_REFLGEN_OUTPUT_REVISION)\n"
                        "#error \"The header file '%s' doesn't include <ZvObject>.\"\n",
                        fn.constData());
    reflgenAppendFormat(out, "#elif ZV_REFLGEN_OUTPUT_REVISION != %d\n", outputRevision);
    reflgenAppendFormat(out,
                        "#error \"This file was generated using the reflgen from %s. It\"\n"
                        "#error \"cannot be used with the include files from this version of Vela.\"\n"
                        "#error \"(The reflgen has changed too much.)\"\n",
                        velaVersion);
    out.append("#endif\n\n");
    out.append("VELA_BEGIN_REFLGEN_NAMESPACE\n");
    out.append("VELA_WARNING_PUSH\n");
    out.append("VELA_WARNING_DISABLE_DEPRECATED\n");
    for (ClassRecord &c : classes) {
        ReflgenGenerator generator(c, sources.declaredMetaTypes, sources.knownObjectClasses,
                                   sources.knownGadgetClasses, out);
        generator.writeClassCode();
    }
    out.append("VELA_WARNING_POP\n");
    out.append("VELA_END_REFLGEN_NAMESPACE\n");
    if (json)
        *json = ZvJsonDocument(describeClasses(sources.inputFileName, classes)).toJson();
}
