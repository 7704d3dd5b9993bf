// The common Windows generator: quoting, library flags, the variable
// post-processing and the standard makefile sections.
#include "generators/win32/win32makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"
#include "generators/makefilenames.h"

#include "io/zvfileinfo.h"
#include "serialization/zvtextstream.h"

#include <cstdio>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// A variable line's head: the name padded to the width, then "= ".
ZvString lineHead(const char *name, int width = 14)
{
    // DESTDIR_TARGET has 14 letters, so the lines around it are written with a width of 15 to keep
    // a blank before the equals sign.
    return latin1(name).leftJustified(width) + latin1("= ");
}

// What makes cmd.exe read a name as more than one word or as more than a
// name: a blank or tab, or one of & | < > ^ ( ) % outside the references to
// make variables the generator writes.
bool holdsCommandBreak(const ZvString &path)
{
    const ZvChar *units = path.unicode();
    for (int i = 0, n = path.length(); i < n; ++i) {
        if (units[i] == ZvChar(u'$')) {
            // A make reference is stepped over whole, or its parentheses would force quotes. The
            // 10 characters of $(DESTDIR) add 9 to i and the loop adds the last one. A dollar sign
            // that opens no reference is passed alone, and the text after it is still checked.
            const int reference = zvMakeReferenceLength(path, i);
            if (reference)
                i += reference - 1;
            continue;
        }
        switch (units[i].unicode()) {
        case u' ': case u'\t': case u'&': case u'|': case u'<': case u'>': case u'^': case u'(': case u')': case u'%':
            return true;
        default:
            break;
        }
    }
    return false;
}

// What make reads as a word break or a comment (tab, blank or "#"), or as
// the start of the rule's command (";").
bool holdsDependencyBreak(const ZvString &path)
{
    // Unlike the command check, this one does not step over make references, and it ignores
    // characters that matter to cmd.exe alone, such as & or parentheses.
    const ZvChar *units = path.unicode();
    for (int i = 0, n = path.length(); i < n; ++i) {
        const char16_t u = units[i].unicode();
        if (u == u' ' || u == u'\t' || u == u'#' || u == u';')
            return true;
    }
    return false;
}

// Adds the outer quotes and nothing else; a quote inside the path is not escaped, so callers that
// may meet one go through withoutRefusedQuotes() first, as commandWord() does.
ZvString quoted(const ZvString &path)
{
    return latin1("\"") + path + '"';
}

} // namespace

Win32MakefileGenerator::~Win32MakefileGenerator() = default;

bool Win32MakefileGenerator::needsCommandQuotes(const ZvString &path) const
{
    return holdsCommandBreak(path);
}

ZvString Win32MakefileGenerator::assignmentValue(const ZvString &value) const
{
    return zvSingleLineValue(value);
}

ZvString Win32MakefileGenerator::assignedFilePathsContinued(const ProVarName &variable) const
{
    // Each name alone: the continued lines between them are the makefile's.
    ProStringList names;
    for (const ProString &path : project()->values(variable)) {
        // The path is quoted first and then made fit for an assignment. Names that end up empty
        // are left out, so they add no blank entry to the continued list.
        const ZvString name = assignmentValue(escapeFilePath(path.toString()));
        if (!name.isEmpty())
            names.append(ProString(name));
    }
    return joinContinued(names);
}

ZvString Win32MakefileGenerator::withoutRefusedQuotes(const ZvString &path) const
{
    // cmd.exe has no way to carry a double quote inside a quoted name: one
    // would close the quotes and let the rest of the name run.
    if (!path.contains(ZvChar(u'"')))
        return path;
    // The path is reported as it came, and the caller then gets it without the quotes: a"b goes on
    // as ab.
    zvRefuseMakeValue(path, "a double quote");
    return ZvString(path).remove(ZvChar(u'"'));
}

