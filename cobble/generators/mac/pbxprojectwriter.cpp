// project.pbxproj for applications and libraries, in one forward pass:
// file references and groups, the product, the targets, the build
// configurations and the project object. Keys that later objects list
// travel in COBBLE_PBX_ variables of the project.
#include "generators/mac/projectbuildermakefilegenerator.h"

#include "driver/cobbledriver.h"
#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "codecs/zvtextcodec.h"
#include "global/zvenvironment.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "serialization/zvtextstream.h"
#include "tools/zvmap.h"

namespace {

// Writes the whole project description to a stream as a chain of objects that refer to each other
// by key. Each step adds the keys of its objects to project variables, and later steps print those
// variables as lists, so a list must be complete before the object holding it is written.
// References outside such lists are rebuilt with objectKey from the same text, which lets an
// object name one that comes later. writeProjectFile fixes the order: sources fill the groups, the
// product closes them, targets and configurations follow, and the project object ends the chain.
ZvString l1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// One project variable whose files are listed, with the group they go in.
struct ZvPbxSourceSet
{
    // The group follows from the variable's name alone; several variables may share one, as
    // SOURCES and HEADERS do. Any other variable, usually a compiler's input, gets a group of its
    // own per compiler, such as "Sources [moc]" for a compiler called moc.
    ZvPbxSourceSet(const ZvString &key, bool buildable, const ZvString &compiler = ZvString(),
                   bool objectOutput = false)
        : buildable(buildable), objectOutput(objectOutput), key(key), compiler(compiler)
    {
        if (key == ZvLatin1String("SOURCES") || key == ZvLatin1String("OBJECTIVE_SOURCES")
            || key == ZvLatin1String("HEADERS"))
            group = l1("Sources");
        else if (key == ZvLatin1String("COBBLE_INTERNAL_INCLUDED_FILES"))
            group = l1("Supporting Files");
        else if (key == ZvLatin1String("GENERATED_SOURCES") || key == ZvLatin1String("GENERATED_FILES"))
            group = l1("Generated Sources");
        else if (key == ZvLatin1String("RESOURCES"))
            group = l1("Resources");
        else
            group = l1("Sources [") + compiler + l1("]");
    }

    // The set's files; an application's sources end with its icon (a
    // path already absolute, since ICON is the project directory's).
    ZvStringList files(CobbleProject *p, const ZvString &icon) const
    {
        ZvStringList result;
        const ProStringList &values = p->values(ProVarName(key));
        // Only the list of included project files is filtered: those below either Vela install
        // prefix are left out, while a source file from there would stay.
        const bool included = key == ZvLatin1String("COBBLE_INTERNAL_INCLUDED_FILES");
        const ZvString get = p->propertyValue(ProVarName("VELA_INSTALL_PREFIX/get")).toString();
        const ZvString src = p->propertyValue(ProVarName("VELA_INSTALL_PREFIX/src")).toString();
        // An unset prefix would hide every absolute file.
        auto under = [](const ZvString &file, const ZvString &prefix) {
            // The slash keeps a neighbour from matching: with the prefix /opt/vela,
            // /opt/vela/a.pri is under it and /opt/vela2/a.pri is not.
            return !prefix.isEmpty() && file.startsWith(prefix + l1("/"));
        };
        for (const ProString &value : values) {
            const ZvString file = value.toString();
            if (included && (under(file, get) || under(file, src)))
                continue;
            result.append(file);
        }
        if (key == ZvLatin1String("SOURCES") && p->firstValue(ProVarName("TEMPLATE")).toString() == ZvLatin1String("app")
            && !icon.isEmpty())
            result.append(icon);
        return result;
    }

    // Tells whether building the file yields an object file, which decides whether its build key
    // joins COBBLE_PBX_OBJ. Sets flagged objectOutput say yes for every file; the others go by
    // extension, so an icon among the sources stays out.
    bool isObjectOutput(const ZvString &file) const
    {
        if (objectOutput || file.endsWith(Option::objcExtension) || file.endsWith(Option::objcppExtension))
            return true;
        for (const ZvString &ext : Option::cExtensions) {
            if (file.endsWith(ext))
                return true;
        }
        for (const ZvString &ext : Option::cppExtensions) {
            if (file.endsWith(ext))
                return true;
        }
        return false;
    }

    // Files of such a set get a PBXBuildFile object besides their file reference.
    bool buildable;
    bool objectOutput;
    ZvString key;
    // The group's display name, and also the text its object key is made from.
    ZvString group;
    ZvString compiler;
};

// A list that also answers membership at once, for long source lists.
struct ZvKeyList
{
    // Keeps the order of insertion, which is the order the children are printed in; members holds
    // the same keys for lookup. Adding goes through appendUnique to keep the two in step.
    ProStringList values;
    ZvHash<ZvString, bool> members;
    // Returns false when the key is already there, which callers use to avoid writing an object
    // twice.
    bool appendUnique(const ZvString &key)
    {
        if (members.contains(key))
            return false;
        members.insert(key, true);
        values.append(ProString(key));
        return true;
    }
    bool contains(const ZvString &key) const { return members.contains(key); }
};

} // namespace

// Goes by the end of the file name, and the first match wins.
ZvString ProjectBuilderMakefileGenerator::fileTypeFor(const ZvString &file)
{
    for (const ZvString &ext : Option::cppExtensions) {
        if (file.endsWith(ext))
            return l1("sourcecode.cpp.cpp");
    }
    for (const ZvString &ext : Option::cExtensions) {
        if (file.endsWith(ext))
            return l1("sourcecode.c.c");
    }
    for (const ZvString &ext : Option::hExtensions) {
        if (file.endsWith(ext))
            return l1("sourcecode.c.h");
    }
    if (file.endsWith(Option::objcppExtension))
        return l1("sourcecode.cpp.objcpp");
    if (file.endsWith(Option::objcExtension))
        return l1("sourcecode.c.objc");
    if (file.endsWith(l1(".framework")))
        return l1("wrapper.framework");
    if (file.endsWith(l1(".a")))
        return l1("archive.ar");
    if (file.endsWith(l1(".pro")) || file.endsWith(l1(".zvrc")))
        return l1("text");
    // A null string means the type is unknown; writeSources then leaves lastKnownFileType out of
    // the file reference.
    return ZvString();
}

namespace {

const char *const tab2 = "\t\t";
const char *const tab3 = "\t\t\t";

} // namespace

