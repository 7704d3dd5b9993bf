// The MinGW dialect: its preparation of the project, its sections of the
// makefile and its library flags.
#include "generators/win32/mingwmakefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "serialization/zvtextstream.h"
#include "tools/zvhash.h"

#include <algorithm>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// A value with one closing backslash taken off.
ZvString withoutTrailingBackslash(const ZvString &text)
{
    // At most one backslash goes: `sdk\include\` gives `sdk\include`, and a value ending in two
    // keeps one. An empty value passes through unchanged.
    ZvString result = text;
    if (result.endsWith(ZvChar(u'\\')))
        result.chop(1);
    return result;
}

// The Windows shell runs the commands exactly when the target's directory
// separator is a backslash; with "/" (a cross build) a POSIX shell does.
bool targetsWindowsShell()
{
    return Option::dirSeparator == ZvString(ZvChar(u'\\'));
}

// Both separators are tested, whichever one the target uses, because a flag can reach this point
// before its path has been converted.
bool holdsSeparator(const ProString &flag)
{
    return flag.toString().contains(ZvChar(u'/')) || flag.toString().contains(ZvChar(u'\\'));
}

} // namespace

MingwMakefileGenerator::~MingwMakefileGenerator() = default;

// Prepares the project's variables in two phases around MakefileGenerator::init(). Resource,
// import library, definition file and linker flags go in before it; the object name check, the
// precompiled header commands and the import library's distclean entry follow it. Template
// "subdirs" leaves early, since it links nothing itself, and gets just the base preparation and a
// default makefile name.
void MingwMakefileGenerator::init()
{
    CobbleProject *p = project();
    auto values = [p](const char *name) -> ProStringList & { return p->values(ProVarName(name)); };
    auto first = [p](const char *name) { return p->firstValue(ProVarName(name)).toString(); };
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    if (templ == "app") {
        values("COBBLE_APP_FLAG").append(ProString("1"));
    } else if (templ == "lib") {
        values("COBBLE_LIB_FLAG").append(ProString("1"));
    } else if (templ == "subdirs") {
        MakefileGenerator::init();
        if (p->isEmpty(ProVarName("MAKEFILE")))
            values("MAKEFILE").append(ProString("Makefile"));
        return;
    }

    // A resource script that cobble writes goes with the makefile on
    // distclean; one the project gives stays.
    const bool givenResourceScript = !p->isEmpty(ProVarName("RC_FILE"));
    // The flag above has to be taken before this call, which can fill in RC_FILE; read afterwards,
    // a generated script would look like a given one.
    normalizeVariables();
    if (!givenResourceScript && !p->isEmpty(ProVarName("RC_FILE"))) {
        const ZvString script = fixifyPath(p->firstValue(ProVarName("RC_FILE")).toString());
        values("COBBLE_DISTCLEAN").append(ProString(script));
    }
    {
        // The compiled resource is an object file, so it takes part in the link simply by standing
        // in LIBS. With no resource the list is empty and nothing is added.
        const ProStringList resources = values("RES_FILE");
        values("LIBS").append(resources);
    }

    const bool dll = p->isConfigActive(ProString("dll"));
    if (dll) {
        ZvString destPrefix;
        const ZvString destDir = first("DESTDIR");
        if (!destDir.isEmpty()) {
            destPrefix = Option::fixPathString(destDir, Option::FixPathToTargetSeparators);
            // A directory given with its separator gets no second one.
            if (!destPrefix.endsWith(Option::dirSeparator))
                destPrefix += Option::dirSeparator;
        }
        // Prepending makes this library the first value, which the end of init() reads back to
        // register the file for distclean. With DESTDIR "bin", LIB_TARGET "libfoo.a" and a
        // backslash separator the entry is `bin\libfoo.a`; without DESTDIR it is the bare
        // "libfoo.a".
        values("MINGW_IMPORT_LIB").prepend(ProString(destPrefix + first("LIB_TARGET")));
        const ZvString importLibs = joinEscapedFilePaths(ProVarName("MINGW_IMPORT_LIB"));
        // The compiler driver splits a -Wl option at its commas and hands the pieces to the
        // linker, so ld receives --out-implib followed by the file name.
        values("COBBLE_LFLAGS").append(ProString(latin1("-Wl,--out-implib,") + importLibs));
    }

    if (!p->isEmpty(ProVarName("DEF_FILE"))) {
        const ZvString defFile = fixifyPath(first("DEF_FILE"));
        // GNU ld accepts a .def file as an ordinary input, so the name is passed through the
        // driver with no option in front of it.
        values("COBBLE_LFLAGS").append(ProString(latin1("-Wl,") + escapeFilePath(defFile)));
        // The exports are the link's input: a changed file links again.
        if (!p->isConfigActive(ProString("staticlib")))
            values("POST_TARGETDEPS").append(ProString(defFile));
    }

    if (p->isConfigActive(ProString("staticlib")) && templ == "lib")
        values("COBBLE_LFLAGS").append(ProString("-static"));

    MakefileGenerator::init();
    warnOfSharedObjectNames();

    const ZvString header = first("PRECOMPILED_HEADER");
    if (!header.isEmpty() && p->isConfigActive(ProString("precompile_header"))) {
        // PRECOMPILED_DIR has to bring its own closing separator, as nothing is put between it and
        // the name. "tmp/" with the header "src/stable.h" gives "tmp/stable.h", and the directory
        // below becomes "tmp/stable.h.gch".
        ZvString headerPath = joinedValue(ProVarName("PRECOMPILED_DIR")) + ZvFileInfo(header).fileName();
        // For an included "stable.h" GCC also looks for "stable.h.gch"; when that is a directory,
        // it tries the files inside and takes one that fits the language and options. This is how
        // one -include path serves both C and C++. A non-empty value also switches on the rules,
        // dependencies and directory removal in the other methods.
        m_gchDirectory = headerPath + latin1(".gch");
        values("COBBLE_CLEAN").append(ProString(m_gchDirectory + Option::dirSeparator + latin1("c")));
        values("COBBLE_CLEAN").append(ProString(m_gchDirectory + Option::dirSeparator + latin1("c++")));
        const ZvString h = escapeFilePath(headerPath);
        // Replaces the whole command, so whatever the variable held before is lost. With the
        // output flag "-o " and the header path "tmp/stable.h", COBBLE_RUN_CC becomes "$(CC) -c
        // -include tmp/stable.h $(CFLAGS) $(INCPATH) -o $obj $src". No blank is added after the
        // output flag; GCC reads "-ofile" and "-o file" alike.
        auto setCommand = [&](const char *name, const char *head, const char *flags, const char *files) {
            const ZvString outputFlag = joinedValue(ProVarName("COBBLE_CC_O_FLAG"));
            values(name) = ProStringList(ProString(latin1(head) + h + latin1(flags) + outputFlag + latin1(files)));
        };
        // "$@" and "$<" in the _IMP commands are make's own target and first prerequisite. "$obj"
        // and "$src" are placeholders that must be filled in before make sees them, as make would
        // read "$obj" as the variable "o" followed by "bj".
        setCommand("COBBLE_RUN_CC", "$(CC) -c -include ", " $(CFLAGS) $(INCPATH) ", "$obj $src");
        setCommand("COBBLE_RUN_CC_IMP", "$(CC)  -c -include ", " $(CFLAGS) $(INCPATH) ", "$@ $<");
        setCommand("COBBLE_RUN_CXX", "$(CXX) -c -include ", " $(CXXFLAGS) $(INCPATH) ", "$obj $src");
        setCommand("COBBLE_RUN_CXX_IMP", "$(CXX) -c -include ", " $(CXXFLAGS) $(INCPATH) ", "$@ $<");
    }

    if (dll) {
        const ProString importLib = p->firstValue(ProVarName("MINGW_IMPORT_LIB"));
        values("COBBLE_DISTCLEAN").append(importLib);
    }
}