ZvString Win32MakefileGenerator::commandWord(const ZvString &path) const
{
    // Quotes are taken out before the escaping, so the ones in the result are those that
    // escapeFilePath() adds. The qualified call keeps to this class's quoting even where a derived
    // class overrides it.
    return Win32MakefileGenerator::escapeFilePath(withoutRefusedQuotes(path));
}

ZvString Win32MakefileGenerator::escapeFilePath(const ZvString &path) const
{
    // An empty path stays empty: a pair of quotes would be passed to the command as an empty
    // argument.
    if (path.isEmpty())
        return path;
    const ZvString line = zvSingleLineValue(path);
    // The check runs on the single-line form, which is also what gets written, so the decision
    // fits the final text.
    const ZvString result = needsCommandQuotes(line) ? quoted(line) : line;
    if (Option::debugLevel >= 2)
        debugMessage(2, "EscapeFilePath: %s -> %s", path.toLatin1().constData(), result.toLatin1().constData());
    return result;
}

// Quotes a name for a target or dependency list, where make and not cmd.exe splits the words. A
// name like a#b gets quotes here but not from escapeFilePath(); for a&b it is the other way round,
// and a b is quoted by both.
ZvString Win32MakefileGenerator::escapeDependencyPath(const ZvString &path) const
{
    if (path.isEmpty())
        return path;
    const ZvString line = zvSingleLineValue(path);
    const ZvString result = holdsDependencyBreak(line) ? quoted(line) : line;
    if (Option::debugLevel >= 2)
        debugMessage(2, "EscapeDependencyPath: %s -> %s", path.toLatin1().constData(),
                     result.toLatin1().constData());
    return result;
}

// Writes text as a C string literal, with a backslash before backslashes and quotes. The text C:\a
// "b" becomes "C:\\a \"b\"".
ZvString Win32MakefileGenerator::quoteCString(const ZvString &text)
{
    ZvString result;
    // Counts the two outer quotes; the string grows further when characters need a backslash.
    result.reserve(text.length() + 2);
    result += ZvChar(u'"');
    for (int i = 0; i < text.length(); ++i) {
        const ZvChar c = text.at(i);
        if (c == ZvChar(u'\\') || c == ZvChar(u'"'))
            result += ZvChar(u'\\');
        result += c;
    }
    result += ZvChar(u'"');
    return result;
}

MakefileGenerator::LibFlagKind Win32MakefileGenerator::classifyLibFlag(const ProString &flag,
                                                                        ProString *argument) const
{
    // The base class decides first, and the Windows spellings are tried on what it takes for a
    // plain file. So /LIBPATH:C:\x and /LC:\x give the path C:\x, and /lfoo gives the name foo.
    const LibFlagKind kind = MakefileGenerator::classifyLibFlag(flag, argument);
    if (kind != PlainFile)
        return kind;
    // "/LIBPATH:" also begins with "/L": it goes first.
    if (flag.startsWith("/LIBPATH:")) {
        *argument = flag.mid(9);
        return LibraryPath;
    }
    if (flag.startsWith("/L")) {
        *argument = flag.mid(2);
        return LibraryPath;
    }
    if (flag.startsWith("/l")) {
        *argument = flag.mid(2);
        return LibraryName;
    }
    return PlainFile;
}

// Turns a flag into the linker's spelling: -lfoo becomes foo.lib, and -LC:/libs becomes
// /LIBPATH:C:\libs where the target separator is a backslash. Anything else is treated as a file
// path.
ProString Win32MakefileGenerator::fixLibFlag(const ProString &flag)
{
    const unsigned char fix = Option::FixPathCanonicalize | Option::FixPathToTargetSeparators;
    if (flag.startsWith("-l"))
        return ProString(escapeFilePath(flag.mid(2).toString() + latin1(".lib")));
    // The quotes go around the path alone, after the colon, as in /LIBPATH:"C:\my libs".
    if (flag.startsWith("-L"))
        return ProString(latin1("/LIBPATH:") + escapeFilePath(Option::fixPathString(flag.mid(2).toString(), fix)));
    return ProString(escapeFilePath(Option::fixPathString(flag.toString(), fix)));
}

