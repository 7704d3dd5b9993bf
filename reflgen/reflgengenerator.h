// The reflection code of one class: its string table, data array, static
// meta-call function, meta-object and the object functions, and the plugin
// metadata. Everything is appended to a byte array; the run writes it out
// once every output is complete.
#ifndef REFLGENGENERATOR_H
#define REFLGENGENERATOR_H

#include "reflgenmodel.h"

#include "tools/zvhash.h"
#include "tools/zvmap.h"

// The id of a built-in meta-type name (1 to 1023), 0 for any other text.
int builtinTypeId(const ZvByteArray &name);
bool isBuiltinTypeName(const ZvByteArray &name);
// The enumerator that names a built-in id in the generated code, or null.
const char *builtinTypeEnumerator(int id);

// Appends printf-style text; the generator's one way of writing.
void reflgenAppendFormat(ZvByteArray &out, const char *format, ...) __attribute__((format(printf, 2, 3)));

class ReflgenGenerator
{
public:
    ReflgenGenerator(ClassRecord &classDef, const ZvList<ZvByteArray> &declaredMetaTypes,
                     const ZvHash<ZvByteArray, ZvByteArray> &knownObjectClasses,
                     const ZvHash<ZvByteArray, ZvByteArray> &knownGadgetClasses, ZvByteArray &out);

    void writeClassCode();

    void addString(const ZvByteArray &text);
    int stringIndex(const ZvByteArray &text) const;
    const ZvList<ZvByteArray> &strings() const { return m_strings; }

    bool isAutoRegistrable(const ZvByteArray &type) const;
    // Method index to (argument type to argument indexes, equal types
    // newest first).
    ZvMap<int, ZvMap<ZvByteArray, int>> argumentTypesToRegister() const;
    ZvMap<ZvByteArray, int> propertyTypesToRegister() const;

    // Steps of writeClassCode, callable on their own by tests.
    void prepareEnums();
    void collectStrings();
    void writePluginMetadata();

private:
    void print(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void writeStringTable();
    void writeStringData();
    void writeDataArray();
    void writeClassInfos();
    void writeMethods(const ZvVector<FunctionRecord> &list, const char *kind, int kindValue, int &paramsIndex);
    void writeMethodRevisions(const ZvVector<FunctionRecord> &list, const char *kind);
    void writeMethodParameters(const ZvVector<FunctionRecord> &list, const char *kind);
    void writeTypeInfo(const ZvByteArray &type);
    void writeProperties();
    void writeEnums(int index);
    void writeStaticMetacall();
    void writeRegistrationCases(const ZvMap<ZvByteArray, int> &types, const char *indent);
    ZvList<ZvByteArray> relatedMetaObjects() const;
    void writeMetaObject(const ZvList<ZvByteArray> &related);
    void writeMetacast();
    void writeMetacall();
    void writeSignalBody(const FunctionRecord &signal, int index);
    void writeNotifyCheck();
    bool needsStaticMetacall() const;
    bool isAutoRegistrable(const ZvByteArray &type, int depth) const;
    ZvVector<const FunctionRecord *> methodList() const;

    ClassRecord &m_def;
    ZvList<ZvByteArray> m_declaredMetaTypes;
    ZvHash<ZvByteArray, ZvByteArray> m_knownObjectClasses;
    ZvHash<ZvByteArray, ZvByteArray> m_knownGadgetClasses;
    ZvByteArray &m_out;
    ZvList<ZvByteArray> m_strings;
    // Text to its first index: the table is searched once per text instead
    // of from the start (same first-occurrence result).
    ZvHash<ZvByteArray, int> m_stringIndexes;
    ZvByteArray m_firstBaseClass;
    ZvByteArray m_identifier;
};

// What the whole reflection file is written from.
struct ReflgenOutputSources
{
    ZvByteArray inputFileName;
    bool omitInclude = false;
    ZvByteArray includePrefix;
    ZvList<ZvByteArray> outputIncludes;
    bool hasPluginMetadata = false;
    ZvList<ZvByteArray> declaredMetaTypes;
    ZvHash<ZvByteArray, ZvByteArray> knownObjectClasses;
    ZvHash<ZvByteArray, ZvByteArray> knownGadgetClasses;
};

// The reflection file around the code of every class, and, when json is
// given, the JSON description (built after the classes, so enumerations show
// as the generator left them). includePrefix may gain a "/".
void writeReflectionFile(ReflgenOutputSources &sources, ZvVector<ClassRecord> &classes, ZvByteArray &out,
                         ZvByteArray *json);

// The base name as the generated text shows it: control characters become
// "?" so that no name can start a line of code.
ZvByteArray reflgenDisplayName(const ZvByteArray &fileName);

#endif // REFLGENGENERATOR_H
