// The command line of cobble: the mode, COBBLEFLAGS, the options Option
// handles itself (the globals take the rest), the usage and version texts
// and the search for a project file.
#include "driver/option.h"

#include "driver/cobbledriver.h"

#include "library/cobbleglobals.h"

#include "global/zvenvironment.h"
#include "global/zvlibraryinfo.h"
#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "text/zvlatin1string.h"

#include <cstdio>

// Holds the run settings as static members of Option, so the whole program shares one set, and
// fills them in init(). That method settles a mode from the program's name, parses the words of
// COBBLEFLAGS, then the real arguments, through the same parseCommandLine() and one shared state,
// and commits that state to globals at the end. parseCommandLine() offers arguments to globals
// first and deals itself with those handed back. Option::globals must point to an object before
// init() runs, and a second run in one process needs resetForTesting() first, since lists and
// counters only grow.
int Option::mode = Option::ModeNothing;
ZvFile Option::output;
ZvString Option::outputDir;
int Option::debugLevel = 0;
// The kinds are bits: 2 | 4 gives 6 at the start, so parser warnings (1) stay hidden until
// -Wparser or -Wall. resetForTesting() repeats this value and must change with it.
int Option::warnLevel = Option::WarnLogic | Option::WarnDeprecated;
bool Option::recursive = false;
ZvStringList Option::projectFiles;
ZvString Option::startDirectory;
ZvStringList Option::projectDirs;
ZvStringList Option::properties;
bool Option::doDeps = true;
bool Option::doReflgen = true;
bool Option::doDepHeuristics = true;
bool Option::doPreprocess = false;
bool Option::doPwd = true;
int Option::cacheFileDepth = -1;
char Option::fieldSeparator = 0;
// Empty until readExtensionSettings() copies it from an evaluated project. When asked for local or
// normal separators, fixPathString() treats empty like "/".
ZvString Option::dirSeparator;
ZvString Option::proExtension;
ZvStringList Option::cppExtensions;
ZvStringList Option::hExtensions;
ZvStringList Option::cExtensions;
ZvString Option::objcExtension;
ZvString Option::objcppExtension;
ZvString Option::resExtension;
ZvString Option::pkgconfigExtension;
ZvString Option::libtoolExtension;
ZvString Option::prlExtension;
ZvString Option::uiExtension;
ZvString Option::cppReflgenExtension;
ZvString Option::lexExtension;
ZvString Option::yaccExtension;
ZvString Option::objExtension;
ZvString Option::hReflgenModifier;
ZvString Option::lexModifier;
CobbleGlobals *Option::globals = nullptr;
CobbleParser *Option::parser = nullptr;
CobbleFileStore *Option::fileStore = nullptr;
EvalHandler Option::evalHandler;

