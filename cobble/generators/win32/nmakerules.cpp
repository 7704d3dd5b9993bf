// The NMake dialect's implicit rules (batch inference rules, or suffix
// rules when base names clash) and its build rules (inline response files,
// manifest embedding by tool version).
#include "generators/win32/nmakemakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/compilecommandline.h"
#include "generators/localfilename.h"

#include "io/zvdiriterator.h"
#include "io/zvfileinfo.h"
#include "serialization/zvtextstream.h"
#include "tools/zvhash.h"
#include "tools/zvset.h"

#include <algorithm>
#include <cmath>
#include <climits>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Takes the word that ends in "$@" (the output option and its name) out of
// a command, with the blank after it.
void withoutOutputOption(ZvString &command)
{
    // Each pass deletes at least the two characters of "$@", so the loop ends. Scanning back to a
    // blank or tab takes the option letters too: "cl -c -Fo$@ @<<" becomes "cl -c @<<".
    for (int at = command.indexOf(latin1("$@")); at != -1; at = command.indexOf(latin1("$@"))) {
        int start = at;
        while (start > 0 && command.at(start - 1) != ZvChar(u' ') && command.at(start - 1) != ZvChar(u'\t'))
            --start;
        int end = at + 2;
        if (end < command.size() && command.at(end) == ZvChar(u' '))
            ++end;
        command.remove(start, end - start);
    }
}

// Directories of the sources, "." always among them.
ZvSet<ZvString> sourceDirectories(CobbleProject *p)
{
    ZvSet<ZvString> dirs;
    dirs.insert(latin1("."));
    for (const char *variable : { "UI_SOURCES_DIR", "UI_DIR" }) {
        ZvString dir = p->firstValue(ProVarName(variable)).toString();
        // Without the trailing backslash, "ui\" and "ui" become one entry of the set and give one
        // rule, not two.
        if (dir.endsWith(ZvChar(u'\\')))
            dir.chop(1);
        if (!dir.isEmpty())
            dirs.insert(dir);
    }
    for (const char *variable : { "SOURCES", "GENERATED_SOURCES" }) {
        const ProStringList sources = p->values(ProVarName(variable));
        for (const ProString &source : sources) {
            const ZvString text = source.toString();
            // A path with a backslash is cut at its last backslash, otherwise at its last slash:
            // "src\net\a.cpp" gives "src\net". A bare file name gives an empty directory, which
            // the "." entry already covers.
            const ZvString separator = text.contains(ZvChar(u'\\')) ? latin1("\\") : latin1("/");
            const ZvString dir = text.section(separator, 0, -2);
            if (!dir.isEmpty())
                dirs.insert(dir);
        }
    }
    return dirs;
}

} // namespace

ZvStringList NmakeMakefileGenerator::sourceFileNameFilters()
{
    ZvStringList filters;
    for (const ZvString &extension : Option::cExtensions)
        filters.append(ZvChar(u'*') + extension);
    for (const ZvString &extension : Option::cppExtensions)
        filters.append(ZvChar(u'*') + extension);
    return filters;
}