// Returns false just for a template it doesn't know, and by then the header is already in the
// stream. A requirements stub counts as a finished makefile and ends the work early.
bool MingwMakefileGenerator::writeMakefile(ZvTextStream &t)
{
    writeMakefileHeader(t);
    if (writeRequirementsStub(t))
        return true;
    CobbleProject *p = project();
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    if (templ == "app" || templ == "lib" || templ == "aux") {
        // The pkg-config file is attempted for a library with create_pc and in no other case. A
        // failure is recorded in m_writeFailed and not returned, so the makefile itself is still
        // written.
        if (p->isConfigActive(ProString("create_pc")) && templ == "lib" && !writePkgConfigFile())
            m_writeFailed = true;
        writePrecompiledHeaderRules(t);
        return MakefileGenerator::writeMakefile(t);
    }
    if (templ == "subdirs") {
        writeSubdirsMakefile(t);
        return true;
    }
    return false;
}

// Writes the standard sections first, even when no precompiled header is in use, so this call
// can't be skipped for projects without one. The header rules follow, one for each language.
void MingwMakefileGenerator::writePrecompiledHeaderRules(ZvTextStream &t)
{
    writeStandardSections(t);
    if (m_gchDirectory.isEmpty())
        return;
    const ZvString header = project()->firstValue(ProVarName("PRECOMPILED_HEADER")).toString();
    // The language is both the file name inside the .gch directory and the choice of compiler.
    // These names must match the ones init() puts in COBBLE_CLEAN and dependenciesOf() adds, or
    // objects would wait for files that no rule makes.
    const struct
    {
        const char *language;
        const char *compile;
    } rules[] = {
        { "c", "\n\t$(CC) -x c-header -c $(CFLAGS) $(INCPATH) -o " },
        { "c++", "\n\t$(CXX) -x c++-header -c $(CXXFLAGS) $(INCPATH) -o " },
    };
    for (const auto &rule : rules) {
        const ZvString target = m_gchDirectory + Option::dirSeparator + latin1(rule.language);
        // Each compile text opens with its own newline and tab, so creating the directory is a
        // separate recipe line that must succeed before the compiler runs. The -x option fixes the
        // language, which lets the same header be compiled once as C and once as C++.
        t << escapeDependencyPath(target) << ": " << escapeDependencyPath(header) << " "
          << finalizeDependencyPaths(dependenciesOf(header)).join(latin1(" \\\n\t\t")) << "\n\t"
          << mkdirCommand(m_gchDirectory, true) << rule.compile << escapeFilePath(target) << " "
          << escapeFilePath(header) << Vela::endl << Vela::endl;
    }
}