bool ProjectBuilderMakefileGenerator::writeProjectFile(ZvTextStream &t)
{
    // Starts each run with an empty set, so keys written to an earlier stream do not count for
    // this one.
    m_writtenFileKeys.clear();
    t << "// !$*UTF8*$!\n{\n";
    t << "\t" << writeSetting(l1("archiveVersion"), "1", WriteUnquoted) << ";\n";
    t << "\tclasses = {\n\t};\n";
    t << "\t" << writeSetting(l1("objectVersion"), ZvString::number(objectVersion()), WriteUnquoted) << ";\n";
    t << "\tobjects = {\n";
    // Written to standard output there is no bundle: keys and phases name
    // the one an unnamed output would get, and no file goes beside it.
    if (!m_bundleFiles && projectBundleDir.isEmpty() && !noIO())
        projectBundleDir = Option::outputDir + Option::dirSeparator + bundleBaseName() + ZvString::fromLatin1(".xcodeproj");
    writeMakeCobblePhase(t);
    writeSources(t);
    writePreprocessPhase(t);
    writeCompileSources(t);
    writeLibraries(t);
    writeSublibsPhase(t);
    writeLinkPhases(t);
    writeBundleData(t);
    // Prints the list of top groups, so anything that adds to COBBLE_PBX_GROUPS has to run before
    // it.
    writeProductAndGroups(t);
    // Reads the build phases and dependencies collected so far and fills COBBLE_PBX_TARGETS, which
    // writeProjectObject prints. The configuration lists it names come later in the stream, which
    // is fine because their keys are computed from fixed texts.
    writeTargets(t);
    writeConfigurations(t);
    writeProjectObject(t);
    t << "\t};\n";
    // Must use the same text as writeProjectObject, or the file would have no reachable root.
    t << "\t" << writeSetting(l1("rootObject"), objectKey(l1("COBBLE_PBX_ROOT"))) << ";\n";
    t << "}\n";
    return true;
}

ZvString ProjectBuilderMakefileGenerator::iconPath() const
{
    const ZvString icon = project()->firstValue(ProVarName("ICON")).toString();
    // An unset ICON stays empty instead of being turned into a path, and the empty result is what
    // keeps files() from adding an icon.
    return icon.isEmpty() ? icon : fixifyPath(icon, PathFixAbsolute, true);
}