void NmakeMakefileGenerator::writeImplicitRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    t << "####### Implicit rules\n\n";
    t << ".SUFFIXES:";
    for (const ZvString &extension : Option::cExtensions)
        t << " " << extension;
    for (const ZvString &extension : Option::cppExtensions)
        t << " " << extension;
    t << Vela::endl << Vela::endl;

    bool batch = !p->isConfigActive(ProString("no_batch"));
    ZvSet<ZvString> dirs;
    if (batch) {
        // The rules below use these spellings unchanged, while the scan works on converted copies.
        // NMake matches the directory in a rule against names as the makefile writes them.
        dirs = sourceDirectories(p);
        // One compiler run per directory compiles files of one base name
        // into the same object: a clash needs one rule per file.
        ZvStringList scanned;
        for (const ZvString &dir : dirs)
            scanned.append(dir);
        // The names are the makefile's, relative to the output directory.
        scanned = fixifyPaths(scanned, PathFixAbsolute | PathFixFromOutput);
        // Read through the local form, cleaned: the fixed path carries the
        // target's separators, and one directory reached two ways is
        // scanned once.
        ZvStringList local;
        for (const ZvString &dir : scanned)
            local.append(ZvDir::cleanPath(LocalFileName(dir).localName()));
        // A directory left in twice would make every file in it clash with itself and switch batch
        // mode off for no reason.
        local.removeDuplicates();
        const ZvStringList filters = sourceFileNameFilters();
        ZvHash<ZvString, ZvString> seen;
        bool duplicate = false;
        for (const ZvString &dir : local) {
            // The scan reads what is on disk, not SOURCES, so a file the project does not list can
            // also cause a clash.
            ZvDirIterator it(dir, filters, ZvDir::Files | ZvDir::NoDot | ZvDir::NoDotDot);
            while (it.hasNext()) {
                it.next();
                const ZvFileInfo info = it.fileInfo();
                // Only the last extension is dropped, and C and C++ files share one table:
                // "main.c" and "main.cpp" clash even in one directory, while "a.b.cpp" is known as
                // "a.b". The first file found stays in the table, so a third one is reported
                // against it as well.
                const ZvString base = info.completeBaseName();
                const auto known = seen.constFind(base);
                if (known == seen.constEnd()) {
                    seen.insert(base, info.filePath());
                } else {
                    warnMessage(Option::WarnLogic, "%s conflicts with %s", known.value().toLatin1().constData(),
                                info.filePath().toLatin1().constData());
                    duplicate = true;
                }
            }
        }
        if (duplicate) {
            warnMessage(Option::WarnLogic, "Automatically turning off nmake's inference rules. (CONFIG += no_batch)");
            // The names in dirs are no longer needed from here: the suffix rules below carry no
            // directories.
            batch = false;
        }
    }

    if (batch) {
        // An object named apart from its source ("se;mi.cpp" gives
        // se_mi.obj) matches no inference rule: it keeps the command,
        // written after the first target.
        m_renamedObjectRules = renamedObjectRules();
        // These may be cleared only after renamedObjectRules has run, because it expands the same
        // two variables. In the reverse order its rules would have empty commands. The suffix
        // branch leaves both variables as they are.
        p->values(ProVarName("COBBLE_RUN_CXX")).clear();
        p->values(ProVarName("COBBLE_RUN_CC")).clear();
        ZvString objectsDir = joinedValue(ProVarName("OBJECTS_DIR"));
        if (objectsDir == latin1(".\\"))
            objectsDir.clear();
        // The compiler reads a backslash before a closing quote as a quote
        // of the name, so a quoted directory ends with two; without a
        // directory the output option goes, as it would take the next word.
        ZvString escapedObjectsDirs = joinEscapedFilePaths(ProVarName("OBJECTS_DIR"));
        // For example, "my obj\" in quotes gets a second backslash just before the closing quote.
        // The second test leaves a name alone that already ends with two.
        if (escapedObjectsDirs.endsWith(latin1("\\\"")) && !escapedObjectsDirs.endsWith(latin1("\\\\\"")))
            escapedObjectsDirs.insert(escapedObjectsDirs.size() - 1, ZvChar(u'\\'));
        const struct
        {
            const ZvStringList &extensions;
            const char *command;
        } languages[] = {
            { Option::cppExtensions, "COBBLE_RUN_CXX_IMP_BATCH" },
            { Option::cExtensions, "COBBLE_RUN_CC_IMP_BATCH" },
        };
        // Writes one rule for each pair of directory and extension, so two directories and three
        // extensions in total give six rules.
        for (const ZvString &dir : dirs) {
            if (dir.isEmpty())
                continue;
            for (const auto &language : languages) {
                ZvString command = joinedValue(ProVarName(language.command));
                if (escapedObjectsDirs.isEmpty()) {
                    withoutOutputOption(command);
                } else {
                    // A batch run builds many objects with one command, so a single object name
                    // cannot stand here. The output option gets the directory, and the compiler
                    // names each object after its source.
                    command.replace(latin1("$@"), escapedObjectsDirs);
                }
                // The double colon makes the rule a batch rule, in which "$<" lists all outdated
                // sources of the directory. That list is the body of an inline file which the last
                // "<<" closes, so the configured command has to end by opening one with "<<". For
                // "src" and "obj\" the first line reads like {src}.cpp{obj\}.obj::
                for (const ZvString &extension : language.extensions)
                    t << "{" << escapeDependencyPath(dir) << "}" << extension << "{" << escapeDependencyPath(objectsDir)
                      << "}" << Option::objExtension << "::\n\t" << command << "\n\t$<\n<<\n\n";
            }
        }
    } else {
        const struct
        {
            const ZvStringList &extensions;
            const char *command;
        } languages[] = {
            { Option::cppExtensions, "COBBLE_RUN_CXX_IMP" },
            { Option::cExtensions, "COBBLE_RUN_CC_IMP" },
        };
        // With a single colon, as in ".cpp.obj:", the command runs once for each source. Nothing
        // is stored in m_renamedObjectRules on this path.
        for (const auto &language : languages) {
            for (const ZvString &extension : language.extensions)
                t << extension << Option::objExtension << ":\n\t" << joinedValue(ProVarName(language.command))
                  << Vela::endl << Vela::endl;
        }
    }
}