// Adds the precompiled header to the dependencies of C and C++ sources, so that it is built before
// they are compiled and a change to it rebuilds them. The additions start once init() has set
// m_gchDirectory.
ZvStringList &MingwMakefileGenerator::dependenciesOf(const ZvString &file)
{
    ZvStringList &list = MakefileGenerator::dependenciesOf(file);
    if (m_gchDirectory.isEmpty())
        return list;
    auto addHeader = [&](const ZvStringList &extensions, const char *language) {
        for (const ZvString &extension : extensions) {
            if (file.endsWith(extension)) {
                const ZvString gch = m_gchDirectory + Option::dirSeparator + latin1(language);
                // The list is the base's own, returned by reference, so a second call for the same
                // file can meet the entry added by the first; the test keeps it from being listed
                // twice.
                if (!list.contains(gch))
                    list.append(gch);
                return;
            }
        }
    };
    addHeader(Option::cExtensions, "c");
    addHeader(Option::cppExtensions, "c++");
    return list;
}

// GNU make runs the commands: a lone "$" is written "$$" for it. For the
// Windows shell a ";", where it ends a command, is quoted as a blank is; a
// POSIX shell gets the quoting of the Unix makefiles, as double quotes stop
// neither "`" nor "$(".
ZvString MingwMakefileGenerator::escapeFilePath(const ZvString &path) const
{
    // The shell's quoting comes first and make's doubling last, the reverse of how they are
    // undone: make turns `obj$$1.o` back into `obj$1.o` before the shell sees the word.
    if (targetsWindowsShell())
        return zvWithMakeDollarsDoubled(commandWord(path));
    // An empty name stays empty, so it puts no quoted empty word into a command.
    if (path.isEmpty())
        return path;
    const ZvString escaped = zvShRecipeWord(path);
    if (Option::debugLevel >= 2)
        debugMessage(2, "EscapeFilePath: %s -> %s", path.toLatin1().constData(), escaped.toLatin1().constData());
    return escaped;
}

ZvString MingwMakefileGenerator::escapeOutputPath(const ZvString &path) const
{
    if (targetsWindowsShell() || Option::dirSeparator != ZvString(ZvChar(u'/')))
        return escapeFilePath(path);
    // The operand form is made before the quoting, so that the added "./" becomes part of the
    // escaped word.
    return escapeFilePath(zvAsFileOperand(path));
}