void Win32MakefileGenerator::writeToolVariables(ZvTextStream &t)
{
    CobbleProject *p = project();
    MakefileGenerator::writeToolVariables(t);
    // This tool and the next fall back to a default command when the project sets none. The others
    // below have no default, and their line is written with an empty value.
    const ZvString comreg = p->isEmpty(ProVarName("COBBLE_COMREG")) ? latin1("comreg")
                                                                     : joinedValue(ProVarName("COBBLE_COMREG"));
    const ZvString idl = p->isEmpty(ProVarName("COBBLE_IDL")) ? latin1("midl") : joinedValue(ProVarName("COBBLE_IDL"));
    t << lineHead("COMREG") << assignmentValue(comreg) << Vela::endl;
    t << lineHead("IDL") << assignmentValue(idl) << Vela::endl;
    t << lineHead("ZIP") << assignmentValue(joinedValue(ProVarName("COBBLE_ZIP"))) << Vela::endl;
    // DEF_FILE and RES_FILE hold file names and are quoted as such. The tool variables around them
    // hold commands, which may have arguments, so they are joined without path quoting.
    t << lineHead("DEF_FILE") << assignmentValue(joinEscapedFilePaths(ProVarName("DEF_FILE"))) << Vela::endl;
    t << lineHead("RES_FILE") << assignmentValue(joinEscapedFilePaths(ProVarName("RES_FILE"))) << Vela::endl;
    t << lineHead("SED") << assignmentValue(joinedValue(ProVarName("COBBLE_STREAM_EDITOR"))) << Vela::endl;
    t << lineHead("MOVE") << assignmentValue(joinedValue(ProVarName("COBBLE_MOVE"))) << Vela::endl;
}