ZvString NmakeMakefileGenerator::renamedObjectRules()
{
    CobbleProject *p = project();
    ZvString rules;
    // Backslashes become slashes first so that the directory part is recognised on any host.
    // Otherwise "obj\main.obj" and "src\main.cpp" could compare as different and get a needless
    // rule.
    const auto baseName = [](const ZvString &path) {
        return ZvFileInfo(ZvString(path).replace(ZvChar(u'\\'), ZvChar(u'/'))).completeBaseName();
    };
    const struct
    {
        const ZvStringList &extensions;
        const char *command;
    } languages[] = {
        { Option::cppExtensions, "COBBLE_RUN_CXX" },
        { Option::cExtensions, "COBBLE_RUN_CC" },
    };
    for (const char *variable : { "SOURCES", "GENERATED_SOURCES" }) {
        for (const ProString &source : p->values(ProVarName(variable))) {
            const ZvString src = source.toString();
            for (const auto &language : languages) {
                if (!std::any_of(language.extensions.begin(), language.extensions.end(),
                                 [&src](const ZvString &extension) { return src.endsWith(extension); }))
                    continue;
                const ProStringList objects = objectFileNames(ProStringList(source));
                const ZvString obj = objects.isEmpty() ? ZvString() : objects.first().toString();
                // Equal base names are left to the inference rules. The loop breaks instead of
                // continuing because the language has been found, and the other one need not be
                // tried.
                if (obj.isEmpty() || baseName(obj) == baseName(src))
                    break;
                const CompileCommandLine command(joinedValue(ProVarName(language.command)));
                // The names are escaped in two ways: as dependencies on the rule line, which NMake
                // parses, and as file paths in the command, which goes to the shell.
                rules += escapeDependencyPath(obj) + latin1(": ") + escapeDependencyPath(src) + latin1("\n\t")
                         + command.expand(escapeFilePath(src), escapeFilePath(obj)) + latin1("\n\n");
                break;
            }
        }
    }
    return rules;
}

void NmakeMakefileGenerator::writeResponseFileObjects(ZvTextStream &t, const ProStringList &values)
{
    // Inline file lines longer than this are cut by some tool versions.
    const int limit = 1000;
    int lineLength = 0;
    for (const ProString &value : values) {
        const ZvString escaped = escapeFilePath(value.toString());
        // A zero length means the start of a line, where neither a blank nor a break is wanted.
        // Names are never split: after one of 600 characters, one of 500 starts a new line since
        // 1100 exceeds the limit, and a single name over the limit gets a line to itself.
        if (lineLength) {
            if (lineLength + escaped.length() <= limit) {
                t << ' ';
                ++lineLength;
            } else {
                t << '\n';
                lineLength = 0;
            }
        }
        t << escaped;
        lineLength += escaped.length();
    }
    // What the caller writes next must start a line of its own, above all the closing "<<", which
    // NMake recognises only at the start of a line. An empty list still gives this line break.
    t << '\n';
}

void NmakeMakefileGenerator::writeLinkCommand(ZvTextStream &t, const ZvString &extraOptions,
                                              const ZvString &extraInlineText)
{
    // The text starts without a tab and ends without a line break, so a caller can put a condition
    // such as "if not exist" in front of the command.
    t << "$(LINKER) $(LFLAGS)";
    if (!extraOptions.isEmpty())
        t << ' ' << extraOptions;
    t << ' ' << joinedValue(ProVarName("COBBLE_LINK_O_FLAG")) << "$(DESTDIR_TARGET) @<<\n";
    writeResponseFileObjects(t, project()->values(ProVarName("OBJECTS")));
    t << "$(LIBS)\n";
    if (!extraInlineText.isEmpty())
        t << extraInlineText << '\n';
    t << "<<";
}