// GNU make reads the assignments, whichever shell runs the commands: a "#"
// is its comment there and a closing backslash continues the line, as in
// the Unix makefiles.
ZvString MingwMakefileGenerator::assignmentValue(const ZvString &value) const
{
    // The call names MakefileGenerator and so passes over the direct base class; delegating to
    // Win32MakefileGenerator instead could bring in rules meant for other Windows make tools.
    return MakefileGenerator::assignmentValue(value);
}

bool MingwMakefileGenerator::needsCommandQuotes(const ZvString &path) const
{
    return path.contains(ZvChar(u';')) || Win32MakefileGenerator::needsCommandQuotes(path);
}

// Make compares target and prerequisite names as text, so `obj\main.o` and "obj/main.o" would be
// two files to it; with forward slashes both spellings meet. The conversion must come before the
// base's escaping, because any backslash that the escaping adds would otherwise be turned into a
// slash too.
ZvString MingwMakefileGenerator::escapeDependencyPath(const ZvString &path) const
{
    ZvString result = path;
    result.replace(ZvChar(u'\\'), ZvChar(u'/'));
    return MakefileGenerator::escapeDependencyPath(result);
}

// A substitution reference that make evaluates when the command runs: a word of INSTALL_ROOT
// starting with "@msyshack@" loses that prefix, and other words stay as they are.
// "@msyshack@/c/pkg" gives "/c/pkg", while "/c/pkg" is unchanged.
ZvString MingwMakefileGenerator::installRootPrefix() const
{
    return latin1("$(INSTALL_ROOT:@msyshack@%=%)");
}

MakefileGenerator::LibFlagKind MingwMakefileGenerator::classifyLibFlag(const ProString &flag,
                                                                        ProString *argument) const
{
    return MakefileGenerator::classifyLibFlag(flag, argument);
}

// Brings a library entry into the form the GNU linker takes. "-l" names are escaped without path
// conversion, "-L" directories are converted as paths, a bare "libz" becomes "-lz", and the rest
// is treated as a file path. The "-l" and "-L" tests come first, so what follows them isn't
// examined for the "lib" prefix.
ProString MingwMakefileGenerator::fixLibFlag(const ProString &flag)
{
    const unsigned char fix = Option::FixPathCanonicalize | Option::FixPathToTargetSeparators;
    if (flag.startsWith("-l"))
        return ProString(latin1("-l") + escapeFilePath(flag.mid(2).toString()));
    if (flag.startsWith("-L"))
        return ProString(latin1("-L") + escapeFilePath(Option::fixPathString(flag.mid(2).toString(), fix)));
    // Only a bare name is a library name: "lib/libz.a" is a path.
    if (flag.startsWith("lib") && !holdsSeparator(flag))
        return ProString(latin1("-l") + escapeFilePath(flag.mid(3).toString()));
    return ProString(escapeFilePath(Option::fixPathString(flag.toString(), fix)));
}

bool MingwMakefileGenerator::readPrlFile(ZvString &library, const ZvString &fileName,
                                         const ZvString &pathWithoutExtension, int fileNameOffset)
{
    // libfoo.a is also found through foo.prl.
    if (fileName.startsWith(latin1("lib"))) {
        // The offset tells where the file name starts within the path, so just its "lib" is cut:
        // "out/libfoo" with offset 4 becomes "out/foo". The shortened name is tried first and wins
        // if both files exist; the unchanged name is the fallback.
        ZvString withoutPrefix = pathWithoutExtension;
        withoutPrefix.remove(fileNameOffset, 3);
        if (Win32MakefileGenerator::readPrlFile(library, fileName, withoutPrefix, fileNameOffset))
            return true;
    }
    return Win32MakefileGenerator::readPrlFile(library, fileName, pathWithoutExtension, fileNameOffset);
}

// The closing backslash is removed before quoting because a name with a blank would otherwise end
// in a backslash and a double quote, which Windows programs read as a literal quote, running the
// option into the next one.
void MingwMakefileGenerator::writeIncludePath(ZvTextStream &t)
{
    t << "INCPATH       = ";
    const ProStringList paths = project()->values(ProVarName("INCLUDEPATH"));
    // Each name with the blank after it: a backslash before a blank
    // continues no line.
    for (const ProString &path : paths)
        t << "-I" << assignmentValue(escapeFilePath(withoutTrailingBackslash(path.toString())) + latin1(" "));
    t << Vela::endl;
}