// Prepares the project variables that the writers read later. The steps build on each other: the
// original target is saved before it gets a prefix, and the version extension is set before
// fixTargetExtension() uses it.
void Win32MakefileGenerator::normalizeVariables()
{
    CobbleProject *p = project();
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    // The test is on the ending, so vcaux stops here as well as aux. For these templates none of
    // the variables below are set up, COBBLE_ORIG_TARGET included.
    if (templ.endsWith("aux"))
        return;

    // Saved before fixTargetExtension() changes TARGET. The COBBLE_TARGET line and the name of the
    // dist archive use this plain name.
    p->values(ProVarName("COBBLE_ORIG_TARGET")) = p->values(ProVarName("TARGET"));
    p->values(ProVarName("PRL_TARGET")) = p->values(ProVarName("COBBLE_ORIG_TARGET"));

    // Without a project name the target's name is used. A name that was given also becomes the
    // name of the output file, but just for templates that begin with vc.
    if (p->isEmpty(ProVarName("COBBLE_PROJECT_NAME")))
        p->values(ProVarName("COBBLE_PROJECT_NAME")) = p->values(ProVarName("COBBLE_ORIG_TARGET"));
    else if (templ.startsWith("vc"))
        p->values(ProVarName("MAKEFILE")) = p->values(ProVarName("COBBLE_PROJECT_NAME"));

    // The _POST directories are put behind the others, so they are searched after them. The joined
    // list then goes behind the project's own INCLUDEPATH for the same reason.
    p->values(ProVarName("COBBLE_INCDIR")).append(ProStringList(p->values(ProVarName("COBBLE_INCDIR_POST"))));
    p->values(ProVarName("COBBLE_LIBDIR")).append(ProStringList(p->values(ProVarName("COBBLE_LIBDIR_POST"))));
    if (!p->isEmpty(ProVarName("COBBLE_INCDIR")))
        p->values(ProVarName("INCLUDEPATH")).append(ProStringList(p->values(ProVarName("COBBLE_INCDIR"))));
    // The scanner finds the resource script's headers where the resource
    // compiler looks for them.
    if (p->isConfigActive(ProString("depend_includepath")))
        p->values(ProVarName("DEPENDPATH")).append(ProStringList(p->values(ProVarName("RC_INCLUDEPATH"))));

    if (!p->isEmpty(ProVarName("VERSION"))) {
        // For 5.1.2 the major part is 5 and the minor part 1; the rest is not used. A version of 5
        // sets no minor part. Both are appended, so a value that the project set itself stays
        // first and is the one firstValue() returns.
        const ZvStringList parts = p->firstValue(ProVarName("VERSION")).toString().split(ZvChar(u'.'));
        p->values(ProVarName("VER_MAJ")).append(ProString(parts.at(0)));
        if (parts.size() >= 2)
            p->values(ProVarName("VER_MIN")).append(ProString(parts.at(1)));
    }

    // The major version becomes part of a DLL's name unless the project opts out or has set its
    // own extension. With VERSION 5.1, the target foo ends up as foo5 plus the DLL extension. This
    // must come before the call below, which builds the names from it.
    if (!p->isConfigActive(ProString("skip_target_version_ext")) && p->isEmpty(ProVarName("TARGET_VERSION_EXT"))
        && !p->isEmpty(ProVarName("VER_MAJ")))
        p->values(ProVarName("TARGET_VERSION_EXT")).append(p->firstValue(ProVarName("VER_MAJ")));

    fixTargetExtension();
    writeResourceScript();

    // The library directories are placed in front of LIBS as -L words. resolveLibraries() walks
    // the words in order, so they have to come before the names that are to be found in them.
    ProStringList libs;
    const ProStringList libDirs = p->values(ProVarName("COBBLE_LIBDIR"));
    for (const ProString &dir : libDirs) {
        ZvString text = dir.toString();
        if (text.isEmpty())
            continue;
        if (text.endsWith(ZvChar(u'\\')))
            text.chop(1);
        libs.append(ProString(latin1("-L") + text));
    }
    ProStringList &libsVariable = p->values(ProVarName("LIBS"));
    libs.append(ProStringList(libsVariable));
    libsVariable = libs;

    const ProStringList templates = p->values(ProVarName("TEMPLATE"));
    auto appendValues = [p](const char *to, const char *from) {
        // The values are copied before the receiving variable is looked up, because that lookup
        // may add a variable and move the others.
        const ProStringList values = p->values(ProVarName(from));
        p->values(ProVarName(to)).append(values);
    };
    // Adds the flags that depend on what is built. Programs take the _APP set and DLLs the _SHLIB
    // or _PLUGIN set; a static library gets nothing extra.
    if (templates.contains("app")) {
        appendValues("COBBLE_CFLAGS", "COBBLE_CFLAGS_APP");
        appendValues("COBBLE_CXXFLAGS", "COBBLE_CXXFLAGS_APP");
        appendValues("COBBLE_LFLAGS", "COBBLE_LFLAGS_APP");
    } else if (templates.contains("lib") && p->isConfigActive(ProString("dll"))) {
        const bool plugin = p->isConfigActive(ProString("plugin"));
        // A plugin is a DLL too and shares its compiler flags, unless plugin_no_share_shlib_cflags
        // is active.
        if (!plugin || !p->isConfigActive(ProString("plugin_no_share_shlib_cflags"))) {
            appendValues("COBBLE_CFLAGS", "COBBLE_CFLAGS_SHLIB");
            appendValues("COBBLE_CXXFLAGS", "COBBLE_CXXFLAGS_SHLIB");
        }
        // The plugin's compiler flags come after the shared ones, while its linker flags take the
        // place of the DLL's and are not added to them.
        if (plugin) {
            appendValues("COBBLE_CFLAGS", "COBBLE_CFLAGS_PLUGIN");
            appendValues("COBBLE_CXXFLAGS", "COBBLE_CXXFLAGS_PLUGIN");
            appendValues("COBBLE_LFLAGS", "COBBLE_LFLAGS_PLUGIN");
        } else {
            appendValues("COBBLE_LFLAGS", "COBBLE_LFLAGS_SHLIB");
        }
    }
}