int NmakeMakefileGenerator::msvcVersionCode() const
{
    bool ok = false;
    const float version = project()->firstValue(ProVarName("MSVC_VER")).toString().toFloat(&ok);
    // Text such as "inf" can parse as a number, hence the second test. The fallback of 800, also
    // used for an empty MSVC_VER, lies below 1200 and so selects the manifest steps for older
    // tools in writeBuildRules.
    if (!ok || !std::isfinite(version))
        return 800;
    // Single precision on purpose: "14.2" gives 1420 here, 1419 when widened.
    const float scaled = version * 100.0f;
    // Converting a float outside the range of int is undefined, so both ends are clamped first.
    // The comparison includes equality because float(INT_MAX) rounds up to 2147483648, which no
    // longer fits.
    if (scaled >= float(INT_MAX))
        return INT_MAX;
    if (scaled <= float(INT_MIN))
        return INT_MIN;
    return int(scaled);
}

void NmakeMakefileGenerator::writeBuildRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    // NMake builds the first target of a makefile when none is named, so this line has to precede
    // every other target written here.
    t << "first: all\n";
    t << "all: " << escapeDependencyPath(fixifyPath(Option::output.fileName())) << " "
      << joinEscapedDependencyPaths(ProVarName("ALL_DEPS")) << " " << joinEscapedDependencyPaths(ProVarName("DEST_TARGET"))
      << "\n\n";
    // writeImplicitRules fills this text, so it has to run before this method. Placed above
    // "first", one of these objects would become the default target.
    t << m_renamedObjectRules;
    t << joinEscapedDependencyPaths(ProVarName("DEST_TARGET")) << ": "
      << joinEscapedDependencyPaths(ProVarName("PRE_TARGETDEPS")) << " $(OBJECTS) "
      << joinEscapedDependencyPaths(ProVarName("POST_TARGETDEPS"));
    if (templ == "aux") {
        t << "\n\n";
        return;
    }
    // Every command opens with its own line break and tab, and the line before it is left
    // unfinished. The final endl closes the last one, so a new step must follow the same pattern.
    if (!p->isEmpty(ProVarName("COBBLE_PRE_LINK")))
        t << "\n\t" << joinedValue(ProVarName("COBBLE_PRE_LINK"));

    if (p->isConfigActive(ProString("staticlib"))) {
        t << "\n\t$(LIBAPP) $(LIBFLAGS) " << joinedValue(ProVarName("COBBLE_LINK_O_FLAG")) << "$(DESTDIR_TARGET) @<<\n\t  ";
        writeResponseFileObjects(t, p->values(ProVarName("OBJECTS")));
        t << "<<";
    } else {
        if (!embedsManifest()) {
            t << "\n\t";
            writeLinkCommand(t, ZvString(), ZvString());
        } else {
            // The target stays unescaped until the suffixes are appended, so that quotes enclose
            // the whole file name.
            const ZvString target = joinedValue(ProVarName("DEST_TARGET"));
            ZvString manifest = p->firstValue(ProVarName("COBBLE_MANIFEST")).toString();
            ZvString extraOptions;
            const int version = msvcVersionCode();
            bool generated = false;
            if (!manifest.isEmpty()) {
                manifest = fixifyPath(manifest);
                if (version >= 1200)
                    extraOptions = latin1("/MANIFEST:embed /MANIFESTINPUT:") + escapeFilePath(manifest);
            } else {
                // From 1200 on, the name stays empty here because the linker creates and embeds
                // the manifest itself, and the branches that use the name apply below 1200. Before
                // that, "app.exe" gets "app.exe.embed.manifest".
                generated = true;
                if (version < 1200) {
                    manifest = target + latin1(".embed.manifest");
                    extraOptions = latin1("/MANIFEST /MANIFESTFILE:") + escapeFilePath(manifest);
                    p->values(ProVarName("COBBLE_CLEAN")).append(ProString(manifest));
                } else {
                    extraOptions = latin1("/MANIFEST:embed");
                }
            }
            // Windows looks for the manifest of a program under resource 1 and that of a library
            // under 2. embedsManifest lets only "app" and "lib" through, so "2" means a library.
            const char *resourceId = templ == "app" ? "1" : "2";
            bool incremental = true;
            for (const ProString &flag : p->values(ProVarName("COBBLE_LFLAGS"))) {
                if (flag.contains("/INCREMENTAL:NO") || flag.contains("-INCREMENTAL:NO"))
                    incremental = false;
            }
            // Three ways follow. Older tools with incremental linking embed a compiled resource,
            // because changing the finished binary with mt.exe would spoil the next incremental
            // link. Older tools without it run mt.exe after the link. From 1200 on, the linker
            // options do the work.
            if (version < 1200 && incremental) {
                // The manifest goes in as a resource; a second link only
                // when the manifest changed.
                ZvString rc = target + latin1("_manifest.rc");
                ZvString res = target + latin1("_manifest.res");
                p->values(ProVarName("COBBLE_CLEAN")).append(ProString(rc));
                p->values(ProVarName("COBBLE_CLEAN")).append(ProString(res));
                rc = escapeFilePath(rc);
                res = escapeFilePath(res);
                // The manifest name goes into the resource script as a quoted C string, so it must
                // still be unescaped here. It is escaped for the shell only afterwards.
                t << "\n\techo " << resourceId << " /* CREATEPROCESS_MANIFEST_RESOURCE_ID */ 24 /* RT_MANIFEST */ "
                  << quoteCString(manifest) << ">" << rc;
                if (generated) {
                    manifest = escapeFilePath(manifest);
                    const ZvString backup = escapeFilePath(target + latin1("_manifest.bak"));
                    p->values(ProVarName("COBBLE_CLEAN")).append(ProString(backup));
                    // The backup serves as a flag: if it still exists after the comparison, the
                    // manifest is unchanged. With the target gone, the old manifest is deleted so
                    // that no backup arises and the second link is sure to run.
                    t << "\n\tif not exist $(DESTDIR_TARGET) if exist " << manifest << " del " << manifest;
                    t << "\n\tif exist " << manifest << " copy /Y " << manifest << " " << backup;
                    t << "\n\t";
                    // The first link already takes in the resource of an earlier build, if there
                    // is one. With an unchanged manifest its result is therefore complete. The
                    // leading line break puts "!IF" at the start of a line, where NMake expects
                    // directives.
                    writeLinkCommand(t, extraOptions, latin1("\n!IF EXIST(") + res + latin1(")\n") + res + latin1("\n!ENDIF"));
                    // fc fails when the files differ, and the backup is then deleted, which
                    // triggers the two steps below. In a first build there is no backup: link,
                    // rc.exe, second link. In a rebuild with the same manifest, only the first
                    // link runs.
                    t << "\n\tif exist " << backup << " fc /b " << manifest << " " << backup << " >NUL || del " << backup;
                    t << "\n\tif not exist " << backup << " rc.exe /fo" << res << " " << rc;
                    t << "\n\tif not exist " << backup << " ";
                    writeLinkCommand(t, extraOptions, res);
                    t << "\n\tif exist " << backup << " del " << backup;
                } else {
                    // A manifest supplied by the project exists before linking, so its resource
                    // can be compiled first and one link is enough.
                    t << "\n\trc.exe /fo" << res << " " << rc;
                    t << "\n\t";
                    writeLinkCommand(t, extraOptions, res);
                }
            } else {
                t << "\n\t";
                writeLinkCommand(t, extraOptions, ZvString());
                if (version < 1200)
                    t << "\n\tmt.exe /nologo /manifest " << escapeFilePath(manifest)
                      << " /outputresource:$(DESTDIR_TARGET);" << resourceId;
            }
        }
    }
    if (!p->isEmpty(ProVarName("COBBLE_POST_LINK")))
        t << "\n\t" << joinedValue(ProVarName("COBBLE_POST_LINK"));
    t << Vela::endl;
}

bool NmakeMakefileGenerator::embedsManifest() const
{
    CobbleProject *p = project();
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    // A static library is never linked, so it has no manifest whatever the other settings say. A
    // plugin loses its manifest only if no_plugin_manifest is set too; "plugin" alone changes
    // nothing.
    if (p->isConfigActive(ProString("staticlib")))
        return false;
    return (templ == "app" && p->isConfigActive(ProString("embed_manifest_exe")))
           || (templ == "lib" && p->isConfigActive(ProString("embed_manifest_dll"))
               && !(p->isConfigActive(ProString("plugin")) && p->isConfigActive(ProString("no_plugin_manifest"))));
}