namespace {

// The format must hold exactly one %s. The text goes in as an argument, so a percent sign typed by
// the user is printed and not read as a conversion.
void printLatin1(FILE *stream, const char *format, const ZvString &text)
{
    std::fprintf(stream, format, text.toLatin1().constData());
}

bool isWord(const ZvString &arg, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (arg == ZvLatin1String(word))
            return true;
    return false;
}

// Tells the modes in which parseCommandLine() rejects an unknown option. In the property modes
// such an option is passed over and stays in the argument list.
bool generatesFiles(int mode)
{
    return mode == Option::ModeGenerateMakefile || mode == Option::ModeGeneratePrl
           || mode == Option::ModeGenerateProject;
}

// Where the program runs from: argv0 itself, resolved against the current
// directory, or found on PATH; empty when none of them exists.
ZvString locateProgram(const ZvString &argv0)
{
    if (argv0.isEmpty())
        return ZvString();
    // An absolute name is returned as it stands, without a look at the disk.
    if (!ZvDir::isRelativePath(argv0))
        return argv0;
    const ZvDir current(ZvDir::currentPath());
    // A name with a slash is relative to the current directory and is not searched on PATH, as a
    // shell does it.
    if (argv0.contains(ZvChar(u'/')))
        return current.absoluteFilePath(argv0);
    const ZvString path = ZvString::fromLocal8Bit(zvgetenv("PATH").constData());
    for (const ZvString &dir : path.split(ZvChar(u':'))) {
        // An empty PATH entry would turn "cobble" into "/cobble", a name in the root directory, so
        // it is skipped.
        if (dir.isEmpty())
            continue;
        const ZvString candidate = current.absoluteFilePath(dir + ZvChar(u'/') + argv0);
        if (ZvFile::exists(candidate))
            return candidate;
    }
    return ZvString();
}

// usage() replaces %1 by the program name, and %2 and %3 by " (default)" or nothing. It also adds
// the line ends, so an entry here carries none.
const char *const usageLines[] = {
    "Usage: %1 [mode] [options] [files]",
    "",
    "Cobble has two modes, one mode for generating project files based on",
    "some heuristics, and the other for generating makefiles. Normally you",
    "shouldn't need to specify a mode, as makefile generation is the default",
    "mode for cobble, but you may use this to test cobble on an existing project",
    "",
    "Mode:",
    "  -project       Put cobble into project file generation mode%2",
    "                 In this mode cobble interprets [files] as files to",
    "                 be added to the .pro file. By default, all files with",
    "                 known source extensions are added.",
    "                 Note: The created .pro file probably will ",
    "                 need to be edited. For example add the VELA variable to ",
    "                 specify what modules are required.",
    "  -makefile      Put cobble into makefile generation mode%3",
    "                 In this mode cobble interprets files as project files to",
    "                 be processed, if skipped cobble will try to find a project",
    "                 file in your current working directory",
    "",
    "Warnings Options:",
    "  -Wnone         Turn off all warnings; specific ones may be re-enabled by",
    "                 later -W options",
    "  -Wall          Turn on all warnings",
    "  -Wparser       Turn on parser warnings",
    "  -Wlogic        Turn on logic warnings (on by default)",
    "  -Wdeprecated   Turn on deprecation warnings (on by default)",
    "",
    "Options:",
    "   * You can place any variable assignment in options and it will be *",
    "   * processed as if it was in [files]. These assignments will be    *",
    "   * processed before [files] by default.                            *",
    "  -o file        Write output to file",
    "  -d             Increase debug level",
    "  -t templ       Overrides TEMPLATE as templ",
    "  -tp prefix     Overrides TEMPLATE so that prefix is prefixed into the value",
    "  -help          This help",
    "  -v             Version information",
    "  -early         All subsequent variable assignments will be",
    "                 parsed right before default_pre.prf",
    "  -before        All subsequent variable assignments will be",
    "                 parsed right before [files] (the default)",
    "  -after         All subsequent variable assignments will be",
    "                 parsed after [files]",
    "  -late          All subsequent variable assignments will be",
    "                 parsed right after default_post.prf",
    "  -norecursive   Don't do a recursive search",
    "  -recursive     Do a recursive search",
    "  -set <prop> <value> Set persistent property",
    "  -unset <prop>  Unset persistent property",
    "  -query <prop>  Query persistent property. Show all if <prop> is empty.",
    "  -velaconf file   Use file instead of looking for vela.conf",
    "  -cache file    Use file as cache           [makefile mode only]",
    "  -spec spec     Use spec as COBBLESPEC       [makefile mode only]",
    "  -nocache       Don't use a cache file      [makefile mode only]",
    "  -nodepend      Don't generate dependencies [makefile mode only]",
    "  -noreflgen         Don't generate reflgen targets  [makefile mode only]",
    "  -nopwd         Don't look for files in pwd [project mode only]",
};

} // namespace

// Runs over the bytes once, with quote holding the open quote character or 0. Whole words are
// decoded, not single bytes, so a character of several bytes stays together. Only a blank
// separates: a tab becomes part of a word. A quote left open runs to the end of the value, and its
// word is still returned.
ZvStringList splitCobbleFlags(const ZvByteArray &value)
{
    ZvStringList words;
    ZvByteArray word;
    bool hasContent = false;
    char quote = 0;
    for (const char c : value) {
        if (quote) {
            // Only the same kind of quote closes a group; the other kind is plain text inside it,
            // so "it's" in double quotes gives it's.
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
                hasContent = true;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ' ') {
            // The test drops runs of blanks: with two blanks between -d and -r, the second finds
            // no content and adds no word.
            if (hasContent) {
                words << ZvString::fromLocal8Bit(word);
                word.clear();
                hasContent = false;
            }
        } else {
            word += c;
            hasContent = true;
        }
    }
    if (hasContent)
        words << ZvString::fromLocal8Bit(word);
    return words;
}