void Win32MakefileGenerator::writeIncludePath(ZvTextStream &t)
{
    t << "INCPATH       = ";
    const ProStringList paths = project()->values(ProVarName("INCLUDEPATH"));
    for (const ProString &path : paths) {
        ZvString text = path.toString();
        // In a quoted argument, a backslash right before the closing quote is read as escaping
        // that quote, which would pull the following text into the path. One closing backslash is
        // therefore cut before the name is quoted.
        if (text.endsWith(ZvChar(u'\\')))
            text.chop(1);
        // With the blank after it: a backslash before a blank continues no
        // line.
        if (!text.isEmpty())
            t << "-I" << assignmentValue(escapeFilePath(text) + latin1(" "));
    }
    t << Vela::endl;
}

// Writes the variables of the one tool that makes the target: the librarian for a static library,
// the linker otherwise.
void Win32MakefileGenerator::writeLinkerSection(ZvTextStream &t)
{
    CobbleProject *p = project();
    // A static library is not linked, so LINKER, LFLAGS and LIBS are left out of its makefile.
    if (p->isConfigActive(ProString("staticlib")) && p->firstValue(ProVarName("TEMPLATE")) == "lib") {
        t << lineHead("LIBAPP") << assignmentValue(joinedValue(ProVarName("COBBLE_LIB"))) << Vela::endl;
        t << lineHead("LIBFLAGS") << assignmentValue(joinedValue(ProVarName("COBBLE_LIBFLAGS"))) << Vela::endl;
        return;
    }
    t << lineHead("LINKER") << assignmentValue(joinedValue(ProVarName("COBBLE_LINK"))) << Vela::endl;
    t << lineHead("LFLAGS") << assignmentValue(joinedValue(ProVarName("COBBLE_LFLAGS"))) << Vela::endl;
    // The four variables keep the order in which resolveLibraries() walks them, so the linker sees
    // the libraries in the order of the search. An empty variable leaves no more than an extra
    // blank.
    t << lineHead("LIBS")
      << assignmentValue(fixedLibFlags(ProVarName("LIBS")).join(ZvChar(u' ')) + latin1(" ")
                           + fixedLibFlags(ProVarName("LIBS_PRIVATE")).join(ZvChar(u' ')) + latin1(" ")
                           + fixedLibFlags(ProVarName("COBBLE_LIBS")).join(ZvChar(u' ')) + latin1(" ")
                           + fixedLibFlags(ProVarName("COBBLE_LIBS_PRIVATE")).join(ZvChar(u' ')))
      << Vela::endl;
}

void Win32MakefileGenerator::writeObjectList(ZvTextStream &t)
{
    // Object names get the dependency quoting, which follows make's rules for splitting words and
    // not those of cmd.exe.
    t << "OBJECTS       = " << joinContinued(escapeDependencyPathList(project()->values(ProVarName("OBJECTS"))))
      << Vela::endl;
}