// Defines the variables that writeBuildRules() uses in its commands. A static library is made by
// the archiver and gets LIB alone; everything else gets LINKER, LFLAGS and LIBS. The test for a
// static library must stay the same in both methods, or a command would expand an undefined
// variable.
void MingwMakefileGenerator::writeLinkerSection(ZvTextStream &t)
{
    CobbleProject *p = project();
    if (p->isConfigActive(ProString("staticlib")) && p->firstValue(ProVarName("TEMPLATE")) == "lib") {
        t << "LIB        =        " << assignmentValue(joinedValue(ProVarName("COBBLE_LIB"))) << Vela::endl;
        return;
    }
    t << "LINKER      =        " << assignmentValue(joinedValue(ProVarName("COBBLE_LINK"))) << Vela::endl;
    t << "LFLAGS        =        " << assignmentValue(joinedValue(ProVarName("COBBLE_LFLAGS"))) << Vela::endl;
    // The order matters to GNU ld, which searches static archives from left to right: a library
    // has to stand before those it needs. The project's own libraries therefore precede the
    // COBBLE_ lists.
    t << "LIBS        =        "
      << assignmentValue(fixedLibFlags(ProVarName("LIBS")).join(ZvChar(u' ')) + latin1(" ")
                           + fixedLibFlags(ProVarName("LIBS_PRIVATE")).join(ZvChar(u' ')) + latin1(" ")
                           + fixedLibFlags(ProVarName("COBBLE_LIBS")).join(ZvChar(u' ')) + latin1(" ")
                           + fixedLibFlags(ProVarName("COBBLE_LIBS_PRIVATE")).join(ZvChar(u' ')))
      << Vela::endl;
}

// The limit is inclusive: with a maximum of 50, 49 objects stay on the command line and 50 go to a
// script. Without a maximum no script is used. writeObjectList() and writeBuildRules() both ask,
// so OBJECTS and the maximum must not change between them.
bool MingwMakefileGenerator::usesObjectScript() const
{
    const ProString max = project()->firstValue(ProVarName("COBBLE_LINK_OBJECT_MAX"));
    return !max.isEmpty() && project()->values(ProVarName("OBJECTS")).size() >= max.toInt();
}

// Decides how the link command names the objects and keeps the text in m_linkObjectsText for
// writeBuildRules(), so it has to run before that method.
void MingwMakefileGenerator::writeObjectList(ZvTextStream &t)
{
    CobbleProject *p = project();
    if (!usesObjectScript()) {
        // $(OBJECTS) holds the names as prerequisites, for make; a name
        // that the shell would read otherwise goes to the link as a word
        // of the shell's.
        const ProStringList &objects = p->values(ProVarName("OBJECTS"));
        // One name that escaping changes, such as "my file.o", is enough to have all objects
        // written out as shell words; if none changes, the short $(OBJECTS) serves for both make
        // and the shell.
        const bool asWords = std::any_of(objects.begin(), objects.end(), [this](const ProString &object) {
            return escapeFilePath(object.toString()) != object.toString();
        });
        m_linkObjectsText = asWords ? joinContinued(escapeFilePathList(objects)) : latin1("$(OBJECTS)");
    } else {
        // Target, build and makefile names keep several makefiles in one directory from
        // overwriting each other's script. For example, "objects" with target "app", build "Debug"
        // and makefile "Makefile.Debug" gives "objects.app.Debug.Makefile.Debug".
        ZvString script = joinedValue(ProVarName("COBBLE_LINK_OBJECT_SCRIPT")) + latin1(".")
                          + joinedValue(ProVarName("TARGET"));
        const ZvString build = joinedValue(ProVarName("BUILD_NAME"));
        if (!build.isEmpty())
            script += ZvChar(u'.') + build;
        const ZvString makefile = joinedValue(ProVarName("MAKEFILE"));
        if (!makefile.isEmpty())
            script += ZvChar(u'.') + makefile;
        // The script is written now, while the makefile is generated, and not by a make rule; a
        // changed object list reaches the link when the makefile is generated again.
        writeObjectScript(script, p->values(ProVarName("OBJECTS")));
        // Written with the makefile, removed with it.
        ProStringList &distclean = p->values(ProVarName("COBBLE_DISTCLEAN"));
        if (!distclean.contains(script))
            distclean.append(ProString(script));
        // For a static library the text is the whole archive command, as in "ar -rc
        // $(DESTDIR_TARGET) @script", whereas a link gets just "@script". GNU tools replace
        // "@file" by the arguments read from that file, which avoids the limit on command length.
        if (p->isConfigActive(ProString("staticlib")) && p->firstValue(ProVarName("TEMPLATE")) == "lib") {
            ZvString archiver = joinedValue(ProVarName("COBBLE_LIB"));
            if (archiver.isEmpty())
                archiver = latin1("ar -rc");
            // The makefile's variable holds the archive quoted.
            m_linkObjectsText = archiver + latin1(" $(DESTDIR_TARGET) @")
                                + escapeFilePath(script);
        } else {
            m_linkObjectsText = ZvChar(u'@') + escapeFilePath(script);
        }
    }
    Win32MakefileGenerator::writeObjectList(t);
}