// Works in three stages: it normalises the included files, builds the ordered list of source sets,
// then writes a reference for each file while collecting group children. The groups come last,
// when their children are known.
void ProjectBuilderMakefileGenerator::writeSources(ZvTextStream &t)
{
    CobbleProject *p = project();
    // With "flat" set, every file hangs directly below its set's group; otherwise the directories
    // of the project become nested groups.
    const bool nested = !p->isConfigActive(l1("flat"));

    // The project file first (named from its own directory), and every
    // included file made absolute (the preparation left them relative to
    // the output directory); the project file is among them once.
    ProStringList &included = p->values(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES"));
    {
        ZvStringList texts;
        for (const ProString &v : included)
            texts.append(v.toString());
        texts = fixifyPaths(texts, PathFixAbsolute | PathFixFromOutput, true);
        texts.prepend(fixifyPath(p->projectFile, PathFixAbsolute, true));
        texts.removeDuplicates();
        included.clear();
        for (const ZvString &s : texts)
            included.append(ProString(s));
    }
    const ZvString icon = iconPath();

    // The order matters, since a file named by several sets is written for the first one that
    // accepts it, and that set decides its group and whether it is buildable.
    ZvList<ZvPbxSourceSet> sets;
    sets.append(ZvPbxSourceSet(l1("SOURCES"), true));
    sets.append(ZvPbxSourceSet(l1("GENERATED_SOURCES"), true));
    sets.append(ZvPbxSourceSet(l1("GENERATED_FILES"), false));
    sets.append(ZvPbxSourceSet(l1("HEADERS"), false));
    const ProStringList compilers = p->values(ProVarName("COBBLE_EXTRA_COMPILERS"));
    for (const ProString &compiler : compilers) {
        const ZvString c = compiler.toString();
        // A compiler without an output contributes no set.
        if (p->isEmpty(ProVarName(c + l1(".output"))))
            continue;
        ProStringList &inputs = p->values(ProVarName(c + l1(".input")));
        // No increment here, because a removal moves the next entry into the current place: with
        // inputs A and B, removing A at 0 leaves B at 0.
        for (int i = 0; i < inputs.size();) {
            const ZvString entry = inputs.at(i).toString();
            // An entry naming an empty variable has no files to list; it stays among the inputs.
            if (p->isEmpty(ProVarName(entry))) {
                ++i;
                continue;
            }
            // Starts as true unless the compiler is marked no_link, and is taken back below when
            // an output variable is something other than OBJECT. A linking compiler with no output
            // variable thus counts as producing objects.
            bool objects = !p->values(ProVarName(c + l1(".CONFIG"))).contains(l1("no_link"));
            // Without objects the set would only list files, so a variable that already has a set
            // is not given a second one. A compiler that does produce objects gets its own set
            // even then.
            if (!objects) {
                bool covered = false;
                for (const ZvPbxSourceSet &s : sets)
                    covered = covered || s.key == entry;
                if (covered) {
                    ++i;
                    continue;
                }
            }
            for (const ProString &out : p->values(ProVarName(c + l1(".variable_out")))) {
                if (out.toString() != ZvLatin1String("OBJECT"))
                    objects = false;
            }
            sets.append(ZvPbxSourceSet(entry, true, c, objects));
            // Xcode compiles these inputs itself.
            if (objects)
                inputs.remove(i);
            else
                ++i;
        }
    }
    // Placed last, so a file that is also a source or header is written by that set first and
    // keeps its place there.
    sets.append(ZvPbxSourceSet(l1("COBBLE_INTERNAL_INCLUDED_FILES"), false));

    // Files already handled, by absolute path. The spelling must therefore be the same in each
    // set, which the fixifyPaths call below sees to.
    ZvHash<ZvString, bool> processed;
    // Children by group. The key is either a display name such as "Sources" or a path made of a
    // prefix and directories; the object keys are hashed or copied from it only on output.
    ZvMap<ZvString, ZvKeyList> groups;
    // Begins with the groups already entered, so a group found here is not added to
    // COBBLE_PBX_GROUPS a second time.
    ZvKeyList rootChildren;
    for (const ProString &g : p->values(ProVarName("COBBLE_PBX_GROUPS")))
        rootChildren.appendUnique(g.toString());
    const ZvString sep = Option::dirSeparator;
    for (const ZvPbxSourceSet &s : sets) {
        ZvKeyList top;
        // Each set its own list: two compilers over one input variable
        // must not share their group's children.
        const ProVarName listName(l1("COBBLE_PBX_") + s.key + (s.compiler.isEmpty() ? ZvString() : l1("/") + s.compiler));
        // Starts from what the variable already holds; the merged list is stored back after the
        // files are done.
        for (const ProString &v : p->values(listName))
            top.appendUnique(v.toString());
        const ZvStringList files = fixifyPaths(s.files(p, icon), PathFixAbsolute | PathFixFromOutput, true);
        for (const ZvString &f : files) {
            // Checked before the file is marked as processed, so a file this compiler declines can
            // still be taken by a later set.
            if (!s.compiler.isEmpty() && !checkExtraCompilerApplies(ProString(s.compiler), f))
                continue;
            if (f.endsWith(Option::prlExtension))
                continue;
            if (processed.contains(f))
                continue;
            processed.insert(f, true);
            const ZvString fileKey = objectKey(f);
            const ZvStringList parts = f.split(sep, Vela::KeepEmptyParts);
            ZvString name = parts.isEmpty() ? f : parts.last();
            bool atTop = true;
            bool skip = false;
            if (nested) {
                // The path as seen from the project decides the nesting. One that climbs out with
                // ../ is fixed up again without that option, and if it is still relative and
                // climbing, or absolute, the file stays at the top of its set.
                ZvString rel = fixifyPath(f, PathFixToProject, true);
                if (ZvDir::isRelativePath(rel) && rel.startsWith(l1("../")))
                    rel = fixifyPath(f, PathFixNone, true);
                if (ZvDir::isRelativePath(rel) && !rel.startsWith(l1("../")) && rel.contains(sep)) {
                    atTop = false;
                    // The chain starts at a name made from the group, so equal directories in
                    // "Sources" and "Resources" remain separate groups.
                    ZvString parent = l1("COBBLE_PBX_") + s.group + l1("_HEIR_GROUP");
                    ZvStringList dirs = rel.split(sep, Vela::KeepEmptyParts);
                    name = dirs.takeLast();
                    // Links each directory to the one above. For src/ui/a.cpp, src goes into the
                    // set's top list, ui becomes a child of src, and the file key goes into ui.
                    // Files in the same directory meet the same texts, and appendUnique ignores
                    // the repeats.
                    for (int i = 0; i < dirs.size(); ++i) {
                        const ZvString child = parent + sep + dirs.at(i);
                        const ZvString childKey = objectKey(child);
                        if (i == 0)
                            top.appendUnique(childKey);
                        else
                            groups[parent].appendUnique(childKey);
                        parent = child;
                    }
                    skip = !groups[parent].appendUnique(fileKey);
                }
            }
            if (skip)
                continue;
            // A key that was in the variable beforehand gets no second object.
            if (atTop && !top.appendUnique(fileKey))
                continue;

            // Each object goes to the stream whole: this runs for
            // every file of the project.
            ZvString block;
            // An estimate only: the path appears up to several times, and the rest covers the
            // fixed text.
            block.reserve(4 * f.size() + 320);
            auto field = [&block](const ZvString &setting) {
                block.append(ZvLatin1String(tab3));
                block.append(setting);
                block.append(ZvLatin1String(";\n"));
            };
            block.append(ZvLatin1String(tab2));
            block.append(bareOrQuoted(fileKey));
            block.append(ZvLatin1String(" = {\n"));
            field(writeSetting(l1("isa"), "PBXFileReference", WriteUnquoted));
            field(writeSetting(l1("path"), f));
            // Written only when it differs, as a path without a separator is its own name.
            if (name != f)
                field(writeSetting(l1("name"), name));
            field(writeSetting(l1("sourceTree"), "<absolute>"));
            const ZvString type = fileTypeFor(f);
            if (!type.isNull())
                field(writeSetting(l1("lastKnownFileType"), type));
            block.append(ZvLatin1String("\t\t};\n"));
            // Remembers each key that now has an object in the stream; the build key below is
            // entered as well.
            m_writtenFileKeys.insert(fileKey, true);
            if (s.buildable) {
                // The suffix gives the build entry a key of its own, apart from the file reference
                // it points to through fileRef.
                const ZvString buildKey = objectKey(f + l1(".BUILDABLE"));
                m_writtenFileKeys.insert(buildKey, true);
                block.append(ZvLatin1String(tab2));
                block.append(bareOrQuoted(buildKey));
                block.append(ZvLatin1String(" = {\n"));
                field(writeSetting(l1("fileRef"), fileKey));
                field(writeSetting(l1("isa"), "PBXBuildFile", WriteUnquoted));
                block.append(ZvLatin1String("\t\t\tsettings = {\n\t\t\t\tATTRIBUTES = (\n\t\t\t\t\t);\n\t\t\t};\n\t\t};\n"));
                t << block;
                if (s.isObjectOutput(f))
                    p->values(ProVarName("COBBLE_PBX_OBJ")).append(ProString(buildKey));
            } else {
                t << block;
            }
        }
        p->values(listName) = top.values;
        if (!top.values.isEmpty()) {
            // Several sets can share a group, so SOURCES enters "Sources" and HEADERS finds it
            // there. The key is made from the display name, the same text that heads the group
            // object below.
            if (rootChildren.appendUnique(objectKey(s.group)))
                p->values(ProVarName("COBBLE_PBX_GROUPS")).append(ProString(objectKey(s.group)));
            // Runs outside the check above, since a shared group still needs the children of every
            // set.
            for (const ProString &v : top.values)
                groups[s.group].appendUnique(v.toString());
        }
    }
    // Groups wait until all sets are through, because a later set can still add children to one:
    // headers join the group the sources opened.
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        const ZvString &text = it.key();
        const int last = text.lastIndexOf(sep);
        t << tab2 << bareOrQuoted(objectKey(text)) << " = {\n";
        t << tab3 << writeSetting(l1("isa"), "PBXGroup", WriteUnquoted) << ";\n";
        t << tab3 << writeSetting(l1("children"), it.value().values, WriteAsList, 4) << ";\n";
        // Shows the last directory only: a key text ending in /src/ui gives "ui", while "Sources"
        // has no separator and is used whole.
        t << tab3 << writeSetting(l1("name"), last < 0 ? text : text.mid(last + sep.size())) << ";\n";
        t << tab3 << writeSetting(l1("sourceTree"), "<group>") << ";\n";
        t << tab2 << "};\n";
    }
}

namespace {

ZvString firstOf(CobbleProject *p, const char *name)
{
    return p->firstValue(ProVarName(name)).toString();
}

bool hasValue(CobbleProject *p, const char *name)
{
    return !p->isEmpty(ProVarName(name));
}

} // namespace