int Option::defaultModeForProgram(const ZvString &programName)
{
    // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole name. For
    // "/usr/bin/vela-config" the last slash is at 8 and the name starts at 9.
    const ZvString name = programName.mid(programName.lastIndexOf(ZvChar(u'/')) + 1);
    if (name == ZvLatin1String("zezizorir"))
        return ModeGenerateProject;
    if (name == ZvLatin1String("vela-config"))
        return ModeQueryProperty;
    return ModeGenerateMakefile;
}

// The default is marked by the program's name, not by the current mode, so a run with -project
// still shows what happens without a mode word. A program whose default is the property query gets
// neither mark. The result is false in every case.
bool Option::usage(const char *programName)
{
    const int defaultMode = defaultModeForProgram(ZvString::fromLocal8Bit(programName));
    const ZvString name = ZvString::fromLocal8Bit(programName);
    const ZvString projectDefault = defaultMode == ModeGenerateProject ? ZvString::fromLatin1(" (default)") : ZvString();
    const ZvString makefileDefault = defaultMode == ModeGenerateMakefile ? ZvString::fromLatin1(" (default)") : ZvString();
    ZvString text;
    for (const char *line : usageLines) {
        ZvString l = ZvString::fromLatin1(line);
        l.replace(ZvLatin1String("%1"), name).replace(ZvLatin1String("%2"), projectDefault)
                .replace(ZvLatin1String("%3"), makefileDefault);
        text += l;
        text += ZvChar(u'\n');
    }
    const ZvByteArray bytes = text.toLocal8Bit();
    // Written as bytes, not through a format, so percent signs in the text or the program name
    // have no effect.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return false;
}

// Prefers the file named after the directory: for /src/app that is app.pro, even beside other
// project files. Otherwise a single *.pro file is taken. None or several give a null string, which
// callers test with isNull(), so a choice between several is never made silently.
ZvString Option::findProjectFile(const ZvString &directory)
{
    const ZvDir dir(directory);
    const ZvString own = dir.dirName() + ZvString::fromLatin1(".pro");
    if (dir.exists(own))
        return dir.filePath(own);
    const ZvStringList candidates = dir.entryList(ZvStringList{ ZvString::fromLatin1("*.pro") });
    if (candidates.size() == 1)
        return dir.filePath(candidates.first());
    return ZvString();
}