void MingwMakefileGenerator::writeBuildRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    t << "first: all\n";
    t << "all: " << escapeDependencyPath(fixifyPath(Option::output.fileName())) << " "
      << joinEscapedDependencyPaths(ProVarName("ALL_DEPS")) << " " << joinEscapedDependencyPaths(ProVarName("DEST_TARGET"))
      << "\n\n";
    // These are all ordinary prerequisites, so a change to one of them links again. The definition
    // file that init() adds to POST_TARGETDEPS takes effect here.
    t << joinEscapedDependencyPaths(ProVarName("DEST_TARGET")) << ": "
      << joinEscapedDependencyPaths(ProVarName("PRE_TARGETDEPS")) << " $(OBJECTS) "
      << joinEscapedDependencyPaths(ProVarName("POST_TARGETDEPS"));
    // An "aux" project has nothing to link: its rule ends after the prerequisites, which are still
    // brought up to date.
    if (p->firstValue(ProVarName("TEMPLATE")) == "aux") {
        t << "\n\n";
        return;
    }
    if (!p->isEmpty(ProVarName("COBBLE_PRE_LINK")))
        t << "\n\t" << joinedValue(ProVarName("COBBLE_PRE_LINK"));
    if (p->isConfigActive(ProString("staticlib")) && p->firstValue(ProVarName("TEMPLATE")) == "lib") {
        // The old archive is deleted because "ar -r" adds and replaces members but leaves others
        // in place, so an object dropped from the project would stay in the library. The leading
        // "-" makes make carry on when there is nothing to delete, as in a first build.
        t << "\n\t-$(DEL_FILE) $(DESTDIR_TARGET) 2>" << joinedValue(ProVarName("COBBLE_SHELL_NULL_DEVICE"));
        // With a script the archiver and target are part of the objects text.
        t << (usesObjectScript() ? "\n\t" : "\n\t$(LIB) $(DESTDIR_TARGET) ") << m_linkObjectsText << " ";
    } else {
        // $(LIBS) follows the objects because the linker takes from a static archive just what
        // earlier inputs have left undefined.
        t << "\n\t$(LINKER) $(LFLAGS) " << joinedValue(ProVarName("COBBLE_LINK_O_FLAG")) << "$(DESTDIR_TARGET) "
          << m_linkObjectsText << "  $(LIBS)";
    }
    if (!p->isEmpty(ProVarName("COBBLE_POST_LINK")))
        t << "\n\t" << joinedValue(ProVarName("COBBLE_POST_LINK"));
    t << Vela::endl;
}