// Settles the file name and type of the built product, writes its reference, then closes the group
// tree with "Products" and the root group. Both group lists are printed here, so nothing may be
// added to them afterwards.
void ProjectBuilderMakefileGenerator::writeProductAndGroups(ZvTextStream &t)
{
    CobbleProject *p = project();
    const ZvString D = projectBundleDir;
    const bool app = firstOf(p, "TEMPLATE") == ZvLatin1String("app");
    auto config = [p](const char *word) { return p->isConfigActive(l1(word)); };
    ZvString path;
    ZvString fileType;
    // Cleared for a bundle with its own extension when no bundle type is given, so that no empty
    // explicitFileType is written.
    bool withType = true;
    if (app) {
        // Both the option and an extension are needed; a bundle without an extension falls through
        // to the app_bundle test. A configured bundle name replaces the target name.
        if (config("bundle") && hasValue(p, "COBBLE_BUNDLE_EXTENSION")) {
            path = (hasValue(p, "COBBLE_BUNDLE_NAME") ? firstOf(p, "COBBLE_BUNDLE_NAME") : firstOf(p, "COBBLE_ORIG_TARGET"))
                    + firstOf(p, "COBBLE_BUNDLE_EXTENSION");
            withType = hasValue(p, "COBBLE_PBX_BUNDLE_TYPE");
            fileType = firstOf(p, "COBBLE_PBX_BUNDLE_TYPE");
        } else if (config("app_bundle")) {
            path = (hasValue(p, "COBBLE_APPLICATION_BUNDLE_NAME") ? firstOf(p, "COBBLE_APPLICATION_BUNDLE_NAME")
                                                                   : firstOf(p, "COBBLE_ORIG_TARGET"))
                    + l1(".app");
            fileType = l1("wrapper.application");
        } else {
            path = firstOf(p, "COBBLE_ORIG_TARGET");
            fileType = l1("compiled.mach-o.executable");
        }
    } else {
        ZvString name;
        if (config("staticlib"))
            name = firstOf(p, "TARGET");
        else if (config("lib_bundle"))
            name = firstOf(p, "COBBLE_ORIG_TARGET");
        else if (config("plugin"))
            name = firstOf(p, "TARGET");
        else
            name = firstOf(p, "TARGET_");
        // TARGET may carry a directory, and the product is placed relative to the build directory:
        // ../lib/foo is cut to foo.
        const int slash = name.lastIndexOf(Option::dirSeparator);
        if (slash >= 0)
            name = name.mid(slash + Option::dirSeparator.size());
        if (config("bundle") && hasValue(p, "COBBLE_BUNDLE_EXTENSION")) {
            path = (hasValue(p, "COBBLE_BUNDLE_NAME") ? firstOf(p, "COBBLE_BUNDLE_NAME") : name)
                    + firstOf(p, "COBBLE_BUNDLE_EXTENSION");
            withType = hasValue(p, "COBBLE_PBX_BUNDLE_TYPE");
            fileType = firstOf(p, "COBBLE_PBX_BUNDLE_TYPE");
        } else if (!config("staticlib") && config("lib_bundle")) {
            path = (hasValue(p, "COBBLE_FRAMEWORK_BUNDLE_NAME") ? firstOf(p, "COBBLE_FRAMEWORK_BUNDLE_NAME") : name)
                    + l1(".framework");
            fileType = l1("wrapper.framework");
        } else {
            path = name;
            fileType = l1("compiled.mach-o.dylib");
        }
    }
    // writeTargets builds the same text for productReference. The directory prefix only feeds the
    // key and is never opened as a path here.
    const ZvString productKey = objectKey(D + l1("COBBLE_PBX_REFERENCE"));
    // Has to be entered before "Products" prints its children below.
    p->values(ProVarName("COBBLE_PBX_PRODUCTS")).append(ProString(productKey));
    t << tab2 << bareOrQuoted(productKey) << " = {\n";
    t << tab3 << writeSetting(l1("isa"), "PBXFileReference", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("includeInIndex"), "0", WriteUnquoted) << ";\n";
    if (withType)
        t << tab3 << writeSetting(l1("explicitFileType"), fileType) << ";\n";
    t << tab3 << writeSetting(l1("path"), path) << ";\n";
    t << tab3 << writeSetting(l1("sourceTree"), "BUILT_PRODUCTS_DIR", WriteUnquoted) << ";\n";
    t << tab2 << "};\n";

    const ZvString productsKey = objectKey(l1("Products"));
    // Added before the root group prints COBBLE_PBX_GROUPS a few lines down, otherwise "Products"
    // would hang nowhere in the tree.
    p->values(ProVarName("COBBLE_PBX_GROUPS")).append(ProString(productsKey));
    t << tab2 << bareOrQuoted(productsKey) << " = {\n";
    t << tab3 << writeSetting(l1("children"), p->values(ProVarName("COBBLE_PBX_PRODUCTS")), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXGroup", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("name"), "Products") << ";\n";
    t << tab3 << writeSetting(l1("sourceTree"), "<group>") << ";\n";
    t << tab2 << "};\n";
    // writeProjectObject names this key as mainGroup, the top of the tree shown in Xcode.
    t << tab2 << bareOrQuoted(objectKey(l1("COBBLE_PBX_ROOT_GROUP"))) << " = {\n";
    t << tab3 << writeSetting(l1("children"), p->values(ProVarName("COBBLE_PBX_GROUPS")), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXGroup", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("name"), firstOf(p, "COBBLE_ORIG_TARGET")) << ";\n";
    t << tab3 << writeSetting(l1("sourceTree"), "<group>") << ";\n";
    t << tab2 << "};\n";
}

// Writes the aggregate target for the preprocessing phases, then the real target that depends on
// it, and for bundled test applications a unit-test target on top. Their keys go into
// COBBLE_PBX_TARGETS for the project object.
void ProjectBuilderMakefileGenerator::writeTargets(ZvTextStream &t)
{
    CobbleProject *p = project();
    const ZvString D = projectBundleDir;
    const bool app = firstOf(p, "TEMPLATE") == ZvLatin1String("app");
    auto config = [p](const char *word) { return p->isConfigActive(l1(word)); };
    // Shared by the aggregate and the main target; writeConfigurations writes the list under the
    // same text.
    const ZvString listKey = objectKey(l1("COBBLE_PBX_BUILDCONFIG_LIST_TARGET"));
    ProStringList &targets = p->values(ProVarName("COBBLE_PBX_TARGETS"));

    const ZvString aggregateKey = objectKey(D + l1("COBBLE_PBX_AGGREGATE_TARGET"));
    targets.append(ProString(aggregateKey));
    t << tab2 << bareOrQuoted(aggregateKey) << " = {\n";
    t << tab3 << writeSetting(l1("buildPhases"), p->values(ProVarName("COBBLE_PBX_PRESCRIPT_BUILDPHASES")), WriteAsList, 4)
      << ";\n";
    t << tab3 << writeSetting(l1("dependencies"), ProStringList(), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("buildConfigurationList"), bareOrQuoted(listKey), WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXAggregateTarget", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("buildRules"), ProStringList(), WriteAsList) << ";\n";
    t << tab3 << writeSetting(l1("productName"), "Vela Preprocess") << ";\n";
    t << tab3 << writeSetting(l1("name"), "Vela Preprocess") << ";\n";
    t << tab2 << "};\n";

    // Xcode links targets through a separate dependency object, so the main target lists this key
    // and not the aggregate's own.
    const ZvString dependencyKey = objectKey(D + l1("COBBLE_PBX_AGGREGATE_TARGET_DEP"));
    t << tab2 << bareOrQuoted(dependencyKey) << " = {\n";
    t << tab3 << writeSetting(l1("isa"), "PBXTargetDependency", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("target"), aggregateKey) << ";\n";
    t << tab2 << "};\n";
    // Must precede the main target, which prints COBBLE_PBX_TARGET_DEPENDS and would otherwise not
    // wait for the preprocessing.
    p->values(ProVarName("COBBLE_PBX_TARGET_DEPENDS")).append(ProString(dependencyKey));

    const ZvString targetKey = objectKey(D + l1("COBBLE_PBX_TARGET"));
    // Prepended although the aggregate was entered first, so the main target leads the list: main,
    // aggregate, then the test target if there is one.
    targets.prepend(ProString(targetKey));
    const ZvString origTarget = firstOf(p, "COBBLE_ORIG_TARGET");
    t << tab2 << bareOrQuoted(targetKey) << " = {\n";
    t << tab3 << writeSetting(l1("buildPhases"), p->values(ProVarName("COBBLE_PBX_BUILDPHASES")), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("dependencies"), p->values(ProVarName("COBBLE_PBX_TARGET_DEPENDS")), WriteAsList, 4)
      << ";\n";
    t << tab3 << writeSetting(l1("productReference"), objectKey(D + l1("COBBLE_PBX_REFERENCE"))) << ";\n";
    t << tab3 << writeSetting(l1("buildConfigurationList"), bareOrQuoted(listKey), WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXNativeTarget", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("buildRules"), ProStringList(), WriteAsList) << ";\n";
    if (app) {
        ZvString type = firstOf(p, "COBBLE_PBX_PRODUCT_TYPE");
        // A configured product type takes precedence; the default depends only on whether an
        // application bundle is built.
        if (!hasValue(p, "COBBLE_PBX_PRODUCT_TYPE"))
            type = config("app_bundle") ? l1("com.apple.product-type.application") : l1("com.apple.product-type.tool");
        t << tab3 << writeSetting(l1("productType"), type) << ";\n";
        t << tab3 << writeSetting(l1("name"), origTarget) << ";\n";
        t << tab3 << writeSetting(l1("productName"), origTarget) << ";\n";
    } else {
        // A plain dynamic library foo becomes libfoo; frameworks and static libraries keep the
        // name as it is. writeConfigurations forms PRODUCT_NAME by the same rule, so the two
        // expressions have to change together.
        const ZvString name = (config("lib_bundle") || config("staticlib")) ? origTarget : l1("lib") + origTarget;
        ZvString type = firstOf(p, "COBBLE_PBX_PRODUCT_TYPE");
        if (!hasValue(p, "COBBLE_PBX_PRODUCT_TYPE")) {
            type = config("staticlib")    ? l1("com.apple.product-type.library.static")
                   : config("lib_bundle") ? l1("com.apple.product-type.framework")
                                          : l1("com.apple.product-type.library.dynamic");
        }
        t << tab3 << writeSetting(l1("name"), name) << ";\n";
        t << tab3 << writeSetting(l1("productName"), name) << ";\n";
        t << tab3 << writeSetting(l1("productType"), type) << ";\n";
    }
    if (hasValue(p, "DESTDIR"))
        t << tab3 << writeSetting(l1("productInstallPath"), firstOf(p, "DESTDIR")) << ";\n";
    t << tab2 << "};\n";

    // The rest applies only to a test case built as an application bundle; other projects are
    // complete here.
    if (!(config("testcase") && config("app_bundle")))
        return;
    // Gives the test target one source that compiles to nothing. /dev/null reads as empty, and the
    // explicit C type makes up for its missing extension.
    const ZvString nullFile = objectKey(D + l1("COBBLE_PBX_DEV_NULL_FILE_REFERENCE"));
    t << tab2 << bareOrQuoted(nullFile) << " = {\n";
    t << tab3 << writeSetting(l1("isa"), "PBXFileReference", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("name"), "/dev/null") << ";\n";
    t << tab3 << writeSetting(l1("path"), "/dev/null") << ";\n";
    t << tab3 << writeSetting(l1("lastKnownFileType"), "sourcecode.c.c") << ";\n";
    t << tab3 << writeSetting(l1("sourceTree"), "<absolute>") << ";\n";
    t << tab2 << "};\n";
    const ZvString nullBuild = objectKey(D + l1("COBBLE_PBX_DEV_NULL_BUILD_FILE"));
    t << tab2 << bareOrQuoted(nullBuild) << " = {\n";
    t << tab3 << writeSetting(l1("fileRef"), nullFile) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXBuildFile", WriteUnquoted) << ";\n";
    t << tab2 << "};\n";
    const ZvString sourcePhase = objectKey(D + l1("COBBLE_PBX_DUMMY_SOURCE_BUILD_PHASE"));
    t << tab2 << bareOrQuoted(sourcePhase) << " = {\n";
    t << tab3 << writeSetting(l1("buildActionMask"), "2147483647", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("files"), ProStringList(ProString(nullBuild)), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXSourcesBuildPhase", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("runOnlyForDeploymentPostprocessing"), "0", WriteUnquoted) << ";\n";
    t << tab2 << "};\n";
    // Path of the program inside the bundle that hosts the tests. For a target foo on macOS it is
    // $(BUILT_PRODUCTS_DIR)/foo.app/Contents/MacOS/foo; without "osx" the program lies directly in
    // foo.app.
    ZvString host = l1("$(BUILT_PRODUCTS_DIR)/") + origTarget + l1(".app/");
    if (config("osx"))
        host += l1("Contents/MacOS/");
    host += origTarget;
    ProStringList testConfigs;
    for (const char *name : { "Debug", "Release" }) {
        const ZvString key = objectKey(D + l1("COBBLE_PBX_TEST_BUNDLE_BUILDCONFIG_") + l1(name));
        testConfigs.append(ProString(key));
        t << tab2 << bareOrQuoted(key) << " = {\n";
        t << tab3 << writeSetting(l1("isa"), "XCBuildConfiguration", WriteUnquoted) << ";\n";
        t << tab3 << "buildSettings = {\n";
        t << "\t\t\t\t" << writeSetting(l1("INFOPLIST_FILE"), firstOf(p, "COBBLE_XCODE_SPECDIR") + l1("/VelaTest.plist"))
          << ";\n";
        // Left empty on purpose of precedence: a target's setting overrides the project's, so the
        // flags that link the application do not reach the test bundle.
        t << "\t\t\t\t" << writeSetting(l1("OTHER_LDFLAGS"), "") << ";\n";
        t << "\t\t\t\t" << writeSetting(l1("TEST_HOST"), host) << ";\n";
        t << "\t\t\t\t" << writeSetting(l1("DEBUG_INFORMATION_FORMAT"), "dwarf-with-dsym") << ";\n";
        t << tab3 << "};\n";
        t << tab3 << writeSetting(l1("name"), name, WriteUnquoted) << ";\n";
        t << tab2 << "};\n";
    }
    const ZvString testList = objectKey(D + l1("COBBLE_PBX_TEST_BUNDLE_BUILDCONFIG_LIST"));
    t << tab2 << bareOrQuoted(testList) << " = {\n";
    t << tab3 << writeSetting(l1("isa"), "XCConfigurationList", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("buildConfigurations"), testConfigs, WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("defaultConfigurationIsVisible"), "0", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("defaultConfigurationName"), "Debug", WriteUnquoted) << ";\n";
    t << tab2 << "};\n";
    // Makes the application build before its tests, since TEST_HOST points into the built bundle.
    const ZvString primaryDep = objectKey(D + l1("COBBLE_PBX_PRIMARY_TARGET_DEP"));
    t << tab2 << bareOrQuoted(primaryDep) << " = {\n";
    t << tab3 << writeSetting(l1("isa"), "PBXTargetDependency", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("target"), targetKey) << ";\n";
    t << tab2 << "};\n";
    const ZvString bundleRef = objectKey(l1("COBBLE_TEST_BUNDLE_REFERENCE"));
    t << tab2 << bareOrQuoted(bundleRef) << " = {\n";
    t << tab3 << writeSetting(l1("isa"), "PBXFileReference", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("explicitFileType"), "wrapper.cfbundle") << ";\n";
    t << tab3 << writeSetting(l1("includeInIndex"), "0", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("sourceTree"), "BUILT_PRODUCTS_DIR", WriteUnquoted) << ";\n";
    t << tab2 << "};\n";
    const ZvString testTarget = objectKey(D + l1("COBBLE_PBX_TEST_TARGET"));
    targets.append(ProString(testTarget));
    t << tab2 << bareOrQuoted(testTarget) << " = {\n";
    t << tab3 << writeSetting(l1("buildPhases"), ProStringList(ProString(sourcePhase)), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("dependencies"), ProStringList(ProString(primaryDep)), WriteAsList, 4) << ";\n";
    t << tab3 << writeSetting(l1("buildConfigurationList"), testList) << ";\n";
    t << tab3 << writeSetting(l1("productType"), "com.apple.product-type.bundle.unit-test") << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXNativeTarget", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("productReference"), bundleRef) << ";\n";
    t << tab3 << writeSetting(l1("name"), "Vela Test") << ";\n";
    t << tab2 << "};\n";
    // Attributes travel as a pair of variables: the plain one lists the attribute names, and the
    // one with "_TestTargetID" appended holds the value. writeProjectObject joins them again,
    // using the same prefix and target key.
    const ZvString attributes = l1("COBBLE_PBX_TARGET_ATTRIBUTES_") + testTarget;
    p->values(ProVarName(attributes + l1("_TestTargetID"))).append(ProString(targetKey));
    p->values(ProVarName(attributes)).append(ProString(l1("TestTargetID")));
}

// An explicit COBBLE_DEVELOPMENT_TEAM wins, otherwise the first team found is used. With neither
// the result is empty, and writeConfigurations omits DEVELOPMENT_TEAM.
ZvString ProjectBuilderMakefileGenerator::developmentTeam()
{
    CobbleProject *p = project();
    if (hasValue(p, "COBBLE_DEVELOPMENT_TEAM"))
        return firstOf(p, "COBBLE_DEVELOPMENT_TEAM");
    const ZvList<ZvVariantMap> teams = provisioningTeams();
    if (teams.isEmpty())
        return ZvString();
    return teams.first().value(l1("teamID")).toString();
}

// Writes four configuration objects, Debug and Release for both project and target, then the two
// lists that hold them. Settings common to both levels are collected first; the project level then
// adds compilers, paths and flags, which the target inherits.
void ProjectBuilderMakefileGenerator::writeConfigurations(ZvTextStream &t)
{
    CobbleProject *p = project();
    const bool app = firstOf(p, "TEMPLATE") == ZvLatin1String("app");
    const bool lib = firstOf(p, "TEMPLATE") == ZvLatin1String("lib");
    auto config = [p](const char *word) { return p->isConfigActive(l1(word)); };
    const ZvString in4 = l1("\t\t\t\t");
    ZvString defaultName;
    const ZvString origTarget = firstOf(p, "COBBLE_ORIG_TARGET");
    const ZvString libName = (config("lib_bundle") || config("staticlib")) ? origTarget : l1("lib") + origTarget;
    for (const char *configName : { "Debug", "Release" }) {
        const ZvString configuration = l1(configName);
        const bool debug = configuration == ZvLatin1String("Debug");
        // Rebuilt for each configuration, since entries may apply to one of them only.
        ZvMap<ZvString, ZvString> settings;
        if (!config("no_xcode_development_team")) {
            const ZvString team = developmentTeam();
            if (!team.isEmpty())
                settings.insert(l1("DEVELOPMENT_TEAM"), team);
            if (hasValue(p, "COBBLE_PROVISIONING_PROFILE"))
                settings.insert(l1("PROVISIONING_PROFILE_SPECIFIER"), firstOf(p, "COBBLE_PROVISIONING_PROFILE"));
        }
        settings.insert(l1("APPLICATION_EXTENSION_API_ONLY"), config("app_extension_api_only") ? l1("YES") : l1("NO"));
        settings.insert(l1("ENABLE_BITCODE"), config("bitcode") ? l1("YES") : l1("NO"));
        if (debug)
            settings.insert(l1("GCC_OPTIMIZATION_LEVEL"), l1("0"));
        if (config("sdk") && hasValue(p, "COBBLE_MAC_SDK"))
            settings.insert(l1("SDKROOT"), firstOf(p, "COBBLE_MAC_SDK"));
        // Each entry is the stem of up to three variables: entry.build limits it to one
        // configuration, entry.value holds its values and entry.name the setting to write. With
        // x.name = FOO, x.value = 1 and x.build = debug, only Debug gets FOO = "1".
        for (const ProString &entry : ProStringList(p->values(ProVarName("COBBLE_MAC_XCODE_SETTINGS")))) {
            const ZvString s = entry.toString();
            const ProVarName build(s + l1(".build"));
            // Compared without regard to case; an entry with no .build goes into both
            // configurations.
            if (!p->isEmpty(build) && p->firstValue(build).toString().toLower() != configuration.toLower())
                continue;
            const ProVarName valueName(s + l1(".value"));
            const ZvString value = p->isEmpty(valueName)
                    ? ZvString()
                    : p->values(valueName).join(ZvChar(char16_t(Option::fieldSeparator)));
            const ProVarName nameName(s + l1(".name"));
            // Without a .name the entry itself is the setting's name, and without a .value it is
            // written empty.
            settings.insert(p->isEmpty(nameName) ? s : p->firstValue(nameName).toString(), value);
        }
        // For an application the name also passes through recordMakeVariables, so a $(NAME) in it
        // is defined further down.
        settings.insert(l1("PRODUCT_NAME"), app ? recordMakeVariables(origTarget) : libName);
        // True in exactly one of the two rounds: Debug when the debug option is active, Release
        // otherwise. The lists after the loop use the name.
        if ((config("debug") && debug) || (!config("debug") && !debug))
            defaultName = configuration;

        for (const char *kind : { "PROJECT", "TARGET" }) {
            const ZvString key = objectKey(l1("COBBLE_PBX_BUILDCONFIG_") + configuration + l1(kind));
            // Collects the key for the matching list, which is printed only after both
            // configurations are through.
            p->values(ProVarName(l1("COBBLE_PBX_BUILDCONFIGS_") + l1(kind))).append(ProString(key));
            t << tab2 << bareOrQuoted(key) << " = {\n";
            t << tab3 << writeSetting(l1("isa"), "XCBuildConfiguration", WriteUnquoted) << ";\n";
            t << tab3 << "buildSettings = {\n";
            for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
                t << in4 << writeSetting(it.key(), it.value()) << ";\n";
            auto line = [&](const ZvString &text) { t << in4 << text << ";\n"; };
            if (ZvLatin1String(kind) == l1("PROJECT")) {
                if (hasValue(p, "COBBLE_XCODE_GCC_VERSION"))
                    line(writeSetting(l1("GCC_VERSION"), bareOrQuoted(firstOf(p, "COBBLE_XCODE_GCC_VERSION")),
                                      WriteUnquoted));
                // CC, CPLUSPLUS and LDPLUSPLUS have to come before the loop over COBBLE_PBX_VARS,
                // so that references in these commands are recorded by the time it runs.
                // findProgram turns a bare command into a full path where PATH has it.
                if (!firstOf(p, "COBBLE_CC").isEmpty())
                    line(writeSetting(l1("CC"), recordMakeVariables(findProgram(p->firstValue(ProVarName("COBBLE_CC"))))));
                const ZvString cxx = firstOf(p, "COBBLE_CXX");
                // No CPLUSPLUS line is written when the command contains clang++.
                if (!cxx.isEmpty() && !cxx.contains(l1("clang++")))
                    line(writeSetting(l1("CPLUSPLUS"),
                                      recordMakeVariables(findProgram(p->firstValue(ProVarName("COBBLE_CXX"))))));
                if (!firstOf(p, "COBBLE_LINK").isEmpty())
                    line(writeSetting(l1("LDPLUSPLUS"),
                                      recordMakeVariables(findProgram(p->firstValue(ProVarName("COBBLE_LINK"))))));
                if ((app && config("app_bundle")) || (lib && config("lib_bundle") && !config("staticlib"))) {
                    // Only application bundles and non-static frameworks get here; a null name
                    // means there is no plist and the setting is left out.
                    const ZvString plist = infoPlistFile();
                    if (!plist.isNull())
                        line(writeSetting(l1("INFOPLIST_FILE"), plist));
                }
                // Both branches put products in a directory per configuration below the project,
                // such as Release. The first says so outright, because its SYMROOT is a hidden
                // directory; the second relies on Xcode's default, which derives the place from
                // SYMROOT.
                if (Option::outputDir == currentWorkingDir()) {
                    line(writeSetting(l1("SYMROOT"), ".xcode"));
                    line(writeSetting(l1("CONFIGURATION_BUILD_DIR"),
                                      "$(PROJECT_DIR)/$(CONFIGURATION)$(EFFECTIVE_PLATFORM_NAME)"));
                } else {
                    line(writeSetting(l1("SYMROOT"), "$(PROJECT_DIR)"));
                }
                if (hasValue(p, "DESTDIR")) {
                    ZvString dir = firstOf(p, "DESTDIR");
                    // A relative DESTDIR is taken from the output directory: lib becomes the
                    // output directory, a separator and lib.
                    if (ZvDir::isRelativePath(dir))
                        dir = Option::outputDir + Option::dirSeparator + dir;
                    line(writeSetting(l1("INSTALL_DIR"), dir));
                }
                if (lib)
                    line(writeSetting(l1("INSTALL_PATH"), ""));
                // 0.0.0 counts as no version. For 5.2.1 the current version is 5.2.1 and the
                // compatibility version 5.2.
                if (hasValue(p, "VERSION") && firstOf(p, "VERSION") != ZvLatin1String("0.0.0")) {
                    line(writeSetting(l1("DYLIB_CURRENT_VERSION"), firstOf(p, "VER_MAJ") + l1(".")
                                                                           + firstOf(p, "VER_MIN") + l1(".")
                                                                           + firstOf(p, "VER_PAT")));
                    if (!hasValue(p, "COMPAT_VERSION"))
                        line(writeSetting(l1("DYLIB_COMPATIBILITY_VERSION"),
                                          firstOf(p, "VER_MAJ") + l1(".") + firstOf(p, "VER_MIN")));
                    if (lib && !config("staticlib") && config("lib_bundle"))
                        line(writeSetting(l1("FRAMEWORK_VERSION"), firstOf(p, "COBBLE_FRAMEWORK_VERSION")));
                }
                // An explicit COMPAT_VERSION is honoured even without VERSION; the test above
                // keeps the derived value from being written beside it.
                if (hasValue(p, "COMPAT_VERSION"))
                    line(writeSetting(l1("DYLIB_COMPATIBILITY_VERSION"), firstOf(p, "COMPAT_VERSION")));
                const char *const targets[][2] = { { "MACOSX_DEPLOYMENT_TARGET", "COBBLE_MACOSX_DEPLOYMENT_TARGET" },
                                                   { "IPHONEOS_DEPLOYMENT_TARGET", "COBBLE_IOS_DEPLOYMENT_TARGET" },
                                                   { "APPLETVOS_DEPLOYMENT_TARGET", "COBBLE_TVOS_DEPLOYMENT_TARGET" },
                                                   { "WATCHOS_DEPLOYMENT_TARGET", "COBBLE_WATCHOS_DEPLOYMENT_TARGET" },
                                                   { "CODE_SIGN_IDENTITY", "COBBLE_XCODE_CODE_SIGN_IDENTITY" } };
                // Pairs of setting and project variable; a variable without a value gives no line,
                // which leaves Xcode's own default in force.
                for (const auto &row : targets) {
                    if (hasValue(p, row[1]))
                        line(writeSetting(l1(row[0]), firstOf(p, row[1])));
                }
                // The make variables recorded so far, from the environment.
                const ProStringList recorded = p->values(ProVarName("COBBLE_PBX_VARS"));
                for (const ProString &name : recorded) {
                    const ZvString n = name.toString();
                    // The environment is read while generating, so the value is frozen into the
                    // project. A variable that is not set still gets a line with an empty value,
                    // with TB as the one exception.
                    ZvString value = ZvString::fromLocal8Bit(zvgetenv(n.toLatin1().constData()));
                    if (value.isEmpty() && n == ZvLatin1String("TB"))
                        value = l1("/usr/bin/");
                    line(writeSetting(n, value));
                }
                if (hasValue(p, "PRECOMPILED_HEADER")) {
                    line(writeSetting(l1("GCC_PRECOMPILE_PREFIX_HEADER"), "YES"));
                    line(writeSetting(l1("GCC_PREFIX_HEADER"), firstOf(p, "PRECOMPILED_HEADER")));
                }
                line(writeSetting(l1("HEADER_SEARCH_PATHS"), recordMakeVariablesOf("INCLUDEPATH"), WriteAsList, 5));
                line(writeSetting(l1("LIBRARY_SEARCH_PATHS"), recordMakeVariablesOf("COBBLE_PBX_LIBPATHS"), WriteAsList,
                                  5));
                // Without framework paths the setting is a plain empty string in place of a list.
                if (hasValue(p, "COBBLE_FRAMEWORKPATH"))
                    line(writeSetting(l1("FRAMEWORK_SEARCH_PATHS"), recordMakeVariablesOf("COBBLE_FRAMEWORKPATH"),
                                      WriteAsList, 5));
                else
                    line(writeSetting(l1("FRAMEWORK_SEARCH_PATHS"), recordMakeVariablesOf("COBBLE_FRAMEWORKPATH")));
                // A named table: unnamed arrays in the loop's list would end
                // with that list's expression, before the loop reads them.
                static const char *const flagRows[][2] = { { "OTHER_CFLAGS", "COBBLE_CFLAGS" },
                                                           { "OTHER_CPLUSPLUSFLAGS", "COBBLE_CXXFLAGS" } };
                for (const auto &row : flagRows) {
                    // A copy, so the -D options added here do not pile up in the project's
                    // variable from one configuration to the next.
                    ProStringList flags = p->values(ProVarName(row[1]));
                    for (const ProString &d : p->values(ProVarName("PRL_EXPORT_DEFINES")))
                        flags.append(ProString(l1("-D") + d.toString()));
                    // Each define becomes an option, FOO=1 turning into -DFOO=1. The references in
                    // the whole list are recorded afterwards in one go.
                    for (const ProString &d : p->values(ProVarName("DEFINES")))
                        flags.append(ProString(l1("-D") + d.toString()));
                    line(writeSetting(l1(row[0]), recordMakeVariables(flags), WriteAsList, 5));
                }
                // A static library is archived and not linked, so it has no linker flags.
                if (!config("staticlib")) {
                    // Sub-libraries first, then the general flags, then the libraries, private
                    // ones after public ones. The order is kept in the output and matters to
                    // linkers that resolve symbols from left to right.
                    ProStringList flags = recordMakeVariablesOf("SUBLIBS");
                    flags.append(recordMakeVariablesOf("COBBLE_LFLAGS"));
                    for (const char *v : { "LIBS", "LIBS_PRIVATE", "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE" })
                        flags.append(recordMakeVariables(fixedLibFlags(ProVarName(v))));
                    line(writeSetting(l1("OTHER_LDFLAGS"), flags, WriteAsList, 6));
                }
                // An explicit architecture list replaces the one Vela was built for; the result is
                // a single string such as "arm64 x86_64".
                const ProStringList archs = hasValue(p, "COBBLE_XCODE_ARCHS") ? p->values(ProVarName("COBBLE_XCODE_ARCHS"))
                                                                              : p->values(ProVarName("VELA_ARCH"));
                if (!archs.isEmpty())
                    line(writeSetting(l1("ARCHS"), archs.join(ZvChar(u' '))));
                if (hasValue(p, "OBJECTS_DIR"))
                    line(writeSetting(l1("OBJROOT"), firstOf(p, "OBJECTS_DIR")));
            } else if (app) {
                line(writeSetting(l1("PRODUCT_NAME"), recordMakeVariables(origTarget)));
            } else {
                line(writeSetting(l1("LIBRARY_STYLE"), config("plugin")      ? "DYNAMIC"
                                                       : config("staticlib") ? "STATIC"
                                                                             : "DYNAMIC"));
                line(writeSetting(l1("PRODUCT_NAME"), libName));
            }
            t << tab3 << "};\n";
            t << tab3 << writeSetting(l1("name"), configuration) << ";\n";
            t << tab2 << "};\n";
        }
    }
    // Runs after both configurations, when each list variable holds its two keys. The key texts
    // are the ones writeTargets and writeProjectObject refer to.
    for (const char *kind : { "PROJECT", "TARGET" }) {
        t << tab2 << bareOrQuoted(objectKey(l1("COBBLE_PBX_BUILDCONFIG_LIST_") + l1(kind))) << " = {\n";
        t << tab3 << writeSetting(l1("isa"), "XCConfigurationList", WriteUnquoted) << ";\n";
        t << tab3
          << writeSetting(l1("buildConfigurations"), p->values(ProVarName(l1("COBBLE_PBX_BUILDCONFIGS_") + l1(kind))),
                          WriteAsList, 4)
          << ";\n";
        t << tab3 << writeSetting(l1("defaultConfigurationIsVisible"), "0", WriteUnquoted) << ";\n";
        // Names the configuration that xcodebuild takes when none is given on its command line.
        t << tab3 << writeSetting(l1("defaultConfigurationName"), defaultName) << ";\n";
        t << tab2 << "};\n";
    }
}

// Ties the parts together: its keys for the main group, the products and the configuration list
// repeat the texts used where those objects were written. It has to come after writeTargets, which
// fills the target list and the target attributes.
void ProjectBuilderMakefileGenerator::writeProjectObject(ZvTextStream &t)
{
    CobbleProject *p = project();
    t << tab2 << bareOrQuoted(objectKey(l1("COBBLE_PBX_ROOT"))) << " = {\n";
    t << tab3 << writeSetting(l1("hasScannedForEncodings"), "1", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("compatibilityVersion"), "Xcode 3.2") << ";\n";
    t << tab3 << writeSetting(l1("isa"), "PBXProject", WriteUnquoted) << ";\n";
    t << tab3 << writeSetting(l1("mainGroup"), objectKey(l1("COBBLE_PBX_ROOT_GROUP"))) << ";\n";
    t << tab3 << writeSetting(l1("productRefGroup"), objectKey(l1("Products"))) << ";\n";
    t << tab3 << writeSetting(l1("buildConfigurationList"), objectKey(l1("COBBLE_PBX_BUILDCONFIG_LIST_PROJECT"))) << ";\n";
    // An empty list written without WriteAsList gives an empty quoted string.
    t << tab3 << writeSetting(l1("projectDirPath"), ProStringList()) << ";\n";
    t << tab3 << writeSetting(l1("projectRoot"), "") << ";\n";
    const ProStringList targets = p->values(ProVarName("COBBLE_PBX_TARGETS"));
    t << tab3 << writeSetting(l1("targets"), targets, WriteAsList, 4) << ";\n";
    t << tab3 << "attributes = {\n";
    t << "\t\t\t\tTargetAttributes = {\n";
    for (const ProString &target : targets) {
        const ZvString prefix = l1("COBBLE_PBX_TARGET_ATTRIBUTES_") + target.toString();
        const ProStringList names = p->values(ProVarName(prefix));
        // Targets without attributes get no entry; here that leaves the test target, whose
        // TestTargetID names the application target.
        if (names.isEmpty())
            continue;
        t << "\t\t\t\t\t" << bareOrQuoted(target.toString()) << " = {\n";
        for (const ProString &a : names) {
            // Looks the value up under prefix, underscore and attribute name, the layout
            // writeTargets stores it in.
            t << "\t\t\t\t\t\t"
              << writeSetting(a.toString(), p->firstValue(ProVarName(prefix + l1("_") + a.toString())))
              << ";\n";
        }
        t << "\t\t\t\t\t};\n";
    }
    t << "\t\t\t\t};\n";
    t << tab3 << "};\n";
    t << tab2 << "};\n";
}