// Walks args with x as the next position. Files and the options used up here are removed, which
// leaves x on the next argument; other options stay and x steps over them. What remains in args is
// what init() stores in globals->arguments. The result is a set of CmdLineResult bits, and parsing
// ends at the first error, help or version request.
int Option::parseCommandLine(ZvStringList &args, CobbleCmdLineState &state)
{
    int x = 0;
    bool pendingOutput = false;
    while (x < args.count()) {
        // This comes before globals sees the argument, so the word after -o is the file name
        // whatever it looks like, even with a leading "-".
        if (pendingOutput) {
            output.setFileName(args.at(x));
            // Steps back to -o and removes twice at the same place: [-o, out, a.pro] with x at 1
            // becomes [a.pro] with x at 0.
            --x;
            args.removeAt(x);
            args.removeAt(x);
            pendingOutput = false;
            continue;
        }
        // May move x past arguments it takes itself. ArgumentsOk ends the loop; after any other
        // result but ArgumentMalformed, x must be on an argument, because args.at(x) is read next.
        const int r = globals->addCommandLineArguments(state, args, &x);
        if (r == CobbleGlobals::ArgumentsOk)
            break;
        if (r == CobbleGlobals::ArgumentMalformed) {
            printLatin1(stderr, "***Option %s requires a parameter\n", args.at(x - 1));
            return CmdLineShowUsage | CmdLineError;
        }
        const ZvString arg = args.at(x);
        if (arg.startsWith(ZvChar(u'-'))) {
            // Worked out for each argument from the current mode. The options tested with it are
            // unknown in project mode and end the run there.
            const bool fileMode = mode == ModeGenerateMakefile || mode == ModeGeneratePrl;
            if (arg == ZvLatin1String("-d")) {
                ++debugLevel;
            } else if (isWord(arg, { "-v", "-version", "--version" })) {
                const ZvByteArray libs = ZvLibraryInfo::location(ZvLibraryInfo::LibrariesPath).toLatin1();
                std::fprintf(stdout, "Cobble version %s\nUsing Vela version %s in %s\n", "3.1", "5.15.8",
                             libs.constData());
                return CmdLineBail;
            } else if (isWord(arg, { "-h", "-help", "--help" })) {
                return CmdLineShowUsage;
            } else if (arg == ZvLatin1String("-Wall")) {
                warnLevel |= WarnAll;
            } else if (arg == ZvLatin1String("-Wparser")) {
                warnLevel |= WarnParser;
            } else if (arg == ZvLatin1String("-Wlogic")) {
                warnLevel |= WarnLogic;
            } else if (arg == ZvLatin1String("-Wdeprecated")) {
                warnLevel |= WarnDeprecated;
            } else if (arg == ZvLatin1String("-Wnone")) {
                // An assignment where the other -W options add bits, so order counts: -Wnone
                // -Wparser leaves 1, -Wparser -Wnone leaves 0.
                warnLevel = WarnNone;
            } else if (isWord(arg, { "-r", "-recursive" })) {
                recursive = true;
                // Removed, unlike -d or -W, so it does not reach globals->arguments. The loop
                // continues without ++x because the next argument has moved into this place.
                args.removeAt(x);
                continue;
            } else if (isWord(arg, { "-nr", "-norecursive" })) {
                recursive = false;
                args.removeAt(x);
                continue;
            } else if (isWord(arg, { "-o", "-output" })) {
                // Only noted here; the next turn of the loop takes the name. If no turn follows,
                // the check after the loop reports the missing parameter.
                pendingOutput = true;
            } else if (fileMode && isWord(arg, { "-nodepend", "-nodepends" })) {
                doDeps = false;
            } else if (fileMode && arg == ZvLatin1String("-noreflgen")) {
                doReflgen = false;
            } else if (fileMode && arg == ZvLatin1String("-nodependheuristics")) {
                doDepHeuristics = false;
            } else if (fileMode && arg == ZvLatin1String("-E")) {
                doPreprocess = true;
            } else if (mode == ModeGenerateProject && arg == ZvLatin1String("-nopwd")) {
                doPwd = false;
            } else if (generatesFiles(mode)) {
                printLatin1(stderr, "***Unknown option %s\n", arg);
                return CmdLineShowUsage | CmdLineError;
            }
            ++x;
            continue;
        }
        if (mode == ModeGenerateMakefile || mode == ModeGeneratePrl) {
            ZvString file = arg;
            // A directory stands for the project file in it. If findProjectFile() cannot settle on
            // one, the directory's own name goes into the list.
            if (ZvFileInfo(file).isDir()) {
                const ZvString found = findProjectFile(file);
                if (!found.isNull())
                    file = found;
            }
            projectFiles << file;
        } else if (mode == ModeGenerateProject) {
            projectDirs << arg;
        } else {
            // Keeps the order given, so -set name value leaves the name first and the value
            // second.
            properties << arg;
        }
        args.removeAt(x);
    }
    // The loop ended right after -o, so x equals the count and x - 1 is the option to name in the
    // message.
    if (pendingOutput) {
        printLatin1(stderr, "***Option %s requires a parameter\n", args.at(x - 1));
        return CmdLineShowUsage | CmdLineError;
    }
    return CmdLineSuccess;
}