// Writes the rule that compiles the resource script into the object that init() put in LIBS.
// Without a script there is no rule.
void MingwMakefileGenerator::writeResourceRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    const ZvString script = fixifyPath(p->firstValue(ProVarName("RC_FILE")).toString());
    if (script.isEmpty())
        return;
    // The project names its include directories from its own directory;
    // windres runs in the output directory.
    ProStringList includeDirs(ProString(Option::fixPathString(fileInfoCached(zvHostFileName(script)).path(),
                                                              Option::FixPathToTargetSeparators)));
    for (const ProString &dir : p->values(ProVarName("RC_INCLUDEPATH"))) {
        const ZvString text = dir.toString();
        // Relative entries are rewritten to hold from the output directory; absolute ones are
        // kept, and empty ones are kept here but skipped in the loop below.
        includeDirs.append(text.isEmpty() || !ZvDir::isRelativePath(text) ? dir : ProString(fixifyPath(text)));
    }
    ZvString includes;
    for (const ProString &dir : includeDirs) {
        const ZvString entry = dir.toString();
        if (entry.isEmpty())
            continue;
        includes += latin1(" --include-dir=");
        // Relative directories are spelled with a leading "./": "res" becomes
        // "--include-dir=./res" and "../res" becomes "./../res", the same directory as before. A
        // plain "." needs no prefix.
        if (entry != latin1(".") && ZvDir::isRelativePath(entry))
            includes += latin1("./");
        includes += escapeFilePath(entry);
    }
    // RC_DEFINES replaces the compiler's defines and doesn't add to them: "A" and "B" give " -DA
    // -DB", and $(DEFINES) is passed when the variable yields nothing.
    ZvString defines = joinVariable(ProVarName("RC_DEFINES"), latin1(" -D"), latin1(" -D"), ZvString());
    if (defines.isEmpty())
        defines = latin1(" $(DEFINES)");
    // The script is registered as a C source before its dependencies are asked for, since its
    // #include lines follow C's syntax. Files it includes then become prerequisites, and a change
    // to one rebuilds the resource.
    addSourceFile(script, SEEK_DEPS, TYPE_C);
    ZvStringList prerequisites;
    prerequisites.append(script);
    prerequisites += scannedDependencies(script);
    prerequisites += generatedScriptInputs();
    t << escapeDependencyPath(joinedValue(ProVarName("RES_FILE"))) << ": "
      << escapeDependencyPathStrings(prerequisites).join(ZvChar(u' ')) << "\n\t" << joinedValue(ProVarName("COBBLE_RC"))
      << " -i " << escapeFilePath(script) << " -o " << joinEscapedFilePaths(ProVarName("RES_FILE")) << includes
      << defines << "\n\n";
}

// Names the directory itself for removal; the two files that the rules create in it are listed
// separately, in COBBLE_CLEAN.
ZvStringList MingwMakefileGenerator::distcleanDirectories() const
{
    ZvStringList dirs;
    if (!m_gchDirectory.isEmpty())
        dirs.append(m_gchDirectory);
    return dirs;
}

// Called from init() after the base preparation. It reports a clash but changes nothing and
// doesn't stop the makefile from being written.
void MingwMakefileGenerator::warnOfSharedObjectNames()
{
    // The objects of all sources share one directory: two sources of one
    // base name would write one object and fail the link without a word.
    ZvHash<ZvString, ZvString> firstByObject;
    // One table serves both variables, so a generated source is also checked against the project's
    // own sources.
    for (const char *variable : { "SOURCES", "GENERATED_SOURCES" }) {
        for (const ProString &source : project()->values(ProVarName(variable))) {
            const ZvString name = source.toString();
            const bool compiled = std::any_of(Option::cppExtensions.begin(), Option::cppExtensions.end(),
                                              [&name](const ZvString &e) { return name.endsWith(e); })
                                  || std::any_of(Option::cExtensions.begin(), Option::cExtensions.end(),
                                                 [&name](const ZvString &e) { return name.endsWith(e); });
            // A file with neither a C nor a C++ extension is passed over, so sharing a base name
            // with a compiled source brings no warning.
            if (!compiled)
                continue;
            // Named with either separator by now.
            const ZvString object =
                    ZvFileInfo(ZvString(name).replace(ZvChar(u'\\'), ZvChar(u'/'))).completeBaseName();
            // "src/util.cpp" and "net/util.c" both reduce to "util" and clash, while
            // "util.tab.cpp" keeps "util.tab" and does not. The first source stays in the table,
            // so a third one of the same name is again reported against the first.
            const auto known = firstByObject.constFind(object);
            if (known == firstByObject.constEnd())
                firstByObject.insert(object, name);
            else
                warnMessage(Option::WarnLogic, "%s conflicts with %s", known.value().toLatin1().constData(),
                            name.toLatin1().constData());
        }
    }
}
