// Reflgen: the object that reads the preprocessed symbols of one run. So far
// it holds what the driver gives it: the input's name, the includes that the
// generated code will carry and the include paths.
#ifndef REFLGEN_H
#define REFLGEN_H

#include "reflgenpreprocessor.h"
#include "reflgenmodel.h"

class Reflgen : public ReflgenParser
{
public:
    ZvByteArray inputFileName; // empty for standard input
    bool omitInclude = false;
    ZvByteArray includePrefix;
    ZvList<ZvByteArray> outputIncludes;
    ZvList<IncludeDirectory> includePaths;

    ZvVector<ClassRecord> classes;

    // The indented JSON description of classes.
    ZvByteArray jsonDescription() const
    {
        return ZvJsonDocument(describeClasses(inputFileName, classes)).toJson();
    }

    // Reads one type at the index and leaves the index after it.
    ParsedType readType();
    // canonicalType; a text nested too deeply is a parse error.
    ZvByteArray normalizedType(const ZvByteArray &type);
};

#endif // REFLGEN_H