int Option::init(int argc, char **argv)
{
    proExtension = ZvString::fromLatin1(".pro");
    fieldSeparator = ' ';
    // Without arguments init() uses the makefile mode, leaves ownLocation alone and takes settings
    // from COBBLEFLAGS only.
    const bool haveArguments = argc != 0 && argv != nullptr;
    if (haveArguments) {
        // Like every other name read, in the bytes the file system holds.
        const ZvString argv0 = ZvString::fromLocal8Bit(argv[0]);
        // A mode set before init() is kept; only ModeNothing is replaced by the program's default.
        if (mode == ModeNothing)
            mode = defaultModeForProgram(argv0);
        const ZvString found = locateProgram(argv0);
        // configFileForLibraryInfo() looks for vela.conf in the directory of this path when no
        // configuration file was named, so a program that was not found gets a location in the
        // host binaries directory.
        globals->ownLocation = found.isEmpty()
                ? ZvLibraryInfo::rawLocation(ZvLibraryInfo::HostBinariesPath, ZvLibraryInfo::EffectivePaths)
                        + ZvString::fromLatin1("/cobble")
                : ZvDir::cleanPath(found);
    } else {
        mode = ModeGenerateMakefile;
    }

    CobbleCmdLineState state(ZvDir::currentPath());
    if (zvEnvironmentVariableIsSet("COBBLEFLAGS")) {
        ZvStringList words = splitCobbleFlags(zvgetenv("COBBLEFLAGS"));
        // Runs before the mode word is read, so options bound to a mode are judged by the default
        // mode here. The result is not used: help or an error in the variable stops the parsing of
        // its words, not the run.
        parseCommandLine(words, state);
        // An -after or -late in the variable must not carry over to assignments on the command
        // line, which start in the default phase again.
        state.phase = PhaseBefore;
    }

    const char *programName = haveArguments ? argv[0] : "";
    if (haveArguments) {
        ZvStringList args;
        for (int i = 1; i < argc; ++i)
            args << ZvString::fromLocal8Bit(argv[i]);
        if (!args.isEmpty()) {
            // A mode word counts only as the first argument. It is removed before parsing, so
            // parseCommandLine() does not meet it as an option.
            const ZvString first = args.first();
            bool modeWord = true;
            if (first == ZvLatin1String("-project")) {
                // Set before the rest is parsed, so a later -norecursive on the command line still
                // wins, while one in COBBLEFLAGS is overridden.
                recursive = true;
                mode = ModeGenerateProject;
            } else if (first == ZvLatin1String("-prl")) {
                doDeps = false;
                doReflgen = false;
                mode = ModeGeneratePrl;
            } else if (first == ZvLatin1String("-set")) {
                mode = ModeSetProperty;
            } else if (first == ZvLatin1String("-unset")) {
                mode = ModeUnsetProperty;
            } else if (first == ZvLatin1String("-query")) {
                mode = ModeQueryProperty;
            } else if (first == ZvLatin1String("-makefile")) {
                mode = ModeGenerateMakefile;
            } else {
                modeWord = false;
            }
            if (modeWord)
                args.removeAt(0);
        }
        const int r = parseCommandLine(args, state);
        if (r != CmdLineSuccess) {
            // The results are bits: an unknown option gives 1 | 4 = 5, which prints the usage and
            // returns 5, while -v gives 2 and returns without it.
            if (r & CmdLineShowUsage)
                usage(programName);
            return r;
        }
        globals->arguments = args;
        globals->extraArguments = state.extraArguments;
    }

    // Must follow both parses, since state gathers what globals took from COBBLEFLAGS and from the
    // command line.
    globals->commitCommandLineArguments(state);
    globals->debugLevel = debugLevel;

    if (mode == ModeGenerateMakefile || mode == ModeGeneratePrl) {
        globals->useEnvironment();
        // Only the makefile and prl modes need a project file. When none was named and the current
        // directory offers no clear choice, the usage is printed here, so the result carries the
        // error bit without CmdLineShowUsage.
        if (projectFiles.isEmpty()) {
            const ZvString found = findProjectFile(currentWorkingDir());
            if (!found.isNull())
                projectFiles << found;
            if (projectFiles.isEmpty()) {
                usage(programName);
                return CmdLineError;
            }
        }
    }
    return CmdLineSuccess;
}

// Members not listed keep their values: the extension settings, which readExtensionSettings()
// overwrites, and the globals, parser and fileStore pointers. A new switch changed by the command
// line needs a line here, or it leaks into the next init().
void Option::resetForTesting()
{
    // Back to ModeNothing, so that the next init() chooses the mode from the program's name again.
    mode = ModeNothing;
    output.setFileName(ZvString());
    outputDir = ZvString();
    debugLevel = 0;
    warnLevel = WarnLogic | WarnDeprecated;
    recursive = false;
    projectFiles.clear();
    startDirectory.clear();
    projectDirs.clear();
    properties.clear();
    doDeps = doReflgen = doDepHeuristics = doPwd = true;
    doPreprocess = false;
    cacheFileDepth = -1;
    fieldSeparator = 0;
    dirSeparator = ZvString();
    proExtension = ZvString();
}
