// The Make dependency file of a run: the rule name, a colon and every file
// the output depends on, escaped for make.
#ifndef REFLGENDEPFILE_H
#define REFLGENDEPFILE_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvlist.h"

ZvString escapeForDependencyFile(const ZvString &path);
ZvByteArray escapeForDependencyFile(const ZvByteArray &path);
ZvByteArray encodeForDependencyFile(const ZvString &path);

// The file's text: the rule, then the input (when named), the --include
// values, the metadata files and the included headers sorted by bytes.
ZvByteArray dependencyFileText(const ZvString &ruleName, const ZvString &input, const ZvStringList &includes,
                               const ZvStringList &metadataFiles, ZvList<ZvByteArray> includedHeaders);

// False, with the name in *refused, when one of the file's names holds what
// no escape carries through make (a line break, a tab, ";", "=" and the
// rest that zvMakeCannotCarry lists).
bool makeCanCarryDependencies(const ZvString &ruleName, const ZvString &input, const ZvStringList &includes,
                              const ZvStringList &metadataFiles, const ZvList<ZvByteArray> &includedHeaders,
                              ZvString *refused);

#endif // REFLGENDEPFILE_H
