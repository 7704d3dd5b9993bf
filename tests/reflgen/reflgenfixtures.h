// Class records built in code, as the declaration parser would fill them,
// for the generator's tests and the compiled harness. harness/harnessclasses.h
// declares the same classes in C++.
#ifndef REFLGENFIXTURES_H
#define REFLGENFIXTURES_H

#include "reflgenmodel.h"

#include "tools/zvhash.h"

#include <initializer_list>

namespace reflgenfixture {

ArgumentRecord argument(const char *type, const char *name, const char *suffix = "");
FunctionRecord function(const char *returnType, const char *name, std::initializer_list<ArgumentRecord> arguments = {},
                        int access = 2);
PropertyRecord property(const char *type, const char *name);
EnumRecord enumeration(const char *name, std::initializer_list<const char *> values, bool isClass = false);
ClassRecord objectClass(const char *qualifiedName, const char *base = "ZvObject");

// An object with every member kind (namespace app).
ClassRecord widget();
// A gadget with a base, and a marked namespace with an enumeration.
ClassRecord point();
ClassRecord colors();
// The metadata file's text of the plugin.
extern const char loaderMetaData[];
// A plugin with an IID, URI, metadata and -M values.
ClassRecord loader();
// A gadget whose strings pass 65,535 bytes, with escapes and leading digits.
ClassRecord bigStrings();
// Gadgets whose class infos hold escapes, in one character array and with
// a 64,000-character value that splits the table.
ClassRecord escapedInfos();
ClassRecord longEscaped();
// The framework's own namespace of enumerations.
ClassRecord velaNamespace();

// The registries as the parser leaves them for these classes.
ZvHash<ZvByteArray, ZvByteArray> knownObjects();
ZvHash<ZvByteArray, ZvByteArray> knownGadgets();
ZvList<ZvByteArray> declaredMetaTypes();

} // namespace reflgenfixture

#endif // REFLGENFIXTURES_H
