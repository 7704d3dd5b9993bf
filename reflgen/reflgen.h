// Reflgen: the object that reads the preprocessed symbols of one run. So far
// it holds what the driver gives it: the input's name, the includes that the
// generated code will carry and the include paths.
#ifndef REFLGEN_H
#define REFLGEN_H

#include "reflgenpreprocessor.h"
#include "reflgenmodel.h"

#include "text/zvstringlist.h"
#include "tools/zvhash.h"

class Reflgen : public ReflgenParser
{
public:
    ZvByteArray inputFileName; // empty for standard input
    bool omitInclude = false;
    ZvByteArray includePrefix;
    ZvList<ZvByteArray> outputIncludes;
    ZvList<IncludeDirectory> includePaths;

    ZvVector<ClassRecord> classes;
    // Both the plain and the qualified name map to the qualified name.
    ZvHash<ZvByteArray, ZvByteArray> knownObjectClasses;
    ZvHash<ZvByteArray, ZvByteArray> knownGadgetClasses;
    ZvMap<ZvByteArray, ZvByteArray> interfaceIds;
    ZvList<ZvByteArray> declaredMetaTypes;
    // The plugin declarations' results and the -M pairs, key to values.
    bool hasPluginMetadata = false;
    ZvStringList pluginMetadataFiles;
    ZvMap<ZvString, ZvJsonArray> metadataArguments;

    // Called just after a class or struct keyword: reads a definition's head
    // and leaves the index on the first symbol of its body. False for
    // forward declarations, template parameters and other uses.
    bool readClassHead(ClassRecord &def);
    // A ZV_OBJECT or ZV_GADGET marker at or after the symbol.
    bool markedAfter(int from) const;
    // Warnings about the bases of a marked class.
    void checkBaseClasses(const ClassRecord &def);
    // Walks the symbols from the index to the end: namespaces, class heads
    // and the bodies of marked classes of the main file.
    void parseDeclarations();

    // The indented JSON description of classes.
    ZvByteArray jsonDescription() const
    {
        return ZvJsonDocument(describeClasses(inputFileName, classes)).toJson();
    }

    // Reads one type at the index and leaves the index after it.
    ParsedType readType();
    // A type, then the attribute groups that may follow a function's name.
    ParsedType readTypeBeforeParameters();
    // canonicalType; a text nested too deeply is a parse error.
    ZvByteArray normalizedType(const ZvByteArray &type);

    // Member functions. The markers consume the symbol at the index when it
    // is one; the readers are entered as their names say and report
    // through the cursor's diagnostics.
    bool testMemberMarker(FunctionRecord &def);
    bool testRevisionMarker(FunctionRecord &def);
    bool readPossibleFunction(const ClassRecord &cls, FunctionRecord &def);
    bool readFunction(FunctionRecord &def, bool inMacro = false);
    // False at a declarator in parentheses, which no call can pass on.
    bool readArguments(FunctionRecord &def);
    void readSlotSection(ClassRecord &cls, int access);
    void readSignalSection(ClassRecord &cls);
    void readPrivateSlot(ClassRecord &cls, int access);
    // One declaration of an ordinary section at the index, filed into the
    // class's lists; false when none was read there.
    bool readMemberDeclaration(ClassRecord &cls, int access);
    // Appends def, then one copy per trailing default argument, each
    // without it.
    static void fileFunction(ZvVector<FunctionRecord> &list, FunctionRecord def);

    // Entered just after the enum keyword; false when it starts no
    // definition.
    bool readEnumDefinition(EnumRecord &def);
    // One include marker pair step inside an enum body.
    void consumeIncludeMarkers();

    // Properties and interface lists, entered just after their markers.
    void readProperty(ClassRecord &def);
    void readPrivateProperty(ClassRecord &def);
    void readPropertyAttributes(PropertyRecord &def);
    // After a class body: each property's accessor kind and notify index.
    void validateProperties(ClassRecord &def);
    void readInterfaceList(ClassRecord &def);

private:
    struct ParseState;
    bool symbolsLeft() const;
    void readNamespace(ParseState &state);
    void registerIncludedClass(ParseState &state);
    void readMainFileClass(ParseState &state);
    // After an identifier: it and any "::name" parts that follow.
    ZvByteArray readScopedName();
    void readEnumDeclarations(ScopeRecord &scope, bool isFlag);
    void readFlagsDeclaration(ScopeRecord &scope);
    void readClassInfo(ScopeRecord &scope);
    void readInterfaceDeclaration();
    void readMetatypeDeclaration();
    bool readSectionRevision(int *revision);
    void readSection(ClassRecord &cls, int access, bool signalSection);
    static void addProperty(ClassRecord &def, const PropertyRecord &property);
    void readPluginMetadata(ClassRecord &def);
};

#endif // REFLGEN_H
