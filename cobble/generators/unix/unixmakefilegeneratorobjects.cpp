// The makefile's object list, split for incremental linking, or handed to
// the linker through an object script when it grows long.
#include "generators/unix/unixmakefilegenerator.h"
#include "generators/unix/unixjoinedwriter.h"

#include "driver/cobbleproject.h"
#include "generators/makefilenames.h"

#include "serialization/zvtextstream.h"
#include "text/zvregexp.h"

UnixMakefileGenerator::ObjectsSection UnixMakefileGenerator::writeObjectsSection(ZvTextStream &t, bool doIncremental)
{
    CobbleProject *p = project();
    ObjectsSection result;
    const ProStringList objects = p->values(ProVarName("OBJECTS"));
    m_objectsPrerequisites = ZvString::fromLatin1("$(OBJECTS)");
    if (doIncremental) {
        t << "OBJECTS       = ";
        ZvList<ZvRegExp> patterns;
        const ProStringList incremental = p->values(ProVarName("COBBLE_INCREMENTAL"));
        for (const ProString &pattern : incremental)
            patterns.append(ZvRegExp(pattern.toString(), Vela::CaseSensitive, ZvRegExp::PlainWildcard));
        ProStringList incrementalObjects;
        for (const ProString &object : objects) {
            bool matched = false;
            const ZvString path = object.toString();
            for (const ZvRegExp &pattern : patterns) {
                // A search: the pattern may match anywhere in the path.
                if (pattern.indexIn(path) != -1) {
                    matched = true;
                    break;
                }
            }
            if (matched)
                incrementalObjects.append(object);
            else
                t << "\\\n\t\t" << object;
        }
        const ZvString list = escapeFilePathList(incrementalObjects).join(ZvString::fromLatin1(" \\\n\t\t"));
        if (!objects.isEmpty() && incrementalObjects.size() == objects.size()) {
            t << list << '\n';
        } else if (incrementalObjects.isEmpty()) {
            t << '\n';
        } else {
            t << '\n' << "INCREMENTAL_OBJECTS = " << list << '\n';
            result.srcIncremental = true;
        }
        return result;
    }
    const ProString max = p->firstValue(ProVarName("COBBLE_LINK_OBJECT_MAX"));
    if (max.isEmpty() || objects.size() < max.toInt()) {
        result.objectsLinkText = ZvString::fromLatin1("$(OBJECTS)");
    } else {
        // Named after the target as the project gave it, so targets sharing
        // an object directory keep their scripts apart.
        ZvString script = joinEscapedFilePaths(ProVarName("OBJECTS_DIR"))
                + joinedValue(ProVarName("COBBLE_LINK_OBJECT_SCRIPT")) + ZvString::fromLatin1(".")
                + joinedValue(ProVarName("COBBLE_ORIG_TARGET"));
        const ZvString build = joinedValue(ProVarName("BUILD_NAME"));
        if (!build.isEmpty())
            script += ZvChar(u'.') + build;
        const ZvString makefile = joinedValue(ProVarName("MAKEFILE"));
        if (!makefile.isEmpty())
            script += ZvChar(u'.') + makefile;
        writeObjectScript(script, objects);
        result.objectsLinkText = ZvChar(u'@') + escapeFilePath(script);
    }
    // The commands take the names as sh words and the rules as make's; the
    // two differ only for a name (its object directory) that the shell
    // would act on. Then the rules get a list of their own.
    bool commandWordsDiffer = false;
    for (const ProString &object : objects) {
        const ZvString name = object.toString();
        const ZvString word = escapeOutputPath(name);
        if (word.constData() != name.constData() && zvMakeAssignmentValue(word) != escapeDependencyPath(name)) {
            commandWordsDiffer = true;
            break;
        }
    }
    t << "OBJECTS       = ";
    if (commandWordsDiffer) {
        zvWriteJoined(t, objects, "", zvMakefileContinuation, "", [this](const ProString &object) {
            return zvMakeAssignmentValue(escapeOutputPath(object.toString()));
        });
        t << "\nOBJECTS_AS_PREREQUISITES = ";
        m_objectsPrerequisites = ZvString::fromLatin1("$(OBJECTS_AS_PREREQUISITES)");
    }
    zvWriteJoined(t, objects, "", zvMakefileContinuation, "",
                  [this](const ProString &object) { return escapeDependencyPath(object.toString()); });
    t << '\n';
    return result;
}