// Writes the makefile from top to bottom: variables, then rules. DEST_TARGET is filled on the way,
// before the lines and rules that use it, so moving a section up can leave it with an unset value.
void Win32MakefileGenerator::writeStandardSections(ZvTextStream &t)
{
    CobbleProject *p = project();
    const unsigned char targetFix = Option::FixPathCanonicalize | Option::FixPathToTargetSeparators;
    writeExportedVariables(t);

    t << "####### Compiler, tools and options\n\n";
    t << lineHead("CC") << assignmentValue(joinedValue(ProVarName("COBBLE_CC"))) << Vela::endl;
    t << lineHead("CXX") << assignmentValue(joinedValue(ProVarName("COBBLE_CXX"))) << Vela::endl;
    // The blank passed with the first list parts its last define from the first one of DEFINES.
    t << lineHead("DEFINES")
      << assignmentValue(joinVariable(ProVarName("PRL_EXPORT_DEFINES"), latin1("-D"), latin1(" -D"), latin1(" "))
                           + joinVariable(ProVarName("DEFINES"), latin1("-D"), latin1(" -D"), ZvString()))
      << Vela::endl;
    // The reference to DEFINES is added after the value has been processed, and make expands it,
    // so the C and C++ compilers get the same defines.
    t << lineHead("CFLAGS") << assignmentValue(joinedValue(ProVarName("COBBLE_CFLAGS"))) << " $(DEFINES)\n";
    t << lineHead("CXXFLAGS") << assignmentValue(joinedValue(ProVarName("COBBLE_CXXFLAGS"))) << " $(DEFINES)\n";
    writeIncludePath(t);
    writeLinkerSection(t);
    writeToolVariables(t);
    t << Vela::endl;

    t << "####### Output directory\n\n";
    if (!p->isEmpty(ProVarName("OBJECTS_DIR"))) {
        ZvString dir = joinedValue(ProVarName("OBJECTS_DIR"));
        // A backslash at the end of the line would make the next line part of the value.
        if (dir.endsWith(ZvChar(u'\\')))
            dir.chop(1);
        t << lineHead("OBJECTS_DIR") << assignmentValue(escapeFilePath(dir)) << Vela::endl;
    } else {
        t << "OBJECTS_DIR   = . \n";
    }
    t << Vela::endl;

    t << "####### Files\n\n";
    t << lineHead("SOURCES") << assignedFilePathsContinued(ProVarName("SOURCES")) << " "
      << assignedFilePathsContinued(ProVarName("GENERATED_SOURCES")) << Vela::endl;

    const ZvString destDirValue = joinedValue(ProVarName("DESTDIR"));
    ZvString destDir = Option::fixPathString(destDirValue, targetFix);
    // A value that already ends with the separator gets no second one.
    if (!destDir.isEmpty() && !destDir.endsWith(Option::dirSeparator)
        && (destDirValue.endsWith(ZvChar(u'/')) || destDirValue.endsWith(Option::dirSeparator)))
        destDir += Option::dirSeparator;
    // The full file name is put together here, since fixTargetExtension() keeps name and extension
    // apart: foo and 5.dll give foo5.dll.
    const ZvString target = p->firstValue(ProVarName("TARGET")).toString()
                            + p->firstValue(ProVarName("TARGET_EXT")).toString();
    {
        ProStringList &destTarget = p->values(ProVarName("DEST_TARGET"));
        destTarget.prepend(ProString(destDir + target));
    }

    writeObjectList(t);
    writeExtraCompilerVariables(t);
    writeExtraVariables(t);

    t << lineHead("DIST") << assignedFilePathsContinued(ProVarName("DISTFILES")) << " "
      << assignedFilePathsContinued(ProVarName("HEADERS")) << " " << assignedFilePathsContinued(ProVarName("SOURCES"))
      << Vela::endl;
    // This is the name as the project wrote it, without prefix or extension; the TARGET line below
    // has the file name.
    t << lineHead("COBBLE_TARGET") << assignmentValue(joinEscapedFilePaths(ProVarName("COBBLE_ORIG_TARGET")))
      << Vela::endl;
    // The blank and the comment after the value keep its closing separator
    // from continuing the line.
    t << lineHead("DESTDIR", 15) << assignmentValue(escapeOutputPath(destDir) + latin1(" "))
      << "#avoid trailing-slash linebreak\n";
    t << lineHead("TARGET", 15) << assignmentValue(escapeOutputPath(target)) << Vela::endl;
    t << lineHead("DESTDIR_TARGET", 15) << assignmentValue(joinEscapedOutputPaths(ProVarName("DEST_TARGET")))
      << Vela::endl;
    t << Vela::endl;

    writeImplicitRules(t);
    t << "####### Build rules\n\n";
    writeBuildRules(t);

    if (p->firstValue(ProVarName("TEMPLATE")) != "aux") {
        // Copies a DLL to its further directories as part of the build. Nothing may be written
        // between writeBuildRules() and these lines, and the blank line after them ends the
        // recipe. writeCleanRules() tests the same conditions to remove the copies again.
        if (p->isConfigActive(ProString("shared")) && !p->isEmpty(ProVarName("DLLDESTDIR"))) {
            // These lines continue the recipe of the last build rule.
            const ProStringList dirs = p->values(ProVarName("DLLDESTDIR"));
            // The leading minus lets make go on when one copy fails, so a missing directory does
            // not fail the build.
            for (const ProString &dir : dirs)
                t << "\t-$(COPY_FILE) $(DESTDIR_TARGET) "
                  << escapeFilePath(Option::fixPathString(dir.toString(), targetFix)) << Vela::endl;
        }
        t << Vela::endl;
        writeResourceRules(t);
    }

    writeRegenerationRule(t, false);

    // Collects the files for the archive that are not covered by $(SOURCES) and $(DIST), which the
    // command names by reference.
    ZvStringList distFiles;
    distFiles += commandLineProjectFiles();
    if (!p->isEmpty(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES")))
        distFiles += p->values(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES")).toStringList();
    if (!p->isEmpty(ProVarName("TRANSLATIONS")))
        distFiles.append(joinedValue(ProVarName("TRANSLATIONS")));
    if (!Option::hExtensions.isEmpty()) {
        const ProStringList forms = p->values(ProVarName("FORMS"));
        for (const ProString &form : forms) {
            // The extension is added to the full form name and replaces nothing: with .h, a form
            // main.ui gives main.ui.h. The header is listed if it exists now, as the archiver
            // would otherwise be given a missing file.
            const ZvString header = fixifyPath(form.toString() + Option::hExtensions.first());
            if (fileExists(header))
                distFiles.append(header);
        }
    }
    // The whole recipe is one command line, so the pieces below end with blanks and the newlines
    // come after the last of them.
    t << "dist:\n\t"
      << "$(ZIP) " << escapeFilePath(joinedValue(ProVarName("COBBLE_ORIG_TARGET")) + latin1(".zip"))
      << " $(SOURCES) $(DIST) "
      << escapeFilePathStrings(distFiles).join(ZvChar(u' ')) << " " << joinEscapedFilePaths(ProVarName("TRANSLATIONS"))
      << " ";
    if (!p->isEmpty(ProVarName("COBBLE_EXTRA_COMPILERS"))) {
        const ProStringList compilers = p->values(ProVarName("COBBLE_EXTRA_COMPILERS"));
        for (const ProString &compiler : compilers) {
            // The .input value holds names of variables, not files. If a compiler's input is
            // HEADERS, the files listed in HEADERS go into the archive, which takes a second
            // lookup.
            const ProStringList inputs = p->values(ProVarName(compiler.toString() + latin1(".input")));
            for (const ProString &input : inputs)
                t << joinEscapedFilePaths(ProVarName(input.toString())) << " ";
        }
    }
    t << "\n\n";

    writeCleanRules(t);
    writeExtraTargets(t);
    writeExtraCompilerTargets(t);
    t << Vela::endl << Vela::endl;
}

// Appends delete commands to a rule whose line is still open. The commands start with a newline
// and a tab and leave their own line open, so the caller has to end the recipe. An empty list
// writes nothing.
void Win32MakefileGenerator::writeDeleteCommands(ZvTextStream &t, const ProStringList &files,
                                                 const ZvString &command)
{
    const unsigned char fix = Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToTargetSeparators;
    // One command for one file, with no need to watch the line length.
    if (project()->isConfigActive(ProString("no_delete_multiple_files"))) {
        for (const ProString &file : files)
            t << "\n\t" << command << " " << escapeOutputPath(Option::fixPathString(file.toString(), fix));
        return;
    }
    // Command lines of the Windows shell hold at most 2047 characters.
    const int limit = 2047;
    ZvString batch;
    for (const ProString &file : files) {
        const ZvString piece = ZvChar(u' ') + escapeOutputPath(Option::fixPathString(file.toString(), fix));
        // The name counts with its longer form, as written or with environment variables filled
        // in, because the shell's limit applies to the expanded line.
        const int expanded = Option::fixPathString(piece, Option::FixEnvVars).length();
        // A first file that alone passes the limit still gets its own line:
        // a command with no file would delete nothing.
        if (!batch.isEmpty() && command.length() + batch.length() + std::max(piece.length(), expanded) > limit) {
            t << "\n\t" << command << batch;
            batch.clear();
        }
        batch += piece;
    }
    // Writes the last batch, which the loop leaves pending. With no files there is none, and no
    // bare command is written.
    if (!batch.isEmpty())
        t << "\n\t" << command << batch;
}

// Writes clean and distclean. The first removes objects and other build products; the second
// depends on it and goes on to the target, the DLL's copies, directories and the makefile itself.
void Win32MakefileGenerator::writeCleanRules(ZvTextStream &t)
{
    CobbleProject *p = project();
    // The minus lets make carry on when a file is already gone, so cleaning twice is no error.
    const ZvString del = latin1("-$(DEL_FILE)");
    // No newline follows the dependencies: the delete commands begin with their own.
    t << "clean: compiler_clean " << joinEscapedDependencyPaths(ProVarName("CLEAN_DEPS"));
    for (const char *variable : { "OBJECTS", "COBBLE_CLEAN", "CLEAN_FILES" })
        writeDeleteCommands(t, p->values(ProVarName(variable)), del);
    t << "\n\n";
    t << "distclean: clean " << joinEscapedDependencyPaths(ProVarName("DISTCLEAN_DEPS"));
    writeDeleteCommands(t, p->values(ProVarName("COBBLE_DISTCLEAN")), del);
    // The DLL's copies that the build rule made, and the directories that
    // clean emptied.
    if (p->firstValue(ProVarName("TEMPLATE")) != "aux" && p->isConfigActive(ProString("shared"))) {
        // TARGET and TARGET_EXT are joined as in writeStandardSections(), so that the names match
        // the file that was copied there.
        const ZvString fileName = p->firstValue(ProVarName("TARGET")).toString()
                                  + p->firstValue(ProVarName("TARGET_EXT")).toString();
        ProStringList copies;
        for (const ProString &dir : p->values(ProVarName("DLLDESTDIR"))) {
            ZvString copy = Option::fixPathString(dir.toString(),
                                                  Option::FixPathCanonicalize | Option::FixPathToTargetSeparators);
            // The copy rule may name a bare directory, but a delete needs the full file name. The
            // directory out therefore gets a separator first and gives out\foo5.dll where that is
            // a backslash.
            if (!copy.endsWith(Option::dirSeparator))
                copy += Option::dirSeparator;
            copies.append(ProString(copy + fileName));
        }
        writeDeleteCommands(t, copies, del);
    }
    for (const ZvString &dir : distcleanDirectories())
        t << "\n\t-$(DEL_DIR) " << escapeFilePath(dir);
    // Ends with a newline, unlike the commands before it, which is why the next one starts with a
    // tab alone.
    t << "\n\t-$(DEL_FILE) $(DESTDIR_TARGET)\n";
    // The makefile goes last, after the other files of the recipe. If the output has no file name,
    // there is nothing to delete and the line is left out.
    const ZvString output = fixifyPath(Option::output.fileName());
    if (!output.isEmpty())
        t << "\t-$(DEL_FILE) " << escapeFilePath(output) << Vela::endl;
    t << Vela::endl;
}
